// The challenge list and the detail popup of the challenge picked from it.
#include "app/scene_kit.h"
#include "challenges/retos_list.h"
#include "cosmetics/themed_widgets.h"
#include "game/menu_manager.h"

using engine::Color;
using engine::GameObject;
using namespace scene_kit;
using namespace ui_factory;

namespace {

constexpr std::string_view g = "challenges";

// A challenge entry: its number, its difficulty and a check once completed.
GameObject& ChallengeEntry(engine::Scene& s, GameObject& parent, const Layout& layout,
                           const Style& style) {
  GameObject& entry = Widget(s, parent, "Challenge Entry", layout.Of(g, "entry"));
  auto& themed = entry.AddComponent<ThemeButton>(style.themes);
  themed.fondoBoton = &AddImage(entry, kButtonSprite, style.button);
  auto& item = entry.AddComponent<RetoButton>();
  entry.AddComponent<engine::Button>().AddListener([&item] { item.AbrirPanel(); });
  const Place& numberPlace = layout.Of(g, "entryNumber");
  GameObject& number = Widget(s, entry, "Challenge Number", numberPlace);
  item.nivel = &AddLabel(number, numberPlace.font, Color::White());
  item.nivel->outlineColor = style.outline;
  item.nivel->outlineWidth = numberPlace.outline;
  themed.caption = item.nivel;
  const Place& difficultyPlace = layout.Of(g, "entryDifficulty");
  GameObject& difficulty = Widget(s, entry, "Challenge Difficulty", difficultyPlace);
  item.dificultad = &AddLabel(difficulty, difficultyPlace.font, Color::White());
  GameObject& check = Widget(s, entry, "Challenge Check", layout.Of(g, "entryCheck"));
  item.checker = &AddImage(check, "ui/icon_check.svg", Color::White());
  item.checker->raycastTarget = false;
  return entry;
}

// The detail panel of a challenge: goal, time, the colour of the cakes that count, play.
void ChallengePanel(Assembly& a, GameObject& screen, RetosList& list) {
  ChallengesUi& ui = a.out.ui.challenges;
  auto cancel = [&list] { list.Cancelar(); };
  const Place& place = a.At(g, "details");
  engine::PanelAnimator& animator = *Popup(a, screen, "Challenge Details", place, cancel).panel;
  GameObject& panel = animator.gameObject();
  list.titulo = &Title(a, panel, "", place.font);  // written with the challenge's number
  const DesignerData::Playfield& pf = a.data.playfield;
  GameObject& exterior = Widget(a.scene, panel, "Challenge Cake Exterior", a.At(g, "cake"));
  list.cakeExterior = &AddImage(exterior, pf.cakeBasesExterior[0].path, Color::White());
  GameObject& interior = Widget(a.scene, panel, "Challenge Cake Centre", a.At(g, "cake"));
  list.cakeInterior = &AddImage(interior, pf.cakeBasesCentro[0].path, Color::White());
  GameObject& symbol = Widget(a.scene, panel, "Challenge Cake Symbol", a.At(g, "symbol"));
  list.simbolo = &AddImage(symbol, "", Color::White());
  list.todosLosCapCakes = &Text(a, panel, "All Cakes", a.At(g, "allCakes"), "all_cakes");
  list.rellena = &Text(a, panel, "Goal Line", a.At(g, "goalLine"));
  list.enTiempo = &Text(a, panel, "Time Line", a.At(g, "timeLine"));
  list.regla = &Text(a, panel, "Rule", a.At(g, "rule"), "challenge_rule");
  ui.play = MakeButton(
      a.scene, panel, "Play Challenge Button", a.At(g, "play"), "play", a.style,
      [&list] { list.JuagarReto(); }, "ui/icon_play.svg");
  ui.cancel = MakeButton(a.scene, panel, "Cancel Challenge Button", a.At(g, "cancel"), "close",
                         a.style, cancel);
  list.panel = ui.details = &animator;
}

}  // namespace

void BuildChallenges(Assembly& a) {
  ChallengesUi& ui = a.out.ui.challenges;
  CardScreen parts = ListScreen(a, "Challenges", "challenges", ui.back);
  ui.screen = parts.screen;
  GameObject& card = *parts.card;
  auto& list = ScrollingList<RetosList>(a, card, "Challenge List", a.At(g, "list"));
  const Layout& layout = a.data.layout;
  list.itemTemplate = [&layout, style = a.style](engine::Scene& s,
                                                 GameObject* parent) -> GameObject& {
    return ChallengeEntry(s, *parent, layout, style);
  };
  list.itemHeight = a.At(g, "entry").Mark("step").y;
  list.retosDB = &a.data.retos;
  list.cakeColorDB = &a.data.colors;
  list.texts = &a.texts;
  list.settings = a.out.playerSettings;
  ui.list = &list;
  ChallengePanel(a, *parts.screen, list);
}
