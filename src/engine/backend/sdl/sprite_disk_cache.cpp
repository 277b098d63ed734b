#include "engine/backend/sdl/sprite_disk_cache.h"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace engine::backend {
namespace {

// How long ago an entry made ahead of any draw counts as used: older than any entry drawn.
constexpr auto kAheadAge = std::chrono::hours(24 * 365 * 20);

// Larger than any rasterization, small enough that a damaged size cannot ask for gigabytes.
constexpr int kMaxEntrySide = 4096;

// A new rasterizer may draw the same SVG differently: its version is part of every name.
std::string RasterizerTag() {
  const SDL_version* v = IMG_Linked_Version();
  return "img" + std::to_string(v->major) + "." + std::to_string(v->minor) + "." +
         std::to_string(v->patch);
}

// What precedes the rows: the format's mark, the hash of the SVG and the size in pixels.
struct Header {
  char magic[8] = {'F', 'L', 'R', 'G', 'B', 'A', '1', '\0'};
  std::uint64_t hash = 0;
  std::uint32_t w = 0;
  std::uint32_t h = 0;
};

// Reads exactly `bytes` from where the file stands; false on an error or at its end.
bool ReadAll(int fd, void* into, std::size_t bytes) {
  auto* at = static_cast<char*>(into);
  while (bytes > 0) {
    const ssize_t got = ::read(fd, at, bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    bytes -= static_cast<std::size_t>(got);
  }
  return true;
}

// The size an entry whose header says it holds `hash` at a size with the asked side has, and
// whether the file is that long; the file is left just past the header.
bool ReadHeader(int fd, std::uint64_t hash, int askW, int askH, int& w, int& h) {
  Header header, expected;
  if (!ReadAll(fd, &header, sizeof header) ||
      std::memcmp(header.magic, expected.magic, sizeof header.magic) != 0 || header.hash != hash)
    return false;
  w = static_cast<int>(header.w), h = static_cast<int>(header.h);
  // The rasterizer rounds its scale up, so the asked side may come out a pixel longer.
  auto near = [](int side, int asked) { return asked == 0 || side == asked || side == asked + 1; };
  bool sized =
      w > 0 && h > 0 && w <= kMaxEntrySide && h <= kMaxEntrySide && near(w, askW) && near(h, askH);
  struct stat file {};
  const auto rowBytes = static_cast<off_t>(w) * 4;
  return sized && ::fstat(fd, &file) == 0 &&
         file.st_size == static_cast<off_t>(sizeof header) + rowBytes * h;
}

// The rows of an entry whose header says it holds `hash` at a size with the asked side.
SDL_Surface* ReadEntry(int fd, std::uint64_t hash, int askW, int askH) {
  int w = 0, h = 0;
  if (!ReadHeader(fd, hash, askW, askH, w, h)) return nullptr;
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  // Four bytes a pixel leave no padding after a row, so the rows lie end to end as in the file.
  if (static_cast<std::size_t>(surface->pitch) == rowBytes &&
      ReadAll(fd, surface->pixels, rowBytes * static_cast<std::size_t>(h)))
    return surface;
  SDL_FreeSurface(surface);
  return nullptr;
}

// The time of last use, for the pruning: now.
void Touch(const std::string& path) {
  timespec now{};
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return;
  const timespec times[2] = {now, now};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);  // at worst the entry goes sooner
}

bool WriteEntry(const std::string& path, std::uint64_t hash, SDL_Surface* surface) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  Header header;
  header.hash = hash;
  header.w = static_cast<std::uint32_t>(rgba->w);
  header.h = static_cast<std::uint32_t>(rgba->h);
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "wb");
  bool written = file && SDL_RWwrite(file, &header, sizeof header, 1) == 1;
  const auto* pixels = static_cast<const unsigned char*>(rgba->pixels);
  std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
  for (int y = 0; written && y < rgba->h; ++y)
    written =
        SDL_RWwrite(file, pixels + static_cast<std::size_t>(y * rgba->pitch), rowBytes, 1) == 1;
  if (file && SDL_RWclose(file) != 0) written = false;
  SDL_FreeSurface(rgba);
  return written;
}

}  // namespace

SpriteDiskCache::SpriteDiskCache(std::string dir, std::uintmax_t budgetBytes)
    : dir_(std::move(dir)), budget_(budgetBytes), rasterizer_(RasterizerTag()) {}

std::string SpriteDiskCache::DefaultDir() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/frostingline/sprites";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.cache/frostingline/sprites";
  return {};
}

// 64-bit FNV-1a: stable across builds and machines, unlike std::hash.
std::uint64_t SpriteDiskCache::ContentHash(std::string_view svg) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : svg) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

const std::string& SpriteDiskCache::EntryPath(std::uint64_t hash, int askW, int askH) {
  char name[64];
  std::snprintf(name, sizeof name, "/%016llx-%dx%d-", static_cast<unsigned long long>(hash), askW,
                askH);
  path_.assign(dir_).append(name).append(rasterizer_).append(".rgba");
  return path_;
}

SDL_Surface* SpriteDiskCache::Load(std::uint64_t hash, int askW, int askH) {
  if (dir_.empty()) return nullptr;
  const std::string& path = EntryPath(hash, askW, askH);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  SDL_Surface* surface = ReadEntry(fd, hash, askW, askH);
  ::close(fd);
  // The entries of every start stay newest.
  if (surface) Touch(path);
  return surface;
}

bool SpriteDiskCache::Holds(std::uint64_t hash, int askW, int askH) {
  if (dir_.empty()) return false;
  const int fd = ::open(EntryPath(hash, askW, askH).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int w = 0, h = 0;
  const bool held = ReadHeader(fd, hash, askW, askH, w, h);
  ::close(fd);
  return held;
}

// Entries are dropped oldest first until the folder is within its budget; `kept`, just written,
// stays whatever its size.
void SpriteDiskCache::Prune(const std::string& kept) const {
  namespace fs = std::filesystem;
  struct Entry {
    fs::path path;
    fs::file_time_type time;
    std::uintmax_t bytes;
  };
  std::vector<Entry> entries;
  std::uintmax_t total = 0;
  std::error_code error;
  for (const fs::directory_entry& item : fs::directory_iterator(dir_, error)) {
    if (!item.is_regular_file(error)) continue;
    Entry entry{item.path(), item.last_write_time(error), item.file_size(error)};
    if (error) continue;
    total += entry.bytes;
    if (entry.path != fs::path(kept)) entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.time < b.time; });
  for (const Entry& entry : entries) {
    if (total <= budget_) return;
    if (fs::remove(entry.path, error)) total -= entry.bytes;
  }
}

bool SpriteDiskCache::Store(std::uint64_t hash, int askW, int askH, SDL_Surface* surface,
                            bool drawn) {
  if (dir_.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(dir_, error);
  const std::string path = EntryPath(hash, askW, askH);
  // Unique enough that two games starting together never write into one temporary file.
  std::string temporary = path + ".tmp" + std::to_string(SDL_GetPerformanceCounter());
  bool stored = WriteEntry(temporary, hash, surface);
  if (stored) std::filesystem::rename(temporary, path, error);
  if (stored && !error) {
    if (!drawn) {
      std::error_code ignored;  // at worst it counts as new
      std::filesystem::last_write_time(
          path, std::filesystem::file_time_type::clock::now() - kAheadAge, ignored);
    }
    Prune(path);
    return true;
  }
  std::filesystem::remove(temporary, error);
  return false;
}

}  // namespace engine::backend
