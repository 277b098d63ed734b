#include "engine/backend/sdl/sprite_textures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "engine/backend/sdl/opaque_edge.h"
#include "engine/core/log.h"

namespace engine::backend {
namespace {
constexpr int kMaxSide = 2048;
constexpr float kStepsPerOctave = 8;
// How much larger than asked a texture may be and still be drawn: two steps, which the linear
// filter scales down without losing a thin line.
constexpr float kReuse = 1.19f;
// How much the two sides' scales may differ when a texture is drawn for another request.
constexpr float kAlike = 1.03f;
}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, std::string spritesDir,
                               std::string diskCacheDir, std::size_t budgetBytes,
                               bool aheadOnThread)
    : renderer_(renderer),
      dir_(std::move(spritesDir)),
      disk_(diskCacheDir),
      budget_(budgetBytes),
      ahead_(std::move(diskCacheDir), aheadOnThread) {}

SpriteTextures::~SpriteTextures() {
  for (auto& [path, source] : sources_)
    for (Entry& entry : source.textures) SDL_DestroyTexture(entry.texture);
}

int SpriteTextures::Bucket(float pixels) {
  if (!(pixels > 1)) return 1;
  if (pixels >= kMaxSide) return kMaxSide;
  float step = std::ceil(std::log2(pixels) * kStepsPerOctave);
  int snapped = static_cast<int>(std::ceil(std::exp2(step / kStepsPerOctave)));
  return std::clamp(std::max(snapped, static_cast<int>(std::ceil(pixels))), 1, kMaxSide);
}

SDL_Texture* SpriteTextures::Get(const std::string& path, float w, float h, bool* opaque) {
  Source* source = FindSource(path);
  if (!source) return nullptr;
  const Request wanted = Covering(*source, w, h);
  Entry* entry = Nearest(*source, wanted);
  if (!entry) entry = Add(path, *source, wanted);
  if (!entry) return nullptr;
  entry->lastUse = ++uses_;
  if (opaque) *opaque = entry->opaque;
  SDL_Texture* texture = entry->texture;
  EvictOverBudget();
  return texture;
}

// The first sprite asked for from a folder reads the whole folder, so the sprites a scene
// shows later (a pooled object's other looks, an effect's first showing) find their source ready
// and a new size of them allocates nothing.
SpriteTextures::Source* SpriteTextures::FindSource(const std::string& path) {
  if (auto it = sources_.find(path); it != sources_.end()) return &it->second;
  // A broken sprite has no source, so the sprites drawn every frame are found in one lookup.
  if (broken_.contains(path)) return nullptr;
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
  if (foldersRead_.insert(folder).second && LoadFolder(folder)) {
    if (auto it = sources_.find(path); it != sources_.end()) return &it->second;
  }
  return LoadSource(path, false);
}

bool SpriteTextures::LoadFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::directory_iterator files(folder.empty() ? dir_ : dir_ + "/" + folder, error);
  if (error) return false;
  for (const auto& file : files) {
    if (file.path().extension() != ".svg") continue;
    std::string path = file.path().filename().string();
    if (!folder.empty()) path = folder + "/" + path;
    if (!sources_.contains(path)) LoadSource(path, true);
  }
  return true;
}

void SpriteTextures::ReadAll() {
  std::error_code error;
  for (const auto& file : std::filesystem::directory_iterator(dir_, error)) {
    const std::string folder = file.path().filename().string();
    if (file.is_directory(error) && foldersRead_.insert(folder).second) LoadFolder(folder);
  }
  if (foldersRead_.insert("").second) LoadFolder("");
}

