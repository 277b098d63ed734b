// The engine's render target over an SDL renderer: the window's, or a software renderer on a
// surface for screenshots. Sprites and texts are cached per renderer.
//
// A frame's draws are kept until End and then made, leaving out every draw that an opaque sprite
// or box over the whole target, later in the frame, hides: a menu's background over the play
// field costs the play field nothing. Texts under it are still looked up, so they stay cached.
//
// The sprites the scene is expected to draw later (Foresee) are rasterized into the disk cache
// after the first present (BeginAhead, then WorkAhead every frame), so the frame that first
// shows them reads them back instead.
//
// A frame whose draws are all the same as those of the frame on the screen is not made again
// nor presented (a still menu or a paused run then costs the processor and the graphics chip
// next to nothing, which on a phone is its battery): the draws are summed up in a signature as
// they come, and End compares it with the shown frame's.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/backend/sdl/sprite_textures.h"
#include "engine/backend/sdl/text_textures.h"
#include "engine/render/render_target.h"

namespace engine::backend {

class SdlRenderTarget : public RenderTarget {
 public:
  enum class Present { OnEnd, Never };

  // `assetsDir` holds sprites/ and fonts/; rasterized sprites are kept in `spriteCacheDir` for
  // the next run unless it is empty. The renderer must outlive the target.
  SdlRenderTarget(SDL_Renderer* renderer, const std::string& assetsDir, Present present,
                  std::string spriteCacheDir = {});
  ~SdlRenderTarget() override;
  SdlRenderTarget(const SdlRenderTarget&) = delete;
  SdlRenderTarget& operator=(const SdlRenderTarget&) = delete;

  Vec2 Size() const override;
  void Begin(Color clear) override;
  void DrawSprite(const SpriteDraw& draw) override;
  void DrawText(const TextDraw& draw) override;
  void SetClip(const Rect* clip) override;
  void End() override;
  void Foresee(const SpriteDraw& draw) override;

  // The work ahead: the frames' rasterizations written and the foreseen sprites made (see
  // SpriteTextures), from the first present on.
  void BeginAhead() { sprites_.BeginAhead(); }
  bool WorkAhead(double seconds) { return sprites_.WorkAhead(seconds); }
  // Every sprite's file read now (see SpriteTextures::ReadAll).
  void ReadAllSprites() { sprites_.ReadAll(); }

  // The next frame is made and presented even if it is the same: the window's pixels were lost
  // (exposed again, resized).
  void Invalidate() { shownValid_ = false; }
  // The renderer lost its textures (a device reset): texts are laid out and their glyphs
  // rasterised again as they are drawn, and the next frame is presented.
  void TexturesLost();
  // Whether the last End presented a frame; false when it was the same as the one shown.
  bool presented() const { return presented_; }

  const SpriteTextures& sprites() const { return sprites_; }
  const TextTextures& texts() const { return texts_; }

 private:
  struct SpriteCall {
    SpriteDraw draw;
    bool clipped;
  };
  struct TextCall {
    const TextBlock* block;
    Vec2 at;
    Color face;
    Color outline;
    float scale;
  };
  struct ClipCall {
    std::optional<Rect> clip;
  };
  using Call = std::variant<SpriteCall, TextCall, ClipCall>;

  std::size_t FirstShown();
  bool HidesAll(const SpriteCall& call);
  void Make(const SpriteDraw& draw);
  void Make(const TextCall& text);
  void ApplyClip(const Rect* clip);
  void DrawTexture(SDL_Texture* texture, const SpriteDraw& draw);
  void FillBox(const SpriteDraw& draw);
  SDL_Texture* WhitePixel();
  void Sign(std::uint64_t value);
  void Sign(float value);
  void Sign(const Color& color);
  void Sign(const Rect& rect);

  SDL_Renderer* renderer_;
  Present present_;
  SpriteTextures sprites_;
  TextTextures texts_;
  SDL_Texture* white_ = nullptr;
  std::uint64_t frame_ = 0;
  Vec2 screen_;              // the output size, read once a frame
  std::vector<Call> calls_;  // this frame's, kept from frame to frame for their storage
  bool clipped_ = false;     // a clip is set at this point of the frame
  Color clear_;
  std::uint64_t signature_ = 0;  // of this frame's draws so far
  std::uint64_t shown_ = 0;      // of the frame on the screen
  bool shownValid_ = false;
  bool presented_ = false;
};

}  // namespace engine::backend
