// SVG sprites rasterized at the size they are drawn, cached per path and size bucket.
//
// Sizes snap to steps of about 9%, and a sprite drawn smaller than a texture it already has, by
// up to two steps, is drawn from that texture: a scale animation rasterizes a handful of
// textures and then none, whenever a size first shows. A sprite keeps a few textures
// in room reserved when its folder is first read, so a new size allocates nothing of ours; the
// least recently drawn ones go once the cache passes its byte budget. With a disk cache folder,
// each rasterization is kept there for the next start, and the sprites the scene is expected to
// draw later are rasterized into it after the first present (see SpritesAhead); a sprite drawn
// before that work reached it is rasterized at once, as without it.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/backend/sdl/sprite_disk_cache.h"
#include "engine/backend/sdl/sprite_raster.h"
#include "engine/backend/sdl/sprites_ahead.h"
#include "engine/base/math.h"

namespace engine::backend {

class SpriteTextures {
 public:
  // `diskCacheDir` empty: every start rasterizes anew, and nothing is worked on ahead.
  // `aheadOnThread`: the work ahead on a thread of its own, else in WorkAhead's slices.
  SpriteTextures(SDL_Renderer* renderer, std::string spritesDir, std::string diskCacheDir = {},
                 std::size_t budgetBytes = std::size_t{64} << 20, bool aheadOnThread = kThreads);
  ~SpriteTextures();
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;

  // The sprite at `path` (under the sprites folder) rasterized to cover about w × h pixels;
  // null when the SVG is missing or broken (logged once per path). `opaque`, when given, tells
  // whether every pixel of the texture is.
  SDL_Texture* Get(const std::string& path, float w, float h, bool* opaque = nullptr);

  // A sprite the scene is likely to draw later at about w × h: rasterized into the disk cache
  // once the work ahead has begun, unless that size is made or kept already.
  void Foresee(const std::string& path, float w, float h);
  // After the first present: the frames' rasterizations are written and the foreseen ones made,
  // on a thread, or by WorkAhead within its budget where there are none (see SpritesAhead).
  void BeginAhead() { ahead_.Begin(); }
  bool WorkAhead(double seconds) { return ahead_.Work(seconds); }
  void FinishAhead() { ahead_.Finish(); }

  // Every folder of the sprites folder read now instead of at its first draw: in the browser
  // the page decodes the art for its rasterizer meanwhile (see PrepareSvg).
  void ReadAll();

  std::size_t bytes() const { return bytes_; }
  std::size_t count() const { return count_; }

  // The bucket a pixel length snaps to: never smaller than the length, at most 2048.
  static int Bucket(float pixels);

 private:
  using Request = SpriteRequest;
  // Enough for a scale animation over two octaves, a texture every two steps.
  static constexpr std::size_t kTexturesPerSprite = 8;
  struct Entry {
    Request request;
    SDL_Texture* texture = nullptr;
    std::size_t bytes = 0;
    std::uint64_t lastUse = 0;
    bool opaque = false;
  };
  struct Source {
    SvgArt art;
    std::vector<Entry> textures;  // at most kTexturesPerSprite, reserved on loading
  };

  Source* FindSource(const std::string& path);
  bool LoadFolder(const std::string& folder);
  Source* LoadSource(const std::string& path, bool quiet);
  static Request Covering(const Source& source, float w, float h);
  static Vec2 Sides(const Source& source, const Request& request);
  static Entry* Nearest(Source& source, const Request& wanted);
  Entry* Add(const std::string& path, Source& source, const Request& request);
  SDL_Texture* Rasterize(const std::string& path, const Source& source, const Request& request,
                         bool& opaque);
  SDL_Surface* Surface(const Source& source, const Request& request, bool& fresh);
  void Drop(Source& source, std::vector<Entry>::iterator entry);
  void Fail(const std::string& path, const std::string& why);
  void EvictOverBudget();

  SDL_Renderer* renderer_;
  std::string dir_;
  SpriteDiskCache disk_;
  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::size_t count_ = 0;
  std::uint64_t uses_ = 0;
  std::unordered_map<std::string, Source> sources_;
  std::unordered_set<std::string> foldersRead_;
  std::unordered_set<std::string> broken_;
  std::unordered_set<std::uint64_t> foreseen_;  // entry hashes handed to the work ahead
  SpritesAhead ahead_;
};

}  // namespace engine::backend
