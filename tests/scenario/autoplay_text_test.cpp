// The game played by the built-in player and drawn through the real SDL target into a software
// screen: once the session's texts have shown, its frames draw every text from the glyph atlas
// and make no texture for one, rolling scores, popping points and titles shown again included.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/autoplay.h"
#include "engine/backend/sdl/sdl_render_target.h"
#include "support/game_harness.h"

namespace {

using engine::backend::SdlRenderTarget;

class SoftwareScreen {
 public:
  explicit SoftwareScreen(engine::Vec2 size)
      : surface_(SDL_CreateRGBSurfaceWithFormat(
            0, static_cast<int>(size.x), static_cast<int>(size.y), 32, SDL_PIXELFORMAT_RGBA32)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)),
        target_(std::make_unique<SdlRenderTarget>(renderer_, FROSTING_ASSETS_DIR,
                                                  SdlRenderTarget::Present::Never)) {}
  ~SoftwareScreen() {
    target_.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  SoftwareScreen(const SoftwareScreen&) = delete;
  SoftwareScreen& operator=(const SoftwareScreen&) = delete;

  SdlRenderTarget& target() { return *target_; }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<SdlRenderTarget> target_;
};

TEST(AutoplayDrawn, MakesNoTextTextureOnceItsTextsHaveShown) {
  GameHarness h;
  Autoplay player(h.game, h.data, 1);
  SoftwareScreen screen(h.scene.application().screenSize);
  h.scene.SetRenderTarget(&screen.target());
  auto play = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      player.BeforeFrame(h.scene);
      h.Tick();
    }
  };
  // Menus, the count-down, the first run's score and points: the atlas's glyphs.
  play(1200);
  const std::uint64_t made = screen.target().texts().texturesMade();
  const std::size_t pages = screen.target().texts().atlas().pages();
  // Further on: the score rolling, points growing, "Go!" and level titles shown again long after
  // their layouts were dropped.
  play(900);
  EXPECT_GT(made, 0u);
  EXPECT_EQ(screen.target().texts().texturesMade(), made);
  EXPECT_EQ(screen.target().texts().atlas().pages(), pages);
  EXPECT_GT(screen.target().texts().count(), 0u) << "texts were drawn";
  h.scene.SetRenderTarget(nullptr);
}

}  // namespace
