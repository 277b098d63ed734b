// The disk cache of rasterized sprites, through the sprite cache that fills and reads it: a
// second start reads the kept pixels, and an edited SVG or a damaged entry is rasterized anew.
#include "engine/backend/sdl/sprite_disk_cache.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/backend/pixels.h"
#include "engine/backend/sdl/sprite_textures.h"
#include "engine/core/log.h"

namespace engine::backend {
namespace {

namespace fs = std::filesystem;
using testing::Pixels;
using testing::Rgb;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};

// A sprite w × h, white on its left half or on its right half.
std::string HalfWhite(int x, int w = 40, int h = 20) {
  std::string size = "width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"";
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + size + "><rect x=\"" + std::to_string(x) +
         "\" y=\"0\" width=\"" + std::to_string(w / 2) + "\" height=\"" + std::to_string(h) +
         "\" fill=\"#ffffff\"/></svg>";
}
const std::string kLeftWhite = HalfWhite(0);
const std::string kRightWhite = HalfWhite(20);

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SpriteDiskCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "frosting-sprites-XXXXXX").string();
    // mkdtemp creates the folder and writes its final name over the X characters, so root_ can be
    // taken from pattern only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "sprites");
    // Only the path is set. The cache has to create the folder itself, and a test can put a plain
    // file in its place.
    cache_ = root_ / "cache";
  }
  void TearDown() override { fs::remove_all(root_); }

  void WriteSvg(const std::string& svg) const { Write(root_ / "sprites/art.svg", svg); }
  // One start: the sprite, asked for at w × h, drawn over a 40 × 20 black canvas by a fresh
  // sprite cache.
  Pixels Start(float w = 40, float h = 20) const {
    Pixels pixels = Pixels::Blank(40, 20);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(pixels.surface());
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    {
      SpriteTextures textures(renderer, (root_ / "sprites").string(), cache_.string());
      SDL_Texture* texture = textures.Get("art.svg", w, h);
      EXPECT_NE(texture, nullptr);
      if (texture) SDL_RenderCopy(renderer, texture, nullptr, nullptr);
      SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);
    return pixels;
  }

  std::vector<fs::path> Entries() const {
    std::vector<fs::path> entries;
    // Iterating over a missing folder would throw; before the first entry is written the answer is
    // an empty list.
    if (fs::exists(cache_))
      for (const auto& entry : fs::directory_iterator(cache_)) entries.push_back(entry.path());
    return entries;
  }

  // Probes the columns 5 and 35 of 40, far from the border at 20, where scaling may blend the
  // halves.
  static void ExpectHalves(const Pixels& image, Rgb left, Rgb right) {
    EXPECT_TRUE(Pixels::Near(image.At(5, 10), left)) << image.At(5, 10) << " instead of " << left;
    EXPECT_TRUE(Pixels::Near(image.At(35, 10), right))
        << image.At(35, 10) << " instead of " << right;
  }

  fs::path root_;
  fs::path cache_;
};

TEST_F(SpriteDiskCacheTest, ASecondStartReadsThePixelsKeptByTheFirst) {
  WriteSvg(kLeftWhite);
  ExpectHalves(Start(), kWhite, kBlack);
  std::vector<fs::path> entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  // A 24-byte header, then raw rows at the size the drawn box snaps to.
  auto side = [](float pixels) {
    return static_cast<std::uintmax_t>(SpriteTextures::Bucket(pixels));
  };
  EXPECT_EQ(fs::file_size(entries[0]), 24u + side(40) * side(20) * 4u);
}

