// The command line: what it accepts, and what a wrong one does to the program.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/game_harness.h"
#include "support/scratch_folder.h"

TEST(CommandLine, ReadsEveryOption) {
  ParseResult r = ParseCommandLine(
      {"--headless", "--frames",     "600",       "--seed",      "42",
       "--data-dir", "/tmp/x",       "--lang",    "Spanish",     "--trace",
       "-",          "--screenshot", "out.png",   "--safe-area", "0,44,405,640",
       "--size",     "1280x720",     "--balance", "tables",      "--plays",
       "3",          "--jobs",       "2",         "--services",  "http://127.0.0.1:8787/"});
  // Fatal on failure, because the next line dereferences the options.
  ASSERT_TRUE(r.options) << r.error;
  const Options& o = *r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 600);
  EXPECT_TRUE(o.seedGiven);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.lang, "Spanish");
  // A lone dash is taken as a value although it begins like an option; the headless run below uses
  // it to get the trace in the program's output.
  EXPECT_EQ(o.tracePath, "-");
  EXPECT_EQ(o.screenshotPath, "out.png");
  ASSERT_TRUE(o.safeArea);
  // The extra parentheses keep the macro from splitting the braces at their commas.
  EXPECT_EQ(*o.safeArea, (engine::Rect{0, 44, 405, 640}));
  ASSERT_TRUE(o.size);
  EXPECT_EQ(o.size->width, 1280);
  EXPECT_EQ(o.size->height, 720);
  EXPECT_EQ(o.balanceDir, "tables");
  EXPECT_EQ(o.plays, 3);
  EXPECT_EQ(o.jobs, 2);
  EXPECT_EQ(o.services, "http://127.0.0.1:8787");  // without the trailing slash
}

// An empty address plays offline even when the build names a server; none leaves the build's.
TEST(CommandLine, TheServicesAddressMayBeEmptyOrAbsent) {
  // Comparing the optional with a string also checks that it is set, which keeps an empty address
  // apart from an absent one.
  EXPECT_EQ(ParseCommandLine({"--services", ""}).options->services, "");
  EXPECT_EQ(ParseCommandLine({"--services", "https://play.test/api"}).options->services,
            "https://play.test/api");
  EXPECT_FALSE(ParseCommandLine({}).options->services);
}

struct BadLine {
  std::vector<std::string> args;
  // A part of the message is enough, since the test searches for it; a row can name the full text
  // or just the kind of complaint.
  const char* complaint;
};

class BadCommandLine : public testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, IsRefusedWithAReason) {
  ParseResult r = ParseCommandLine(GetParam().args);
  EXPECT_FALSE(r.options);
  EXPECT_NE(r.error.find(GetParam().complaint), std::string::npos) << r.error;
}

// An option at the end of the line "needs a value", while an empty or unfit value is "not
// accepted". The numbers cover trailing characters (12x), overflow (a seed of 23 digits), and
// values just or far outside the range (0 plays, 65 jobs, a width of 100000). nan has its own row
// because comparisons with it are false, so a check that only looks for values below a minimum
// would let it through; 1e30 is finite but still too large. A services address needs http or https
// and a host, and may not carry a query.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    testing::Values(BadLine{{"--fullscreen"}, "unknown option '--fullscreen'"},
                    BadLine{{"headless"}, "unknown option 'headless'"},
                    BadLine{{"--frames"}, "needs a value"},
                    BadLine{{"--frames", "ten"}, "'--frames' does not accept the value 'ten'"},
                    BadLine{{"--frames", "-5"}, "does not accept"},
                    BadLine{{"--frames", "12x"}, "does not accept"},
                    BadLine{{"--seed", "99999999999999999999999"}, "does not accept"},
                    BadLine{{"--data-dir", ""}, "does not accept"},
                    BadLine{{"--safe-area", "0,0,405"}, "does not accept"},
                    BadLine{{"--safe-area", "0,0,-1,720"}, "does not accept"},
                    BadLine{{"--safe-area", "a,b,c,d"}, "does not accept"},
                    BadLine{{"--safe-area", "nan,nan,nan,nan"}, "does not accept"},
                    BadLine{{"--safe-area", "0,0,inf,inf"}, "does not accept"},
                    BadLine{{"--safe-area", "0,0,1e30,720"}, "does not accept"},
                    BadLine{{"--size", "1280"}, "does not accept"},
                    BadLine{{"--size", "0x720"}, "does not accept"},
                    BadLine{{"--size", "1280x-720"}, "does not accept"},
                    BadLine{{"--size", "12.5x720"}, "does not accept"},
                    BadLine{{"--size", "1280x720x2"}, "does not accept"},
                    BadLine{{"--size", "100000x720"}, "does not accept"},
                    BadLine{{"--balance", ""}, "does not accept"},
                    BadLine{{"--plays", "0"}, "does not accept"},
                    BadLine{{"--jobs", "65"}, "does not accept"},
                    BadLine{{"--services", "127.0.0.1:8787"}, "does not accept"},
                    BadLine{{"--services", "ftp://host"}, "does not accept"},
                    BadLine{{"--services", "http://"}, "does not accept"},
                    BadLine{{"--services", "http:///v1"}, "does not accept"},
                    BadLine{{"--services", "http://host/?x=1"}, "does not accept"},
                    BadLine{{"--services"}, "needs a value"}));

