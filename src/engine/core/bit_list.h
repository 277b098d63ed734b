// One bit per item of a list whose items can leave from the middle, kept 64 to a word so a walk
// over the set ones skips 64 clear ones at a time: the scene's "updates this frame" flags, where
// most behaviours (those of pooled, inactive objects) are idle.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class BitList {
 public:
  std::size_t size() const { return size_; }
  void PushBack(bool bit);
  // The bits after `index` move down one place.
  void Erase(std::size_t index);
  void Set(std::size_t index, bool bit);
  bool Get(std::size_t index) const { return (words_[index / 64] >> (index % 64)) & 1; }
  void Clear();

  // The first set bit at `from` or after it and below `end` (at most size()); `end` when none.
  std::size_t NextSet(std::size_t from, std::size_t end) const {
    if (from >= end) return end;
    std::size_t word = from / 64;
    std::uint64_t bits = words_[word] & (~std::uint64_t{0} << (from % 64));
    while (bits == 0) {
      if (++word * 64 >= end) return end;
      bits = words_[word];
    }
    const std::size_t at = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    return at < end ? at : end;
  }

 private:
  std::vector<std::uint64_t> words_;  // the bits past size() are clear
  std::size_t size_ = 0;
};

}  // namespace engine
