// The floor for the game's start-up and memory: a bare SDL program that opens the window,
// renderer and sound device exactly as the desktop backend does, presents `frames` frames (1 by
// default) and quits. The sound device is opened after the first present: a bare window's first
// frame waits for nothing else, and the game's does not wait for the sound device either. Every
// frame draws what any frame of the game has (a tinted, blended texture and a blended fill), so the
// renderer's own cost of those is in the floor: with a software GL, the first textured draw alone
// pages in about 10 MB of the shader compiler. Whatever the game costs beyond this is ours.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "floor_window.h"

namespace {

// Kept equal to the desktop backend's window.
constexpr int kWidth = 405;
constexpr int kHeight = 720;

SDL_Texture* SpriteLike(SDL_Renderer* renderer) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 200, 220, 200));
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

void DrawFrame(SDL_Renderer* renderer, SDL_Texture* sprite) {
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
  SDL_RenderClear(renderer);
  SDL_FRect box{40, 60, 200, 120};
  SDL_SetTextureColorMod(sprite, 250, 120, 160);
  SDL_RenderCopyExF(renderer, sprite, nullptr, &box, 0, nullptr, SDL_FLIP_NONE);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 40, 20, 30, 120);
  SDL_RenderFillRectF(renderer, &box);
  SDL_RenderPresent(renderer);
}

// With a rate, each frame waits out the rest of its share of a second, as the game paces its
// frames where the display has no vsync.
void Pace(Uint64 frameStart, long rate) {
  if (rate <= 0) return;
  double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
  double remaining = 1.0 / static_cast<double>(rate) - elapsed;
  if (remaining > 0.001) SDL_Delay(static_cast<Uint32>(remaining * 1000));
}

}  // namespace

// usage: bench_first_frame [FRAMES [RATE]]
int main(int argc, char** argv) {
  long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
  long rate = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 0;
  floor_window::Window w =
      floor_window::Open("Frosting Line", kWidth, kHeight, floor_window::Sound::Later);
  if (!w.renderer) {
    std::fprintf(stderr, "first_frame: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Texture* sprite = SpriteLike(w.renderer);
  for (long i = 0; i < frames; ++i) {
    Uint64 frameStart = SDL_GetPerformanceCounter();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    DrawFrame(w.renderer, sprite);
    if (i == 0) floor_window::OpenSound(w);
    Pace(frameStart, rate);
  }
  SDL_DestroyTexture(sprite);
  floor_window::Close(w);
  return 0;
}
