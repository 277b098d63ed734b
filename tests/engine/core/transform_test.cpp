// World position and rotation of an object in a chain of rotated, scaled parents.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/core/scene.h"
#include "support/param_name.h"

namespace engine {
namespace {

struct Link {
  Vec2 position;
  Vec2 scale;
  float rotation;
};

struct ChainCase {
  const char* name;
  std::vector<Link> chain;  // root first
  Vec2 position;            // of the last link, in the world
  float rotation;
};

// Worked by hand: each link's local position is scaled by its parent's world scale, then turned
// by its parent's world rotation.
const ChainCase kChains[] = {
    {"TurnedParent", {{{10, 0}, {1, 1}, 90}, {{1, 0}, {1, 1}, 0}}, {10, 1}, 90},
    {"TurnedScaledParent", {{{10, 0}, {2, 2}, 90}, {{1, 0}, {1, 1}, 45}}, {10, 2}, 135},
    {"ThreeLinksScalePerAxis",
     {{{10, 0}, {2, 2}, 90}, {{1, 0}, {1, 3}, 45}, {{0, 1}, {1, 1}, -30}},
     {10 - 3 * 1.41421356f, 2 - 3 * 1.41421356f},
     105},
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class TransformChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(TransformChainTest, WorldValuesComposeThroughEveryParent) {
  Scene scene;
  GameObject* parent = nullptr;
  for (const Link& link : GetParam().chain) {
    parent = &scene.CreateObject("link", parent);
    parent->transform().localPosition = link.position;
    parent->transform().localScale = link.scale;
    parent->transform().localRotation = link.rotation;
  }
  Transform& last = parent->transform();

  EXPECT_NEAR(last.position().x, GetParam().position.x, 1e-4f);
  EXPECT_NEAR(last.position().y, GetParam().position.y, 1e-4f);
  EXPECT_NEAR(last.rotation(), GetParam().rotation, 1e-4f);
  // The three at once are the very same numbers.
  const Transform::World world = last.world();
  EXPECT_EQ(world.position, last.position());
  EXPECT_EQ(world.scale, last.lossyScale());
  EXPECT_EQ(world.rotation, last.rotation());

  // Placing it in the world undoes the same chain.
  last.SetPosition({3, -4});
  EXPECT_NEAR(last.position().x, 3, 1e-4f);
  EXPECT_NEAR(last.position().y, -4, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Chains, TransformChainTest, ::testing::ValuesIn(kChains),
                         support::ParamName());

}  // namespace
}  // namespace engine
