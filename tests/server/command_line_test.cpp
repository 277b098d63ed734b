// The server's command line: a malformed option is named, with the usage, and exit code 2;
// nothing starts and nothing is written.
#include <gtest/gtest.h>

#include "server_process.h"

namespace server_test {
namespace {

// Runs the server program to its end with one set of arguments at a time and checks exit code,
// standard output and error text. The table rows feed one parameterised test, which expects code 2
// for a malformed command line. Two plain tests cover the help text and an events run on a folder
// that does not exist, which ends with 1.
struct BadOption {
  const char* name;
  std::vector<std::string> args;
  const char* complaint;
};

class ServerCommandLine : public ::testing::TestWithParam<BadOption> {};

TEST_P(ServerCommandLine, RefusesAMalformedOption) {
  const Finished run = RunServerProgram(GetParam().args);
  EXPECT_EQ(run.exitCode, 2);
  // The refusal and its usage go to standard error, whereas --help prints the usage on standard
  // output with code 0.
  EXPECT_EQ(run.out, "");
  // A substring search, so a row may give just the start of a message, as "--listen takes" does
  // for port 70000, which is above 65535.
  EXPECT_NE(run.err.find(GetParam().complaint), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("usage: frostingline-server"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Options, ServerCommandLine,
    ::testing::Values(
        BadOption{"UnknownOption", {"--port", "80"}, "unknown option --port"},
        BadOption{"ListenWithoutPort", {"--listen", "127.0.0.1"}, "--listen takes ADDR:PORT"},
        BadOption{"ListenPortTooLarge", {"--listen", "127.0.0.1:70000"}, "--listen takes"},
        BadOption{"ListenPortNotANumber", {"--listen", "127.0.0.1:http"}, "--listen takes"},
        BadOption{"MissingValue", {"--data"}, "--data needs a folder"},
        BadOption{"DatabaseNotPostgres", {"--database", "mysql://x"}, "--database takes"},
        BadOption{"TwoStores",
                  {"--data", "d", "--database", "postgresql://h/db"},
                  "--data and --database each name where the data lives"},
        BadOption{"RateLimitNegative", {"--rate-limit", "-5"}, "--rate-limit takes"},
        BadOption{"ThreadsZero", {"--threads", "0"}, "--threads takes"},
        BadOption{
            "SinceWithoutEvents", {"--since", "2026-12-24T00:00:00Z"}, "unknown option --since"},
        BadOption{"EventsSinceNotATime", {"events", "--since", "yesterday"}, "--since takes"},
        BadOption{"BanWithoutAPlayer", {"ban"}, "ban needs a PLAYER id"},
        BadOption{"RemoveScoreOfNoNumber", {"remove-score", "bob"}, "remove-score needs a PLAYER"},
        BadOption{"TopWithAServeOption", {"top", "--threads", "4"}, "unknown option --threads"},
        BadOption{"TopPeriodUnknown", {"top", "--period", "month"}, "--period takes"},
        BadOption{"LimitWhenServing", {"--limit", "5"}, "unknown option --limit"},
        BadOption{"HeaderTimeoutZero", {"--header-timeout", "0"}, "--header-timeout takes"},
        BadOption{"LogFormatUnknown", {"--log-format", "xml"}, "--log-format takes"},
        BadOption{"EventsWithServeOption",
                  {"events", "--listen", "127.0.0.1:0"},
                  "unknown option --listen"}),
    [](const auto& row) { return std::string(row.param.name); });

// A plain TEST can share this suite name because the parameterised cases register under
// Options/ServerCommandLine.
TEST(ServerCommandLine, HelpPrintsTheUsage) {
  const Finished run = RunServerProgram({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("--rate-limit N"), std::string::npos);
}

TEST(ServerCommandLine, EventsWithoutADatabaseSaysSoAndCreatesNone) {
  TempDir dir;
  // The parent folder exists and this child does not, so finding it afterwards would mean that the
  // read-only command had made it.
  const auto data = dir.path() / "nothing-here";
  const Finished run = RunServerProgram({"events", "--data", data.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("no database there"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(data));
}

}  // namespace
}  // namespace server_test
