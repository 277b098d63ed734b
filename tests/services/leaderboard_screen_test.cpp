// The leaderboard screen against a real frostingline-server: its rows, its tabs, the player's own
// rank, the offline state and the ways it closes.
#include <gtest/gtest.h>

#include "game/game_manager.h"
#include "presentation/localization_manager.h"
#include "services/game_services.h"
#include "services/leader_board_manager.h"
#include "services/leaderboard_screen.h"
#include "services/online.h"
#include "services/queued_runs.h"

namespace {

using namespace online;
using server_test::ServerProcess;
using server_test::TempDir;

// Entry i belongs to the i-th score passed to Report, so the order is right only if the scores are
// passed in descending order.
struct Others {
  std::vector<std::string> names;  // best first
};

// Players who reported these scores, in descending order, straight to the server.
Others Report(const ServerProcess& server, const std::vector<int>& scores) {
  Others others;
  auto client = server.Client();
  // Each score gets a player of its own: the registration's answer carries the token that
  // authorizes the score and the name the board will show.
  for (int score : scores) {
    auto made = nlohmann::json::parse(client->Post("/v1/players", "{}", "application/json")->body);
    httplib::Headers auth{{"Authorization", "Bearer " + made["token"].get<std::string>()}};
    client->Put("/v1/leaderboards/total/score", auth, nlohmann::json{{"score", score}}.dump(),
                "application/json");
    others.names.push_back(made["name"]);
  }
  return others;
}

// The text of one label from every row, top to bottom; the member pointer picks the label, as in
// `&LeaderboardScreen::Row::name`.
std::vector<std::string> Column(const std::vector<LeaderboardScreen::Row>& rows,
                                engine::TextLabel* LeaderboardScreen::Row::*cell) {
  std::vector<std::string> texts;
  for (const auto& row : rows) texts.push_back((row.*cell)->text);
  return texts;
}

bool Open(GameHarness& h) {
  const LeaderboardUi& ui = h.ui().leaderboard;
  // A shown panel is not enough, since it can still be waiting for its answer; reading the rows
  // then would compare old or empty texts.
  return TickUntil(h, [&] { return ui.panel->shown() && !ui.screen->waiting(); });
}

class LeaderboardScreenTest : public testing::Test {
 protected:
  TempDir data;
  ServerProcess server{{"--data", data.path().string(), "--scores", "reported"}};
};

TEST_F(LeaderboardScreenTest, ShowsTheTopTenAndThePlayersRankAmongItsNeighbours) {
  Others others = Report(server, {9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 1000, 900, 300});
  GameHarness h(GameHarness::Setup{}, {Url(server.port())});
  ASSERT_TRUE(SignIn(h));
  h.game.leaderBoardManager->AddScoreToLeaderBoard(500);
  ASSERT_TRUE(Settle(h));
  h.Click(h.ui().mainMenu.leaderboard);
  ASSERT_TRUE(Open(h));

  const LeaderboardScreen& screen = *h.ui().leaderboard.screen;
  const std::vector<std::string> topNames(others.names.begin(), others.names.begin() + 10);
  EXPECT_EQ(Column(screen.topRows, &LeaderboardScreen::Row::name), topNames);
  EXPECT_EQ(screen.topRows[0].rank->text, "1.");
  EXPECT_EQ(screen.topRows[9].score->text, "900");
  // The player is eleventh of twelve, in the player's colour among the neighbours.
  const auto around = Column(screen.aroundRows, &LeaderboardScreen::Row::name);
  const auto own = std::find(around.begin(), around.end(), h.game.services->playerName());
  ASSERT_NE(own, around.end());
  const auto ownIndex = static_cast<std::size_t>(own - around.begin());
  ASSERT_GE(ownIndex, 1u);
  const auto& ownRow = screen.aroundRows[ownIndex];
  EXPECT_EQ(ownRow.rank->text, "11.");
  EXPECT_EQ(ownRow.score->text, "500");
  EXPECT_EQ(ownRow.name->color, screen.ownColour);
  EXPECT_TRUE(screen.aroundCaption->activeInHierarchy());
  const auto& above = screen.aroundRows[ownIndex - 1];
  EXPECT_EQ(above.name->text, others.names[9]);
  EXPECT_EQ(above.score->text, "900");
  EXPECT_EQ(above.name->color, screen.rowColour);
  EXPECT_EQ(screen.aroundRows[ownIndex + 1].name->text, others.names[10]);
  EXPECT_EQ(screen.status->text, "");

  // Every score was made today: the day's board is the same; its tab is the one marked.
  h.Click(h.ui().leaderboard.tabs[2]);
  ASSERT_TRUE(Open(h));
  EXPECT_EQ(screen.period(), 2);
  EXPECT_TRUE(h.Visible(screen.tabMarks[2]));
  EXPECT_FALSE(h.Visible(screen.tabMarks[0]));
  for (const ButtonHandle& tab : h.ui().leaderboard.tabs) EXPECT_TRUE(tab.button->interactable);
  EXPECT_EQ(Column(screen.topRows, &LeaderboardScreen::Row::name), topNames);

  h.PressCancel();  // the back gesture closes it, and only it
  ASSERT_TRUE(TickUntil(h, [&] { return !h.ui().leaderboard.panel->shown(); }));
  EXPECT_EQ(h.gm().estadoJuego, GameManager::estado::MENU);
}

TEST_F(LeaderboardScreenTest, WithTheServerGoneItSaysItIsOfflineAndClosesWithItsButton) {
  GameHarness h(GameHarness::Setup{}, {Url(server.port()), 500});
  ASSERT_TRUE(SignIn(h));
  server.Stop();
  h.Click(h.ui().mainMenu.leaderboard);
  ASSERT_TRUE(Open(h));
  const LeaderboardScreen& screen = *h.ui().leaderboard.screen;
  EXPECT_EQ(screen.status->text, h.texts().GetLocalizedValue("leaderboard_offline"));
  EXPECT_EQ(Column(screen.topRows, &LeaderboardScreen::Row::name),
            std::vector<std::string>(10, ""));
  h.Click(h.ui().leaderboard.back);
  ASSERT_TRUE(TickUntil(h, [&] { return !h.ui().leaderboard.panel->shown(); }));
}

// Asked for while signed out, it opens at once, waits for a new sign-in and then asks the board.
TEST(LeaderboardButton, OpensAtOnceAndFillsOnceSignedInAgain) {
  bool up = false;
  StandIn standIn([&up](httplib::Server& s) {
    s.Post("/v1/players", [&up](const httplib::Request&, httplib::Response& r) {
      r.status = up ? 201 : 503;
      r.set_content(up ? R"({"player": 4, "token": "t", "name": "Baker 4"})" : "{}",
                    "application/json");
    });
    s.Get("/v1/leaderboards/.*", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(R"({"board": "total", "period": "all", "entries": []})", "application/json");
    });
  });
  ServiceLog log;
  GameHarness h(GameHarness::Setup{}, {standIn.url()});
  ASSERT_TRUE(TickUntil(h, [&log] { return log.Has("Fail loggin"); }));
  up = true;
  h.Click(h.ui().mainMenu.leaderboard);
  EXPECT_TRUE(h.ui().leaderboard.panel->shown());
  EXPECT_EQ(h.ui().leaderboard.screen->status->text,
            h.texts().GetLocalizedValue("leaderboard_loading"));
  ASSERT_TRUE(SignIn(h));
  ASSERT_TRUE(Open(h));
  EXPECT_EQ(h.ui().leaderboard.screen->status->text,
            h.texts().GetLocalizedValue("leaderboard_empty"));
  EXPECT_FALSE(h.ui().leaderboard.screen->aroundCaption->activeInHierarchy());
}

