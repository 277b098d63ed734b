// Loaded into a windowed program with LD_PRELOAD: times every frame (present to present) and
// counts the heap allocations of the whole process between presents (SDL, the GL driver and its
// threads included), and prints both at exit, with the part of each frame spent before its present
// (the program's own work and the calls it makes; the present then waits for the driver to draw
// them). With FROSTING_PROBE_CAPTURE it also writes the
// textures the program makes and destroys, at the point it does, and every draw call of some
// frames to a file the floor program replays, so both draw the very same frames.
//
// FROSTING_PROBE_SKIP     frames left out of the figures (start-up, warm-up); default 300
// FROSTING_PROBE_CAPTURE  file to write the capture to
// FROSTING_PROBE_FRAMES   frames captured after the skipped ones; default 120; 0: all of them
// FROSTING_PROBE_UNCAPPED 1: SDL_Delay returns at once, so a program that paces its frames with
//                         it (where the display has no vsync) runs as fast as it can
// FROSTING_PROBE_FIRST    file to write what the process had spent when its first present
//                         returned: the monotonic clock, CPU of all threads and of the main one,
//                         page faults, heap allocations (bench/pairs.py reads it); at exit the
//                         clock and both CPU figures again are added to it
//                         (bench/cpu_per_second.sh reads those)
// FROSTING_PROBE_STEADY   1: SDL_GetPerformanceCounter moves on by a 60th of a second at each
//                         present and stands still in between, so the program's frames show the
//                         same moments however long they take (under valgrind, say)
//
// Under `valgrind --tool=callgrind --instr-atstart=no` it counts the instructions of the
// FROSTING_PROBE_FRAMES frames after the skipped ones alone, so start-up and shutdown are left out.
#include <SDL.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "capture_format.h"

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {

constexpr std::size_t kMaxFrames = 1 << 20;

std::atomic<std::uint64_t> allocations{0};

// Fixed arrays: the probe itself allocates nothing per frame.
std::array<double, kMaxFrames> frameMs;
std::array<double, kMaxFrames> callsMs;  // from the last present's return to this present
std::array<std::uint64_t, kMaxFrames> frameAllocations;
std::size_t frames = 0;
std::size_t texturesMade = 0;  // from surfaces or made blank, after the skipped frames
// Of them, ARGB8888 ones, the game's texts': SDL_ttf's surfaces in builds that rendered whole
// texts, the glyph atlas's pages (made blank) since (the sprites' are RGBA32).
std::size_t textTexturesMade = 0;
double lastPresent = 0;
std::uint64_t lastAllocations = 0;

long EnvNumber(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The frames measured, captured and counted: those after the skipped ones, and of them the first
// FROSTING_PROBE_FRAMES for a capture or an instruction count.
std::size_t FirstFrame() { return static_cast<std::size_t>(EnvNumber("FROSTING_PROBE_SKIP", 300)); }
std::size_t EndFrame() {
  long count = EnvNumber("FROSTING_PROBE_FRAMES", 120);
  return count > 0 ? FirstFrame() + static_cast<std::size_t>(count) : kMaxFrames;
}

template <class F>
F* Real(const char* name) {
  return reinterpret_cast<F*>(dlsym(RTLD_NEXT, name));
}

// The capture: every texture the program makes, and the calls of the captured frames.
class Capture {
 public:
  Capture() {
    const char* path = std::getenv("FROSTING_PROBE_CAPTURE");
    if (!path || !*path) return;
    file_ = std::fopen(path, "wb");
    first_ = FirstFrame();
    last_ = EndFrame();
  }
  ~Capture() {
    if (file_) std::fclose(file_);
  }

  bool drawing() const { return file_ && frames >= first_ && frames < last_; }
  bool on() const { return file_ != nullptr; }

  void Put(const capture::Record& r) { std::fwrite(&r, sizeof r, 1, file_); }
  void Texture(SDL_Texture* texture, SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return;
    capture::Record r{capture::Op::Texture};
    r.texture = Id(texture);
    r.mode = static_cast<int>(surface->format->format);
    r.rect = {0, 0, static_cast<float>(rgba->w), static_cast<float>(rgba->h)};
    Put(r);
    for (int y = 0; y < rgba->h; ++y) {
      std::fwrite(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch, 4,
                  static_cast<std::size_t>(rgba->w), file_);
    }
    SDL_FreeSurface(rgba);
  }
  // A texture's number in the capture, 0 if it is not known; a texture made anew (at a freed
  // address, or filled again whole) gets a new one.
  std::uint32_t Id(SDL_Texture* texture, bool fresh = false) {
    std::size_t slot = Slot(texture);
    if (!fresh) return slot < count_ ? ids_[slot] : 0;
    if (slot == count_) {
      if (count_ == addresses_.size()) return 0;
      addresses_[count_++] = texture;
    }
    return ids_[slot] = ++nextId_;
  }
  // The texture's number, which goes with it: only live textures are kept.
  std::uint32_t Forget(SDL_Texture* texture) {
    std::size_t slot = Slot(texture);
    if (slot == count_) return 0;
    std::uint32_t id = ids_[slot];
    --count_;
    addresses_[slot] = addresses_[count_];
    ids_[slot] = ids_[count_];
    return id;
  }
  void Blank(SDL_Texture* texture, Uint32 format, int access, int w, int h) {
    capture::Record r{capture::Op::Blank};
    r.texture = Id(texture, true);
    r.mode = static_cast<int>(format);
    r.access = access;
    r.rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    Put(r);
  }
  void Update(SDL_Texture* texture, const SDL_Rect& part, const void* pixels, int pitch) {
    capture::Record r{capture::Op::Update};
    r.texture = Id(texture);
    r.hasSource = true;
    r.source = part;
    Put(r);
    for (int y = 0; y < part.h; ++y) {
      std::fwrite(static_cast<const Uint8*>(pixels) + y * pitch, 4,
                  static_cast<std::size_t>(part.w), file_);
    }
  }
  void Destroyed(std::uint32_t id) {
    capture::Record r{capture::Op::Destroy};
    r.texture = id;
    Put(r);
  }

 private:
  std::size_t Slot(SDL_Texture* texture) const {
    return static_cast<std::size_t>(
        std::find(addresses_.begin(), addresses_.begin() + count_, texture) - addresses_.begin());
  }

  std::FILE* file_ = nullptr;
  std::size_t first_ = 0, last_ = 0;
  std::array<SDL_Texture*, 1 << 14> addresses_{};
  std::array<std::uint32_t, 1 << 14> ids_{};
  std::size_t count_ = 0;
  std::uint32_t nextId_ = 0;
};

Capture& TheCapture() {
  static Capture capture;
  return capture;
}

capture::Record Draw(capture::Op op, SDL_Texture* texture = nullptr) {
  capture::Record r{op};
  if (texture) r.texture = TheCapture().Id(texture);
  return r;
}

// A call with a source (or clip) and a destination rectangle, either of which may be null.
capture::Record Rects(capture::Op op, SDL_Texture* texture, const SDL_Rect* src,
                      const SDL_FRect* dst) {
  capture::Record r = Draw(op, texture);
  r.hasSource = src != nullptr;
  if (src) r.source = *src;
  r.hasRect = dst != nullptr;
  if (dst) r.rect = *dst;
  return r;
}

double CpuMs(const rusage& u) {
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// What the start-up cost, up to the return of the first present.
void WriteFirstPresent(double now, std::uint64_t allocationCount) {
  const char* path = std::getenv("FROSTING_PROBE_FIRST");
  if (!path || !*path) return;
  rusage all{}, main{};
  getrusage(RUSAGE_SELF, &all);
  getrusage(RUSAGE_THREAD, &main);
  if (std::FILE* out = std::fopen(path, "w")) {
    std::fprintf(out,
                 "first_at_ms %.3f\ncpu_ms %.3f\nmain_cpu_ms %.3f\nminor_faults %ld\n"
                 "major_faults %ld\nallocs %llu\n",
                 now, CpuMs(all), CpuMs(main), all.ru_minflt, all.ru_majflt,
                 static_cast<unsigned long long>(allocationCount));
    std::fclose(out);
  }
}

// The wall time the counted frames took under valgrind: the other threads' work (a sound
// thread mixing in real time) is counted for that long, however short the frames are at speed.
double instrumentedFrom = 0, instrumentedTo = 0;

// Called after each present: counts from the last skipped present to the last counted one.
void CountInstructions() {
  static const std::size_t first = FirstFrame();
  static const std::size_t end = EndFrame();
  if (frames == first) {
    CALLGRIND_START_INSTRUMENTATION;
    instrumentedFrom = NowMs();
  }
  if (frames == end) {
    CALLGRIND_STOP_INSTRUMENTATION;
    instrumentedTo = NowMs();
  }
}

void Report() {
  if (instrumentedTo > instrumentedFrom) {
    std::fprintf(stderr, "probe: instrumented_ms %.1f\n", instrumentedTo - instrumentedFrom);
  }
  const std::size_t skip = FirstFrame();
  if (frames <= skip + 1) {
    std::fprintf(stderr, "probe: only %zu frames, nothing measured\n", frames);
    return;
  }
  // The first interval after the skipped frames starts at a skipped present: it counts.
  std::size_t n = frames - skip;
  double* ms = frameMs.data() + skip;
  double* calls = callsMs.data() + skip;
  std::uint64_t* allocs = frameAllocations.data() + skip;
  double total = 0, totalAllocs = 0;
  for (std::size_t i = 0; i < n; ++i) total += ms[i], totalAllocs += static_cast<double>(allocs[i]);
  std::nth_element(ms, ms + n / 2, ms + n);
  std::nth_element(calls, calls + n / 2, calls + n);
  std::nth_element(allocs, allocs + n / 2, allocs + n);
  std::fprintf(stderr,
               "probe: frames %zu median_ms %.4f mean_ms %.4f median_allocs %llu mean_allocs "
               "%.2f median_calls_ms %.4f textures_made %zu of_them_text %zu\n",
               n, ms[n / 2], total / static_cast<double>(n),
               static_cast<unsigned long long>(allocs[n / 2]), totalAllocs / static_cast<double>(n),
               calls[n / 2], texturesMade, textTexturesMade);
}

// After the program's own shutdown: main has returned.
void AddExit() {
  const char* path = std::getenv("FROSTING_PROBE_FIRST");
  if (!path || !*path || frames == 0) return;
  rusage all{}, main{};
  getrusage(RUSAGE_SELF, &all);
  getrusage(RUSAGE_THREAD, &main);
  if (std::FILE* out = std::fopen(path, "a")) {
    std::fprintf(out, "exit_at_ms %.3f\nexit_cpu_ms %.3f\nexit_main_cpu_ms %.3f\npresents %zu\n",
                 NowMs(), CpuMs(all), CpuMs(main), frames);
    std::fclose(out);
  }
}

struct ReportAtExit {
  ~ReportAtExit() {
    Report();
    AddExit();
  }
} reportAtExit;

}  // namespace

extern "C" {

// Counting allocators over glibc's own.
void* malloc(std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, size);
}
void* memalign(std::size_t align, std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) noexcept { return memalign(align, size); }
int posix_memalign(void** out, std::size_t align, std::size_t size) noexcept {
  *out = memalign(align, size);
  return *out ? 0 : ENOMEM;
}

void SDL_Delay(Uint32 ms) {
  static auto* real = Real<void(Uint32)>("SDL_Delay");
  static const bool uncapped = EnvNumber("FROSTING_PROBE_UNCAPPED", 0) != 0;
  if (!uncapped) real(ms);
}

Uint64 SDL_GetPerformanceCounter(void) {
  static auto* real = Real<Uint64()>("SDL_GetPerformanceCounter");
  static const bool steady = EnvNumber("FROSTING_PROBE_STEADY", 0) != 0;
  if (!steady) return real();
  // Never 0: a program may take 0 for "no frame yet".
  return (frames + 1) * (SDL_GetPerformanceFrequency() / 60);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static auto* real = Real<void(SDL_Renderer*)>("SDL_RenderPresent");
  if (TheCapture().drawing()) TheCapture().Put(Draw(capture::Op::Present));
  const double called = NowMs();
  real(renderer);
  double now = NowMs();
  std::uint64_t count = allocations.load(std::memory_order_relaxed);
  if (frames > 0 && frames <= kMaxFrames) {
    frameMs[frames - 1] = now - lastPresent;
    callsMs[frames - 1] = called - lastPresent;
    frameAllocations[frames - 1] = count - lastAllocations;
  }
  if (frames == 0) WriteFirstPresent(now, count);
  ++frames;
  lastPresent = now;
  lastAllocations = count;
  if (RUNNING_ON_VALGRIND) CountInstructions();
}

SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  static auto* real =
      Real<SDL_Texture*(SDL_Renderer*, SDL_Surface*)>("SDL_CreateTextureFromSurface");
  SDL_Texture* texture = real(renderer, surface);
  if (texture && frames > FirstFrame()) {
    ++texturesMade;
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) ++textTexturesMade;
  }
  if (texture && TheCapture().on()) {
    TheCapture().Id(texture, true);
    TheCapture().Texture(texture, surface);
  }
  return texture;
}

