// The floor for the game's start-up and memory: a bare SDL program that opens the window,
// renderer and sound device exactly as the desktop backend does, presents `frames` frames (1 by
// default) and quits. Every frame draws what any frame of the game has (a tinted, blended
// texture and a blended fill), so the renderer's own cost of those is in the floor: with a
// software GL, the first textured draw alone pages in about 10 MB of the shader compiler.
// Whatever the game costs beyond this is ours.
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

}  // namespace

int main(int argc, char** argv) {
  long frames = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1;
  floor_window::Window w = floor_window::Open("Frosting Line", kWidth, kHeight);
  if (!w.renderer) {
    std::fprintf(stderr, "first_frame: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Texture* sprite = SpriteLike(w.renderer);
  for (long i = 0; i < frames; ++i) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    DrawFrame(w.renderer, sprite);
  }
  SDL_DestroyTexture(sprite);
  floor_window::Close(w);
  return 0;
}
