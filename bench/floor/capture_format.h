// The file the frame probe writes and the floor program replays: fixed-size records in call
// order, each texture's RGBA pixels right after its record.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace capture {

enum class Op : std::uint8_t {
  Texture,  // rect.w × rect.h RGBA pixels follow; mode: the format the program's surface had
  Destroy,
  TextureBlend,
  TextureScale,
  ColorMod,
  AlphaMod,
  Copy,
  CopyEx,
  DrawBlend,
  DrawColor,
  Fill,
  Clip,
  Clear,
  Present,
};

struct Record {
  Op op;
  std::uint32_t texture = 0;  // numbered from 1 in the order they were made
  int mode = 0;               // blend or scale mode, or the flip
  SDL_Color color{};
  bool hasSource = false;  // source rectangle of a copy, or the clip
  SDL_Rect source{};
  bool hasRect = false;  // destination of a copy or fill
  SDL_FRect rect{};
  double angle = 0;
  bool hasCentre = false;
  SDL_FPoint centre{};
};

}  // namespace capture
