// BitList against a plain vector of bools: the same bits after every push, set and erase (also
// across word boundaries), and NextSet finding each set bit in turn.
#include "engine/core/bit_list.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <vector>

namespace engine {
namespace {

// Every set bit of `bits` below `end`, in order, as NextSet walks them.
std::vector<std::size_t> Walk(const BitList& bits, std::size_t end) {
  std::vector<std::size_t> found;
  for (std::size_t i = bits.NextSet(0, end); i < end; i = bits.NextSet(i + 1, end)) {
    found.push_back(i);
  }
  return found;
}

std::vector<std::size_t> Walk(const std::vector<bool>& model, std::size_t end) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < end; ++i) {
    if (model[i]) found.push_back(i);
  }
  return found;
}

TEST(BitList, MatchesAVectorOfBoolsThroughPushesSetsAndErases) {
  std::mt19937 random(7);
  BitList bits;
  std::vector<bool> model;
  for (int step = 0; step < 3000; ++step) {
    const unsigned op = random() % 4;
    if (op < 2 || model.empty()) {  // grows to a few hundred bits, many words
      const bool bit = random() % 3 == 0;
      bits.PushBack(bit);
      model.push_back(bit);
    } else if (op == 2) {
      const std::size_t at = random() % model.size();
      const bool bit = random() % 2 == 0;
      bits.Set(at, bit);
      model[at] = bit;
    } else {
      const std::size_t at = random() % model.size();
      bits.Erase(at);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    }
    ASSERT_EQ(bits.size(), model.size()) << "step " << step;
    const std::size_t end = random() % (model.size() + 1);
    ASSERT_EQ(Walk(bits, end), Walk(model, end)) << "step " << step << ", end " << end;
    for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(bits.Get(i), model[i]) << step;
  }
}

}  // namespace
}  // namespace engine