namespace {
// `exitCode` is -1 when the program did not exit by itself, for example when a signal ended it; a
// normal exit gives 0 to 255, so the two cannot be confused.
struct ProgramRun {
  int exitCode;
  std::string output;  // stdout and stderr together
};

// Runs the built program through the shell. `environment` is a prefix of the form NAME=value, and
// neither string is quoted, so a path with a space in it would be split into two arguments.
ProgramRun RunProgram(const std::string& args, const std::string& environment = "") {
  std::string command = environment + " " FROSTING_BINARY " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 4096> buffer;
  // Reads until the program closes its end. Output longer than the 4096 byte buffer arrives in
  // several pieces, and pclose then waits for the exit.
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
    output.append(buffer.data(), n);
  // This is a wait status and not the exit code, hence the macros on the next line.
  int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}
}  // namespace

// Exit code 2 is kept for a wrong command line; the tests below expect 1 when the program starts
// with valid options and then fails.
TEST(Program, AWrongOptionPrintsWhyAndTheUsageAndExitsWithTwo) {
  ProgramRun run = RunProgram("--frames many");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("'--frames' does not accept the value 'many'"), std::string::npos);
  EXPECT_NE(run.output.find("usage: frostingline"), std::string::npos);
}

TEST(Program, HeadlessRunTracesTheMenuStateAndWritesAScreenshot) {
  const support::ScratchFolder folder("frostingline-program-run");
  const std::string dir = folder.path().string();
  std::string png = dir + "/menu.png";
  ProgramRun run =
      RunProgram("--headless --frames 30 --trace - --data-dir " + dir + " --screenshot " + png);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find(R"({"frame":0,"event":"state","state":"MENU"})"), std::string::npos);
  // Where the play button is, for a tool that presses it from outside.
  EXPECT_NE(run.output.find(R"("event":"widget","widget":"play","rect":[94.9)"), std::string::npos)
      << run.output;
  FILE* file = std::fopen(png.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  unsigned char signature[8] = {};
  EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
  std::fclose(file);
  EXPECT_EQ(signature[1], 'P');
  EXPECT_EQ(signature[2], 'N');
  EXPECT_EQ(signature[3], 'G');
}

TEST(Program, SizeSetsTheHeadlessScreenAndAnUnsafeSafeAreaExitsWithTwo) {
  const support::ScratchFolder folder("frostingline-program-size");
  const std::string dir = folder.path().string();
  std::string png = dir + "/landscape.png";
  ProgramRun run = RunProgram("--headless --frames 2 --size 1280x720 --data-dir " + dir +
                              " --screenshot " + png);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  FILE* file = std::fopen(png.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  unsigned char header[24] = {};
  EXPECT_EQ(std::fread(header, 1, sizeof header, file), sizeof header);
  std::fclose(file);
  auto bigEndian = [&](int at) {
    return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3];
  };
  EXPECT_EQ(bigEndian(16), 1280) << "width in the PNG header";
  EXPECT_EQ(bigEndian(20), 720) << "height in the PNG header";

  EXPECT_EQ(RunProgram("--headless --frames 2 --safe-area nan,nan,nan,nan").exitCode, 2);
}

