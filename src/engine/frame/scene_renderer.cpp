#include "engine/frame/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widget_walk.h"
#include "engine/ui/widgets.h"

namespace engine::render {
namespace {

// Exactly one of the three pointers is set, and it picks the draw function. The list is cleared
// and filled again before each use, so pointers left from an earlier frame are not followed.
struct WorldItem {
  int order;
  std::size_t sequence;
  SpriteRenderer* sprite;
  TextLabel* label;
  ParticleEffect* particles;
};

// Reused from frame to frame: drawing allocates nothing once warmed up.
struct DrawState {
  std::vector<WorldItem> items;
};

// The world's drawables whose objects are active, in the order they were attached, kept while the
// scene's tree stays the same: the pooled objects lying inactive cost a frame nothing.
struct ActiveDrawables {
  std::uint64_t stamp = 0;
  std::vector<SpriteRenderer*> sprites;
  std::vector<TextLabel*> labels;  // those without a layout rectangle: the widget walk draws those
  std::vector<ParticleEffect*> effects;
};

template <class T, class Keep>
void KeepActive(std::vector<T*>& kept, const std::vector<T*>& all, Keep keep) {
  kept.clear();
  for (T* item : all) {
    if (item->gameObject().activeInHierarchy() && keep(*item)) kept.push_back(item);
  }
}

const ActiveDrawables& Drawables(Scene& scene) {
  ActiveDrawables& d = scene.Service<ActiveDrawables>();
  if (d.stamp == scene.treeStamp()) return d;
  auto any = [](const auto&) { return true; };
  KeepActive(d.sprites, scene.Registry<SpriteRenderer>(), any);
  KeepActive(d.labels, scene.Registry<TextLabel>(), [](const TextLabel& label) {
    return !label.gameObject().GetComponent<RectTransform>();
  });
  KeepActive(d.effects, scene.Registry<ParticleEffect>(), any);
  d.stamp = scene.treeStamp();
  return d;
}

SpriteDraw WorldSpriteDraw(const SpriteRenderer& r, const Camera& camera, Vec2 screen) {
  float ppu = camera.PixelsPerUnit(screen);
  Vec2 size = r.WorldSize();
  Vec2 centre = camera.WorldToScreen(r.transform().position(), screen);
  SpriteDraw draw;
  draw.sprite = &r.sprite;
  draw.dest = {centre.x - std::abs(size.x) * ppu / 2, centre.y - std::abs(size.y) * ppu / 2,
               std::abs(size.x) * ppu, std::abs(size.y) * ppu};
  draw.rotation = r.transform().rotation();
  draw.color = r.color;
  draw.flipX = r.flipX != (size.x < 0);
  return draw;
}

// Shared by world labels and widgets. The box must already be in pixels; only the font size and
// the outline width are multiplied by the scale.
TextDraw LabelDraw(const TextLabel& label, const Rect& box, float scale) {
  TextDraw draw;
  draw.text = label.text;
  draw.rich = label.rich();
  draw.box = box;
  draw.fontSize = label.fontSize * scale;
  draw.pixelsPerUnit = scale;
  draw.color = label.color;
  draw.outlineColor = label.outlineColor;
  draw.outlineWidth = label.outlineWidth * scale;
  draw.align = label.alignment;
  return draw;
}

void DrawWorldLabel(const TextLabel& label, const Camera& camera, Vec2 screen,
                    RenderTarget& target) {
  float ppu = camera.PixelsPerUnit(screen);
  Vec2 scale = label.transform().lossyScale();
  Vec2 size{label.worldSize.x * scale.x * ppu, label.worldSize.y * scale.y * ppu};
  Vec2 centre = camera.WorldToScreen(label.transform().position(), screen);
  Rect box{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y};
  // World label sizes are in units × 100, as if drawn at 100 px per unit.
  TextDraw draw = LabelDraw(label, box, ppu / 100.0f * scale.y);
  draw.scale = scale.y;
  target.DrawText(draw);
}

void DrawParticles(const ParticleEffect& effect, const Camera& camera, Vec2 screen,
                   RenderTarget& target) {
  float ppu = camera.PixelsPerUnit(screen);
  for (const ParticleEffect::Particle& p : effect.particles()) {
    // Runs from 0 at birth to 1 at the end. A lifetime of zero or less counts as ended, which
    // avoids the division and leaves the particle fully transparent.
    float life = p.lifetime > 0 ? p.age / p.lifetime : 1;
    // Linear from the particle's own size to that size times endSizeFactor: with a factor of 3, a
    // particle halfway through its life is drawn at twice its size.
    float size = p.size * (1 + (effect.settings.endSizeFactor - 1) * life) * ppu;
    Vec2 centre = camera.WorldToScreen(p.position, screen);
    SpriteDraw draw;
    draw.sprite = &effect.settings.sprite;
    draw.dest = {centre.x - size / 2, centre.y - size / 2, size, size};
    draw.rotation = p.rotation;
    draw.color = p.color;
    // Fade out over the last third of the life.
    draw.color.a *= life < 0.66f ? 1.0f : (1 - life) / 0.34f;
    target.DrawSprite(draw);
  }
}

void DrawWorld(Scene& scene, Vec2 screen, RenderTarget& target) {
  Camera* camera = Camera::Main(scene);
  if (!camera || !camera->gameObject().activeInHierarchy()) return;
  DrawState& state = scene.Service<DrawState>();
  state.items.clear();
  const ActiveDrawables& drawables = Drawables(scene);
  std::size_t sequence = 0;
  for (SpriteRenderer* r : drawables.sprites) {
    if (r->enabled) state.items.push_back({r->sortingOrder, sequence++, r, nullptr, nullptr});
  }
  for (TextLabel* label : drawables.labels) {
    if (label->enabled)
      state.items.push_back({label->sortingOrder, sequence++, nullptr, label, nullptr});
  }
  for (ParticleEffect* effect : drawables.effects) {
    if (!effect->particles().empty()) {
      state.items.push_back({effect->settings.sortingOrder, sequence++, nullptr, nullptr, effect});
    }
  }
  std::sort(state.items.begin(), state.items.end(), [](const WorldItem& a, const WorldItem& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
  for (const WorldItem& item : state.items) {
    if (item.sprite) target.DrawSprite(WorldSpriteDraw(*item.sprite, *camera, screen));
    if (item.label) DrawWorldLabel(*item.label, *camera, screen, target);
    if (item.particles) DrawParticles(*item.particles, *camera, screen, target);
  }
}

// A backdrop repeated across a wide window: tiles to both sides of the middle one until the
// window's edges, every other one mirrored so that neighbours meet edge to edge.
void DrawTilesBeside(RenderTarget& target, SpriteDraw draw) {
  const Rect middle = draw.dest;
  const float width = target.Size().x;
  if (middle.w <= 0) return;
  for (float side : {-1.0f, 1.0f}) {
    draw.flipX = false;
    const float step = side * middle.w;
    for (float x = middle.x + step; x < width && x + middle.w > 0; x += step) {
      draw.flipX = !draw.flipX;
      // A pixel wider each way, so that rounding leaves no seam between neighbours.
      draw.dest.x = x - 1;
      draw.dest.w = middle.w + 2;
      target.DrawSprite(draw);
    }
  }
}

SpriteDraw ImageDraw(const Image& image, const Rect& rect) {
  SpriteDraw draw;
  draw.sprite = &image.sprite;
  draw.dest = rect;
  draw.color = image.color;
  draw.fill = image.fillMethod;
  draw.fillAmount = image.fillAmount;
  return draw;
}

void DrawWidget(RenderTarget& target, const ui::Widget& widget, const Rect& rect, float scale) {
  // A disabled button fades as a whole, its face, rim, icon and caption alike.
  const Button* owner = widget.owner;
  const bool disabled = owner && !owner->interactable;
  if (const Image* image = widget.image; image && image->enabled) {
    SpriteDraw draw = ImageDraw(*image, rect);
    if (disabled) draw.color = draw.color * owner->disabledTint;
    target.DrawSprite(draw);
    if (widget.tilesAcross) DrawTilesBeside(target, draw);
  }
  if (const TextLabel* label = widget.label; label && label->enabled) {
    TextDraw draw = LabelDraw(*label, rect, scale);
    if (disabled) {
      draw.color = draw.color * owner->disabledTint;
      draw.outlineColor = draw.outlineColor * owner->disabledTint;
    }
    target.DrawText(draw);
  }
}

}  // namespace

void DrawScene(Scene& scene, RenderTarget& target) {
  Vec2 screen = target.Size();
  Camera* camera = Camera::Main(scene);
  target.Begin(camera ? camera->background : Color::Black());
  DrawWorld(scene, screen, target);
  // The clip changes only where the walk enters or leaves a scroll viewport.
  std::optional<Rect> clip;
  auto drawWidget = [&](const ui::Widget& widget, const Rect& rect, const Rect* widgetClip,
                        float scale) {
    if (clip.has_value() != (widgetClip != nullptr) || (widgetClip && *clip != *widgetClip)) {
      clip = widgetClip ? std::optional<Rect>(*widgetClip) : std::nullopt;
      target.SetClip(widgetClip);
    }
    // Entries scrolled far out of a list cost nothing to the backend.
    if (widgetClip && !widgetClip->Overlaps(rect)) return;
    DrawWidget(target, widget, rect, scale);
  };
  ui::WalkWidgets(scene, screen, drawWidget);
  if (clip) target.SetClip(nullptr);
  target.End();
}

void ForeseeScene(Scene& scene, RenderTarget& target) {
  const Vec2 screen = target.Size();
  if (const Camera* camera = Camera::Main(scene)) {
    for (const SpriteRenderer* r : scene.Registry<SpriteRenderer>())
      target.Foresee(WorldSpriteDraw(*r, *camera, screen));
  }
  auto foresee = [&](const ui::Widget& widget, const Rect& rect, const Rect*, float) {
    if (widget.image) target.Foresee(ImageDraw(*widget.image, rect));
  };
  ui::WalkAllWidgets(scene, screen, foresee);
}

}  // namespace engine::render
