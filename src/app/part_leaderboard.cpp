// The leaderboard screen: a popup over the main menu with a tab a period, the top ten and the
// player's own rank among its neighbours.
#include "app/scene_kit.h"
#include "presentation/localization_manager.h"
#include "services/leaderboard_screen.h"

using engine::GameObject;
using namespace scene_kit;
using namespace ui_factory;

namespace {

// Builds the leaderboard popup and gives its LeaderboardScreen component the labels, tabs, colours
// and text lookup it works with. The popup hangs from the main menu's screen, so BuildMainMenu
// must have run first. Rows makes each line of the table and Cell the labels in it. No scores are
// fetched here: BuildManagers afterwards connects the screen to the services and the board.
constexpr std::string_view g = "leaderboard";

// The name is both the widget's name and the key of its place, so cells of one kind sit at the
// same offset in every row.
engine::TextLabel& Cell(Assembly& a, GameObject& row, const char* name, engine::TextAlign align) {
  const Place& place = a.At(g, name);
  engine::RichTextLabel& label = Text(a, row, name, place);
  label.alignment = align;
  return label;
}

// `count` rows down from the place `rowName`, a step apart as its "nextAt" says.
std::vector<LeaderboardScreen::Row> Rows(Assembly& a, GameObject& panel, const char* rowName,
                                         int count) {
  const Place& first = a.At(g, rowName);
  std::vector<LeaderboardScreen::Row> rows;
  for (int i = 0; i < count; ++i) {
    Place place = first;
    // The step is the distance from "at" to "nextAt". With y of 100 and 60 it is -40, so row 0
    // stays at 100 and row 3 lands at -20.
    place.at = first.at + (first.Mark("nextAt") - first.at) * static_cast<float>(i);
    GameObject& row = Widget(a.scene, panel, std::string(rowName) + " " + std::to_string(i), place);
    rows.push_back({&Cell(a, row, "rank", engine::TextAlign::Right),
                    &Cell(a, row, "name", engine::TextAlign::Left),
                    &Cell(a, row, "score", engine::TextAlign::Right)});
  }
  return rows;
}

}  // namespace

void BuildLeaderboard(Assembly& a) {
  LeaderboardUi& ui = a.out.ui.leaderboard;
  const Place& place = a.At(g, "panel");
  // The screen sits on the panel the popup makes, and closes it.
  engine::ModalPanel& popup = Popup(a, *a.out.ui.mainMenu.screen, "Leaderboard", place);
  engine::PanelAnimator& animator = *popup.panel;
  GameObject& panel = animator.gameObject();
  LeaderboardScreen& screen = *(ui.screen = &panel.AddComponent<LeaderboardScreen>());
  popup.close = [&screen] { screen.Close(); };
  Title(a, panel, "leaderboard", place.font);
  constexpr std::array<const char*, 3> tabs = {"tabAll", "tabWeek", "tabDay"};
  constexpr std::array<const char*, 3> captions = {"leaderboard_all", "leaderboard_week",
                                                   "leaderboard_day"};
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    ui.tabs[i] = MakeButton(a.scene, panel, tabs[i], a.At(g, tabs[i]), captions[i], a.style,
                            [&screen, i] { screen.ShowPeriod(static_cast<int>(i)); });
    screen.tabs[i] = ui.tabs[i].button;
    const Place& markPlace = a.At(g, "tabMark");
    GameObject& mark = Widget(a.scene, ui.tabs[i].object(), "Open Tab Mark", markPlace);
    AddImage(mark, "", markPlace.colour).raycastTarget = false;
    screen.tabMarks[i] = &mark;
  }
  screen.topRows = Rows(a, panel, "topRow", 10);
  screen.aroundCaption =
      &Text(a, panel, "Around Caption", a.At(g, "aroundCaption"), "leaderboard_around")
           .gameObject();
  screen.aroundRows = Rows(a, panel, "aroundRow", 2 * LeaderboardScreen::kAroundRadius + 1);
  screen.status = &Text(a, panel, "Status", a.At(g, "status"));
  ui.back = MakeButton(a.scene, panel, "Back Button", a.At(g, "back"), "back", a.style, popup.close,
                       "ui/icon_back.svg");
  screen.panel = ui.panel = &animator;
  screen.rowColour = a.style.text;
  screen.ownColour = a.At(g, "ownRow").colour;
  screen.text = [&texts = a.texts](const std::string& key) { return texts.GetLocalizedValue(key); };
}
