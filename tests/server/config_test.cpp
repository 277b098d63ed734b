// Remote tuning over HTTP: the values of the server's file, an ETag that changes with them,
// SIGHUP to read the file again, and a file the game would refuse kept from being served.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>

#include "backend_fixture.h"
#include "server/remote_config.h"

namespace server_test {
namespace {

using nlohmann::json;

// Follows a tuning file written by the test through server start-up, GET /v1/config and a reload
// by SIGHUP. Write replaces the whole file, and its temporary stream closes at the end of the
// statement, so a start or signal that comes after it finds the full text. The Tuning fixture
// keeps a live server on such a file, while the BadTuningFile rows run the program to its end and
// read its complaint.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file) << text;
}

class Tuning : public ::testing::Test {
 protected:
  std::unique_ptr<ServerProcess> Start(const std::string& text) {
    // The file must be in place before the process is made, because the server reads it at
    // start-up and stops if it is bad.
    Write(file_, text);
    return std::make_unique<ServerProcess>(std::vector<std::string>{
        "--data", dir_.path().string(), "--rate-limit", "0", "--config", file_.string()});
  }

  TempDir dir_;
  // Built from dir_, so dir_ must stay declared above it: members are initialised in order of
  // declaration.
  std::filesystem::path file_ = dir_.path() / "tuning.json";
};

TEST_F(Tuning, ServesTheFilesKeysWithAnETagAndAnswers304WhenItMatches) {
  auto server = Start(R"({"remoteSpeed": 0.5, "remoteFakeProbMax": 200, "showNext": true})");
  auto client = server->Client();
  const Answer answer = Send(*client, "GET", "/v1/config");
  EXPECT_EQ(answer.status, 200);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(answer.body,
            (json{{"remoteSpeed", 0.5}, {"remoteFakeProbMax", 200}, {"showNext", true}}));
  const std::string etag = answer.header("ETag");
  // Asks for quotes with something between them, and stops here otherwise, since the tag is sent
  // back below.
  ASSERT_TRUE(etag.size() > 2 && etag.front() == '"' && etag.back() == '"') << etag;

  auto again = client->Get("/v1/config", {{"If-None-Match", etag}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 304);
  EXPECT_EQ(again->body, "");
  EXPECT_EQ(client->Get("/v1/config", {{"If-None-Match", "\"other\""}})->status, 200);
}

TEST_F(Tuning, SighupServesTheNewValuesAndABadFileKeepsTheOldOnes) {
  auto server = Start(R"({"remoteSpeed": 0.5})");
  auto client = server->Client();
  const Answer before = Send(*client, "GET", "/v1/config");

  Write(file_, R"({"remoteSpeed": 2.5, "remoteColliderSize": 1.0})");
  server->Signal(SIGHUP);
  // The signal is handled in another process; reading its line first puts the next GET after the
  // reload.
  EXPECT_EQ(server->NextLine(), "tuning read again");
  const Answer changed = Send(*client, "GET", "/v1/config");
  EXPECT_EQ(changed.body, (json{{"remoteSpeed", 2.5}, {"remoteColliderSize", 1.0}}));
  EXPECT_NE(changed.header("ETag"), before.header("ETag"));

  // 9.0 is above the -1..3 allowed for remoteSpeed, so the reload is refused as a whole.
  Write(file_, R"({"remoteSpeed": 9.0})");
  server->Signal(SIGHUP);
  // rfind from position 0 yields 0 just when the line starts with this prefix; the reason after it
  // is left open.
  EXPECT_EQ(server->NextLine().rfind("tuning kept: ", 0), 0u);
  const Answer kept = Send(*client, "GET", "/v1/config");
  // Compared with the answer after the first reload, not the one from start-up: a refused file
  // leaves the last good values and their ETag.
  EXPECT_EQ(kept.body, changed.body);
  EXPECT_EQ(kept.header("ETag"), changed.header("ETag"));
}

// The server hands out exactly what the game takes: a value of a float key is weighed as the
// float the game reads, against bounds rounded to floats as the game holds them. 0.2 is the
// float 0.2f to both; as a double it lies below the bound 0.2f (0.2000000030).
TEST(TuningRanges, AValueIsServedExactlyWhenTheGameWouldTakeIt) {
  const server::TuningRanges ranges =
      server::ReadTuningRanges(FROSTING_ASSETS_DIR "/data/game.json");
  struct Case {
    const char* key;
    const char* value;
    bool served;
  };
  const Case cases[] = {
      {"remoteColliderSize", "0.2", true},
      {"remoteColliderSize", "1.6", true},
      {"remoteColliderSize", "0.20000000001", true},  // the same float
      {"remoteColliderSize", "0.1999999", false},
      {"remoteColliderSize", "1.6000001", false},
      {"remoteSpeed", "-1", true},
      {"remoteSpeed", "3.0", true},
      {"remoteSpeed", "3.0000002", false},
      {"remoteSpeed", "1e39", false},  // beyond every float: the game cannot read it
      {"remoteFakeProbMax", "20", true},
      {"remoteFakeProbMax", "19", false},
      {"remoteSpecialProbMax", "1000", true},
      {"remoteSpecialProbMax", "1001", false},
  };
  TempDir dir;
  const auto file = dir.path() / "tuning.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    Write(file, std::string(R"({")") + c.key + R"(": )" + c.value + "}");
    const server::TuningRead read = server::ReadTuningFile(file.string(), ranges);
    EXPECT_EQ(read.snapshot != nullptr, c.served) << read.error;
  }
}

struct BadTuning {
  const char* name;
  const char* text;
  const char* complaint;
};

class BadTuningFile : public ::testing::TestWithParam<BadTuning> {};

TEST_P(BadTuningFile, StopsStartUpNamingTheKey) {
  TempDir dir;
  const auto file = dir.path() / "tuning.json";
  Write(file, GetParam().text);
  const Finished run = RunServerProgram(
      {"--listen", "127.0.0.1:0", "--data", dir.path().string(), "--config", file.string()});
  // A bad file ends with 1, unlike a malformed option, which ends with 2.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(file.string()), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(GetParam().complaint), std::string::npos) << run.err;
}

// A list, a cut-off object and a bare NaN share one complaint, as the last two are not valid JSON
// at all.
INSTANTIATE_TEST_SUITE_P(
    Tuning, BadTuningFile,
    ::testing::Values(
        BadTuning{"SpeedAboveItsRange", R"({"remoteSpeed": 3.5})", "remoteSpeed must lie in -1..3"},
        BadTuning{"SizeBelowItsRange", R"({"remoteColliderSize": 0.1})", "remoteColliderSize"},
        BadTuning{"NotANumber", R"({"remoteSpeed": "fast"})", "remoteSpeed must be a number"},
        BadTuning{"ProbabilityWithAFraction", R"({"remoteFakeProbMax": 50.5})",
                  "remoteFakeProbMax must be a whole number"},
        BadTuning{"ShowNextNotABoolean", R"({"showNext": 1})", "showNext must be true or false"},
        BadTuning{"UnknownKey", R"({"remoteColour": 1})",
                  "remoteColour is not a remote tuning key"},
        BadTuning{"NotAnObject", "[1, 2]", "not a JSON object"},
        BadTuning{"Truncated", R"({"remoteSpeed": 0.)", "not a JSON object"},
        BadTuning{"NaNIsNoNumber", R"({"remoteSpeed": NaN})", "not a JSON object"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace server_test