TEST_F(SpriteDiskCacheTest, KeptPixelsAreReadBackAtEverySize) {
  struct Case {
    std::string svg;
    float w, h;
  };
  const std::string square = HalfWhite(0, 100, 100);
  // The square at 100 (asked for 108) comes out of the rasterizer a pixel longer than asked.
  for (const Case& c : std::vector<Case>{
           {kLeftWhite, 40, 20}, {square, 100, 100}, {square, 200, 50}, {kLeftWhite, 20, 200}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    // Clears what earlier cases stored, so that the single entry found below belongs to this size.
    fs::remove_all(cache_);
    WriteSvg(c.svg);
    Start(c.w, c.h);
    std::vector<fs::path> entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    // Paint the kept rows red behind a valid header: a start that shows red read them.
    std::string entry = Read(entries[0]);
    // Starts behind the 24 header bytes and goes on pixel by pixel, four bytes each. The length is
    // given to replace because the bytes contain zeros, which would end a C string.
    for (std::size_t i = 24; i < entry.size(); i += 4) entry.replace(i, 4, "\xff\x00\x00\xff", 4);
    Write(entries[0], entry);
    ExpectHalves(Start(c.w, c.h), kRed, kRed);
  }
}

TEST_F(SpriteDiskCacheTest, AScaledDownCopyIsKeptApartFromTheFullSize) {
  WriteSvg(kLeftWhite);
  // Each call uses a new sprite cache, so the third one cannot be answered from memory. It returns
  // only the height, as the width asked for is the same in all three.
  auto height = [&](float w, float h) {
    Pixels pixels = Pixels::Blank(4, 4);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(pixels.surface());
    int th = 0;
    {
      SpriteTextures textures(renderer, (root_ / "sprites").string(), cache_.string());
      SDL_Texture* texture = textures.Get("art.svg", w, h);
      EXPECT_NE(texture, nullptr);
      if (texture) SDL_QueryTexture(texture, nullptr, nullptr, nullptr, &th);
    }
    SDL_DestroyRenderer(renderer);
    return th;
  };
  // Drawn a quarter as high first, then as tall as the art, at the same width.
  EXPECT_EQ(height(40, 5), SpriteTextures::Bucket(5));
  EXPECT_NEAR(height(40, 20), SpriteTextures::Bucket(40) / 2, 1);
  EXPECT_EQ(height(40, 5), SpriteTextures::Bucket(5)) << "read back from the cache";
  // Two shapes make two entries, and the third call added none.
  EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(SpriteDiskCacheTest, AnEditedSvgIsRasterizedAnew) {
  WriteSvg(kLeftWhite);
  ExpectHalves(Start(), kWhite, kBlack);
  WriteSvg(kRightWhite);
  ExpectHalves(Start(), kBlack, kWhite);
  // The edited SVG gets an entry beside the old one instead of replacing it, so the kept pixels go
  // with the content of the file and not just with its name.
  EXPECT_EQ(Entries().size(), 2u);
  WriteSvg(kLeftWhite);  // back to the first: its entry is still good
  ExpectHalves(Start(), kWhite, kBlack);
}

struct Damage {
  const char* name;
  std::function<std::string(std::string)> apply;
};
const std::vector<Damage>& Damages() {
  static const std::vector<Damage> damages = {
      {"empty", [](std::string) { return std::string(); }},
      {"cut short", [](std::string e) { return e.substr(0, e.size() / 2); }},
      {"cut in its header", [](std::string e) { return e.substr(0, 10); }},
      {"a byte too many", [](std::string e) { return e + "x"; }},
      {"not an entry", [](std::string e) { return std::string(e.size(), '\x7f'); }},
      {"another SVG's hash", [](std::string e) { return e.replace(8, 1, 1, '\x01'); }},
      {"another width",
       [](std::string e) { return e.replace(16, 4, std::string("\x50\x00\x00\x00", 4)); }},
      {"huge size", [](std::string e) { return e.replace(16, 8, std::string(8, '\xff')); }},
  };
  return damages;
}

// Each damage of the table done to the cache's only entry, then `start`: the entry is whole again.
void ExpectEachDamageMadeGood(const fs::path& entry, const std::function<void()>& start) {
  const std::string good = Read(entry);
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    Write(entry, damage.apply(good));
    start();
    EXPECT_EQ(Read(entry), good);
  }
}

TEST_F(SpriteDiskCacheTest, ADamagedEntryIsIgnoredAndWrittenAnew) {
  WriteSvg(kLeftWhite);
  Start();
  ASSERT_EQ(Entries().size(), 1u);
  ExpectEachDamageMadeGood(Entries()[0], [&] { ExpectHalves(Start(), kWhite, kBlack); });
}

TEST_F(SpriteDiskCacheTest, ACacheFolderThatCannotBeWrittenOnlyCostsTime) {
  // A plain file takes the place of the folder, so the folder cannot be created.
  Write(cache_, "a file where the folder should be");
  std::vector<std::string> lines;
  LogSink previous = SetLogSink([&](std::string_view line) { lines.emplace_back(line); });
  WriteSvg(kLeftWhite);
  ExpectHalves(Start(), kWhite, kBlack);
  // Restored before the ASSERT, which may leave the test while the sink still refers to lines.
  SetLogSink(std::move(previous));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(cache_.string()), std::string::npos);
  EXPECT_EQ(Read(cache_), "a file where the folder should be");
}

