// Small value types shared by the whole engine: 2D vectors and rectangles.
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0;
  float y = 0;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
  Vec2& operator+=(Vec2 b) { return *this = *this + b; }
};

// Axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;

  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  bool Overlaps(const Rect& o) const {
    return x <= o.x + o.w && o.x <= x + w && y <= o.y + o.h && o.y <= y + h;
  }
  Rect Union(const Rect& o) const {
    float x0 = std::fmin(x, o.x), y0 = std::fmin(y, o.y);
    float x1 = std::fmax(x + w, o.x + o.w), y1 = std::fmax(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
  }
  // The shared part; empty (zero size) where they do not meet.
  Rect Intersection(const Rect& o) const {
    float x0 = std::fmax(x, o.x), y0 = std::fmax(y, o.y);
    float x1 = std::fmin(x + w, o.x + o.w), y1 = std::fmin(y + h, o.y + o.h);
    return {x0, y0, std::fmax(0.0f, x1 - x0), std::fmax(0.0f, y1 - y0)};
  }
  Vec2 Center() const { return {x + w / 2, y + h / 2}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
