// The leaderboard screen, a popup over the menu: the top ten of a period (all time, this week,
// today), and the player's own rank with the players around it. Each opening and each tab asks
// the server afresh; an answer that does not come, or comes broken, shows the offline state, and
// so does a player who is not signed in. The caption of the player's rank shows only above rows.
// Answers to an earlier request than the latest are dropped. The board holds only the points of
// runs the server has replayed: while some are still on their way, the screen says so.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/color.h"
#include "engine/ui/panel_animator.h"
#include "engine/ui/widgets.h"
#include "services/game_services.h"

class LeaderboardScreen : public engine::Behaviour {
 public:
  struct Row {
    engine::TextLabel* rank = nullptr;
    engine::TextLabel* name = nullptr;
    engine::TextLabel* score = nullptr;
  };
  static constexpr std::array<const char*, 3> kPeriods = {"all", "week", "day"};
  static constexpr int kAroundRadius = 2;

  GameServices* services = nullptr;
  std::string board = "total";
  engine::PanelAnimator* panel = nullptr;
  std::vector<Row> topRows;     // the top ten
  std::vector<Row> aroundRows;  // the player's rank in the middle, kAroundRadius each side
  std::array<engine::Button*, 3> tabs{};          // one a period, in kPeriods' order
  std::array<engine::GameObject*, 3> tabMarks{};  // under the tab of the period shown
  engine::TextLabel* status = nullptr;            // loading, offline, or nobody yet
  engine::GameObject* aroundCaption = nullptr;
  engine::Color ownColour;  // the player's own row
  engine::Color rowColour;
  std::function<std::string(const std::string&)> text;  // localized text by key
  // Runs played but not yet counted by the server (none: the game sends no runs); while there
  // are some, the board is behind the player's own total, and the screen says so.
  std::function<std::size_t()> runsToCount;

  void Show();  // opens on the period shown last
  void Close();
  void ShowPeriod(int period);  // an index of kPeriods
  void Refresh();               // the open screen asks again (a sign-in has ended)

  int period() const { return period_; }
  bool waiting() const { return waiting_ > 0; }  // for answers to the latest request

 private:
  void Fill(std::vector<Row>& rows, const GameServices::Entries& entries);
  void Answered(bool top, const GameServices::Entries& entries, int request);
  void SetStatus(const std::string& key);

  int period_ = 0;
  int request_ = 0;  // the latest; older answers are dropped
  bool failed_ = false;
  int waiting_ = 0;
};