TEST_F(SpriteDiskCacheTest, PastItsBudgetTheEntriesUsedLongestAgoGo) {
  const std::uintmax_t entryBytes = 24 + 10 * 10 * 4;  // an entry of 10 × 10 pixels
  // Room for exactly three entries of 24 + 400 = 424 bytes, so a fourth forces one out.
  SpriteDiskCache cache(cache_.string(), 3 * entryBytes);
  Pixels square = Pixels::Blank(10, 10);
  // Asking is not neutral: a successful Load also counts as a use and makes the entry the newest.
  // The caller frees the surface, and SDL_FreeSurface accepts null.
  auto holds = [&](std::uint64_t hash) {
    SDL_Surface* surface = cache.Load(hash, 10, 0);
    SDL_FreeSurface(surface);
    return surface != nullptr;
  };
  // Entries are named by their hash in hexadecimal first.
  auto age = [&](std::uint64_t hash, int hours) {
    for (const fs::path& entry : Entries()) {
      if (entry.filename().string().rfind(std::string(15, '0') + std::to_string(hash), 0) != 0)
        continue;
      fs::last_write_time(entry, fs::file_time_type::clock::now() - std::chrono::hours(hours));
    }
  };
  for (std::uint64_t hash : {1u, 2u, 3u}) cache.Store(hash, 10, 0, square.surface());
  ASSERT_EQ(Entries().size(), 3u);
  age(1, 3), age(2, 2), age(3, 1);
  EXPECT_TRUE(holds(1));  // read again: the newest now

  // Entry 1 was the oldest at three hours until it was read. That leaves 2 as the one used longest
  // ago, and it has to make room for 4.
  cache.Store(4, 10, 0, square.surface());
  EXPECT_FALSE(holds(2));
  for (std::uint64_t hash : {1u, 3u, 4u}) EXPECT_TRUE(holds(hash)) << hash;

  // A second cache on the same folder with a budget of one byte: storing 5 removes all the entries
  // that the first cache left there.
  SpriteDiskCache tiny(cache_.string(), 1);
  tiny.Store(5, 10, 0, square.surface());
  EXPECT_EQ(Entries().size(), 1u) << "the entry just written stays, whatever the budget";
  EXPECT_TRUE(holds(5));
}

// Sprites handed over before they are drawn, rasterized ahead into the cache, on a thread and in a
// frame's slices alike.
class SpritesAheadTest : public SpriteDiskCacheTest, public ::testing::WithParamInterface<bool> {
 protected:
  struct Foreseen {
    std::string path;
    float w, h;
  };

  // One start that foresees `sprites` and works on them until done, drawing nothing.
  void WorkAhead(const std::vector<Foreseen>& sprites, const fs::path& cache) const {
    Pixels pixels = Pixels::Blank(4, 4);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(pixels.surface());
    {
      SpriteTextures textures(renderer, (root_ / "sprites").string(), cache.string(),
                              std::size_t{64} << 20, GetParam());
      for (const Foreseen& s : sprites) textures.Foresee(s.path, s.w, s.h);
      textures.BeginAhead();
      textures.FinishAhead();
    }
    SDL_DestroyRenderer(renderer);
  }
  // The entry a start that draws `sprite` writes, in a folder of its own.
  fs::path DrawnEntry(const Foreseen& sprite) const {
    const fs::path cache = root_ / "drawn";
    fs::remove_all(cache);
    Pixels pixels = Pixels::Blank(4, 4);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(pixels.surface());
    {
      SpriteTextures textures(renderer, (root_ / "sprites").string(), cache.string());
      EXPECT_NE(textures.Get(sprite.path, sprite.w, sprite.h), nullptr);
    }
    SDL_DestroyRenderer(renderer);
    std::vector<fs::path> written;
    for (const auto& entry : fs::directory_iterator(cache)) written.push_back(entry.path());
    EXPECT_EQ(written.size(), 1u);
    return written.empty() ? fs::path() : written[0];
  }
};

// Each foreseen sprite is kept as the very entry its draw would have written, byte for byte: the
// picture a later frame reads back is the one it would have rasterized. Opaque art whose edge the
// rasterizer leaves partly covered is kept with that edge filled, as a draw keeps it.
TEST_P(SpritesAheadTest, TheWorkAheadFillsTheCacheWithTheEntriesTheDrawsWouldWrite) {
  Write(root_ / "sprites/art.svg", kLeftWhite);
  Write(root_ / "sprites/square.svg", HalfWhite(0, 100, 100));
  Write(root_ / "sprites/wall.svg",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
        "<rect width=\"40\" height=\"30\" fill=\"#ff0000\"/></svg>");
  const std::vector<Foreseen> sprites = {
      {"art.svg", 40, 20}, {"art.svg", 80, 40}, {"square.svg", 200, 50}, {"wall.svg", 37, 27}};
  WorkAhead(sprites, cache_);
  ASSERT_EQ(Entries().size(), sprites.size());
  for (const Foreseen& sprite : sprites) {
    SCOPED_TRACE(sprite.path + " " + std::to_string(sprite.w));
    const fs::path drawn = DrawnEntry(sprite);
    const fs::path kept = cache_ / drawn.filename();
    ASSERT_TRUE(fs::exists(kept)) << "the draw reads the entry made ahead";
    EXPECT_EQ(Read(kept), Read(drawn));
  }
}

