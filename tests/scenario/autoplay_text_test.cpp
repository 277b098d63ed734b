// The game played by the built-in player and drawn through the real SDL target into a software
// screen: once the session's texts have shown, its frames draw every text from the glyph atlas
// and make no texture for one, rolling scores, popping points and titles shown again included.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/autoplay.h"
#include "engine/backend/sdl/software_screen.h"
#include "support/game_harness.h"

namespace {

using engine::backend::SoftwareScreen;

TEST(AutoplayDrawn, MakesNoTextTextureOnceItsTextsHaveShown) {
  GameHarness h;
  Autoplay player(h.game, h.data, 1);
  SoftwareScreen screen(h.scene.application().screenSize, FROSTING_ASSETS_DIR);
  ASSERT_NE(screen.target(), nullptr) << SDL_GetError();
  h.scene.SetRenderTarget(screen.target());
  auto play = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      player.BeforeFrame(h.scene);
      h.Tick();
    }
  };
  // Menus, the count-down, the first run's score and points: the atlas's glyphs.
  play(1200);
  const std::uint64_t made = screen.target()->texts().texturesMade();
  const std::size_t pages = screen.target()->texts().atlas().pages();
  // Further on: the score rolling, points growing, "Go!" and level titles shown again long after
  // their layouts were dropped.
  play(900);
  EXPECT_GT(made, 0u);
  EXPECT_EQ(screen.target()->texts().texturesMade(), made);
  EXPECT_EQ(screen.target()->texts().atlas().pages(), pages);
  EXPECT_GT(screen.target()->texts().count(), 0u) << "texts were drawn";
  h.scene.SetRenderTarget(nullptr);
}

}  // namespace
