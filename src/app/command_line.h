// The desktop program's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.h"

struct ScreenSize {
  int width;
  int height;
};

struct Options {
  bool headless = false;
  long long frames = -1;  // -1: until the player quits
  unsigned long long seed = 0;
  bool seedGiven = false;
  std::string dataDir;
  std::string lang;
  bool autoplay = false;
  std::string show;        // a screen to go to, then quit (see ScreenTour)
  std::string tracePath;   // "-" is stdout
  std::string recordPath;  // the session's run records, one JSON object a line
  std::string replayPath;  // play these run records again (with --headless), then quit
  std::string screenshotPath;
  std::optional<engine::Rect> safeArea;
  std::optional<ScreenSize> size;       // pixels; empty: the backend's default
  std::optional<std::string> services;  // the game-services server; empty: the build's setting
  std::string balanceDir;               // play the balance simulator, write its tables here, quit
  int plays = 50;                       // of every run at every skill, with --balance
  int jobs = 6;                         // worker processes of --balance
  bool help = false;
};

struct ParseResult {
  std::optional<Options> options;  // empty when the command line is wrong
  std::string error;               // what is wrong with it
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
const char* Usage();
