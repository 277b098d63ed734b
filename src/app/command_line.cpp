#include "app/command_line.h"

#include "app/screen_tour.h"

#include <charconv>
#include <functional>
#include <map>

namespace {

// The whole text must be a number: for 12x parsing stops at the x, so ptr is not the end and it is
// refused. Empty text and values too large for long long come back as an error code. A number
// below `min` is refused after being written to `out`, so use `out` only on true.
bool ParseWhole(const std::string& text, long long min, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= min;
}

bool ParseCount(const std::string& text, long long max, int& out) {
  long long n;
  // The upper limit is tested before the cast, so with limits that fit an int nothing is cut off.
  // On failure `out` keeps its value.
  if (!ParseWhole(text, 1, n) || n > max) return false;
  out = static_cast<int>(n);
  return true;
}

// Larger than any display, small enough that a screenshot's pixels fit in memory.
constexpr int kMaxScreenPixels = 8192;

bool ParseSize(const std::string& text, ScreenSize& out) {
  // The split is at the first x: 1280x720 gives 1280 and 720, while in 1x2x3 the second part is
  // 2x3, which ParseWhole refuses.
  std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  long long w, h;
  if (!ParseWhole(text.substr(0, x), 1, w) || !ParseWhole(text.substr(x + 1), 1, h)) return false;
  if (w > kMaxScreenPixels || h > kMaxScreenPixels) return false;
  out = {static_cast<int>(w), static_cast<int>(h)};
  return true;
}

bool ParseSafeArea(const std::string& text, engine::Rect& out) {
  float v[4];
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    std::size_t comma = text.find(',', start);
    // The first three numbers must be followed by a comma and the fourth must not, so three
    // numbers fail at i = 2 and five at i = 3.
    if ((i < 3) != (comma != std::string::npos)) return false;
    std::string part = text.substr(start, i < 3 ? comma - start : std::string::npos);
    const char* end = part.data() + part.size();
    auto [ptr, ec] = std::from_chars(part.data(), end, v[i]);
    if (ec != std::errc() || ptr != end || part.empty()) return false;
    start = comma + 1;
  }
  // The negated tests refuse NaN too.
  if (!(v[0] >= 0 && v[1] >= 0 && v[2] > 0 && v[3] > 0)) return false;
  // The far edges are limited, not just the sizes: x 8000 with width 200 ends at 8200, above 8192,
  // and is refused.
  if (!(v[0] + v[2] <= kMaxScreenPixels && v[1] + v[3] <= kMaxScreenPixels)) return false;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

// An http:// or https:// address with a host (and perhaps a path); a trailing slash is dropped.
// Empty is offline.
bool ParseServicesUrl(const std::string& text, std::string& out) {
  out = text;
  if (out.ends_with('/')) out.pop_back();
  if (out.empty()) return true;
  for (std::string_view scheme : {"http://", "https://"}) {
    if (!out.starts_with(scheme)) continue;
    // A bare scheme has lost its last slash by now, so it matches neither prefix and is refused
    // below.
    std::string_view rest = std::string_view(out).substr(scheme.size());
    return !rest.empty() && rest.front() != '/' &&
           rest.find_first_of("?# ") == std::string_view::npos;
  }
  return false;
}

}  // namespace

