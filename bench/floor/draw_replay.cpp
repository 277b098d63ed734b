// The floor for a windowed frame: a bare SDL program that opens the window, renderer and sound
// device the game opens and draws the frames the frame probe captured from it, with nothing of
// the engine in between.
//
//   draw_replay CAPTURE FRAMES [WIDTHxHEIGHT]   every texture made before the first frame, the
//                                               captured frames played in a loop
//   draw_replay --session CAPTURE [WIDTHxHEIGHT]
//                                               the capture of a whole session played once,
//                                               read record by record as it goes: each texture
//                                               is made and destroyed at the frame the game
//                                               did, and only the live ones are held
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "capture_format.h"
#include "floor_window.h"

namespace {

using Textures = std::vector<SDL_Texture*>;  // by capture number

struct Replay {
  Textures textures{nullptr};
  std::vector<std::vector<capture::Record>> frames{{}};
};

SDL_Texture* Texture(const Textures& textures, std::uint32_t id) {
  return id < textures.size() ? textures[id] : nullptr;
}

bool MakeTexture(SDL_Renderer* renderer, std::FILE* in, const capture::Record& r,
                 Textures& textures) {
  int w = static_cast<int>(r.rect.w), h = static_cast<int>(r.rect.h);
  std::vector<Uint8> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  if (std::fread(pixels.data(), 1, pixels.size(), in) != pixels.size()) return false;
  SDL_Surface* rgba =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  // In the program's own format, so the renderer picks the same texture format as for it.
  SDL_Surface* surface =
      rgba ? SDL_ConvertSurfaceFormat(rgba, static_cast<Uint32>(r.mode), 0) : nullptr;
  SDL_FreeSurface(rgba);
  if (!surface) return false;
  if (textures.size() <= r.texture) textures.resize(r.texture + 1, nullptr);
  textures[r.texture] = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  return true;
}

bool MakeBlank(SDL_Renderer* renderer, const capture::Record& r, Textures& textures) {
  if (textures.size() <= r.texture) textures.resize(r.texture + 1, nullptr);
  textures[r.texture] = SDL_CreateTexture(renderer, static_cast<Uint32>(r.mode), r.access,
                                          static_cast<int>(r.rect.w), static_cast<int>(r.rect.h));
  return textures[r.texture] != nullptr;
}

bool Update(std::FILE* in, const capture::Record& r, Textures& textures,
            std::vector<Uint8>& pixels) {
  pixels.resize(static_cast<std::size_t>(r.source.w) * static_cast<std::size_t>(r.source.h) * 4);
  if (std::fread(pixels.data(), 1, pixels.size(), in) != pixels.size()) return false;
  SDL_Texture* texture = r.texture < textures.size() ? textures[r.texture] : nullptr;
  if (texture) SDL_UpdateTexture(texture, &r.source, pixels.data(), r.source.w * 4);
  return true;
}

void DestroyTexture(Textures& textures, std::uint32_t id) {
  if (SDL_Texture* texture = Texture(textures, id)) SDL_DestroyTexture(texture);
  if (id < textures.size()) textures[id] = nullptr;
}

// The records about textures themselves, false for the rest. A texture that could not be read
// leaves `ok` false.
bool Manage(SDL_Renderer* renderer, std::FILE* in, const capture::Record& r, Textures& textures,
            bool& ok) {
  static std::vector<Uint8> pixels;  // an update's, kept between updates
  switch (r.op) {
    case capture::Op::Texture:
      ok = MakeTexture(renderer, in, r, textures);
      return true;
    case capture::Op::Blank:
      ok = MakeBlank(renderer, r, textures);
      return true;
    case capture::Op::Update:
      ok = Update(in, r, textures, pixels);
      return true;
    case capture::Op::TextureBlend:
      SDL_SetTextureBlendMode(Texture(textures, r.texture), static_cast<SDL_BlendMode>(r.mode));
      return true;
    case capture::Op::TextureScale:
      SDL_SetTextureScaleMode(Texture(textures, r.texture), static_cast<SDL_ScaleMode>(r.mode));
      return true;
    default:
      return false;
  }
}

// Texture records take effect at once, destroys are left out (a looped frame may still draw the
// texture); the rest are the frames' calls.
bool Load(SDL_Renderer* renderer, const char* path, Replay& replay) {
  std::FILE* in = std::fopen(path, "rb");
  if (!in) return false;
  capture::Record r{};
  bool ok = true;
  while (ok && std::fread(&r, sizeof r, 1, in) == 1) {
    if (Manage(renderer, in, r, replay.textures, ok) || r.op == capture::Op::Destroy) continue;
    replay.frames.back().push_back(r);
    if (r.op == capture::Op::Present) replay.frames.emplace_back();
  }
  std::fclose(in);
  replay.frames.pop_back();  // the calls after the last present
  return ok && !replay.frames.empty();
}

void PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
}