// The plain-box pixel and the glyph atlas's pages: made blank, then filled. SDL's own calls from
// SDL_CreateTextureFromSurface do not come through here.
SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
  static auto* real = Real<SDL_Texture*(SDL_Renderer*, Uint32, int, int, int)>("SDL_CreateTexture");
  SDL_Texture* texture = real(renderer, format, access, w, h);
  if (texture && frames > FirstFrame()) {
    ++texturesMade;
    if (format == SDL_PIXELFORMAT_ARGB8888) ++textTexturesMade;
  }
  if (texture && TheCapture().on()) TheCapture().Blank(texture, format, access, w, h);
  return texture;
}

// The plain-box pixel, filled whole once made, and the glyph atlas's pages, filled a glyph at a
// time: the replay fills the same parts with the same pixels.
int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
  static auto* real =
      Real<int(SDL_Texture*, const SDL_Rect*, const void*, int)>("SDL_UpdateTexture");
  int result = real(texture, rect, pixels, pitch);
  Uint32 format = 0;
  int w = 0, h = 0;
  SDL_QueryTexture(texture, &format, nullptr, &w, &h);
  if (result == 0 && SDL_BYTESPERPIXEL(format) == 4 && TheCapture().on()) {
    TheCapture().Update(texture, rect ? *rect : SDL_Rect{0, 0, w, h}, pixels, pitch);
  }
  return result;
}