TEST(Program, BrokenDesignerDataStopsStartUpNamingTheFileAndPlace) {
  struct Case {
    std::string damage;  // a shell command run in the copy's data folder
    std::string expected;
  };
  const Case cases[] = {
      {"printf '{\\n  \"version\": 1.06,\\n  oops\\n}' > game.json",
       "data/game.json: line 3, column"},
      {"sed -i '/\"play\": {\"at\": \\[0, 20\\]/d' layout.json",
       "data/layout.json: /places/mainMenu/play: missing entry"},
  };
  const support::ScratchFolder folder("frostingline-broken-assets");
  const std::string assets = (folder / "assets").string();
  for (const Case& c : cases) {
    std::string copy = "rm -rf " + assets + " && cp -r " FROSTING_ASSETS_DIR " " + assets +
                       " && cd " + assets + "/data && " + c.damage;
    ASSERT_EQ(std::system(copy.c_str()), 0) << c.damage;
    ProgramRun run = RunProgram("--headless --frames 5", "FROSTING_ASSETS_DIR=" + assets);
    EXPECT_EQ(run.exitCode, 1) << c.damage;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
  }
}

TEST(Program, ShowEndsOnAProfileThatClosedTheTutorial) {
  std::string dir = testing::TempDir() + "program-closed-tutorial-" + std::to_string(getpid());
  std::filesystem::remove_all(dir);
  {
    GameHarness h({.seed = 1, .language = "English", .remoteConfig = "", .dataDir = dir});
    h.gm().progress().showTutorial = false;
    h.gm().SaveData();
  }
  // --frames only keeps a broken build from hanging here; the tour ends well before.
  ProgramRun run = RunProgram("--headless --show tutorial --frames 20000 --data-dir " + dir);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::filesystem::remove_all(dir);
}

TEST(Program, ShowCutShortByFramesExitsWithOne) {
  std::string dir = testing::TempDir() + "program-show-cut-short-" + std::to_string(getpid());
  // 30 frames are meant to be too few to reach the screen, so this test depends on the tour taking
  // longer than that.
  ProgramRun run = RunProgram("--headless --show level_done --frames 30 --data-dir " + dir);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("--show level_done: the screen was not reached in 30 frames"),
            std::string::npos)
      << run.output;
  std::filesystem::remove_all(dir);
}

TEST(Program, BalanceWritesBothTablesOrSaysWhyNot) {
  std::string dir = testing::TempDir() + "program-balance-" + std::to_string(getpid());
  // One play per batch keeps this short, as no stage range is given here and the run goes up to
  // stage 60 at least.
  ProgramRun run = RunProgram("--balance " + dir + " --plays 1 --jobs 2");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream csv(dir + "/balance.csv");
  std::string header;
  std::getline(csv, header);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(header.rfind("kind,number,skill,plays,", 0), 0u) << header;
  std::ifstream markdown(dir + "/balance.md");
  // The parentheses around the first iterator are needed: without them the line would declare a
  // function named `md`.
  std::string md((std::istreambuf_iterator<char>(markdown)), std::istreambuf_iterator<char>());
  for (const char* runName : {"| stage 0 |", "| stage 60 |", "| challenge 1 |"})
    EXPECT_NE(md.find(runName), std::string::npos) << runName;
  std::filesystem::remove_all(dir);

  // /proc does not let new folders be made in it, even by root, so the write fails whoever runs
  // the test.
  ProgramRun refused = RunProgram("--balance /proc/no-tables-here --plays 1 --jobs 2");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.output.find("cannot write the balance tables in '/proc/no-tables-here'"),
            std::string::npos)
      << refused.output;
}