void Play(SDL_Renderer* renderer, const Textures& textures, const capture::Record& r) {
  SDL_Texture* texture = Texture(textures, r.texture);
  const SDL_Rect* source = r.hasSource ? &r.source : nullptr;
  const SDL_FRect* rect = r.hasRect ? &r.rect : nullptr;
  switch (r.op) {
    case capture::Op::ColorMod:
      SDL_SetTextureColorMod(texture, r.color.r, r.color.g, r.color.b);
      break;
    case capture::Op::AlphaMod:
      SDL_SetTextureAlphaMod(texture, r.color.a);
      break;
    case capture::Op::Copy:
      SDL_RenderCopyF(renderer, texture, source, rect);
      break;
    case capture::Op::CopyEx:
      SDL_RenderCopyExF(renderer, texture, source, rect, r.angle, r.hasCentre ? &r.centre : nullptr,
                        static_cast<SDL_RendererFlip>(r.mode));
      break;
    case capture::Op::DrawBlend:
      SDL_SetRenderDrawBlendMode(renderer, static_cast<SDL_BlendMode>(r.mode));
      break;
    case capture::Op::DrawColor:
      SDL_SetRenderDrawColor(renderer, r.color.r, r.color.g, r.color.b, r.color.a);
      break;
    case capture::Op::Fill:
      SDL_RenderFillRectF(renderer, rect);
      break;
    case capture::Op::Clip:
      SDL_RenderSetClipRect(renderer, source);
      break;
    case capture::Op::Clear:
      SDL_RenderClear(renderer);
      break;
    case capture::Op::Present:
      SDL_RenderPresent(renderer);
      break;
    default:
      break;
  }
}

int Loop(SDL_Renderer* renderer, const char* path, long frames) {
  Replay replay;
  if (!Load(renderer, path, replay)) return 1;
  for (long frame = 0; frame < frames; ++frame) {
    PollEvents();
    for (const capture::Record& r :
         replay.frames[static_cast<std::size_t>(frame) % replay.frames.size()]) {
      Play(renderer, replay.textures, r);
    }
  }
  for (std::uint32_t id = 0; id < replay.textures.size(); ++id) DestroyTexture(replay.textures, id);
  return 0;
}

// Events are read before each frame's first call, as the game reads them before drawing.
int Session(SDL_Renderer* renderer, const char* path) {
  std::FILE* in = std::fopen(path, "rb");
  if (!in) return 1;
  Textures textures{nullptr};
  capture::Record r{};
  bool ok = true, frameStarted = false;
  while (ok && std::fread(&r, sizeof r, 1, in) == 1) {
    if (!frameStarted) PollEvents();
    frameStarted = r.op != capture::Op::Present;
    if (Manage(renderer, in, r, textures, ok)) continue;
    if (r.op == capture::Op::Destroy) {
      DestroyTexture(textures, r.texture);
    } else {
      Play(renderer, textures, r);
    }
  }
  std::fclose(in);
  for (std::uint32_t id = 0; id < textures.size(); ++id) DestroyTexture(textures, id);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: draw_replay CAPTURE FRAMES [WIDTHxHEIGHT]\n"
                 "       draw_replay --session CAPTURE [WIDTHxHEIGHT]\n");
    return 2;
  }
  bool session = std::strcmp(argv[1], "--session") == 0;
  int w = 405, h = 720;
  if (argc > 3 && std::sscanf(argv[3], "%dx%d", &w, &h) != 2) return 2;
  floor_window::Window window = floor_window::Open("Frosting Line floor", w, h);
  int result = 1;
  if (window.renderer) {
    result = session ? Session(window.renderer, argv[2])
                     : Loop(window.renderer, argv[1], std::strtol(argv[2], nullptr, 10));
  }
  if (result != 0) std::fprintf(stderr, "draw_replay: cannot replay: %s\n", SDL_GetError());
  floor_window::Close(window);
  return result;
}
