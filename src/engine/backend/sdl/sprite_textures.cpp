#include "engine/backend/sdl/sprite_textures.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/core/log.h"

namespace engine::backend {
namespace {
constexpr int kMaxSide = 2048;
constexpr float kStepsPerOctave = 8;
}  // namespace

std::size_t SpriteTextures::Bucketed::Hash() const {
  return static_cast<std::size_t>(w) * 4099 + static_cast<std::size_t>(h);
}

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, std::string spritesDir,
                               std::size_t budgetBytes)
    : renderer_(renderer), dir_(std::move(spritesDir)), budget_(budgetBytes) {}

SpriteTextures::~SpriteTextures() {
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
}

int SpriteTextures::Bucket(float pixels) {
  if (!(pixels > 1)) return 1;
  if (pixels >= kMaxSide) return kMaxSide;
  float step = std::ceil(std::log2(pixels) * kStepsPerOctave);
  int snapped = static_cast<int>(std::ceil(std::exp2(step / kStepsPerOctave)));
  return std::clamp(std::max(snapped, static_cast<int>(std::ceil(pixels))), 1, kMaxSide);
}

SDL_Texture* SpriteTextures::Get(const std::string& path, float w, float h) {
  if (broken_.contains(path)) return nullptr;
  const Key::View key{path, {Bucket(w), Bucket(h)}};
  auto it = entries_.find(key);
  if (it == entries_.end()) {
    SDL_Texture* texture = Rasterize(path, key.fields.w, key.fields.h);
    if (!texture) return nullptr;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    Entry entry{texture, static_cast<std::size_t>(tw) * static_cast<std::size_t>(th) * 4, 0};
    bytes_ += entry.bytes;
    it = entries_.emplace(Key::Owned(key), entry).first;
  }
  it->second.lastUse = ++uses_;
  SDL_Texture* texture = it->second.texture;
  EvictOverBudget();
  return texture;
}

const SpriteTextures::Source* SpriteTextures::LoadSource(const std::string& path) {
  if (auto it = sources_.find(path); it != sources_.end()) return &it->second;
  std::ifstream in(dir_ + "/" + path, std::ios::binary);
  if (!in) {
    Fail(path, "file not found");
    return nullptr;
  }
  Source source{{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, 0};
  // Checked here because the loader leaks what it parsed from a file that is not an SVG.
  if (source.svg.find("<svg") == std::string::npos) {
    Fail(path, "not an SVG file");
    return nullptr;
  }
  return &sources_.emplace(path, std::move(source)).first->second;
}

namespace {

// The loader fits the art inside the size it is given; asking for one side only (the other 0)
// makes it cover the box instead, so a stretched image stays sharp both ways.
void CoverSize(int w, int h, float aspect, int& askW, int& askH) {
  bool wider = static_cast<float>(w) / static_cast<float>(h) > aspect;
  askW = wider ? w : 0;
  askH = wider ? 0 : h;
  if (wider && static_cast<float>(w) / aspect > kMaxSide) askW = 0, askH = kMaxSide;
  if (!wider && static_cast<float>(h) * aspect > kMaxSide) askW = kMaxSide, askH = 0;
}

SDL_Surface* LoadSvg(const std::string& svg, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (surface && (surface->w <= 0 || surface->h <= 0)) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

}  // namespace

SDL_Texture* SpriteTextures::Rasterize(const std::string& path, int w, int h) {
  const Source* source = LoadSource(path);
  if (!source) return nullptr;
  float aspect = source->aspect;
  SDL_Surface* surface = nullptr;
  if (aspect <= 0) {
    // The art's proportions are known only once it is parsed: fit first, then cover if needed.
    surface = LoadSvg(source->svg, w, h);
    if (surface) {
      aspect = static_cast<float>(surface->w) / static_cast<float>(surface->h);
      sources_[path].aspect = aspect;
      if (surface->w + 1 < w || surface->h + 1 < h)
        SDL_FreeSurface(std::exchange(surface, nullptr));
    }
  }
  if (!surface && aspect > 0) {
    int askW = 0, askH = 0;
    CoverSize(w, h, aspect, askW, askH);
    surface = LoadSvg(source->svg, askW, askH);
  }
  if (!surface) {
    Fail(path, IMG_GetError());
    return nullptr;
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (!texture) {
    // Not the file's fault (out of texture memory): try again on a later frame.
    Log("render", "cannot make a texture for sprite " + path + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

void SpriteTextures::Fail(const std::string& path, const std::string& why) {
  broken_.insert(path);
  sources_.erase(path);
  Log("render", "cannot load sprite " + dir_ + "/" + path + " (" + why + "), drawing a plain box");
}

void SpriteTextures::EvictOverBudget() {
  // The entry just drawn is the most recent, so it survives even when it alone is over budget.
  while (bytes_ > budget_ && entries_.size() > 1) {
    auto oldest = std::min_element(
        entries_.begin(), entries_.end(),
        [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    bytes_ -= oldest->second.bytes;
    SDL_DestroyTexture(oldest->second.texture);
    entries_.erase(oldest);
  }
}

}  // namespace engine::backend
