#include "engine/backend/sdl/sprite_disk_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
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

std::string Hex(std::uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// What precedes the rows: the format's mark, the hash of the SVG and the size in pixels.
struct Header {
  char magic[8] = {'F', 'L', 'R', 'G', 'B', 'A', '1', '\0'};
  std::uint64_t hash = 0;
  std::uint32_t w = 0;
  std::uint32_t h = 0;
};

bool ReadAll(SDL_RWops* file, void* into, std::size_t bytes) {
  return SDL_RWread(file, into, 1, bytes) == bytes;
}

// The size an entry whose header says it holds `hash` at a size with the asked side has, and
// whether the file is that long; the file is left just past the header.
bool ReadHeader(SDL_RWops* file, std::uint64_t hash, int askW, int askH, int& w, int& h) {
  Header header, expected;
  if (!ReadAll(file, &header, sizeof header) ||
      std::memcmp(header.magic, expected.magic, sizeof header.magic) != 0 || header.hash != hash)
    return false;
  w = static_cast<int>(header.w), h = static_cast<int>(header.h);
  // The rasterizer rounds its scale up, so the asked side may come out a pixel longer.
  auto near = [](int side, int asked) { return asked == 0 || side == asked || side == asked + 1; };
  bool sized =
      w > 0 && h > 0 && w <= kMaxEntrySide && h <= kMaxEntrySide && near(w, askW) && near(h, askH);
  const auto rowBytes = static_cast<Sint64>(w) * 4;
  return sized && SDL_RWsize(file) == static_cast<Sint64>(sizeof header) + rowBytes * h;
}

// The rows of an entry whose header says it holds `hash` at a size with the asked side.
SDL_Surface* ReadEntry(SDL_RWops* file, std::uint64_t hash, int askW, int askH) {
  int w = 0, h = 0;
  if (!ReadHeader(file, hash, askW, askH, w, h)) return nullptr;
  std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  auto* pixels = static_cast<unsigned char*>(surface->pixels);
  for (int y = 0; y < h; ++y) {
    if (ReadAll(file, pixels + static_cast<std::size_t>(y * surface->pitch), rowBytes)) continue;
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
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

std::string SpriteDiskCache::EntryPath(std::uint64_t hash, int askW, int askH) const {
  return dir_ + "/" + Hex(hash) + "-" + std::to_string(askW) + "x" + std::to_string(askH) + "-" +
         RasterizerTag() + ".rgba";
}

SDL_Surface* SpriteDiskCache::Load(std::uint64_t hash, int askW, int askH) const {
  if (dir_.empty()) return nullptr;
  std::string path = EntryPath(hash, askW, askH);
  SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
  if (!file) return nullptr;
  SDL_Surface* surface = ReadEntry(file, hash, askW, askH);
  SDL_RWclose(file);
  // The time of last use, for the pruning: the entries of every start stay newest.
  std::error_code error;
  if (surface)
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), error);
  return surface;
}

bool SpriteDiskCache::Holds(std::uint64_t hash, int askW, int askH) const {
  if (dir_.empty()) return false;
  SDL_RWops* file = SDL_RWFromFile(EntryPath(hash, askW, askH).c_str(), "rb");
  if (!file) return false;
  int w = 0, h = 0;
  const bool held = ReadHeader(file, hash, askW, askH, w, h);
  SDL_RWclose(file);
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
  std::string path = EntryPath(hash, askW, askH);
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
