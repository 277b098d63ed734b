// Work on sprites that no frame waits for: the rasterizations a frame made, written to the disk
// cache, and the sprites the scene will draw later (other screens, the play field), rasterized
// into it ahead of their first draw so that that frame only reads them back. Nothing is done
// until Begin (after the first present): the first frame pays for what it shows and nothing
// more. Where the build has threads, one thread of its own does the work; without,
// the frames do it a little at a time, within a budget, through Work.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "engine/backend/sdl/sprite_disk_cache.h"
#include "engine/backend/sdl/sprite_raster.h"
#include "engine/base/threads.h"

namespace engine::backend {

class SpritesAhead {
 public:
  // `diskCacheDir` empty: nothing is kept, so nothing is worked on either. `threaded` is
  // ignored where the build has no threads.
  explicit SpritesAhead(std::string diskCacheDir, bool threaded = kThreads);
  // Writes the kept rasterizations still waiting (they are what the next start reads); the
  // foreseen ones not reached yet are left for another start.
  ~SpritesAhead();
  SpritesAhead(const SpritesAhead&) = delete;
  SpritesAhead& operator=(const SpritesAhead&) = delete;

  bool enabled() const { return !dir_.empty(); }

  // A rasterization a frame made, to be written; takes the surface (freed once written).
  void Keep(const SpriteEntryName& name, SDL_Surface* surface);
  // A sprite likely drawn later: rasterized and written unless the disk cache holds it already.
  void Foresee(SvgArt art, const SpriteRequest& request, const SpriteEntryName& name);

  // From now on the work is done: on the thread, or by Work.
  void Begin();
  // Without a thread, works until `seconds` have passed (one piece at least); with one, only
  // looks. Either way true once nothing is left, and a folder that cannot be written is logged
  // here, on the caller's thread, once.
  bool Work(double seconds);
  // Returns once everything handed over is done (after Begin).
  void Finish();

 private:
  struct Piece {
    SpriteEntryName name;
    SDL_Surface* surface;  // kept: write it; null: rasterize `art` first, unless held
    SvgArt art;
    SpriteRequest request;
  };

  void Do(Piece& piece);  // without the lock
  void Run();
  void Report();

  std::string dir_;
  SpriteDiskCache disk_;
  bool threaded_;
  std::mutex mutex_;
  std::condition_variable wake_;  // the thread: pieces queued, or time to stop
  std::condition_variable idle_;  // Finish: nothing queued and nothing in hand
  std::deque<Piece> kept_;        // written first: the next start reads them
  std::deque<Piece> foreseen_;
  bool begun_ = false;
  bool busy_ = false;
  bool stop_ = false;
  bool failed_ = false;  // a write failed since the last report
  bool warned_ = false;
  std::thread thread_;
};

}  // namespace engine::backend