// A sprite drawn before the work ahead reached it is rasterized then and there, the same picture
// as with no cache at all, and the cache holds that one entry once the work is done.
TEST_P(SpritesAheadTest, ASpriteDrawnBeforeTheWorkReachedItIsDrawnRight) {
  WriteSvg(kLeftWhite);
  const fs::path uncached = cache_;
  cache_.clear();
  const Pixels plain = Start();
  cache_ = uncached;
  Pixels pixels = Pixels::Blank(40, 20);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(pixels.surface());
  {
    SpriteTextures textures(renderer, (root_ / "sprites").string(), cache_.string(),
                            std::size_t{64} << 20, GetParam());
    textures.Foresee("art.svg", 40, 20);
    SDL_Texture* texture = textures.Get("art.svg", 40, 20);
    ASSERT_NE(texture, nullptr);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderFlush(renderer);
    textures.BeginAhead();
    textures.FinishAhead();
  }
  SDL_DestroyRenderer(renderer);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      const Rgb got = pixels.At(x, y), want = plain.At(x, y);
      ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b) << x << ", " << y;
    }
  }
  EXPECT_EQ(Entries().size(), 1u);
}

TEST_P(SpritesAheadTest, ADamagedEntryIsMadeAgainByTheWorkAhead) {
  WriteSvg(kLeftWhite);
  WorkAhead({{"art.svg", 40, 20}}, cache_);
  ASSERT_EQ(Entries().size(), 1u);
  ExpectEachDamageMadeGood(Entries()[0], [&] { WorkAhead({{"art.svg", 40, 20}}, cache_); });
}

INSTANTIATE_TEST_SUITE_P(OnAThreadAndInSlices, SpritesAheadTest, ::testing::Bool(),
                         [](const auto& row) { return row.param ? "Thread" : "Slices"; });

// Sprites made ahead of any draw never push out the ones drawn: past the budget they go first,
// until a draw reads one.
TEST_F(SpriteDiskCacheTest, EntriesMadeAheadGoBeforeAnyDrawnOne) {
  const std::uintmax_t entryBytes = 24 + 10 * 10 * 4;
  SpriteDiskCache cache(cache_.string(), 3 * entryBytes);
  Pixels square = Pixels::Blank(10, 10);
  auto holds = [&](std::uint64_t hash) { return cache.Holds(hash, 10, 0); };
  cache.Store(1, 10, 0, square.surface());
  cache.Store(2, 10, 0, square.surface());
  for (std::uint64_t hash : {3u, 4u, 5u}) cache.Store(hash, 10, 0, square.surface(), false);
  EXPECT_TRUE(holds(1));
  EXPECT_TRUE(holds(2));
  EXPECT_TRUE(holds(5)) << "the entry just written stays";
  EXPECT_EQ(Entries().size(), 3u);

  SDL_FreeSurface(cache.Load(5, 10, 0));  // drawn now
  cache.Store(6, 10, 0, square.surface(), false);
  EXPECT_TRUE(holds(5));
  EXPECT_TRUE(holds(6));
  EXPECT_EQ(holds(1) + holds(2), 1) << "a drawn one goes only when no entry made ahead is left";
}

TEST(SpriteDiskCache, TheFolderFollowsTheUsersCacheSetting) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  const char* savedXdg = std::getenv("XDG_CACHE_HOME");
  const char* savedHome = std::getenv("HOME");
  // The values are copied before setenv runs, because it may invalidate what getenv returned.
  // Later the old pointers only tell whether a variable was set at all.
  std::string xdgBefore = savedXdg ? savedXdg : "", homeBefore = savedHome ? savedHome : "";
  // An empty XDG_CACHE_HOME counts as not set and leads to .cache under HOME. With both empty
  // there is no folder to name, and the result is empty.
  for (const Case& c : std::vector<Case>{{"/x/cache", "/home/p", "/x/cache/frostingline/sprites"},
                                         {"", "/home/p", "/home/p/.cache/frostingline/sprites"},
                                         {"", "", ""}}) {
    setenv("XDG_CACHE_HOME", c.xdg, 1);
    setenv("HOME", c.home, 1);
    EXPECT_EQ(SpriteDiskCache::DefaultDir(), c.expected) << c.xdg << " " << c.home;
  }
  // Tells a variable that was unset from one that was empty, so the tests that follow in this
  // process find the environment as it was.
  auto restore = [](const char* name, const char* saved, const std::string& value) {
    if (saved) {
      setenv(name, value.c_str(), 1);
    } else {
      unsetenv(name);
    }
  };
  restore("XDG_CACHE_HOME", savedXdg, xdgBefore);
  restore("HOME", savedHome, homeBefore);
}

}  // namespace
}  // namespace engine::backend
