// The playing screen: score, time, stage or challenge number, the next cake, points, pause and
// the count-down.
#include "app/scene_kit.h"
#include "cosmetics/themed_widgets.h"
#include "engine/ui/animator.h"
#include "game/game_manager.h"
#include "game/menu_manager.h"
#include "presentation/points.h"
#include "presentation/score_counter.h"
#include "presentation/time_counter_ui.h"

using engine::Color;
using engine::GameObject;
using namespace scene_kit;
using namespace ui_factory;

namespace {

constexpr std::string_view g = "hud";

// A preview of the cake that comes next, in a frame. Until the first preview, a pale cake says
// what the frame is for.
GameObject& NextCakePanel(Assembly& a, GameObject& screen) {
  GameObject& next = Widget(a.scene, screen, "Next Cake Panel", a.At(g, "nextCake"));
  AddImage(next, "playfield/next_cake_frame.svg", a.style.panel).raycastTarget = false;
  const DesignerData::Playfield& pf = a.data.playfield;
  const Place& exterior = a.At(g, "nextCakeExterior");
  GameObject& nextExterior = Widget(a.scene, next, "Next Cake Exterior", exterior);
  // Exterior and centre are separate images, so each can take its own sprite and colour. Both
  // start from the first entry of their lists, which therefore must not be empty.
  a.out.ui.hud.nextCakeExterior =
      &AddImage(nextExterior, pf.cakeBasesExterior[0].path, exterior.colour);
  GameObject& nextCentre = Widget(a.scene, next, "Next Cake Centre", a.At(g, "nextCakeCentre"));
  a.out.ui.hud.nextCakeCentre = &AddImage(nextCentre, pf.cakeBasesCentro[0].path, Color::White());
  a.out.ui.hud.nextCakeExterior->raycastTarget = a.out.ui.hud.nextCakeCentre->raycastTarget = false;
  // Switching off the panel hides the frame and both cake images together, since they are its
  // children. To show the preview, activate the panel, not the images.
  next.SetActive(false);
  return next;
}

// The points of each fill, rising in the world from the cake that scored them, over the cakes.
Points& PointsEffect(Assembly& a) {
  const Place& place = a.At("playfield", "points");
  auto& points = a.scene.CreateObject("Points").AddComponent<Points>();
  GameObject& label = a.scene.CreateObject("Points Label", &points.gameObject());
  label.transform().localPosition = place.at;
  points.texto = &label.AddComponent<engine::TextLabel>();
  points.texto->fontSize = place.font;
  points.texto->worldSize = place.size;
  points.texto->sortingOrder = 25;
  points.reward = points.texto->color = a.style.button;
  points.penalty = a.data.layout.Colour("warning");
  points.texto->outlineColor = Color::White();
  points.texto->outlineWidth = place.outline;
  points.texto->enabled = false;
  points.anim = &label.AddComponent<engine::Animator>();
  points.anim->clips.push_back({Points::mostrar, a.data.layout.Motion("points")});
  return points;
}

// A chip of the HUD: the pill each run counter sits in, so that score, stage and time read as one
// set on any background.
GameObject& Chip(Assembly& a, GameObject& screen, const std::string& name, const char* place) {
  GameObject& chip = Widget(a.scene, screen, name, a.At(g, place));
  AddImage(chip, "ui/hud_chip.svg", a.style.panel).raycastTarget = false;
  return chip;
}

// A counter's icon on its chip, in the theme's colour as the number beside it.
void ChipIcon(Assembly& a, GameObject& chip, const char* sprite) {
  GameObject& icon = Widget(a.scene, chip, "Icon", a.At(g, "chipIcon"));
  engine::Image& image = AddImage(icon, sprite, a.style.button);
  image.raycastTarget = false;
  FollowTheme(a.themes, icon, image.color, &Theme::fondoBoton);
}

// A counter's number: every HUD number in the same size, colour and outline.
engine::RichTextLabel& ChipNumber(Assembly& a, GameObject& chip, const std::string& name,
                                  const char* place) {
  engine::RichTextLabel& number = Text(a, chip, name, a.At(g, place));
  number.gameObject().AddComponent<ThemeText>(a.themes);
  return number;
}

}  // namespace

void BuildHud(Assembly& a) {
  HudUi& ui = a.out.ui.hud;
  GameObject& screen = Screen(a, "HUD");
  ui.screen = &screen;
  auto& score = screen.AddComponent<ScoreCounter>();
  GameObject& scoreChip = Chip(a, screen, "Score Chip", "scoreChip");
  ChipIcon(a, scoreChip, "ui/icon_score.svg");
  score.scoreText = ui.score = &ChipNumber(a, scoreChip, "Score", "chipNumber");
  score.countUpSeconds = a.data.feel.scoreCountUpSeconds;
  auto& time = screen.AddComponent<TimeCounterUI>();
  GameObject& timeChip = Chip(a, screen, "Time Chip", "timeChip");
  ChipIcon(a, timeChip, "ui/icon_clock.svg");
  time.textoTiempo = ui.time = &ChipNumber(a, timeChip, "Time", "chipNumber");
  ui.scoreCounter = &score;
  ui.timeCounter = &time;

  GameObject& runChip = Chip(a, screen, "Run Chip", "runChip");
  GameObject& stage = Widget(a.scene, runChip, "Stage Panel", a.At(g, "runPanel"));
  Text(a, stage, "Stage Caption", a.At(g, "runCaption"), "stage");
  GameObject& reto = Widget(a.scene, runChip, "Challenge Panel", a.At(g, "runPanel"));
  Text(a, reto, "Challenge Caption", a.At(g, "runCaption"), "challenge");
  ui.runNumber = &ChipNumber(a, runChip, "Stage Number", "runNumber");
  ui.stagePanel = &stage;
  ui.challengePanel = &reto;

  ui.nextCakePanel = &NextCakePanel(a, screen);
  ui.points = &PointsEffect(a);

  ui.pause = MakeButton(a.scene, screen, "Pause Button", a.At(g, "pause"), "", a.style,
                        Command(a, &GameManager::Pausa), "ui/icon_pause.svg");
  const Place& countDown = a.At(g, "countDown");
  engine::RichTextLabel& counter = Text(a, screen, "Count-down", countDown);
  counter.color = a.style.button;
  counter.outlineColor = Color::White();
  counter.outlineWidth = countDown.outline;
  counter.enabled = false;
  ui.countDown = &counter;
}