void SDL_DestroyTexture(SDL_Texture* texture) {
  static auto* real = Real<void(SDL_Texture*)>("SDL_DestroyTexture");
  if (TheCapture().on()) {
    if (std::uint32_t id = TheCapture().Forget(texture)) TheCapture().Destroyed(id);
  }
  real(texture);
}

int SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode mode) {
  static auto* real = Real<int(SDL_Texture*, SDL_BlendMode)>("SDL_SetTextureBlendMode");
  if (TheCapture().on()) {
    capture::Record r = Draw(capture::Op::TextureBlend, texture);
    r.mode = static_cast<int>(mode);
    TheCapture().Put(r);
  }
  return real(texture, mode);
}

int SDL_SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode mode) {
  static auto* real = Real<int(SDL_Texture*, SDL_ScaleMode)>("SDL_SetTextureScaleMode");
  if (TheCapture().on()) {
    capture::Record r = Draw(capture::Op::TextureScale, texture);
    r.mode = static_cast<int>(mode);
    TheCapture().Put(r);
  }
  return real(texture, mode);
}

int SDL_SetTextureColorMod(SDL_Texture* texture, Uint8 red, Uint8 green, Uint8 blue) {
  static auto* real = Real<int(SDL_Texture*, Uint8, Uint8, Uint8)>("SDL_SetTextureColorMod");
  if (TheCapture().drawing()) {
    capture::Record r = Draw(capture::Op::ColorMod, texture);
    r.color = {red, green, blue, 255};
    TheCapture().Put(r);
  }
  return real(texture, red, green, blue);
}

