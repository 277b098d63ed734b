// The window, renderer and sound device of a floor program, opened exactly as the desktop
// backend opens the game's: the same hints, flags, renderer fallback, mixer format and channels.
#pragma once

#include <SDL.h>

namespace floor_window {

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  bool sound = false;
};

enum class Sound { Now, Later };

// Null renderer on failure (SDL_GetError says why). A missing sound device is not a failure:
// the game runs silent then too. With Sound::Later the caller opens it with OpenSound.
Window Open(const char* title, int width, int height, Sound sound = Sound::Now);
void OpenSound(Window& w);
void Close(Window& w);

}  // namespace floor_window
