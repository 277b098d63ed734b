// The SDL render target drawn into a software renderer and read back pixel by pixel.
#include "engine/backend/sdl/sdl_render_target.h"

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/pixels.h"
#include "engine/backend/sdl/sprite_textures.h"
#include "engine/backend/sdl/string_key.h"
#include "engine/backend/sdl/text_textures.h"
#include "engine/core/log.h"

namespace engine::backend {
namespace {

constexpr const char* kAssetsDir = FROSTING_TEST_ASSETS_DIR;

using testing::Pixels;
using testing::Rgb;

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};

// A 200 × 200 software canvas cleared to black every frame.
class SoftwareCanvas : public ::testing::Test {
 protected:
  // Member order matters: the renderer draws straight into the surface owned by pixels_, and the
  // target is built on that renderer, so each member has to exist before the next. The renderer
  // writes to this surface and to no window, which lets a test read its result from pixels_ as
  // soon as the drawing commands have run.
  SoftwareCanvas()
      : pixels_(Pixels::Blank(200, 200)),
        renderer_(SDL_CreateSoftwareRenderer(pixels_.surface())),
        target_(std::make_unique<SdlRenderTarget>(renderer_, kAssetsDir,
                                                  SdlRenderTarget::Present::Never)) {}
  // The target goes first, because its sprite and text textures belong to the renderer, and
  // SDL_DestroyRenderer frees the textures of its renderer too. pixels_ is destroyed after this
  // body, so the surface outlives the renderer that draws on it.
  ~SoftwareCanvas() override {
    target_.reset();
    SDL_DestroyRenderer(renderer_);
  }

  // Runs one whole frame and hands back the fixture's own pixels_, not a copy. The next Frame
  // overwrites what the returned reference shows, so a test that compares two frames has to keep a
  // count, an ink rectangle or a byte copy of the first one.
  const Pixels& Frame(const std::function<void(RenderTarget&)>& draw) {
    target_->Begin(Color::Black());
    draw(*target_);
    target_->End();
    // SDL may hold drawing commands back in a queue. The flush makes them run, so that the pixels
    // are complete before a test reads them.
    SDL_RenderFlush(renderer_);
    return pixels_;
  }

