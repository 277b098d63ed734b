// Reading rendered pixels back in tests: an RGBA surface drawn by SDL's software renderer, or a
// PNG loaded from disk.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "engine/base/math.h"
#include "engine/render/color.h"

namespace engine::testing {

struct Rgb {
  int r, g, b;
  static Rgb Of(const Color& c) { return {c.R8(), c.G8(), c.B8()}; }
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

class Pixels {
 public:
  explicit Pixels(SDL_Surface* surface) : surface_(surface, SDL_FreeSurface) {}

  static Pixels Blank(int w, int h) {
    return Pixels(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
  }
  // Empty (check `valid()`) when the file cannot be read.
  static Pixels Load(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return Pixels(nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return Pixels(rgba);
  }

  bool valid() const { return surface_ != nullptr; }
  SDL_Surface* surface() const { return surface_.get(); }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }

  Rgb At(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2]};
  }

  static bool Near(Rgb a, Rgb b, int tolerance = 10) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
  }

  // Bounds of the pixels (in the whole image) that differ from `background`; empty if none.
  Rect Ink(Rgb background) const {
    int x0 = width(), y0 = height(), x1 = -1, y1 = -1;
    for (int y = 0; y < height(); ++y) {
      for (int x = 0; x < width(); ++x) {
        if (Near(At(x, y), background, 40)) continue;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    }
    if (x1 < 0) return {};
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
  }

  // How many pixels inside `area` are near `color`.
  int Count(Rgb color, const Rect& area, int tolerance = 30) const {
    int count = 0;
    for (int y = std::max(0, static_cast<int>(area.y));
         y < std::min(height(), static_cast<int>(area.y + area.h)); ++y) {
      for (int x = std::max(0, static_cast<int>(area.x));
           x < std::min(width(), static_cast<int>(area.x + area.w)); ++x) {
        count += Near(At(x, y), color, tolerance);
      }
    }
    return count;
  }

 private:
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
};

}  // namespace engine::testing
