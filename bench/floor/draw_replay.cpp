// The floor for a windowed frame: a bare SDL program that opens the window and renderer the game
// opens and draws the frames the frame probe captured from it, with nothing of the engine in
// between. The textures are made before the first frame; the captured frames play in a loop.
//
//   draw_replay CAPTURE FRAMES [WIDTHxHEIGHT]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "capture_format.h"

namespace {

struct Replay {
  std::vector<SDL_Texture*> textures{nullptr};  // by capture number
  std::vector<std::vector<capture::Record>> frames{{}};
};

SDL_Texture* Texture(const Replay& replay, std::uint32_t id) {
  return id < replay.textures.size() ? replay.textures[id] : nullptr;
}

bool MakeTexture(SDL_Renderer* renderer, std::FILE* in, const capture::Record& r, Replay& replay) {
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
  if (replay.textures.size() <= r.texture) replay.textures.resize(r.texture + 1, nullptr);
  replay.textures[r.texture] = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  return true;
}

// Texture records take effect at once; the rest are the frames' calls.
bool Load(SDL_Renderer* renderer, const char* path, Replay& replay) {
  std::FILE* in = std::fopen(path, "rb");
  if (!in) return false;
  capture::Record r{};
  bool ok = true;
  while (ok && std::fread(&r, sizeof r, 1, in) == 1) {
    switch (r.op) {
      case capture::Op::Texture:
        ok = MakeTexture(renderer, in, r, replay);
        break;
      case capture::Op::TextureBlend:
        SDL_SetTextureBlendMode(Texture(replay, r.texture), static_cast<SDL_BlendMode>(r.mode));
        break;
      case capture::Op::TextureScale:
        SDL_SetTextureScaleMode(Texture(replay, r.texture), static_cast<SDL_ScaleMode>(r.mode));
        break;
      case capture::Op::Present:
        replay.frames.back().push_back(r);
        replay.frames.emplace_back();
        break;
      default:
        replay.frames.back().push_back(r);
    }
  }
  std::fclose(in);
  replay.frames.pop_back();  // the calls after the last present
  return ok && !replay.frames.empty();
}

void Play(SDL_Renderer* renderer, const Replay& replay, const capture::Record& r) {
  SDL_Texture* texture = Texture(replay, r.texture);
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: draw_replay CAPTURE FRAMES [WIDTHxHEIGHT]\n");
    return 2;
  }
  long frames = std::strtol(argv[2], nullptr, 10);
  int w = 405, h = 720;
  if (argc > 3 && std::sscanf(argv[3], "%dx%d", &w, &h) != 2) return 2;
  // As the game's window: the same hints, flags and renderer.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("Frosting Line floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
             : nullptr;
  Replay replay;
  if (!renderer || !Load(renderer, argv[1], replay)) {
    std::fprintf(stderr, "draw_replay: cannot replay %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  for (long frame = 0; frame < frames; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    for (const capture::Record& r :
         replay.frames[static_cast<std::size_t>(frame) % replay.frames.size()]) {
      Play(renderer, replay, r);
    }
  }
  for (SDL_Texture* texture : replay.textures) {
    if (texture) SDL_DestroyTexture(texture);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