// Offline (no address, or a server that never answers the sign-in), the menu's button opens the
// screen, which says so and shows no empty "Your rank".
class LeaderboardOffline : public testing::TestWithParam<bool> {};

TEST_P(LeaderboardOffline, TheButtonOpensTheOfflineScreenWithoutAnEmptyRank) {
  std::optional<StandIn> standIn;
  if (GetParam()) {
    standIn.emplace([](httplib::Server& s) {
      s.Post("/v1/players", [](const httplib::Request&, httplib::Response& r) { r.status = 503; });
    });
  }
  ServiceLog log;
  GameHarness h(GameHarness::Setup{}, {standIn ? standIn->url() : "", 500});
  ASSERT_TRUE(TickUntil(h, [&log] { return log.Has("Fail loggin"); }));
  const LeaderboardUi& ui = h.ui().leaderboard;
  h.Click(h.ui().mainMenu.leaderboard);
  ASSERT_TRUE(TickUntil(h, [&] { return ui.panel->shown() && !h.game.services->signingIn(); }));
  h.Tick(60);
  EXPECT_EQ(ui.screen->status->text, h.texts().GetLocalizedValue("leaderboard_offline"));
  EXPECT_FALSE(ui.screen->aroundCaption->activeInHierarchy());
  EXPECT_EQ(Column(ui.screen->aroundRows, &LeaderboardScreen::Row::name),
            std::vector<std::string>(ui.screen->aroundRows.size(), ""));
  h.Click(ui.back);
  ASSERT_TRUE(TickUntil(h, [&] { return !ui.panel->shown(); }));
}

INSTANTIATE_TEST_SUITE_P(NoAddressOrAServerThatRefuses, LeaderboardOffline, testing::Bool());

}  // namespace

namespace {

// A server too busy to replay: the run just played waits in the queue, and the board, which
// holds only replayed points, is behind the player's own total.
TEST(LeaderboardScreenRuns, SaysWhenThePlayersRunsAreStillOnTheirWay) {
  TempDir data;
  ServerProcess server{{"--data", data.path().string(), "--replay-queue", "0"}};
  GameHarness h(GameHarness::Setup{}, {Url(server.port())});
  ASSERT_TRUE(SignIn(h));
  ASSERT_TRUE(TickUntil(h, [&h] { return h.game.runs->serverTakesRuns(); }));
  Autoplay player(h.game, h.data, 7);
  PlayLevels(h, player, 1);
  ASSERT_TRUE(Settle(h));
  ASSERT_GE(h.game.runs->queued(), 1u);
  h.gm().MenuPrincipal();
  h.Click(h.ui().mainMenu.leaderboard);
  ASSERT_TRUE(Open(h));
  EXPECT_EQ(h.ui().leaderboard.screen->status->text,
            h.texts().GetLocalizedValue("leaderboard_runs_queued"));
}

}  // namespace