  Pixels pixels_;
  SDL_Renderer* renderer_;
  std::unique_ptr<SdlRenderTarget> target_;
};

// One pixel to read back, in canvas coordinates with y running down, and the colour it should
// have.
struct Probe {
  int x, y;
  Rgb expected;
};

// The defaults describe an unturned, unflipped, unfilled sprite, so a case names only what it
// varies. The designated initializers below must follow the order in which the fields are declared
// here.
struct SpriteCase {
  const char* name = "";
  std::string path{};  // empty: a plain box
  Color color{};
  float rotation = 0;
  bool flipX = false;
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;
  std::vector<Probe> probes{};
};

// Every case draws into the square (50, 50)–(150, 150).
TEST_F(SoftwareCanvas, DrawsSpritesTintedTurnedFlippedAndFilled) {
  const Rgb green = Rgb::Of(kGreen), red = Rgb::Of(kRed);
  const Color white = Color::White();
  // The probes follow from the box edges at 50 and 150. A quarter turn counter-clockwise carries
  // the white left half to the bottom, so (100, 125) is white and (100, 75) black. A vertical fill
  // of 0.25 leaves rows 125 to 150. With flipX the white half spans 100 to 150, and a fill of 0.75
  // cuts the box at 125, so white remains only from 100 to 125: 112 is white, 75 and 140 are
  // black.
  const SpriteCase cases[] = {
      {.name = "plain box",
       .color = kRed,
       .probes = {{100, 100, red}, {20, 20, kBlack}, {160, 100, kBlack}}},
      {.name = "translucent box blends",
       .color = {1, 0, 0, 0.5f},
       .probes = {{100, 100, {128, 0, 0}}}},
      {.name = "svg takes the tint",
       .path = "test/square.svg",
       .color = kGreen,
       .probes = {{100, 100, green}, {55, 145, green}, {40, 100, kBlack}}},
      {.name = "svg keeps its shape",
       .path = "test/left_half.svg",
       .color = white,
       .probes = {{75, 100, kWhite}, {125, 100, kBlack}}},
      {.name = "flipX mirrors",
       .path = "test/left_half.svg",
       .color = white,
       .flipX = true,
       .probes = {{75, 100, kBlack}, {125, 100, kWhite}}},
      {.name = "rotation is counter-clockwise",
       .path = "test/left_half.svg",
       .color = white,
       .rotation = 90,
       .probes = {{100, 125, kWhite}, {100, 75, kBlack}}},
      {.name = "horizontal fill shows the left share",
       .path = "test/square.svg",
       .color = kGreen,
       .fill = FillMethod::Horizontal,
       .fillAmount = 0.5f,
       .probes = {{60, 100, green}, {140, 100, kBlack}}},
      {.name = "vertical fill shows the bottom share",
       .path = "test/square.svg",
       .color = kGreen,
       .fill = FillMethod::Vertical,
       .fillAmount = 0.25f,
       .probes = {{100, 140, green}, {100, 100, kBlack}, {100, 60, kBlack}}},
      {.name = "flipped horizontal fill keeps the left share",
       .path = "test/left_half.svg",
       .color = white,
       .flipX = true,
       .fill = FillMethod::Horizontal,
       .fillAmount = 0.75f,
       .probes = {{75, 100, kBlack}, {112, 100, kWhite}, {140, 100, kBlack}}},
      {.name = "empty fill draws nothing",
       .color = kRed,
       .fill = FillMethod::Horizontal,
       .fillAmount = 0,
       .probes = {{100, 100, kBlack}}},
      {.name = "missing svg draws the box",
       .path = "test/no_such_sprite.svg",
       .color = kGreen,
       .probes = {{100, 100, green}, {125, 100, green}}},
      {.name = "broken svg draws the box",
       .path = "test/broken.svg",
       .color = kGreen,
       .probes = {{100, 100, green}}},
  };
  // The missing and the broken SVG would otherwise write to the log. The loop below checks with
  // EXPECT, which carries on after a failure, so the line that puts the old sink back is still
  // reached.
  LogSink previous = SetLogSink([](std::string_view) {});
  for (const SpriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sprite sprite{c.path, {100, 100}};
    const Pixels& image = Frame([&](RenderTarget& target) {
      SpriteDraw draw;
      // A null sprite asks for a plain box. An empty path is therefore turned into null and not
      // passed on as a sprite without a file.
      draw.sprite = c.path.empty() ? nullptr : &sprite;
      draw.dest = {50, 50, 100, 100};
      draw.color = c.color;
      draw.rotation = c.rotation;
      draw.flipX = c.flipX;
      draw.fill = c.fill;
      draw.fillAmount = c.fillAmount;
      target.DrawSprite(draw);
    });
    // image refers to pixels_, so the probes are read here, before the next case draws its frame
    // over them.
    for (const Probe& p : c.probes) {
      EXPECT_TRUE(Pixels::Near(image.At(p.x, p.y), p.expected))
          << "at (" << p.x << ", " << p.y << "): " << image.At(p.x, p.y) << " instead of "
          << p.expected;
    }
  }
  SetLogSink(std::move(previous));
}

// Each case paints the whole canvas red, so a black pixel can only come from the clip.
TEST_F(SoftwareCanvas, ClipShowsDrawingOnlyInsideItUntilLiftedOrTheNextFrame) {
  const Rgb red = Rgb::Of(kRed);
  const SpriteDraw box{nullptr, {0, 0, 200, 200}, 0, kRed};
  struct Case {
    const char* name;
    std::function<void(RenderTarget&)> draw;
    std::vector<Probe> probes;
  };
  // Both axes have a fractional edge: x starts at 50.5 and y ends at 50 + 49.5 = 99.5. The probes
  // at (50, 50) and (149, 99) check that a pixel the clip only partly covers is still drawn.
  const Rect clip{50.5f, 50, 100, 49.5f};  // covers whole pixels 50..150 × 50..100
  // A rectangle without area still counts as a clip. Only a null pointer lifts clipping, so the
  // case that uses this one expects black far away at (10, 10) as well as at (80, 80).
  const Rect nothing{80, 80, 0, 0};
  // The order of the last two cases matters: the one with no size ends its frame with its clip
  // still set, and the next sets none, so it passes only if a new frame drops the clip left by the
  // one before.
  const Case cases[] = {
      {"inside only",
       [&](RenderTarget& t) {
         t.SetClip(&clip);
         t.DrawSprite(box);
       },
       {{100, 75, red}, {50, 50, red}, {149, 99, red}, {40, 75, kBlack}, {100, 120, kBlack}}},
      {"lifted",
       [&](RenderTarget& t) {
         t.SetClip(&clip);
         t.SetClip(nullptr);
         t.DrawSprite(box);
       },
       {{10, 10, red}, {190, 190, red}}},
      {"a clip of no size shows nothing",
       [&](RenderTarget& t) {
         t.SetClip(&nothing);
         t.DrawSprite(box);
       },
       {{80, 80, kBlack}, {10, 10, kBlack}}},
      {"a new frame starts unclipped",
       [&](RenderTarget& t) { t.DrawSprite(box); },
       {{10, 10, red}, {190, 190, red}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Pixels& image = Frame(c.draw);
    for (const Probe& p : c.probes) {
      EXPECT_TRUE(Pixels::Near(image.At(p.x, p.y), p.expected))
          << "at (" << p.x << ", " << p.y << "): " << image.At(p.x, p.y) << " instead of "
          << p.expected;
    }
  }
}

// Three frames with two sizes each make six failed draws, yet one line is expected. The report is
// thus tied to the sprite, not to the frame or to the size asked for.
TEST_F(SoftwareCanvas, ReportsAMissingSpriteOnceAndCarriesOn) {
  std::vector<std::string> lines;
  // The sink gets a view of the line, so the text is copied into a string of its own to be
  // examined after the frames are done.
  LogSink previous = SetLogSink([&](std::string_view line) { lines.emplace_back(line); });
  Sprite missing{"test/no_such_sprite.svg", {100, 100}};
  for (int frame = 0; frame < 3; ++frame) {
    Frame([&](RenderTarget& target) {
      for (float size : {40.0f, 80.0f}) target.DrawSprite({&missing, {0, 0, size, size}, 0, kRed});
    });
  }
  // The old sink returns before the ASSERT below, which leaves the test at once when it fails.
  // Otherwise the log would keep a sink that refers to the destroyed local lines.
  SetLogSink(std::move(previous));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("[render]"), std::string::npos);
  EXPECT_NE(lines[0].find("test/no_such_sprite.svg"), std::string::npos);
}

// The fixture's target lives through all the frames, so the number of textures it holds shows how
// many sizes were rasterized on the way.
TEST_F(SoftwareCanvas, ScaleAnimationRasterizesAFewSizesOnly) {
  Sprite square{"test/square.svg", {100, 100}};
  auto draw = [&](int size) {
    Frame([&](RenderTarget& target) {
      target.DrawSprite(
          {&square, {0, 0, static_cast<float>(size), static_cast<float>(size)}, 0, kRed});
    });
  };
  for (int size = 100; size <= 200; ++size) draw(size);
  // One octave at about 9% a step.
  const std::size_t growing = target_->sprites().count();
  EXPECT_LE(growing, 10u);
  EXPECT_GE(growing, 5u);
  // Shrinking again, and smaller than ever by half an octave, every size finds a larger texture.
  for (int size = 200; size >= 71; --size) draw(size);
  EXPECT_EQ(target_->sprites().count(), growing);
}

// A bouncing sprite changes its width and height apart from each other. If each pair of sides had
// its own texture, such an animation would rasterize again and again.
TEST_F(SoftwareCanvas, SquashAndStretchDrawTheTexturesOfTheUprightSizes) {
  Sprite square{"test/square.svg", {100, 100}};
  auto draw = [&](float w, float h) {
    Frame([&](RenderTarget& target) { target.DrawSprite({&square, {0, 0, w, h}, 0, kRed}); });
  };
  // The upright pass fills the cache with the textures of the squares first, so that the squashed
  // passes can be measured against that count.
  for (float size = 100; size <= 200; ++size) draw(size, size);
  const std::size_t upright = target_->sprites().count();
  for (float squash : {0.95f, 0.8f, 0.6f}) {
    SCOPED_TRACE(squash);
    // The squash is below 1, so the longer side of both draws is size, for which a square texture
    // already exists. At 0.6 the shorter side goes down to 60, and the square texture is still
    // expected to serve.
    for (float size = 100; size <= 200; ++size) {
      draw(size, size * squash);
      draw(size * squash, size);
    }
    EXPECT_EQ(target_->sprites().count(), upright);
  }
}

// Hiding shows in two ways: the sprite beneath is never rasterized, which the texture count
// reveals, and the picture is the same as without it.
TEST_F(SoftwareCanvas, LeavesOutWhatAnOpaqueCoverOverTheWholeScreenHides) {
  Sprite cover{"test/square.svg", {100, 100}};
  Sprite under{"test/left_half.svg", {100, 100}};
  // Reaches half a pixel past the canvas on each side, from -0.5 to 200.5, so no edge pixel is
  // only partly covered.
  const Rect whole{-0.5f, -0.5f, 201, 201};
  const Rect clip{0, 0, 200, 200};
  struct Case {
    const char* name;
    Rect dest;
    float rotation;
    float alpha;
    bool clipped;
    bool hides;
  };
  // Each case after the first breaks a single condition. Two of them would still cover the canvas,
  // the quarter turn of a square and a clip as large as the screen, yet the sprite beneath is
  // expected to be drawn: the shortcut applies only to an unturned, unclipped cover.
  const Case cases[] = {
      {"opaque over the whole screen", whole, 0, 1, false, true},
      {"translucent", whole, 0, 0.99f, false, false},
      {"a pixel short", {1, 0, 200, 200}, 0, 1, false, false},
      {"turned", whole, 90, 1, false, false},
      {"clipped", whole, 0, 1, true, false},
  };
  auto frame = [&](const Case& c, bool withUnder) {
    const Pixels& shown = Frame([&](RenderTarget& target) {
      if (withUnder) target.DrawSprite({&under, {20, 20, 60, 60}, 0, kRed});
      if (c.clipped) target.SetClip(&clip);
      target.DrawSprite({&cover, c.dest, c.rotation, {0, 0, 1, c.alpha}});
      if (c.clipped) target.SetClip(nullptr);
    });
    const auto* bytes = static_cast<const Uint8*>(shown.surface()->pixels);
    // The bytes are copied because the next frame draws into the same surface. The pitch is the
    // length of a row in bytes, so pitch times height takes in every row whole, with padding if
    // there is any.
    return std::vector<Uint8>(bytes, bytes + shown.surface()->pitch * shown.height());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new target starts with no textures, which keeps the count of one case free of the sprites
    // of the case before.
    target_ =
        std::make_unique<SdlRenderTarget>(renderer_, kAssetsDir, SdlRenderTarget::Present::Never);
    const std::vector<Uint8> alone = frame(c, false);
    const std::vector<Uint8> covering = frame(c, true);
    // The cover accounts for one texture. A second means that the sprite beneath was rasterized
    // during the frame that included it.
    EXPECT_EQ(target_->sprites().count(), c.hides ? 1u : 2u) << "the art under it is rasterized";
    if (c.hides) {
      EXPECT_EQ(covering, alone) << "the same to the byte";
    }
  }
}

TEST_F(SoftwareCanvas, FindsASpriteByItsPathWhereverThePathIsHeld) {
  Sprite first{"test/square.svg", {100, 100}};
  // The path is put together at run time, so its characters lie in another buffer than those of
  // first. A cache that compared addresses would hold two textures. Both sprites are drawn at 80 ×
  // 80, so size gives no reason for a second one either.
  Sprite second{std::string("test/") + "square.svg", {100, 100}};
  for (int frame = 0; frame < 3; ++frame) {
    Frame([&](RenderTarget& target) {
      target.DrawSprite({&first, {0, 0, 80, 80}, 0, kRed});
      target.DrawSprite({&second, {100, 100, 80, 80}, 0, kRed});
    });
  }
  EXPECT_EQ(target_->sprites().count(), 1u);
}

// The fields that go with the text of a StringKey bring their own hash and equality. Different
// sizes may share a hash: {40, 30} and {39, 61} both give 1270. Equality therefore has to compare
// both members, and equal values must always hash alike.
struct PixelSize {
  int w, h;
  std::size_t Hash() const { return static_cast<std::size_t>(w * 31 + h); }
  friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// The map stores keys made with Owned but is searched with a View, so a lookup needs no stored key
// of its own. Both forms have to hash and compare alike, or a stored entry would not be found.
TEST(StringKey, FindsAStoredKeyOnlyByEqualTextAndFields) {
  using Key = StringKey<PixelSize>;
  Key::Map<int> map;
  map.emplace(Key::Owned({"cake.svg", {40, 30}}), 1);
  const std::string held = std::string("cake") + ".svg";
  struct Case {
    Key::View key;
    bool found;
  };
  // The second case is a view of the first eight characters of a longer text, so the character
  // after its end is '!' and not a zero. It is found only if the key goes by the length of the
  // view. The others differ in one respect each: sides swapped, one side off by one, a shorter
  // text, no text.
  const Case cases[] = {
      {{held, {40, 30}}, true},
      {{std::string_view("cake.svg!").substr(0, 8), {40, 30}}, true},
      {{"cake.svg", {30, 40}}, false},
      {{"cake.svg", {40, 31}}, false},
      {{"cake.sv", {40, 30}}, false},
      {{"", {40, 30}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key.text) + " " + std::to_string(c.key.fields.w) + "x" +
                 std::to_string(c.key.fields.h));
    EXPECT_EQ(map.find(c.key) != map.end(), c.found);
  }
}

// A bucket may never be smaller than the size asked for, or the texture would be blown up when
// drawn, and it may exceed it by a tenth plus one pixel at most. For 100 that allows 100 to 111;
// for 0.4 only 1 fits.
TEST(SpriteTextures, BucketsCoverTheSizeAndStayWithinTheLimit) {
  for (float pixels : {0.0f, 0.4f, 1.0f, 1.5f, 7.0f, 99.0f, 100.0f, 100.5f, 640.0f, 2047.0f}) {
    SCOPED_TRACE(pixels);
    int bucket = SpriteTextures::Bucket(pixels);
    EXPECT_GE(static_cast<float>(bucket), pixels);
    EXPECT_LE(static_cast<float>(bucket), std::max(1.0f, pixels * 1.1f + 1));
  }
  // Past the limit the rule that a bucket covers its size no longer holds: a million pixels still
  // gives 2048.
  EXPECT_EQ(SpriteTextures::Bucket(1e6f), 2048);
}

TEST(SpriteTextures, StaysWithinItsByteBudget) {
  Pixels pixels = Pixels::Blank(16, 16);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(pixels.surface());
  // Room for three textures of 128 × 128 at four bytes a pixel, 196608 bytes.
  const std::size_t budget = 3 * 128 * 128 * 4;
  {
    // The block ends the life of the textures before the renderer they belong to is destroyed
    // below it.
    SpriteTextures textures(renderer, std::string(kAssetsDir) + "/sprites", {}, budget);
    for (float size = 60; size < 128; size += 1) {
      ASSERT_NE(textures.Get("test/square.svg", size, size), nullptr);
      // Checked after each Get, so the budget has to hold all the way and not just once the loop
      // is done.
      EXPECT_LE(textures.bytes(), budget);
    }
    // Keeping a single texture would meet the budget too. This makes sure that several are held.
    EXPECT_GT(textures.count(), 1u);
  }
  SDL_DestroyRenderer(renderer);
}

// A box whose shape is far from that of the art gets a texture with sides of its own, and one
// close to it gets the art in its own proportions. 100 × 25 is expected as bucket 100 by bucket
// 25, while 100 × 90 stays a full square.
TEST(SpriteTextures, AStretchedSpriteHoldsAboutThePixelsOfItsBox) {
  struct Case {
    const char* path;
    float w, h;
    int expectedW, expectedH;
  };
  auto b = [](float pixels) { return SpriteTextures::Bucket(pixels); };
  Pixels pixels = Pixels::Blank(16, 16);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(pixels.surface());
  {
    SpriteTextures textures(renderer, std::string(kAssetsDir) + "/sprites");
    for (const Case& c : std::vector<Case>{
             {"test/square.svg", 100, 25, b(100), b(25)},
             {"test/square.svg", 25, 100, b(25), b(100)},
             {"test/square.svg", 100, 90, b(100), b(100)},  // close enough: as it came
             {"test/square.svg", 60, 60, b(60), b(60)},
             {"test/wide_view_box.svg", 20, 200, b(20), b(200)},
             {"test/wide_view_box.svg", 200, 20, b(200), b(20)},
             {"test/wide_view_box.svg", 100, 50, b(100), b(100) / 2},
         }) {
      // The texture remains the property of the cache, so the test only measures it and does not
      // destroy it.
      SDL_Texture* texture = textures.Get(c.path, c.w, c.h);
      ASSERT_NE(texture, nullptr);
      int w = 0, h = 0;
      SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
      // The rasterizer may round a side a pixel up.
      EXPECT_NEAR(w, c.expectedW, 1) << c.path << " at " << c.w << " x " << c.h;
      EXPECT_NEAR(h, c.expectedH, 1) << c.path << " at " << c.w << " x " << c.h;
    }
  }
  SDL_DestroyRenderer(renderer);
}

// A starting point for the text tests, which then change single fields. What is not set here, such
// as rich and the outline, keeps the defaults of TextDraw.
TextDraw Label(std::string_view text, Rect box, TextAlign align = TextAlign::Center) {
  TextDraw draw;
  draw.text = text;
  draw.box = box;
  draw.fontSize = 24;
  draw.color = Color::White();
  draw.align = align;
  return draw;
}

// Pure geometry: the block is filled in by hand, so neither a font nor a renderer is needed and
// the numbers are exact.
TEST(TextPlacement, ShowsATextWhenAnyOfItLandsOnScreen) {
  const Vec2 screen{200, 100};
  struct Case {
    const char* name;
    Rect box;
    TextAlign align;
    float height = 20;  // of a block 60 wide
    float outline = 0;
    bool shown = false;
  };
  // With a text 60 wide, a box at -62 puts its right edge at -2, and an outline of 3 brings that
  // to 1, on screen; from -64 it ends at -1 and stays out. A block 120 high centred on the box at
  // -60 to -20 spans -100 to 20, so its lower lines show though the box does not. A box 20 wide at
  // -30 has its centre at -20, and the text reaches from -50 to 10.
  const Case cases[] = {
      {"inside", {20, 20, 100, 40}, TextAlign::Center, 20, 0, true},
      {"parked left", {-400, 20, 100, 40}, TextAlign::Center},
      {"parked right", {300, 20, 100, 40}, TextAlign::Center},
      {"parked above", {20, -300, 100, 40}, TextAlign::Center},
      {"parked below", {20, 250, 100, 40}, TextAlign::Center},
      {"box just off the left, text right-aligned in it", {-101, 20, 100, 40}, TextAlign::Right},
      {"box just off the right, text left-aligned in it", {201, 20, 100, 40}, TextAlign::Left},
      {"only the outline reaches in", {-62, 20, 60, 40}, TextAlign::Left, 20, 3, true},
      {"the outline stops short", {-64, 20, 60, 40}, TextAlign::Left, 20, 3},
      {"box above, lines hang down into view", {20, -60, 100, 40}, TextAlign::Center, 120, 0, true},
      {"box below, lines reach up into view", {20, 130, 100, 40}, TextAlign::Center, 120, 0, true},
      {"a word wider than its box off the left", {-30, 20, 20, 40}, TextAlign::Center, 20, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextDraw draw;
    draw.box = c.box;
    draw.align = c.align;
    TextBlock block;
    block.width = 60;
    block.height = c.height;
    block.outline = c.outline;
    // The extent is the block grown by the outline on all four sides, relative to the origin of
    // the text. An outline of 3 around 60 × 20 gives {-3, -3, 66, 26}.
    block.extent = {-c.outline, -c.outline, 60 + 2 * c.outline, c.height + 2 * c.outline};
    EXPECT_EQ(TextOnScreen(block, TextOrigin(draw, block), screen), c.shown);
  }
}

TEST_F(SoftwareCanvas, DrawsTheLinesOfATextWhoseBoxIsAboveTheScreen) {
  // The box ends at y = -20, so ink can only show if the text wraps at 70 into enough lines to run
  // over the lower edge of the box.
  TextDraw draw = Label("one two three four five", {65, -60, 70, 40});
  Rect ink = Frame([&](RenderTarget& t) { t.DrawText(draw); }).Ink(kBlack);
  EXPECT_GT(ink.h, 0) << "the lower lines overflow the box into view";
  EXPECT_LT(ink.y + ink.h, 40) << "only at the top";
}

TEST_F(SoftwareCanvas, KeepsAParkedTextReadyWithoutDrawingIt) {
  TextDraw parked = Label("Back", {300, 0, 100, 50});
  // The loop runs kRetainFrames + 1 frames, long enough for a text that nobody draws to be
  // dropped. Asking for a text off screen thus has to count as using it.
  for (std::uint64_t i = 0; i <= TextTextures::kRetainFrames; ++i) {
    EXPECT_EQ(Frame([&](RenderTarget& t) { t.DrawText(parked); }).Ink(kBlack).w, 0);
  }
  EXPECT_EQ(target_->texts().count(), 1u) << "not dropped while its panel waits off screen";
  // A new position leaves the layout as it is, so the stored rendering can be shown at once and
  // the count stays at 1.
  parked.box.x = 50;
  EXPECT_GT(Frame([&](RenderTarget& t) { t.DrawText(parked); }).Ink(kBlack).w, 0);
  EXPECT_EQ(target_->texts().count(), 1u) << "drawn from what was made while parked";
}

TEST_F(SoftwareCanvas, AlignsTextInItsBox) {
  struct Case {
    TextAlign align;
    float minCentreX, maxCentreX;
  };
  // The box is as wide as the canvas, so the bounds are thirds and edges of 200 pixels. The short
  // text has to sit in the matching part, and the checks on ink.x below tie the outer edge to
  // within 6 pixels of the side.
  const Case cases[] = {
      {TextAlign::Left, 0, 66}, {TextAlign::Center, 90, 110}, {TextAlign::Right, 134, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    Rect ink = Frame([&](RenderTarget& t) {
                 t.DrawText(Label("Hi", {0, 50, 200, 100}, c.align));
               }).Ink(kBlack);
    ASSERT_GT(ink.w, 0);
    EXPECT_GE(ink.Center().x, c.minCentreX);
    EXPECT_LE(ink.Center().x, c.maxCentreX);
    // The box runs from y = 50 to 150, so its middle is at 100. The slack of 8 allows for ink that
    // does not fill the height of a line evenly.
    EXPECT_NEAR(ink.Center().y, 100, 8) << "vertically centred";
    if (c.align == TextAlign::Left) {
      EXPECT_LT(ink.x, 6);
    }
    if (c.align == TextAlign::Right) {
      EXPECT_GT(ink.x + ink.w, 194);
    }
  }
}

TEST_F(SoftwareCanvas, WrapsTextWiderThanItsBox) {
  const char* text = "one two three";
  Rect wide = Frame([&](RenderTarget& t) {
                t.DrawText(Label(text, {0, 0, 200, 200}));
              }).Ink(kBlack);
  Rect narrow = Frame([&](RenderTarget& t) {
                  t.DrawText(Label(text, {65, 0, 70, 200}));
                }).Ink(kBlack);
  ASSERT_GT(wide.h, 0);
  ASSERT_GT(narrow.h, 0);
  // More than 100 pixels on one line also proves that the text cannot fit into the box 70 wide, so
  // the narrow case really has to wrap.
  EXPECT_GT(wide.w, 100) << "fits on one line when there is room";
  EXPECT_LT(wide.h, 30);
  // Two pixels of slack over the box width of 70.
  EXPECT_LE(narrow.w, 72) << "no line wider than the box";
  EXPECT_GT(narrow.h, 2.5f * wide.h) << "three lines or more";
}

TEST_F(SoftwareCanvas, DrawsTheOutlineBehindTheFace) {
  TextDraw draw = Label("OK", {0, 0, 200, 200});
  const Rgb red = Rgb::Of(kRed);
  // The count is taken at once, since the outlined frame below draws over the same pixels. It
  // comes to 0, so all the red found later belongs to the outline.
  int plainRed = Frame([&](RenderTarget& t) { t.DrawText(draw); }).Count(red, {0, 0, 200, 200});
  draw.outlineColor = kRed;
  draw.outlineWidth = 3;
  const Pixels& outlined = Frame([&](RenderTarget& t) { t.DrawText(draw); });
  EXPECT_EQ(plainRed, 0);
  EXPECT_GT(outlined.Count(red, {0, 0, 200, 200}), 50);
  EXPECT_GT(outlined.Count(kWhite, {0, 0, 200, 200}), 20) << "the face stays on top";
}

TEST_F(SoftwareCanvas, RichTextColoursItsRuns) {
  TextDraw draw = Label("<color=#00ff00>go</color> <b>now</b>", {0, 0, 200, 200});
  draw.rich = true;
  const Pixels& image = Frame([&](RenderTarget& t) { t.DrawText(draw); });
  Rect all{0, 0, 200, 200};
  EXPECT_GT(image.Count(Rgb::Of(kGreen), all), 20);
  EXPECT_GT(image.Count(kWhite, all), 20);
  draw.rich = false;
  // With rich off, the tags are ordinary characters and make the widest line longer than the two
  // words alone.
  Rect plainInk = Frame([&](RenderTarget& t) { t.DrawText(draw); }).Ink(kBlack);
  Rect richInk = Frame([&](RenderTarget& t) {
                   draw.rich = true;
                   t.DrawText(draw);
                 }).Ink(kBlack);
  EXPECT_GT(plainInk.w, richInk.w) << "tags are not drawn as text";
}

// The count covers both what is shown and what is waiting to be dropped. A changed text therefore
// adds an entry at first, and the old one goes only after it has not been drawn for long enough.
TEST_F(SoftwareCanvas, KeepsRenderedTextUntilItChangesOrGoesUnused) {
  TextDraw draw = Label("Score 10", {0, 0, 200, 50});
  Frame([&](RenderTarget& t) { t.DrawText(draw); });
  draw.color = kRed;  // a tint, not a new rendering
  Frame([&](RenderTarget& t) { t.DrawText(draw); });
  EXPECT_EQ(target_->texts().count(), 1u);
  draw.text = "Score 11";
  Frame([&](RenderTarget& t) { t.DrawText(draw); });
  EXPECT_EQ(target_->texts().count(), 2u);
  for (std::uint64_t i = 0; i <= TextTextures::kRetainFrames; ++i) {
    Frame([&](RenderTarget& t) { t.DrawText(draw); });
  }
  EXPECT_EQ(target_->texts().count(), 1u) << "the unused text is dropped, the shown one kept";
}

// Each text is laid out where the dropped one before it was.
TEST_F(SoftwareCanvas, ATextMadeFromADroppedOnesStorageIsLaidOutAfresh) {
  // Sets the properties that lead to different pieces: width for wrapping, the outline, and tags
  // for coloured runs.
  auto label = [](std::string_view text, float width, float outline, bool rich) {
    TextDraw draw = Label(text, {0, 0, width, 50});
    draw.outlineWidth = outline;
    draw.rich = rich;
    return draw;
  };
  // Neighbours differ in length, number of lines, outline or tags, so anything left over from the
  // text before would show up as a wrong size, an extra piece or a stray outline. The first text
  // returns at the end, to be laid out again after all the others.
  const std::vector<TextDraw> texts = {
      label("Score 10", 200, 0, false),
      label("a longer text that wraps over lines", 90, 0, false),
      label("1", 200, 3, false),
      label("<color=#ff0000>red</color> and <b>bold</b>", 200, 0, true),
      label("two\nlines", 200, 2, false),
      label("Score 10", 200, 0, false),
  };
  const std::string font = std::string(kAssetsDir) + "/fonts/comfortaa_bold.ttf";
  TextTextures reusing(renderer_, font);
  std::uint64_t frame = 0;
  for (const TextDraw& draw : texts) {
    SCOPED_TRACE(std::string(draw.text));
    // A cache with no past gives the layout to compare with, while reusing goes through the whole
    // list.
    TextTextures fresh(renderer_, font);
    const TextBlock* reused = reusing.Get(draw, frame);
    const TextBlock* made = fresh.Get(draw, frame);
    ASSERT_NE(reused, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(reused->width, made->width);
    EXPECT_EQ(reused->height, made->height);
    EXPECT_EQ(reused->extent, made->extent);
    ASSERT_EQ(reused->pieces.size(), made->pieces.size());
    // Position, colour and the presence of an outline are compared, not the texture pointers,
    // which differ between two caches in any case.
    for (std::size_t i = 0; i < made->pieces.size(); ++i) {
      auto at = [](const TextPiece& piece) {
        return Rect{piece.at.x, piece.at.y, piece.at.w, piece.at.h};
      };
      EXPECT_EQ(at(reused->pieces[i]), at(made->pieces[i]));
      EXPECT_EQ(reused->pieces[i].color, made->pieces[i].color);
      EXPECT_EQ(reused->pieces[i].outline != nullptr, made->pieces[i].outline != nullptr);
    }
    // The frame number jumps past the time a text is kept, so Evict drops the single entry and the
    // next text starts from an empty cache.
    frame += TextTextures::kRetainFrames + 1;
    reusing.Evict(frame);
    EXPECT_EQ(reusing.count(), 0u);
  }
}

TEST_F(SoftwareCanvas, RendersATextAgainOnlyWhenItsLayoutChanges) {
  const std::string held = "Score 10";
  TextDraw base = Label(held, {0, 0, 200, 50});
  struct Case {
    const char* name;
    std::function<void(TextDraw&)> change;
    bool newLayout;
  };
  const std::string copy = std::string("Score ") + "10";
  // Tint and position are applied when the text is drawn, so they need no new rendering. A move
  // changes box.y only; box.w is the wrap width and does need one.
  const Case cases[] = {
      {"the same text from another string", [&](TextDraw& d) { d.text = copy; }, false},
      {"a tint", [](TextDraw& d) { d.color = kRed; }, false},
      {"a move", [](TextDraw& d) { d.box.y += 20; }, false},
      {"another text", [](TextDraw& d) { d.text = "Score 11"; }, true},
      {"a font size", [](TextDraw& d) { d.fontSize = 30; }, true},
      {"a wrap width", [](TextDraw& d) { d.box.w = 150; }, true},
      {"an alignment", [](TextDraw& d) { d.align = TextAlign::Left; }, true},
      {"an outline", [](TextDraw& d) { d.outlineWidth = 2; }, true},
      {"tags read", [](TextDraw& d) { d.rich = true; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The base is drawn before the count is taken, so that its own rendering is not mistaken for
    // one caused by the change.
    Frame([&](RenderTarget& t) { t.DrawText(base); });
    std::size_t before = target_->texts().count();
    // A copy for each case, so that the changes do not add up from one to the next.
    TextDraw changed = base;
    c.change(changed);
    Frame([&](RenderTarget& t) { t.DrawText(changed); });
    // Compared with the count just before, since texts of earlier cases may still be held.
    EXPECT_EQ(target_->texts().count(), before + (c.newLayout ? 1 : 0));
  }
}

// The window's target: a frame the same as the one on the screen is neither made nor presented,
// and any change that shows, or a screen that lost its pixels, presents again.
TEST_F(SoftwareCanvas, PresentsOnlyAFrameThatDiffersFromTheOneShown) {
  SdlRenderTarget window(renderer_, kAssetsDir, SdlRenderTarget::Present::OnEnd);
  const Sprite square{"test/square.svg", {100, 100}};
  const Sprite half{"test/left_half.svg", {100, 100}};
  struct Picture {
    Color clear = Color::Black();
    SpriteDraw sprite;
    std::optional<Rect> clip;
    std::string text = "Score 10";
    Color textColor = Color::White();
  };
  Picture base;
  base.sprite.sprite = &square;
  base.sprite.dest = {50, 50, 100, 100};
  base.sprite.color = kGreen;
  auto draw = [&](const Picture& s) {
    window.Begin(s.clear);
    if (s.clip) window.SetClip(&*s.clip);
    window.DrawSprite(s.sprite);
    TextDraw label = Label(s.text, {0, 150, 200, 50});
    label.color = s.textColor;
    window.DrawText(label);
    window.End();
    return window.presented();
  };
  struct Case {
    const char* name;
    std::function<void(Picture&)> change;
  };
  const Case cases[] = {
      {"a clear colour", [](Picture& s) { s.clear = kRed; }},
      {"a move", [](Picture& s) { s.sprite.dest.x += 0.5f; }},
      {"a resize", [](Picture& s) { s.sprite.dest.w += 1; }},
      {"a tint", [](Picture& s) { s.sprite.color.a = 0.5f; }},
      {"other art", [&](Picture& s) { s.sprite.sprite = &half; }},
      {"a plain box", [](Picture& s) { s.sprite.sprite = nullptr; }},
      {"a turn", [](Picture& s) { s.sprite.rotation = 10; }},
      {"a mirror", [](Picture& s) { s.sprite.flipX = true; }},
      {"a fill", [](Picture& s) { s.sprite.fill = FillMethod::Vertical; }},
      {"a fill's amount",
       [](Picture& s) { s.sprite.fill = FillMethod::Horizontal, s.sprite.fillAmount = 0.5f; }},
      {"a clip",
       [](Picture& s) {
         s.clip = Rect{0, 0, 100, 100};
       }},
      {"a text", [](Picture& s) { s.text = "Score 11"; }},
      {"a text's colour", [](Picture& s) { s.textColor = kRed; }},
  };
  EXPECT_TRUE(draw(base)) << "the first frame";
  EXPECT_FALSE(draw(base));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture changed = base;
    c.change(changed);
    EXPECT_TRUE(draw(changed));
    EXPECT_FALSE(draw(changed)) << "the same again";
    EXPECT_TRUE(draw(base));
  }
  const Sprite sameArt{"test/square.svg", {100, 100}};  // equal, held elsewhere
  Picture copy = base;
  copy.sprite.sprite = &sameArt;
  EXPECT_FALSE(draw(copy));
  window.Invalidate();  // the window was covered and shown again
  EXPECT_TRUE(draw(base));
  EXPECT_FALSE(draw(base));
  // The screenshot's target draws every frame it is given.
  target_->Begin(Color::Black());
  target_->End();
  EXPECT_TRUE(target_->presented());
  target_->Begin(Color::Black());
  target_->End();
  EXPECT_TRUE(target_->presented());
}

// The first frame waits for no text it cannot show: a panel's texts parked off the screen are
// laid out from the second frame on, ready before the panel slides in.
TEST_F(SoftwareCanvas, TheFirstFrameLaysOutOnlyTheTextsThatMayShow) {
  const TextDraw shown = Label("Play", {0, 0, 200, 50});
  const TextDraw overflowing = Label("a long word", {-30, 80, 20, 30});  // spills onto the screen
  const TextDraw below = Label("Leaderboard", {0, 900, 200, 50});
  const TextDraw above = Label("Stage clear!", {0, -400, 200, 60});
  const TextDraw beside = Label("Back", {500, 10, 120, 40});
  auto frame = [&] {
    Frame([&](RenderTarget& t) {
      for (const TextDraw* d : {&shown, &overflowing, &below, &above, &beside}) t.DrawText(*d);
    });
  };
  frame();
  EXPECT_EQ(target_->texts().count(), 2u) << "the shown text and the one spilling over";
  frame();
  EXPECT_EQ(target_->texts().count(), 5u) << "the parked texts, ready for their panels";
}

std::vector<Rgb> Snapshot(const Pixels& pixels) {
  std::vector<Rgb> all;
  for (int y = 0; y < pixels.height(); ++y)
    for (int x = 0; x < pixels.width(); ++x) all.push_back(pixels.At(x, y));
  return all;
}

// A text drawn glyph by glyph from the atlas against SDL_ttf's rendering of the whole string,
// drawn as the text cache drew every text before: the outline texture behind, the face on top.
// SDL_ttf is the reference: the atlas places glyphs by its rules (HarfBuzz's fractional
// positions on the desktop, FreeType's kerning in the browser).
TEST_F(SoftwareCanvas, DrawsATextFromTheAtlasAsTheWholeStringWouldLook) {
  struct Case {
    const char* text;
    int px;
    int outline;
  };
  const Case cases[] = {
      // Numbers, whose digits are proportional and kerned: 97, 74.
      {"0123456789", 17, 0},
      {"1024", 24, 0},
      {"-15", 33, 0},
      {"+10", 56, 5},
      {"2:05", 24, 2},
      {"11111", 40, 3},
      {"90.5%", 29, 0},
      {"3/10", 21, 1},
      {"1974", 30, 2},
      // Kerned letter pairs, placed a fraction of a pixel apart.
      {"AVATAR", 30, 0},
      {"To Wave, Yes", 26, 2},
      {"Go!", 64, 5},
      // Spanish: accents, tildes, inverted marks.
      {"¡Año récord!", 28, 0},
      {"Pingüino ñandú", 22, 3},
      {"¿Qué tal? Éxito Ñ", 19, 1},
      {"¡Perfecto!", 44, 4},
      {"Sweet", 12, 0},
  };
  const std::string fontPath = std::string(kAssetsDir) + "/fonts/comfortaa_bold.ttf";
  ASSERT_EQ(TTF_Init(), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.px) + " px, outline " +
                 std::to_string(c.outline));
    TTF_Font* face = TTF_OpenFont(fontPath.c_str(), c.px);
    TTF_Font* outline = TTF_OpenFont(fontPath.c_str(), c.px);
    ASSERT_TRUE(face && outline);
    TTF_SetFontOutline(outline, c.outline);
    const float height = static_cast<float>(TTF_FontHeight(face));
    TextDraw draw = Label(c.text, {20, 30, 1000, height}, TextAlign::Left);
    draw.fontSize = static_cast<float>(c.px);
    draw.outlineWidth = static_cast<float>(c.outline);
    draw.outlineColor = kRed;
    const std::vector<Rgb> drawn = Snapshot(Frame([&](RenderTarget& t) { t.DrawText(draw); }));
    auto whole = [&](TTF_Font* font, float at, Color tint) {
      SDL_Surface* s = TTF_RenderUTF8_Blended(font, c.text, SDL_Color{255, 255, 255, 255});
      SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, s);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureColorMod(texture, tint.R8(), tint.G8(), tint.B8());
      SDL_FRect to{20 + at, 30 + at, static_cast<float>(s->w), static_cast<float>(s->h)};
      SDL_RenderCopyF(renderer_, texture, nullptr, &to);
      SDL_DestroyTexture(texture);
      SDL_FreeSurface(s);
    };
    Frame([](RenderTarget&) {});  // cleared
    if (c.outline > 0) whole(outline, static_cast<float>(-c.outline), kRed);
    whole(face, 0, Color::White());
    SDL_RenderFlush(renderer_);
    const std::vector<Rgb> expected = Snapshot(pixels_);
    TTF_CloseFont(face);
    TTF_CloseFont(outline);
    ASSERT_EQ(drawn.size(), expected.size());
    int inked = 0, differing = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      inked += !Pixels::Near(expected[i], kBlack, 0);
      // Where two glyphs overlap (outlines mostly), SDL_ttf merges their coverage inside one
      // texture while the atlas's cells blend one over the other: a shade apart there.
      differing += !Pixels::Near(drawn[i], expected[i], 2);
    }
    EXPECT_GT(inked, 100);
    EXPECT_LT(differing * 20, inked) << "only where glyphs overlap";
  }
  TTF_Quit();
}

// A rolling score and a points label popping up, growing and settling: after the first frame
// of each, no frame makes a text texture.
TEST_F(SoftwareCanvas, RollingNumbersAndAGrowingLabelMakeNoTextureAfterTheirFirstFrame) {
  struct Case {
    const char* name;
    std::function<TextDraw(int frame)> draw;
  };
  std::string text;
  const Case cases[] = {
      {"a rolling score",
       [&](int frame) {
         text = std::to_string(frame * 37);
         TextDraw d = Label(text, {0, 0, 200, 60});
         d.outlineWidth = 3;
         return d;
       }},
      {"a count-down",
       [&](int frame) {
         text = std::to_string(90 - frame / 2);
         return Label(text, {0, 60, 200, 60}, TextAlign::Right);
       }},
      {"a label growing, overshooting and settling",
       [&](int frame) {
         const float scale = frame < 10
                                 ? 0.6f + 0.055f * static_cast<float>(frame)
                                 : std::max(1.0f, 1.15f - 0.03f * static_cast<float>(frame - 10));
         TextDraw d =
             Label("Sweet!", {100 - 80 * scale, 100 - 20 * scale, 160 * scale, 40 * scale});
         d.fontSize = 40 * scale;
         d.outlineWidth = 4 * scale;
         d.scale = scale;
         return d;
       }},
      {"points growing",
       [&](int frame) {
         const float scale = std::min(1.15f, 0.6f + 0.05f * static_cast<float>(frame));
         TextDraw d = Label("10", {100 - 60 * scale, 150 - 20 * scale, 120 * scale, 40 * scale});
         d.fontSize = 56 * scale;
         d.outlineWidth = 5 * scale;
         d.scale = scale;
         return d;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame([&](RenderTarget& t) { t.DrawText(c.draw(0)); });
    const std::uint64_t made = target_->texts().texturesMade();
    for (int frame = 1; frame < 40; ++frame) {
      EXPECT_GT(Frame([&](RenderTarget& t) { t.DrawText(c.draw(frame)); }).Ink(kBlack).w, 0);
      EXPECT_EQ(target_->texts().texturesMade(), made) << "frame " << frame;
    }
  }
}

// A renderer that lost its textures (a device reset) gets its glyphs again: the same pixels,
// from a page made anew.
TEST_F(SoftwareCanvas, DrawsTheSameTextsAfterTheRendererLostItsTextures) {
  TextDraw draw = Label("¡Año 2027!", {0, 50, 200, 60});
  draw.outlineWidth = 3;
  draw.outlineColor = kRed;
  const std::vector<Rgb> before = Snapshot(Frame([&](RenderTarget& t) { t.DrawText(draw); }));
  const std::uint64_t made = target_->texts().texturesMade();
  target_->TexturesLost();
  EXPECT_EQ(target_->texts().count(), 0u);
  EXPECT_EQ(target_->texts().atlas().pages(), 0u);
  EXPECT_EQ(Snapshot(Frame([&](RenderTarget& t) { t.DrawText(draw); })), before);
  EXPECT_EQ(target_->texts().texturesMade(), 2 * made);
}

// A flood of sizes (no screen of the game shows one) fills the atlas: it starts afresh between
// two frames, within its pages, and a text drawn after it looks as it does on a fresh target.
TEST_F(SoftwareCanvas, KeepsTheAtlasWithinItsPagesUnderAFloodOfSizes) {
  std::string letters;
  for (char c = 'A'; c <= 'Z'; ++c) letters += c;
  bool filled = false;
  for (int px = 150; px <= 400 && !filled; px += 10) {
    TextDraw big = Label(letters, {0, 0, 100000, 400}, TextAlign::Left);
    big.fontSize = static_cast<float>(px);
    big.outlineWidth = 4;
    Frame([&](RenderTarget& t) { t.DrawText(big); });
    EXPECT_LE(target_->texts().atlas().pages(), GlyphAtlas::kMaxPages);
    filled = target_->texts().atlas().pages() == GlyphAtlas::kMaxPages &&
             target_->texts().count() == 0;  // dropped with the glyphs it held
  }
  ASSERT_TRUE(filled) << "the flood filled the pages";
  EXPECT_EQ(target_->texts().texturesMade(), GlyphAtlas::kMaxPages) << "pages kept, not made";
  TextDraw score = Label("Score 1974", {0, 50, 200, 60});
  score.outlineWidth = 2;
  score.outlineColor = kRed;
  const std::vector<Rgb> drawn = Snapshot(Frame([&](RenderTarget& t) { t.DrawText(score); }));
  target_ =
      std::make_unique<SdlRenderTarget>(renderer_, kAssetsDir, SdlRenderTarget::Present::Never);
  EXPECT_EQ(Snapshot(Frame([&](RenderTarget& t) { t.DrawText(score); })), drawn);
}

TEST_F(SoftwareCanvas, DrawsAScaledLabelAtItsScaleAboutItsBox) {
  TextDraw draw = Label("Sweet", {20, 80, 160, 40});
  draw.fontSize = 40;
  Rect full = Frame([&](RenderTarget& t) { t.DrawText(draw); }).Ink(kBlack);
  const std::uint64_t made = target_->texts().texturesMade();
  for (float scale : {0.5f, 1.2f}) {
    SCOPED_TRACE(scale);
    TextDraw scaled = draw;
    scaled.box = {100 - 80 * scale, 100 - 20 * scale, 160 * scale, 40 * scale};
    scaled.fontSize = 40 * scale;
    scaled.scale = scale;
    Rect ink = Frame([&](RenderTarget& t) { t.DrawText(scaled); }).Ink(kBlack);
    EXPECT_NEAR(ink.w, full.w * scale, 3);
    EXPECT_NEAR(ink.h, full.h * scale, 3);
    EXPECT_NEAR(ink.Center().x, full.Center().x, 2);
    EXPECT_NEAR(ink.Center().y, full.Center().y, 2);
  }
  EXPECT_EQ(target_->texts().texturesMade(), made) << "drawn from the label at its own size";
}

}  // namespace
}  // namespace engine::backend
