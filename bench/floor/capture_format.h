// The file the frame probe writes and the floor program replays: fixed-size records in call
// order, each texture's RGBA pixels (or an update's) right after its record.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace capture {

enum class Op : std::uint8_t {
  Texture,  // rect.w × rect.h RGBA pixels follow; mode: the format the program's surface had
  Blank,    // made empty: mode the format, access the access, rect.w × rect.h the size
  Update,   // source: the part filled; its pixels follow, 4 bytes each in the texture's format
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
  int access = 0;             // of a blank texture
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
