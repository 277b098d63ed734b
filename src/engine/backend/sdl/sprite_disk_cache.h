// Rasterized sprites kept on disk between runs, so a second start reads pixels instead of
// rasterizing SVGs again.
//
// An entry is named by a hash of the SVG's bytes and the side it was rasterized to match: an
// edited SVG simply misses. Entries hold raw RGBA rows behind a small header, because decoding a
// PNG costs about as much as a small SVG; four bytes a pixel is a fair price for a cache. A
// damaged entry reads as a miss and is written anew; entries are written to a temporary name and
// renamed, so a run killed mid-write leaves no half file under the real name. Past its budget,
// the folder drops the entries read or written longest ago (sizes a resized window no longer
// asks for, SVGs since edited). Reading an entry allocates nothing but its surface, since a play
// frame reads the sizes it first draws: the entry's path is written into room kept for it, so a
// cache is used from one thread at a time.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::backend {

class SpriteDiskCache {
 public:
  // `dir` is created when the first entry is stored; empty turns the cache off.
  explicit SpriteDiskCache(std::string dir, std::uintmax_t budgetBytes = std::uintmax_t{64} << 20);

  // The per-user folder: $XDG_CACHE_HOME/frostingline/sprites, else ~/.cache/frostingline/sprites;
  // empty when neither variable is set.
  static std::string DefaultDir();

  // What identifies an SVG's content in an entry's name.
  static std::uint64_t ContentHash(std::string_view svg);

  // The SVG with this hash rasterized to `askW` pixels wide or `askH` high (the other side 0);
  // null on a miss or an entry that does not hold that size (or a pixel more). The caller frees
  // it.
  SDL_Surface* Load(std::uint64_t hash, int askW, int askH);
  // Whether Load would find the entry, from its header and its length, without reading it.
  bool Holds(std::uint64_t hash, int askW, int askH);
  // False when the entry could not be written (the caller reports it). `drawn` false: made
  // ahead of any draw, the entry counts as used longest ago, so past the budget it goes before
  // any that was drawn, until a draw reads it.
  bool Store(std::uint64_t hash, int askW, int askH, SDL_Surface* surface, bool drawn = true);

 private:
  // Valid until the next call.
  const std::string& EntryPath(std::uint64_t hash, int askW, int askH);
  void Prune(const std::string& kept) const;

  std::string dir_;
  std::uintmax_t budget_;
  std::string rasterizer_;  // the rasterizer's version, part of every entry's name
  std::string path_;        // the last entry path written, its room kept
};

}  // namespace engine::backend
