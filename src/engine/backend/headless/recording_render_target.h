// A render target that keeps what one frame drew (sprite paths, texts) instead of pixels, so a
// test can check what a screen shows. Begin starts a new frame.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/application.h"
#include "engine/render/render_target.h"

namespace engine {

class RecordingRenderTarget : public RenderTarget {
 public:
  struct SpriteItem {
    std::string path;  // empty for a plain box
    Rect dest;
    Color color;
    float rotation = 0;
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    std::optional<Rect> clip;  // the clip it was drawn through, if any
    bool flipX = false;
  };
  struct TextItem {
    std::string text;
    Rect box;
    Color color;
    float fontSize = 0;
    std::optional<Rect> clip;
  };

  explicit RecordingRenderTarget(Vec2 size = kDesignScreen) : size_(size) {}

  Vec2 Size() const override { return size_; }
  void Begin(Color clear) override {
    clear_ = clear;
    sprites_.clear();
    texts_.clear();
    clip_.reset();
    ++frames_;
  }
  void DrawSprite(const SpriteDraw& d) override {
    sprites_.push_back({d.sprite ? d.sprite->path : std::string{}, d.dest, d.color, d.rotation,
                        d.fill, d.fillAmount, clip_, d.flipX});
  }
  void DrawText(const TextDraw& d) override {
    texts_.push_back({std::string(d.text), d.box, d.color, d.fontSize, clip_});
  }
  void SetClip(const Rect* clip) override {
    if (clip) {
      clip_ = *clip;
    } else {
      clip_.reset();
    }
  }
  void End() override {}
  // Kept across frames, in the order handed over.
  void Foresee(const SpriteDraw& d) override {
    foreseen_.push_back({d.sprite ? d.sprite->path : std::string{}, d.dest, d.color, d.rotation,
                         d.fill, d.fillAmount, std::nullopt, d.flipX});
  }

  void SetSize(Vec2 size) { size_ = size; }

  // The last frame.
  const std::vector<SpriteItem>& sprites() const { return sprites_; }
  const std::vector<SpriteItem>& foreseen() const { return foreseen_; }
  const std::vector<TextItem>& texts() const { return texts_; }
  Color clearColor() const { return clear_; }
  int frames() const { return frames_; }

  bool DrewSprite(std::string_view path) const {
    return std::any_of(sprites_.begin(), sprites_.end(),
                       [&](const SpriteItem& s) { return s.path == path; });
  }
  // Some text drawn contains `part`.
  bool DrewText(std::string_view part) const {
    return std::any_of(texts_.begin(), texts_.end(),
                       [&](const TextItem& t) { return t.text.find(part) != std::string::npos; });
  }

 private:
  Vec2 size_;
  Color clear_;
  std::optional<Rect> clip_;
  std::vector<SpriteItem> sprites_;
  std::vector<SpriteItem> foreseen_;
  std::vector<TextItem> texts_;
  int frames_ = 0;
};

}  // namespace engine