int SDL_SetTextureAlphaMod(SDL_Texture* texture, Uint8 alpha) {
  static auto* real = Real<int(SDL_Texture*, Uint8)>("SDL_SetTextureAlphaMod");
  if (TheCapture().drawing()) {
    capture::Record r = Draw(capture::Op::AlphaMod, texture);
    r.color = {255, 255, 255, alpha};
    TheCapture().Put(r);
  }
  return real(texture, alpha);
}

int SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                    const SDL_FRect* dst) {
  static auto* real =
      Real<int(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*)>("SDL_RenderCopyF");
  if (TheCapture().drawing()) TheCapture().Put(Rects(capture::Op::Copy, texture, src, dst));
  return real(renderer, texture, src, dst);
}

int SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                      const SDL_FRect* dst, double angle, const SDL_FPoint* center,
                      SDL_RendererFlip flip) {
  static auto* real = Real<int(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*,
                               double, const SDL_FPoint*, SDL_RendererFlip)>("SDL_RenderCopyExF");
  if (TheCapture().drawing()) {
    capture::Record r = Rects(capture::Op::CopyEx, texture, src, dst);
    r.angle = angle;
    r.hasCentre = center != nullptr;
    if (center) r.centre = *center;
    r.mode = static_cast<int>(flip);
    TheCapture().Put(r);
  }
  return real(renderer, texture, src, dst, angle, center, flip);
}

int SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode mode) {
  static auto* real = Real<int(SDL_Renderer*, SDL_BlendMode)>("SDL_SetRenderDrawBlendMode");
  if (TheCapture().drawing()) {
    capture::Record r = Draw(capture::Op::DrawBlend);
    r.mode = static_cast<int>(mode);
    TheCapture().Put(r);
  }
  return real(renderer, mode);
}

int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 red, Uint8 green, Uint8 blue,
                           Uint8 alpha) {
  static auto* real =
      Real<int(SDL_Renderer*, Uint8, Uint8, Uint8, Uint8)>("SDL_SetRenderDrawColor");
  if (TheCapture().drawing()) {
    capture::Record r = Draw(capture::Op::DrawColor);
    r.color = {red, green, blue, alpha};
    TheCapture().Put(r);
  }
  return real(renderer, red, green, blue, alpha);
}

int SDL_RenderFillRectF(SDL_Renderer* renderer, const SDL_FRect* rect) {
  static auto* real = Real<int(SDL_Renderer*, const SDL_FRect*)>("SDL_RenderFillRectF");
  if (TheCapture().drawing()) TheCapture().Put(Rects(capture::Op::Fill, nullptr, nullptr, rect));
  return real(renderer, rect);
}

int SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
  static auto* real = Real<int(SDL_Renderer*, const SDL_Rect*)>("SDL_RenderSetClipRect");
  if (TheCapture().drawing()) TheCapture().Put(Rects(capture::Op::Clip, nullptr, rect, nullptr));
  return real(renderer, rect);
}

int SDL_RenderClear(SDL_Renderer* renderer) {
  static auto* real = Real<int(SDL_Renderer*)>("SDL_RenderClear");
  if (TheCapture().drawing()) TheCapture().Put(Draw(capture::Op::Clear));
  return real(renderer);
}

}  // extern "C"
