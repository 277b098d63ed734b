#include "engine/backend/sdl/sprites_ahead.h"

#include <utility>

#include "engine/backend/sdl/opaque_edge.h"
#include "engine/core/log.h"

namespace engine::backend {

SpritesAhead::SpritesAhead(std::string diskCacheDir, bool threaded)
    : dir_(diskCacheDir), disk_(std::move(diskCacheDir)), threaded_(threaded && kThreads) {}

SpritesAhead::~SpritesAhead() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    foreseen_.clear();
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  while (!kept_.empty()) {
    Do(kept_.front());
    kept_.pop_front();
  }
  Report();
}

void SpritesAhead::Keep(const SpriteEntryName& name, SDL_Surface* surface) {
  if (!enabled()) {
    SDL_FreeSurface(surface);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    kept_.push_back({name, surface, {}, {}});
  }
  wake_.notify_one();
}

void SpritesAhead::Foresee(SvgArt art, const SpriteRequest& request, const SpriteEntryName& name) {
  if (!enabled()) return;
  {
    std::lock_guard lock(mutex_);
    foreseen_.push_back({name, nullptr, std::move(art), request});
  }
  wake_.notify_one();
}

void SpritesAhead::Begin() {
  std::lock_guard lock(mutex_);
  if (begun_ || !enabled()) return;
  begun_ = true;
  if (threaded_) {
    thread_ = std::thread([this] {
      Run();
      // SDL keeps each thread's error text in storage only its own threads free when they end.
      SDL_TLSCleanup();
    });
  }
}

// A foreseen sprite whose entry is held (a start before made it, or a frame drew it meanwhile)
// costs a look at the entry's header.
void SpritesAhead::Do(Piece& piece) {
  const SpriteEntryName& n = piece.name;
  const bool drawn = piece.surface != nullptr;
  if (!drawn) {
    if (disk_.Holds(n.hash, n.keptW, n.keptH)) return;
    piece.surface = RasterizeSvg(piece.art, piece.request);
    // A broken SVG is reported when it is drawn, on the frame's thread.
    if (!piece.surface) return;
    // Kept filled, as a frame's own rasterization is: the entries are alike byte for byte.
    FillOpaqueEdge(piece.surface);
  }
  const bool stored = disk_.Store(n.hash, n.keptW, n.keptH, piece.surface, drawn);
  SDL_FreeSurface(piece.surface);
  piece.surface = nullptr;
  if (!stored) {
    std::lock_guard lock(mutex_);
    failed_ = true;
  }
}

void SpritesAhead::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !kept_.empty() || !foreseen_.empty(); });
    if (stop_) return;
    std::deque<Piece>& queue = kept_.empty() ? foreseen_ : kept_;
    Piece piece = std::move(queue.front());
    queue.pop_front();
    busy_ = true;
    lock.unlock();
    Do(piece);
    lock.lock();
    busy_ = false;
    if (kept_.empty() && foreseen_.empty()) idle_.notify_all();
  }
}

bool SpritesAhead::Work(double seconds) {
  if (!begun_) return false;
  bool done = false;
  if (threaded_) {
    std::lock_guard lock(mutex_);
    done = !busy_ && kept_.empty() && foreseen_.empty();
  } else {
    const Uint64 start = SDL_GetPerformanceCounter();
    const auto budget =
        static_cast<Uint64>(seconds * static_cast<double>(SDL_GetPerformanceFrequency()));
    do {
      std::deque<Piece>& queue = kept_.empty() ? foreseen_ : kept_;
      if (queue.empty()) break;
      Piece piece = std::move(queue.front());
      queue.pop_front();
      Do(piece);
    } while (SDL_GetPerformanceCounter() - start < budget);
    done = kept_.empty() && foreseen_.empty();
  }
  Report();
  return done;
}

void SpritesAhead::Finish() {
  if (!begun_) return;
  if (threaded_) {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !busy_ && kept_.empty() && foreseen_.empty(); });
  } else {
    while (!Work(1)) {
    }
  }
  Report();
}

void SpritesAhead::Report() {
  {
    std::lock_guard lock(mutex_);
    if (!failed_ || warned_) return;
    warned_ = true;
  }
  Log("render", "cannot keep rasterized sprites in " + dir_ + ", rasterizing them every start");
}

}  // namespace engine::backend
