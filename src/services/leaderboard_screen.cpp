#include "services/leaderboard_screen.h"

#include <string>

#include "engine/core/game_object.h"

void LeaderboardScreen::Show() {
  panel->MoveIn();
  ShowPeriod(period_);
}

void LeaderboardScreen::Close() { panel->MoveOut(); }

void LeaderboardScreen::Refresh() {
  if (panel->shown()) ShowPeriod(period_);
}

void LeaderboardScreen::ShowPeriod(int period) {
  period_ = period;
  const int request = ++request_;
  failed_ = false;
  waiting_ = 0;
  // The open tab is marked, not disabled: a faded tab would read as one that cannot be used.
  for (std::size_t i = 0; i < tabMarks.size(); ++i)
    tabMarks[i]->SetActive(static_cast<int>(i) == period);
  Fill(topRows, std::vector<BoardEntry>{});
  Fill(aroundRows, std::vector<BoardEntry>{});
  if (services && services->signingIn()) return SetStatus("leaderboard_loading");
  if (!services || !services->signedIn()) return SetStatus("leaderboard_offline");
  SetStatus("leaderboard_loading");
  waiting_ = 2;
  const std::string query = std::string("period=") + kPeriods[static_cast<std::size_t>(period)];
  services->ReadBoard(board + "?limit=" + std::to_string(topRows.size()) + "&" + query,
                      [this, request](GameServices::Entries e) { Answered(true, e, request); });
  services->ReadBoard(board + "/around/me?radius=" + std::to_string(kAroundRadius) + "&" + query,
                      [this, request](GameServices::Entries e) { Answered(false, e, request); });
}

void LeaderboardScreen::Answered(bool top, const GameServices::Entries& entries, int request) {
  if (request != request_) return;
  --waiting_;
  if (failed_) return;
  if (!entries) {
    failed_ = true;
    Fill(topRows, std::vector<BoardEntry>{});
    Fill(aroundRows, std::vector<BoardEntry>{});
    return SetStatus("leaderboard_offline");
  }
  Fill(top ? topRows : aroundRows, entries);
  if (!top) return;
  const bool behind = runsToCount && runsToCount() > 0;
  SetStatus(behind ? "leaderboard_runs_queued" : entries->empty() ? "leaderboard_empty" : "");
}

void LeaderboardScreen::Fill(std::vector<Row>& rows, const GameServices::Entries& entries) {
  if (&rows == &aroundRows && aroundCaption) aroundCaption->SetActive(!entries->empty());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const BoardEntry* e = i < entries->size() ? &(*entries)[i] : nullptr;
    const bool own = e && services && e->player == services->player();
    rows[i].rank->text = e ? std::to_string(e->rank) + "." : "";
    rows[i].name->text = e ? e->name : "";
    rows[i].score->text = e ? std::to_string(e->score) : "";
    for (engine::TextLabel* label : {rows[i].rank, rows[i].name, rows[i].score})
      label->color = own ? ownColour : rowColour;
  }
}

void LeaderboardScreen::SetStatus(const std::string& key) {
  status->text = key.empty() ? "" : text(key);
}