const char* Usage() {
  return "usage: frostingline [--headless] [--frames N] [--seed N] [--data-dir DIR] [--lang NAME]\n"
         "                    [--autoplay] [--trace FILE] [--screenshot FILE] [--safe-area "
         "X,Y,W,H]\n"
         "                    [--size WxH] [--show SCREEN] [--services URL]\n"
         "                    [--record FILE] [--replay FILE --headless]\n"
         "                    [--balance DIR [--plays N] [--jobs N]]\n"
         "  --headless          no window and no sound; fixed 1/60 s steps, as fast as possible\n"
         "  --frames N          stop after N frames\n"
         "  --seed N            seed of the game's randomness (default: from the clock)\n"
         "  --data-dir DIR      where the save file lives (default: the per-user data folder)\n"
         "  --lang NAME         device language, e.g. Spanish or English\n"
         "  --autoplay          a built-in player presses the buttons and taps\n"
         "  --trace FILE        game events as JSON lines (- for stdout)\n"
         "  --screenshot FILE   write the last frame as a PNG\n"
         "  --record FILE       write the session's runs as records, one JSON object a line\n"
         "  --replay FILE       with --headless: play the records of FILE again, write their\n"
         "                      run_end trace lines, and quit (exit code 1 if one differs)\n"
         "  --safe-area X,Y,W,H simulate a device's safe area, in pixels from the top left\n"
         "  --size WxH          window (or headless screen) size in pixels, e.g. 1280x720\n"
         "  --show SCREEN       go to one screen, let it settle and quit (with --screenshot): "
         "menu,\n"
         "                      tutorial, countdown, playing, pause, options, credits, "
         "more_games,\n"
         "                      shop, challenges, challenge_details, level_done, game_over,\n"
         "                      leaderboard, challenge_run\n"
         "  --services URL      the game-services server, e.g. http://127.0.0.1:8080; \"\" plays\n"
         "                      offline (default: the build's setting)\n"
         "  --balance DIR       play every stage and challenge with simulated players of three\n"
         "                      skills, headless, and write balance.csv and balance.md to DIR\n"
         "  --plays N           plays of every run at every skill with --balance (default 50)\n"
         "  --jobs N            worker processes of --balance (default 6)\n"
         "  --help              this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  Options o;
  using Flag = std::function<void()>;
  using Valued = std::function<bool(const std::string&)>;
  const std::map<std::string, Flag> flags{
      {"--headless", [&] { o.headless = true; }},
      {"--autoplay", [&] { o.autoplay = true; }},
      {"--help", [&] { o.help = true; }},
  };
  const std::map<std::string, Valued> valued{
      {"--frames", [&](const std::string& v) { return ParseWhole(v, 0, o.frames); }},
      {"--seed",
       [&](const std::string& v) {
         long long seed;
         if (!ParseWhole(v, 0, seed)) return false;
         o.seed = static_cast<unsigned long long>(seed);
         o.seedGiven = true;
         return true;
       }},
      {"--data-dir",
       [&](const std::string& v) {
         o.dataDir = v;
         return !v.empty();
       }},
      {"--lang",
       [&](const std::string& v) {
         o.lang = v;
         return !v.empty();
       }},
      {"--trace",
       [&](const std::string& v) {
         o.tracePath = v;
         return !v.empty();
       }},
      {"--record",
       [&](const std::string& v) {
         o.recordPath = v;
         return !v.empty();
       }},
      {"--replay",
       [&](const std::string& v) {
         o.replayPath = v;
         return !v.empty();
       }},
      {"--screenshot",
       [&](const std::string& v) {
         o.screenshotPath = v;
         return !v.empty();
       }},
      {"--show",
       [&](const std::string& v) {
         o.show = v;
         return ScreenTour::Knows(v);
       }},
      {"--balance",
       [&](const std::string& v) {
         o.balanceDir = v;
         return !v.empty();
       }},
      {"--plays", [&](const std::string& v) { return ParseCount(v, 100'000, o.plays); }},
      {"--jobs", [&](const std::string& v) { return ParseCount(v, 64, o.jobs); }},
      {"--size",
       [&](const std::string& v) {
         ScreenSize size;
         if (!ParseSize(v, size)) return false;
         o.size = size;
         return true;
       }},
      {"--services",
       [&](const std::string& v) {
         std::string url;
         if (!ParseServicesUrl(v, url)) return false;
         o.services = url;
         return true;
       }},
      {"--safe-area",
       [&](const std::string& v) {
         engine::Rect r;
         if (!ParseSafeArea(v, r)) return false;
         o.safeArea = r;
         return true;
       }},
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (auto f = flags.find(arg); f != flags.end()) {
      f->second();
      continue;
    }
    auto v = valued.find(arg);
    if (v == valued.end()) return {std::nullopt, "unknown option '" + arg + "'"};
    if (i + 1 >= args.size()) return {std::nullopt, "option '" + arg + "' needs a value"};
    const std::string& value = args[++i];
    if (!v->second(value)) {
      return {std::nullopt, "option '" + arg + "' does not accept the value '" + value + "'"};
    }
  }
  if (!o.replayPath.empty() && !o.headless)
    return {std::nullopt, "option '--replay' needs '--headless'"};
  return {o, ""};
}