// `quiet`: a file that cannot be used is left for when it is asked for by name.
SpriteTextures::Source* SpriteTextures::LoadSource(const std::string& path, bool quiet) {
  std::ifstream in(dir_ + "/" + path, std::ios::binary);
  if (!in) {
    if (!quiet) Fail(path, "file not found");
    return nullptr;
  }
  std::optional<SvgArt> art =
      SvgArt::Read({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  if (!art) {
    if (!quiet) Fail(path, "not an SVG file");
    return nullptr;
  }
  PrepareSvg(*art);
  Source& source = sources_.emplace(path, Source{std::move(*art), {}}).first->second;
  source.textures.reserve(kTexturesPerSprite);
  return &source;
}

// The sides of the texture a request makes, before the rasterizer rounds them.
Vec2 SpriteTextures::Sides(const Source& source, const Request& r) {
  const float askW = static_cast<float>(r.askW), askH = static_cast<float>(r.askH);
  const float aspect = source.art.aspect();
  float w = r.askW ? askW : askH * aspect;
  float h = r.askH ? askH : (aspect > 0 ? askW / aspect : 0);
  if (r.fitW) w = static_cast<float>(r.fitW);
  if (r.fitH) h = static_cast<float>(r.fitH);
  return {w, h};
}

// The smallest texture of the sprite that covers what is wanted, no more than two steps
// larger and scaled alike on both sides (a button's art stretched to other proportions would
// draw its rim thinner): the renderer's linear filter scales it down crisply.
SpriteTextures::Entry* SpriteTextures::Nearest(Source& source, const Request& wanted) {
  const Vec2 want = Sides(source, wanted);
  if (!(want.x > 0 && want.y > 0)) return nullptr;
  Entry* best = nullptr;
  float bestScale = 0;
  for (Entry& entry : source.textures) {
    const Vec2 have = Sides(source, entry.request);
    const float sx = have.x / want.x, sy = have.y / want.y;
    const bool covers = sx >= 1 && sy >= 1 && std::max(sx, sy) <= kReuse;
    if (covers && std::max(sx, sy) <= std::min(sx, sy) * kAlike && (!best || sx < bestScale)) {
      best = &entry;
      bestScale = sx;
    }
  }
  return best;
}

SpriteTextures::Entry* SpriteTextures::Add(const std::string& path, Source& source,
                                           const Request& request) {
  if (source.textures.size() >= kTexturesPerSprite) {
    Drop(source,
         std::min_element(source.textures.begin(), source.textures.end(),
                          [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; }));
  }
  bool opaque = false;
  SDL_Texture* texture = Rasterize(path, source, request, opaque);
  if (!texture) return nullptr;
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  const std::size_t bytes = static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 4;
  bytes_ += bytes;
  ++count_;
  return &source.textures.emplace_back(Entry{request, texture, bytes, 0, opaque});
}

void SpriteTextures::Drop(Source& source, std::vector<Entry>::iterator entry) {
  bytes_ -= entry->bytes;
  --count_;
  SDL_DestroyTexture(entry->texture);
  source.textures.erase(entry);
}

SDL_Texture* SpriteTextures::Rasterize(const std::string& path, const Source& source,
                                       const Request& request, bool& opaque) {
  bool fresh = false;
  SDL_Surface* surface = Surface(source, request, fresh);
  if (!surface) {
    Fail(path, IMG_GetError());
    return nullptr;
  }
  // Filled edges fill alike when the kept pixels are read back, so they may be kept filled.
  opaque = FillOpaqueEdge(surface);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (fresh) {
    foreseen_.insert(EntryName(source.art.hash, request).hash);
    ahead_.Keep(EntryName(source.art.hash, request), surface);
  } else {
    SDL_FreeSurface(surface);
  }
  if (!texture) {
    // Not the file's fault (out of texture memory): try again on a later frame.
    Log("render", "cannot make a texture for sprite " + path + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

// One rasterization for `request` (`fresh`), or the copy the disk cache kept of it.
SDL_Surface* SpriteTextures::Surface(const Source& source, const Request& request, bool& fresh) {
  const SpriteEntryName name = EntryName(source.art.hash, request);
  if (SDL_Surface* kept = disk_.Load(name.hash, name.keptW, name.keptH)) return kept;
  fresh = true;
  return RasterizeSvg(source.art, request);
}

void SpriteTextures::Foresee(const std::string& path, float w, float h) {
  if (!ahead_.enabled() || !(w > 0 && h > 0)) return;
  Source* source = FindSource(path);
  if (!source) return;
  const Request request = Covering(*source, w, h);
  const SpriteEntryName name = EntryName(source->art.hash, request);
  if (Nearest(*source, request) || !foreseen_.insert(name.hash).second) return;
  ahead_.Foresee(source->art, request, name);
}

// The rasterization that covers a box of w × h pixels. The loader fits the art inside the size
// it is given; asking for one side only (the other 0) makes it cover the box instead. Where the
// art's proportions are known, the side asked is its width at the covering scale, snapped, so
// a box squashed or stretched either way of the art's proportions finds the same few steps.
SpriteTextures::Request SpriteTextures::Covering(const Source& source, float w, float h) {
  const int boxW = Bucket(w), boxH = Bucket(h);
  // Proportions unknown: matched to the width, the height seen once rasterized.
  const float aspect = source.art.aspect();
  if (aspect <= 0) return {boxW, 0, 0, boxH};
  Request request{Bucket(std::max(w, h * aspect)), 0, 0, 0};
  float artW = static_cast<float>(request.askW);
  float artH = artW / aspect;
  if (artH > kMaxSide) {
    request.askW = 0;
    request.askH = kMaxSide;
    artW = kMaxSide * aspect;
    artH = kMaxSide;
  }
  auto overshoots = [](float art, int box) {
    return std::lround(art) > static_cast<long>(static_cast<float>(box) * kSpriteSlack);
  };
  if (overshoots(artW, boxW)) request.fitW = boxW;
  if (overshoots(artH, boxH)) request.fitH = boxH;
  return request;
}

void SpriteTextures::Fail(const std::string& path, const std::string& why) {
  broken_.insert(path);
  if (auto it = sources_.find(path); it != sources_.end()) {
    // Sizes made before one failed go with it.
    while (!it->second.textures.empty()) Drop(it->second, it->second.textures.begin());
    sources_.erase(it);
  }
  Log("render", "cannot load sprite " + dir_ + "/" + path + " (" + why + "), drawing a plain box");
}

void SpriteTextures::EvictOverBudget() {
  // The entry just drawn is the most recent, so it survives even when it alone is over budget.
  while (bytes_ > budget_ && count_ > 1) {
    Source* holder = nullptr;
    std::vector<Entry>::iterator oldest;
    for (auto& [path, source] : sources_) {
      for (auto it = source.textures.begin(); it != source.textures.end(); ++it) {
        if (!holder || it->lastUse < oldest->lastUse) {
          holder = &source;
          oldest = it;
        }
      }
    }
    Drop(*holder, oldest);
  }
}

}  // namespace engine::backend
