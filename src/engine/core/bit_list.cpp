/*
 * Appends, removes and edits packed bits, adding a word at each multiple of 64 and dropping it
 * once empty.
 */
#include "engine/core/bit_list.h"

namespace engine {

void BitList::PushBack(bool bit) {
  if (size_ % 64 == 0) words_.push_back(0);
  ++size_;
  Set(size_ - 1, bit);
}

void BitList::Erase(std::size_t index) {
  const std::size_t first = index / 64;
  const std::uint64_t bit = std::uint64_t{1} << (index % 64);
  const std::uint64_t below = words_[first] & (bit - 1);
  const std::uint64_t above = (words_[first] & ~(bit - 1) & ~bit) >> 1;
  words_[first] = below | above;
  // Each later word hands its lowest bit to the top of the word before, which the shift left
  // clear: erasing index 3 moves bit 64 to 63.
  for (std::size_t w = first + 1; w < words_.size(); ++w) {
    words_[w - 1] |= (words_[w] & 1) << 63;
    words_[w] >>= 1;
  }
  --size_;
  if (size_ % 64 == 0) words_.pop_back();
}

void BitList::Set(std::size_t index, bool bit) {
  const std::uint64_t mask = std::uint64_t{1} << (index % 64);
  if (bit) {
    words_[index / 64] |= mask;
  } else {
    words_[index / 64] &= ~mask;
  }
}

void BitList::Clear() {
  words_.clear();
  size_ = 0;
}

}  // namespace engine
