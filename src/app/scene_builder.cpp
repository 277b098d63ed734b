#include "app/scene_builder.h"

#include "app/ui_factory.h"
#include "cosmetics/fondo.h"
#include "challenges/retos_list.h"
#include "cosmetics/fondos_manager.h"
#include "cosmetics/selection_buttons.h"
#include "cosmetics/shop.h"
#include "cosmetics/themed_widgets.h"
#include "cosmetics/theme_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/scroll.h"
#include "engine/ui/panel_animator.h"
#include "game/app_lifecycle.h"
#include "game/game_manager.h"
#include "game/menu_manager.h"
#include "persistence/value_encryptor.h"
#include "playfield/cake_collector.h"
#include "playfield/cake.h"
#include "playfield/controlador.h"
#include "playfield/cream.h"
#include "playfield/cream_collector.h"
#include "playfield/object_pool.h"
#include "playfield/rueda.h"
#include "playfield/dispensador.h"
#include "presentation/fader.h"
#include "presentation/safe_area.h"
#include "presentation/scale_camera.h"
#include "presentation/goal_counter.h"
#include "presentation/localization_manager.h"
#include "presentation/music_manager.h"
#include "presentation/points.h"
#include "presentation/score_counter.h"
#include "presentation/sound_manager.h"
#include "presentation/switch_icon.h"
#include "presentation/texto_level_done.h"
#include "presentation/time_counter_ui.h"
#include "services/file_remote_config.h"
#include "services/leader_board_manager.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace ui_factory;

namespace {

// The cake art stands this far above and below its centre, at scale 1.
constexpr float kCakeHalfHeight = 0.55f;

// Hides a one-shot effect again once its animation has played.
class HideWhenDone : public engine::Behaviour {
 public:
  engine::Animator* animator = nullptr;
  void OnEnable() override { animator->SetTrigger("show"); }
  void Update() override {
    if (!animator->playing()) gameObject().SetActive(false);
  }
};

// Buttons call the controller through its accessor, as the scene's bindings do: the controller
// is created last, after every button.
std::function<void()> Command(void (GameManager::*command)()) {
  return [command] { (GameManager::instance()->*command)(); };
}

engine::SpriteRenderer& AddSprite(GameObject& object, const std::string& path, Vec2 pixels,
                                  Color color, int order) {
  auto& r = object.AddComponent<engine::SpriteRenderer>();
  r.sprite = {path, pixels};
  r.color = color;
  r.sortingOrder = order;
  return r;
}

// The root of a pooled item: tagged, moving, and built inactive, so that only the pool's
// hand-out starts it.
GameObject& PooledRoot(engine::Scene& s, const std::string& tag) {
  GameObject& root = s.CreateObject(tag);
  root.SetActive(false);
  root.tag = tag;
  root.AddComponent<engine::Rigidbody2D>();
  return root;
}

GameObject& CakeTemplate(engine::Scene& s, const DesignerData::Playfield& pf) {
  GameObject& root = PooledRoot(s, "Cake");
  // The root sits on the belt surface and the art stands on it, so a cake of any size rests on
  // the belt.
  root.AddComponent<engine::BoxCollider2D>().offset = {0, kCakeHalfHeight};
  GameObject& effect = s.CreateObject("Special Effect", &root);
  AddSprite(effect, "playfield/special_effect.svg", {200, 160}, {1, 0.83f, 0.23f, 1}, 9);
  effect.SetActive(false);
  GameObject& exterior = s.CreateObject("Cake Exterior", &root);
  GameObject& centre = s.CreateObject("Cake Centre", &root);
  GameObject& cup = s.CreateObject("Cake Topping", &root);
  GameObject& cross = s.CreateObject("Cake Cross", &root);
  for (GameObject* part : {&effect, &exterior, &centre, &cross}) {
    part->transform().localPosition = {0, kCakeHalfHeight};
  }
  cup.transform().localPosition = {0, 2 * kCakeHalfHeight};
  auto& cake = root.AddComponent<Cake>();
  cake.cakeRendererExterior = &AddSprite(exterior, "", pf.cakeBasesExterior[0].pixelSize, Color::White(), 10);
  cake.cakeRendererCentro = &AddSprite(centre, "", pf.cakeBasesCentro[0].pixelSize, Color::White(), 11);
  cake.cupRenderer = &AddSprite(cup, "", pf.cakeCups[0].pixelSize, Color::White(), 12);
  cake.equis = &AddSprite(cross, "playfield/cross.svg", {90, 90}, Color::White(), 13);
  cake.efecto = &effect;
  cake.cakeBasesCentro = pf.cakeBasesCentro;
  cake.cakeBasesExterior = pf.cakeBasesExterior;
  cake.fakeCakeCentro = pf.fakeCakeCentro;
  cake.fakeCakeExterior = pf.fakeCakeExterior;
  cake.cakeCups = pf.cakeCups;
  cake.sizeCurve = pf.sizeCurve;
  cake.fakeCakeCurve = pf.fakeCakeCurve;
  return root;
}

GameObject& DropTemplate(engine::Scene& s, const DesignerData::Playfield& pf) {
  GameObject& root = PooledRoot(s, "Drop");
  root.AddComponent<engine::BoxCollider2D>().size = pf.dropCollider;
  AddSprite(root, "playfield/cream_drop.svg", pf.dropPixels, {1, 0.98f, 0.94f, 1}, 14);
  root.AddComponent<Cream>().velocidad = pf.dropSpeed;
  return root;
}

// A theme entry: its name on a button in its own colours and a swatch of each of its colours.
GameObject& ThemeEntry(engine::Scene& s, GameObject& parent, const Style& style) {
  GameObject& entry = Widget(s, parent, "Theme Entry", kTop, {0, 0}, {500, 110});
  auto& select = entry.AddComponent<SelectThemeButton>();
  select.fondoBotonUI = &AddImage(entry, kButtonSprite, style.button);
  GameObject& rim = FullScreen(s, entry, "Theme Entry rim");
  select.bordeBotonUI = &AddImage(rim, kButtonRimSprite, style.outline);
  select.bordeBotonUI->raycastTarget = false;
  select.boton = &entry.AddComponent<engine::Button>();
  GameObject& name = Widget(s, entry, "Theme Name", kTop, {0, -30}, {440, 44});
  select.nombre = &AddLabel(name, 34, Color::White());
  select.nombre->outlineWidth = 2.5f;
  engine::Image** swatches[] = {&select.Background1,         &select.Background2, &select.tituloLetraInterior,
                                &select.tituloLetraBorde,    &select.letraInterior, &select.letraBorde,
                                &select.fondoBoton,          &select.bordeBotton};
  for (int i = 0; i < 8; ++i) {
    GameObject& swatch = Widget(s, entry, "Swatch", kBottom, {-157.5f + 45 * static_cast<float>(i), 30}, {36, 36});
    *swatches[i] = &AddImage(swatch, "ui/swatch.svg", Color::White());
    (*swatches[i])->raycastTarget = false;
  }
  return entry;
}

// A background entry: the picture in a frame.
GameObject& BackgroundEntry(engine::Scene& s, GameObject& parent, const Style& style) {
  GameObject& entry = Widget(s, parent, "Background Entry", kTop, {0, 0}, {500, 290});
  AddImage(entry, kPanelSprite, style.panel);
  auto& item = entry.AddComponent<FondoListItem>();
  item.boton = &entry.AddComponent<engine::Button>();
  GameObject& picture = Widget(s, entry, "Background Picture", kCenter, {0, 0}, {150, 266});
  item.imagen = &AddImage(picture, "", Color::White());
  item.imagen->raycastTarget = false;
  return entry;
}

// A challenge entry: its number, its difficulty and a check once completed.
GameObject& ChallengeEntry(engine::Scene& s, GameObject& parent, const Style& style) {
  GameObject& entry = Widget(s, parent, "Challenge Entry", kTop, {0, 0}, {500, 88});
  AddImage(entry, kButtonSprite, style.button);
  auto& item = entry.AddComponent<RetoButton>();
  entry.AddComponent<engine::Button>().AddListener([&item] { item.AbrirPanel(); });
  GameObject& number = Widget(s, entry, "Challenge Number", {0, 0.5f}, {70, 0}, {90, 60});
  item.nivel = &AddLabel(number, 40, Color::White());
  item.nivel->outlineColor = style.outline;
  item.nivel->outlineWidth = 2;
  GameObject& difficulty = Widget(s, entry, "Challenge Difficulty", kCenter, {10, 0}, {260, 50});
  item.dificultad = &AddLabel(difficulty, 32, Color::White());
  GameObject& check = Widget(s, entry, "Challenge Check", {1, 0.5f}, {-60, 0}, {56, 56});
  item.checker = &AddImage(check, "ui/icon_check.svg", Color::White());
  for (engine::Image* image : {item.checker}) image->raycastTarget = false;
  return entry;
}

struct Builder {
  Builder(engine::Scene& s, DesignerData& d, const engine::TextResources& r, const SceneSettings& st)
      : scene(s), data(d), resources(r), settings(st) {}

  engine::Scene& scene;
  DesignerData& data;
  const engine::TextResources& resources;
  const SceneSettings& settings;
  GameScene out;
  Style style;

  GameManager* gm = nullptr;
  MenuManager* menu = nullptr;
  GameObject* canvas = nullptr;
  GameObject* safe = nullptr;  // everything but the overlay keeps inside the safe area


  void Localization() {
    GameObject& object = scene.CreateObject("Localization");
    object.AddComponent<LocalizationManager>().resources = &resources;
  }

  void World() {
    const DesignerData::Playfield& pf = data.playfield;
    GameObject& camera = scene.CreateObject("Main Camera");
    camera.AddComponent<engine::Camera>();
    camera.AddComponent<ScaleCamera>();

    Backdrop();

    GameObject& belt = scene.CreateObject("Belt");
    belt.transform().localPosition = {0, pf.beltY};
    AddSprite(belt, "playfield/belt.svg", {1000, 60}, {0.55f, 0.45f, 0.5f, 1}, 0);
    auto& rueda = belt.AddComponent<Rueda>();
    rueda.velocidad = pf.wheelSpeed;
    for (float x : {-3.0f, -1.0f, 1.0f, 3.0f}) {
      GameObject& wheel = scene.CreateObject("Belt Wheel", &belt);
      wheel.transform().localPosition = {x, 0};
      AddSprite(wheel, "playfield/belt_wheel.svg", {60, 60}, {0.42f, 0.33f, 0.38f, 1}, 1);
      rueda.ruedas.push_back(&wheel);
    }

    GameObject& creamCollector = scene.CreateObject("Cream Collector");
    creamCollector.tag = "CreamCollector";
    creamCollector.transform().localPosition = {0, pf.creamCollectorY};
    creamCollector.AddComponent<engine::BoxCollider2D>().size = {12, 0.2f};
    GameObject& splashObject = scene.CreateObject("Splash", &creamCollector);
    auto& splash = Particles(splashObject, pf.splash);
    creamCollector.AddComponent<CreamCollector>().particulas = &splash;

    GameObject& pool = scene.CreateObject("Cake Pool");
    pool.transform().localPosition = {-CakePull::kEntryX, pf.cakeY};
    auto& cakePull = pool.AddComponent<CakePull>();
    cakePull.cakeAmount = pf.cakeAmount;
    cakePull.cakeTemplate = [&pf](engine::Scene& s, GameObject*) -> GameObject& { return CakeTemplate(s, pf); };

    GameObject& collector = scene.CreateObject("Cake Collector");
    collector.transform().localPosition = {CakeCollector::kExitX, pf.cakeY};
    collector.tag = "CakeCollector";
    collector.AddComponent<engine::BoxCollider2D>().size = {0.3f, 3};
    auto& cakeCollector = collector.AddComponent<CakeCollector>();

    Dispenser(pf);
    pending.cakePull = &cakePull;
    pending.cakeCollector = &cakeCollector;
    out.dispensador->cakePull = &cakePull;
  }

  // The kitchen wall behind the belt. On a screen wider than the design frame more of the wall,
  // a shade darker, goes on beside it, in front of the belt's ends, so cakes come and go behind
  // the wall.
  void Backdrop() {
    constexpr Vec2 kPixels{720, 1280};
    constexpr int kBesideTiles = 2;  // each side: enough for a 21:9 landscape screen
    GameObject& backdrop = scene.CreateObject("Backdrop");
    AddSprite(backdrop, "playfield/backdrop.svg", kPixels, Color::White(), -10);
    for (int i = -kBesideTiles; i <= kBesideTiles; ++i) {
      if (i == 0) continue;
      GameObject& tile = scene.CreateObject("Backdrop Beside", &backdrop);
      tile.transform().localPosition = {static_cast<float>(i) * kPixels.x / 100, 0};
      AddSprite(tile, "playfield/backdrop.svg", kPixels, {0.93f, 0.89f, 0.91f, 1}, 20);
    }
  }

  engine::ParticleEffect& Particles(GameObject& object, const engine::ParticleEffect::Settings& look) {
    auto& effect = object.AddComponent<engine::ParticleEffect>();
    effect.settings = look;
    return effect;
  }

  void Dispenser(const DesignerData::Playfield& pf) {
    GameObject& dispenser = scene.CreateObject("Dispenser");
    dispenser.transform().localPosition = {0, pf.dispenserY};
    auto& d = dispenser.AddComponent<Dispensador>();
    GameObject& body = scene.CreateObject("Dispenser Exterior", &dispenser);
    d.exterior = &AddSprite(body, "playfield/dispenser_exterior.svg", {240, 220}, {0.9f, 0.29f, 0.5f, 1}, 4);
    GameObject& inner = scene.CreateObject("Dispenser Interior", &dispenser);
    d.interior = &AddSprite(inner, "playfield/dispenser_interior.svg", {240, 220}, {0.99f, 0.85f, 0.9f, 1}, 5);
    GameObject& nozzle = scene.CreateObject("Nozzle", &dispenser);
    nozzle.transform().localPosition = {0, pf.nozzleY - pf.dispenserY + 0.35f};
    AddSprite(nozzle, "playfield/dispenser_nozzle.svg", {80, 70}, Color::White(), 6);
    GameObject& nozzleTip = scene.CreateObject("Nozzle Tip", &dispenser);
    nozzleTip.transform().localPosition = {0, pf.nozzleY - pf.dispenserY};

    GameObject& gaugeBack = scene.CreateObject("Gauge Back", &dispenser);
    gaugeBack.transform().localPosition = {0.88f, -0.05f};
    AddSprite(gaugeBack, "playfield/gauge_back.svg", {30, 150}, Color::White(), 6);
    // The fill grows from its bottom edge: its pivot object sits at the gauge's foot.
    GameObject& gauge = scene.CreateObject("Gauge", &dispenser);
    gauge.transform().localPosition = {0.88f, -0.70f};
    GameObject& fill = scene.CreateObject("Gauge Fill", &gauge);
    fill.transform().localPosition = {0, 0.65f};
    AddSprite(fill, "playfield/gauge_fill.svg", {22, 130}, {1, 0.97f, 0.9f, 1}, 7);
    d.gauge = &gauge.transform();

    GameObject& display = scene.CreateObject("Goal Display", &dispenser);
    display.transform().localPosition = {-0.15f, -0.49f};
    AddSprite(display, "playfield/goal_display.svg", {120, 64}, Color::White(), 7);
    auto& goalLabel = display.AddComponent<engine::TextLabel>();
    goalLabel.fontSize = 34;
    goalLabel.color = {0.55f, 0.11f, 0.28f, 1};
    goalLabel.worldSize = {1.0f, 0.46f};
    goalLabel.sortingOrder = 8;
    auto& goal = display.AddComponent<GoalCounter>();
    goal.texto = &goalLabel;
    display.AddComponent<ThemeTextMachine>();
    pending.goal = &goal;

    GameObject& bubbles = scene.CreateObject("Bubbles", &dispenser);
    bubbles.transform().localPosition = {0, -0.3f};
    auto& burbuas = Particles(bubbles, pf.bubbles);
    d.burbuas = &burbuas;

    GameObject& party = scene.CreateObject("Celebration", &dispenser);
    auto& confetti = Particles(party, pf.celebration);
    d.particulasLevelDone = &confetti;

    GameObject& moreCream = scene.CreateObject("More Cream Effect", &dispenser);
    moreCream.transform().localPosition = {0.88f, 0.9f};
    AddSprite(moreCream, "playfield/special_effect.svg", {120, 96}, Color::White(), 9);
    auto& pop = moreCream.AddComponent<engine::Animator>();
    pop.clips.push_back({"show", {{0, {0, 0}, {0.4f, 0.4f}, 1}, {0.2f, {0, 0.2f}, {1.1f, 1.1f}, 1},
                                  {0.6f, {0, 0.4f}, {1, 1}, 0}}});
    moreCream.AddComponent<HideWhenDone>().animator = &pop;
    moreCream.SetActive(false);
    d.efectoMasCrema = &moreCream;

    GameObject& creamPool = scene.CreateObject("Cream Pool", &dispenser);
    auto& creamPull = creamPool.AddComponent<CreamPull>();
    creamPull.creamAmount = pf.creamAmount;
    creamPull.posicionInicialCrema = &nozzleTip.transform();
    creamPull.creamTemplate = [&pf](engine::Scene& s, GameObject*) -> GameObject& { return DropTemplate(s, pf); };

    d.colorsDB = &data.colors;
    d.creamPull = &creamPull;
    d.cakesAmountCurve = data.cakesAmountCurve;
    d.creamAmountCurve = data.creamAmountCurve;
    d.curva = data.curva;
    out.dispensador = &d;
  }

  struct Pending {
    CakePull* cakePull = nullptr;
    CakeCollector* cakeCollector = nullptr;
    GoalCounter* goal = nullptr;
    ScoreCounter* score = nullptr;
    TimeCounterUI* time = nullptr;
    engine::PanelAnimator* tutorial = nullptr;
    GameObject* stagePanel = nullptr;
    GameObject* retoPanel = nullptr;
    GameObject* showNextPanel = nullptr;
    engine::Image* cakeInterior = nullptr;
    engine::Image* cakeExterior = nullptr;
    Points* points = nullptr;
    engine::RectTransform* levelDoneMenuButton = nullptr;
    SoundManager* sound = nullptr;
    MusicManager* music = nullptr;
    LeaderBoardManager* leaderboard = nullptr;
    engine::Button* leaderboardButton = nullptr;
  } pending;

  engine::RichTextLabel& Text(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos,
                              Vec2 size, float fontSize, const std::string& key = "") {
    GameObject& object = Widget(scene, parent, name, anchor, pos, size);
    return AddLabel(object, fontSize, style.text, key);
  }

  GameObject& Screen(const std::string& name) {
    GameObject& screen = FullScreen(scene, *safe, name);
    screen.SetActive(false);
    return screen;
  }

  GameObject& Card(GameObject& parent, const std::string& name, Vec2 size) {
    GameObject& card = Widget(scene, parent, name, kCenter, {0, 0}, size);
    auto& themed = card.AddComponent<ThemePanel>();
    themed.fondo = &AddImage(card, kPanelSprite, style.panel);
    GameObject& rim = FullScreen(scene, card, name + " rim");
    themed.borde = &AddImage(rim, kPanelRimSprite, style.button);
    themed.borde->raycastTarget = false;
    return card;
  }

  // A card's title on a ribbon in the theme's button colours.
  engine::RichTextLabel& Title(GameObject& card, const std::string& key, float fontSize = 52) {
    GameObject& ribbon = Widget(scene, card, "Title", kTop, {0, -70}, {420, 92});
    auto& themed = ribbon.AddComponent<ThemeTitulo>();
    themed.fondoBoton = &AddImage(ribbon, kButtonSprite, style.button);
    GameObject& rim = FullScreen(scene, ribbon, "Title rim");
    themed.bordeBotton = &AddImage(rim, kButtonRimSprite, style.outline);
    GameObject& text = FullScreen(scene, ribbon, "Title text");
    themed.texto = &AddLabel(text, fontSize, Color::White(), key);
    themed.texto->outlineWidth = 3;
    for (engine::Image* image : {themed.fondoBoton, themed.bordeBotton}) image->raycastTarget = false;
    return *themed.texto;
  }

  // A popup in `parent`: a dimmed backdrop that holds every press, and the named panel that
  // slides in over it from `hiddenPosition`. `close` is what its close button and the back
  // button do.
  engine::PanelAnimator& Popup(GameObject& parent, const std::string& name, Vec2 size,
                               Vec2 hiddenPosition, const std::function<void()>& close) {
    GameObject& root = FullScreen(scene, parent, name + " Popup");
    auto& modal = root.AddComponent<engine::ModalPanel>();
    GameObject& backdrop = FullScreen(scene, root, name + " Backdrop");
    backdrop.GetComponent<engine::RectTransform>()->coversWindow = true;
    modal.backdrop = &AddImage(backdrop, "", style.backdrop);
    GameObject& panel = Widget(scene, root, name, kCenter, {0, 0}, size);
    AddImage(panel, kPanelSprite, style.popup);
    auto& animator = panel.AddComponent<engine::PanelAnimator>();
    animator.hiddenPosition = hiddenPosition;
    modal.panel = &animator;
    modal.close = close;
    return animator;
  }

  void Canvas() {
    canvas = &scene.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();

    GameObject& menuObject = scene.CreateObject("Menu Manager");
    menu = &menuObject.AddComponent<MenuManager>();
    out.menuManager = menu;

    Overlay();
    safe = &FullScreen(scene, *canvas, "Safe Area");
    safe->AddComponent<SafeArea>();
    DispenserMessages();  // under the screens: the bonus label stays up until the next run

    MainMenu();
    Hud();
    LevelDone();
    GameOverScreen();
    Options();
    MoreGames();
    Shop();
    ChallengeList();
    Tutorial();
  }

  // The menus' overlay: a soft wash over the play field, a band of sprinkles and a frame.
  void Overlay() {
    GameObject& object = FullScreen(scene, *canvas, "Fader");
    auto& fader = object.AddComponent<Fader>();
    GameObject& wash = FullScreen(scene, object, "Fader Wash");
    wash.GetComponent<engine::RectTransform>()->coversWindow = true;
    fader.fader = &AddImage(wash, "", {0.99f, 0.93f, 0.95f, 0.86f});
    GameObject& band = FullScreen(scene, object, "Fader Band");
    band.GetComponent<engine::RectTransform>()->coversWindow = true;
    fader.fader2 = &AddImage(band, "backgrounds/background_1.svg", {1, 1, 1, 0.35f});
    GameObject& frame = FullScreen(scene, object, "Fader Frame");
    fader.marco = &AddImage(frame, "ui/frame.svg", {0.9f, 0.29f, 0.5f, 0.6f});
    for (engine::Image* image : {fader.fader, fader.fader2, fader.marco}) image->raycastTarget = false;
    menu->fader = &fader;
  }

  void MainMenu() {
    GameObject& screen = Screen("Main Menu");
    menu->mainMenu = &screen;
    GameObject& picture = FullScreen(scene, screen, "Menu Background");
    picture.GetComponent<engine::RectTransform>()->coversWindow = true;
    auto& fondo = picture.AddComponent<Fondo>();
    fondo.fondo = &AddImage(picture, "", Color::White());
    fondo.fondo->raycastTarget = false;
    GameObject& logo = Widget(scene, screen, "Logo", kTop, {0, -160}, {440, 275});
    AddImage(logo, "ui/logo.svg", Color::White()).raycastTarget = false;
    GameObject& scores = Widget(scene, screen, "Score Card", kTop, {0, -350}, {540, 130});
    AddImage(scores, kPanelSprite, style.panel).raycastTarget = false;
    Text(scores, "Total Score Caption", kCenter, {-130, 28}, {260, 40}, 26, "total_score");
    menu->puntosTotales = &Text(scores, "Total Score", kCenter, {-130, -20}, {260, 60}, 46);
    Text(scores, "Best Stage Caption", kCenter, {130, 28}, {260, 40}, 26, "best_stage");
    menu->lastLevel = &Text(scores, "Best Stage", kCenter, {130, -20}, {260, 60}, 46);
    MakeButton(scene, screen, "Play Button", kCenter, {0, 20}, {340, 120}, "play", style,
               Command(&GameManager::Jugar), "ui/icon_play.svg");
    MakeButton(scene, screen, "Challenges Button", kCenter, {0, -130}, {340, 96}, "challenges",
               style, Command(&GameManager::MenuRetos), "ui/icon_challenges.svg");
    MakeButton(scene, screen, "Shop Button", kCenter, {-60, -260}, {220, 96}, "shop", style,
               Command(&GameManager::AbrirTienda), "ui/icon_shop.svg");
    MakeButton(scene, screen, "Options Button", kCenter, {120, -260}, {96, 96}, "", style,
               Command(&GameManager::OptionMenu), "ui/icon_options.svg");
    pending.leaderboardButton = &MakeButton(scene, screen, "Leaderboard Button", kCenter, {0, -390}, {96, 96}, "",
                                            style, [] { GameManager::instance()->leaderBoardManager->OnShowLeaderBoard(); },
                                            "ui/icon_leaderboard.svg");
    menu->version = &Text(screen, "Version", kBottom, {0, 40}, {300, 40}, 22);
  }

  void Hud() {
    GameObject& screen = Screen("HUD");
    menu->HUD = &screen;
    auto& score = screen.AddComponent<ScoreCounter>();
    score.scoreText = &Text(screen, "Score", kTopLeft, {130, -50}, {240, 64}, 44);
    score.scoreText->gameObject().AddComponent<ThemeText>();
    auto& time = screen.AddComponent<TimeCounterUI>();
    time.textoTiempo = &Text(screen, "Time", kTopRight, {-110, -50}, {180, 64}, 44);
    pending.score = &score;
    pending.time = &time;

    GameObject& stage = Widget(scene, screen, "Stage Panel", kTop, {-30, -36}, {160, 40});
    Text(stage, "Stage Caption", kCenter, {0, 0}, {160, 40}, 26, "stage");
    GameObject& reto = Widget(scene, screen, "Challenge Panel", kTop, {-30, -36}, {160, 40});
    Text(reto, "Challenge Caption", kCenter, {0, 0}, {160, 40}, 26, "challenge");
    menu->nivel = &Text(screen, "Stage Number", kTop, {70, -36}, {80, 40}, 30);
    menu->nivel->gameObject().AddComponent<ThemeText>();
    pending.stagePanel = &stage;
    pending.retoPanel = &reto;

    GameObject& next = Widget(scene, screen, "Next Cake Panel", kTopLeft, {70, -150}, {100, 100});
    AddImage(next, "playfield/next_cake_frame.svg", style.panel).raycastTarget = false;
    GameObject& nextExterior = Widget(scene, next, "Next Cake Exterior", kCenter, {0, -4}, {80, 60});
    // Until the first preview, a pale cake says what the frame is for.
    const Color pale{0.86f, 0.82f, 0.84f, 1};
    pending.cakeExterior = &AddImage(nextExterior, data.playfield.cakeBasesExterior[0].path, pale);
    GameObject& nextCentre = Widget(scene, next, "Next Cake Centre", kCenter, {0, -4}, {80, 60});
    pending.cakeInterior = &AddImage(nextCentre, data.playfield.cakeBasesCentro[0].path, Color::White());
    pending.cakeExterior->raycastTarget = pending.cakeInterior->raycastTarget = false;
    next.SetActive(false);
    pending.showNextPanel = &next;

    GameObject& pointsObject = Widget(scene, screen, "Points", kCenter, {0, 90}, {300, 80});
    auto& points = pointsObject.AddComponent<Points>();
    points.texto = &AddLabel(pointsObject, 56, style.button);
    points.texto->outlineColor = Color::White();
    points.texto->outlineWidth = 5;
    points.texto->enabled = false;
    points.anim = &pointsObject.AddComponent<engine::Animator>();
    points.anim->clips.push_back({Points::mostrar, {{0, {0, 0}, {0.6f, 0.6f}, 1}, {0.12f, {0, 12}, {1.15f, 1.15f}, 1},
                                                   {0.3f, {0, 24}, {1, 1}, 1}, {0.9f, {0, 70}, {1, 1}, 0}}});
    pending.points = &points;

    MakeButton(scene, screen, "Pause Button", kBottomLeft, {70, 70}, {88, 88}, "", style,
               Command(&GameManager::Pausa), "ui/icon_pause.svg");
    engine::RichTextLabel& counter = Text(screen, "Count-down", kCenter, {0, -60}, {400, 200}, 150);
    counter.color = style.button;
    counter.outlineColor = Color::White();
    counter.outlineWidth = 8;
    counter.enabled = false;
    menu->contador = &counter;
  }

  void LevelDone() {
    GameObject& screen = Screen("Level Done");
    menu->levelDoneScreen = &screen;
    GameObject& card = Card(screen, "Level Done Card", {584, 620});
    menu->nivelCompletado = &Title(card, "");
    GameObject& praise = Widget(scene, card, "Praise", kTop, {0, -170}, {520, 60});
    auto& message = praise.AddComponent<TextoLevelDone>();
    message.texto = &AddLabel(praise, 40, style.button);
    Text(card, "Score Caption", kCenter, {0, 70}, {400, 40}, 28, "score");
    menu->puntosConseguidos = &Text(card, "Score", kCenter, {0, 20}, {400, 70}, 56);
    engine::Button& toMenu = MakeButton(scene, card, "Main Menu Button", kBottomLeft, {122, 174},
                                        {200, 88}, "main_menu", style, Command(&GameManager::MenuPrincipal));
    pending.levelDoneMenuButton = toMenu.gameObject().GetComponent<engine::RectTransform>();
    menu->nextLevelButton = &MakeButton(scene, card, "Next Level Button", kBottomLeft, {412, 174},
                                        {260, 88}, "next_level", style, Command(&GameManager::NivelSiguiente))
                                 .gameObject();
    MakeButton(scene, card, "Restart Button", kBottomLeft, {292, 70}, {260, 80}, "restart", style,
               Command(&GameManager::Reiniciar), "ui/icon_restart.svg");
    out.dispensador->mensajeFinal = &message;
  }

  void GameOverScreen() {
    GameObject& screen = Screen("Game Over");
    menu->gameOverScreen = &screen;
    GameObject& card = Card(screen, "Game Over Card", {584, 560});
    Title(card, "game_over");
    Text(card, "Total Caption", kCenter, {-130, 90}, {260, 40}, 26, "total_score");
    menu->GameOverPTotales = &Text(card, "Total", kCenter, {-130, 40}, {260, 60}, 48);
    Text(card, "Stage Caption", kCenter, {130, 90}, {260, 40}, 26, "best_stage");
    menu->GameOverMaxStage = &Text(card, "Stage", kCenter, {130, 40}, {260, 60}, 48);
    MakeButton(scene, card, "Restart Button", kBottom, {0, 170}, {320, 96}, "restart", style,
               Command(&GameManager::Reiniciar), "ui/icon_restart.svg");
    MakeButton(scene, card, "Main Menu Button", kBottom, {0, 70}, {240, 80}, "main_menu", style,
               Command(&GameManager::MenuPrincipal));
  }

  void Options() {
    GameObject& screen = Screen("Options");
    menu->optionScreen = &screen;
    GameObject& card = Card(screen, "Options Card", {572, 760});
    menu->tituloOpciones = &Title(card, "");
    Switch(card, "Sound Switch", {-120, -170}, "sound", "ui/icon_sound_on.svg", "ui/icon_sound_off.svg",
           [] { return GameManager::instance()->SoundsMute(); },
           [] { GameManager::instance()->SetSoundsMute(!GameManager::instance()->SoundsMute()); });
    Switch(card, "Music Switch", {120, -170}, "music", "ui/icon_music_on.svg", "ui/icon_music_off.svg",
           [] { return GameManager::instance()->MusicMute(); },
           [] { GameManager::instance()->SetMusicMute(!GameManager::instance()->MusicMute()); });
    MakeButton(scene, card, "Credits Button", kTop, {0, -260}, {300, 72}, "credits", style,
               Command(&GameManager::CreditsIn));
    MakeButton(scene, card, "More Games Button", kTop, {0, -345}, {300, 72}, "more_games", style,
               Command(&GameManager::MoreGames));
    // The main-menu button moves along this row (beside Resume while paused).
    engine::Button& toMenu = MakeButton(scene, card, "Main Menu Button", kTopLeft, {286, -446},
                                        {220, 84}, "main_menu", style, Command(&GameManager::MenuPrincipal));
    menu->botonMenuPrincipal = toMenu.gameObject().GetComponent<engine::RectTransform>();
    engine::Button& resume = MakeButton(scene, card, "Resume Button", kTopLeft, {435, -446},
                                        {220, 84}, "resume", style, Command(&GameManager::Pausa));
    MakeButton(scene, card, "Privacy Button", kTop, {0, -560}, {380, 64}, "privacy", style,
               Command(&GameManager::Policy));
    menu->backButton = &resume.gameObject();
    menu->backButton->SetActive(false);
    Credits(screen);
  }

  // A switch button whose icon shows whether it is on or off.
  void Switch(GameObject& parent, const std::string& name, Vec2 position, const std::string& key,
              const std::string& onIcon, const std::string& offIcon, std::function<bool()> isOff,
              std::function<void()> toggle) {
    engine::Button& button = MakeButton(scene, parent, name, kTop, position, {220, 84}, key, style,
                                        std::move(toggle), onIcon);
    auto& icon = button.gameObject().AddComponent<SwitchIcon>();
    icon.image = IconOf(button);
    icon.on = icon.image->sprite;
    icon.off = {offIcon, icon.on.pixelSize};
    icon.isOff = std::move(isOff);
  }

  void MoreGames() {
    GameObject& screen = Screen("More Games");
    menu->moreGamesScreen = &screen;
    GameObject& card = Card(screen, "More Games Card", {572, 620});
    Title(card, "more_games");
    Text(card, "Text", kCenter, {0, 60}, {480, 160}, 30, "more_games_text");
    MakeButton(scene, card, "Store Button", kBottom, {0, 180}, {300, 88}, "get_it", style,
               Command(&GameManager::OpenPromotedGame));
    MakeButton(scene, card, "Back Button", kBottom, {0, 70}, {240, 80}, "back", style,
               Command(&GameManager::CerrarMoreGames), "ui/icon_back.svg");
  }

  // A tall card with a title and a way back to the menu.
  GameObject& ListCard(GameObject& screen, const std::string& name, const std::string& titleKey) {
    GameObject& card = Card(screen, name + " Card", {600, 960});
    Title(card, titleKey);
    MakeButton(scene, card, "Back Button", kBottom, {0, 64}, {240, 80}, "back", style,
               Command(&GameManager::MenuPrincipal), "ui/icon_back.svg");
    return card;
  }

  // A scrolling list in `parent`: the viewport (where the list behaviour `T` sits), its content
  // and a scrollbar at its right.
  template <class T>
  T& ScrollingList(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    GameObject& viewport = Widget(scene, parent, name, kTop, position, size);
    AddImage(viewport, "", Color::Clear());
    GameObject& content = scene.CreateObject(name + " Content", &viewport);
    auto& contentRect = content.AddComponent<engine::RectTransform>();
    contentRect.anchorMin = {0, 1};
    contentRect.anchorMax = {1, 1};
    contentRect.pivot = {0.5f, 1};
    contentRect.sizeDelta = {-24, 0};
    contentRect.anchoredPosition = {-12, 0};
    GameObject& bar = Widget(scene, viewport, name + " Scrollbar", {1, 0.5f}, {-8, 0}, {10, size.y});
    AddImage(bar, "", {0, 0, 0, 0.08f}).raycastTarget = false;
    GameObject& handle = Widget(scene, bar, name + " Handle", kTop, {0, 0}, {10, 80});
    AddImage(handle, "", style.button).raycastTarget = false;
    auto& scrollbar = bar.AddComponent<engine::Scrollbar>();
    scrollbar.handle = handle.GetComponent<engine::RectTransform>();
    auto& scroll = viewport.AddComponent<engine::ScrollRect>();
    scroll.content = &contentRect;
    scroll.verticalScrollbar = &scrollbar;
    auto& list = viewport.AddComponent<T>();
    list.listRoot = &contentRect;
    list.scrollbar = &scrollbar;
    return list;
  }

  void Shop() {
    GameObject& screen = Screen("Shop");
    menu->shop = &screen;
    GameObject& card = ListCard(screen, "Shop", "shop");
    auto& shopUi = card.AddComponent<ShopUI>();
    MakeButton(scene, card, "Themes Tab", kTop, {-130, -165}, {240, 76}, "themes", style,
               [&shopUi] { shopUi.OpenThemeList(); });
    MakeButton(scene, card, "Backgrounds Tab", kTop, {130, -165}, {240, 76}, "backgrounds", style,
               [&shopUi] { shopUi.OpenFondoList(); });
    auto& themes = ScrollingList<ThemeList>(card, "Theme List", {0, -525}, {540, 620});
    themes.itemTemplate = [style = style](engine::Scene& s, GameObject* parent) -> GameObject& {
      return ThemeEntry(s, *parent, style);
    };
    themes.itemHeight = 120;
    auto& backgrounds = ScrollingList<BackGroundList>(card, "Background List", {0, -525}, {540, 620});
    backgrounds.itemTemplate = [style = style](engine::Scene& s, GameObject* parent) -> GameObject& {
      return BackgroundEntry(s, *parent, style);
    };
    backgrounds.itemHeight = 300;
    backgrounds.gameObject().SetActive(false);
    shopUi.m_ThemeList = &themes;
    shopUi.m_FondoList = &backgrounds;
  }

  void ChallengeList() {
    GameObject& screen = Screen("Challenges");
    menu->menuRetos = &screen;
    GameObject& card = ListCard(screen, "Challenges", "challenges");
    auto& list = ScrollingList<RetosList>(card, "Challenge List", {0, -475}, {540, 680});
    list.itemTemplate = [style = style](engine::Scene& s, GameObject* parent) -> GameObject& {
      return ChallengeEntry(s, *parent, style);
    };
    list.itemHeight = 96;
    list.retosDB = &data.retos;
    list.cakeColorDB = &data.colors;
    ChallengePanel(screen, list);
  }

  // The detail panel of a challenge: goal, time, the colour of the cakes that count, play.
  void ChallengePanel(GameObject& screen, RetosList& list) {
    auto cancel = [&list] { list.Cancelar(); };
    engine::PanelAnimator& animator = Popup(screen, "Challenge Details", {540, 600}, {0, -1400}, cancel);
    GameObject& panel = animator.gameObject();
    Title(panel, "challenge", 46);
    GameObject& exterior = Widget(scene, panel, "Challenge Cake Exterior", kCenter, {0, 100}, {200, 150});
    list.cakeExterior = &AddImage(exterior, data.playfield.cakeBasesExterior[0].path, Color::White());
    GameObject& interior = Widget(scene, panel, "Challenge Cake Centre", kCenter, {0, 100}, {200, 150});
    list.cakeInterior = &AddImage(interior, data.playfield.cakeBasesCentro[0].path, Color::White());
    list.todosLosCapCakes = &Text(panel, "All Cakes", kCenter, {0, 100}, {460, 120}, 34, "all_cakes");
    list.rellena = &Text(panel, "Goal Line", kCenter, {0, -20}, {480, 50}, 34);
    list.enTiempo = &Text(panel, "Time Line", kCenter, {0, -75}, {480, 50}, 34);
    MakeButton(scene, panel, "Play Challenge Button", kBottom, {-120, 80}, {220, 88}, "play", style,
               [&list] { list.JuagarReto(); }, "ui/icon_play.svg");
    MakeButton(scene, panel, "Cancel Challenge Button", kBottom, {120, 80}, {200, 88}, "close", style,
               cancel);
    list.panel = &animator;
  }

  void Tutorial() {
    auto close = Command(&GameManager::CerrarTutorial);
    engine::PanelAnimator& animator = Popup(*safe, "Tutorial Window", {560, 560}, {0, 1400}, close);
    GameObject& window = animator.gameObject();
    Title(window, "tutorial_title", 44);
    Text(window, "Text", kCenter, {0, 30}, {500, 260}, 30, "tutorial_text");
    MakeButton(scene, window, "Close Button", kBottom, {0, 80}, {240, 88}, "close", style, close);
    window.SetActive(false);
    pending.tutorial = &animator;
  }

  void Credits(GameObject& screen) {
    auto close = Command(&GameManager::CreditOut);
    engine::PanelAnimator& animator = Popup(screen, "Credits Panel", {560, 520}, {0, -1400}, close);
    GameObject& panel = animator.gameObject();
    Title(panel, "credits", 48);
    Text(panel, "Text", kCenter, {0, 20}, {500, 240}, 26, "credits_text");
    MakeButton(scene, panel, "Close Button", kBottom, {0, 70}, {240, 80}, "close", style, close);
    menu->creditsPanel = &animator;
  }

  engine::PanelAnimator& MessagePanel(const std::string& name, const std::string& key) {
    GameObject& panel = Widget(scene, *safe, name, kCenter, {0, 200}, {520, 140});
    AddImage(panel, kPanelSprite, style.panel).raycastTarget = false;
    Text(panel, "Text", kCenter, {0, 0}, {480, 110}, 56, key);
    auto& animator = panel.AddComponent<engine::PanelAnimator>();
    animator.shownPosition = {0, 200};
    animator.hiddenPosition = {0, 1400};
    return animator;
  }

  void DispenserMessages() {
    Dispensador& d = *out.dispensador;
    d.levelDoneText = &MessagePanel("Level Done Message", "level_done");
    d.gameOverText = &MessagePanel("Game Over Message", "game_over");
    GameObject& bonus = Widget(scene, *safe, "Bonus", kCenter, {0, 60}, {300, 80});
    d.bonusText = &AddLabel(bonus, 52, style.button);
    d.bonusText->outlineColor = Color::White();
    d.bonusText->outlineWidth = 5;
    d.bonusText->enabled = false;
    d.textoBonus = &bonus.AddComponent<engine::Animator>();
    d.textoBonus->clips.push_back({"bonus", {{0, {0, 0}, {0.5f, 0.5f}, 1}, {0.15f, {0, 0}, {1.25f, 1.25f}, 1},
                                             {0.35f, {0, 0}, {1, 1}, 1}}});
    d.levelDoneText->onShown.push_back([&d] { d.ActivarParticulasLevelDone(); });
  }

  void Managers() {
    GameObject& audio = scene.CreateObject("Sound Manager");
    auto& sound = audio.AddComponent<SoundManager>();
    sound.soundClips = data.soundClips;
    for (int i = 0; i < data.voices; ++i) sound.audioSources.push_back(&audio.AddComponent<engine::AudioSource>());
    GameObject& musicObject = scene.CreateObject("Music Manager");
    auto& music = musicObject.AddComponent<MusicManager>();
    music.canciones = data.canciones;
    music.audioSource = &musicObject.AddComponent<engine::AudioSource>();
    music.audioSource->loop = true;
    music.audioSource->volume = 0.85f;
    menu->musicManager = &music;
    out.dispensador->soundManager = &sound;
    pending.sound = &sound;
    pending.music = &music;

    GameObject& themes = scene.CreateObject("Theme Manager");
    auto& themeManager = themes.AddComponent<ThemeManager>();
    themeManager.temasDB = &data.themes;
    themeManager.coloresDB = &data.colors;
    themeManager.soundManager = &sound;
    themeManager.analytics = settings.analytics;
    pending.time->themeColour = &themeManager.temaActual.fondoBoton;
    auto& fondos = scene.CreateObject("Backgrounds").AddComponent<FondosManager>();
    fondos.listaFondos = data.fondos;
    fondos.soundManager = &sound;
    fondos.analytics = settings.analytics;
    pending.leaderboard = &scene.CreateObject("Leaderboard").AddComponent<LeaderBoardManager>();
    pending.leaderboard->LeaderBoardButton = pending.leaderboardButton;
    GameObject& remote = scene.CreateObject("Remote Config");
    out.remoteConfig = &remote.AddComponent<FileRemoteConfig>();
    out.remoteConfig->path = scene.application().persistentDataPath + "/remote-config.json";
    out.controlador = &scene.CreateObject("Tap Controller").AddComponent<Controlador>();
    scene.CreateObject("App Lifecycle").AddComponent<AppLifecycle>();
  }

  void Controller() {
    GameObject& object = scene.CreateObject("Game Manager");
    object.AddComponent<persistence::ValueEncryptor>();
    gm = &object.AddComponent<GameManager>();
    gm->menuManager = menu;
    gm->dispensador = out.dispensador;
    gm->scoreCounter = pending.score;
    gm->controlador = out.controlador;
    gm->goalCounter = pending.goal;
    gm->soundManager = pending.sound;
    gm->musicManager = pending.music;
    gm->leaderBoardManager = pending.leaderboard;
    gm->tutorialWindow = pending.tutorial;
    gm->cakePull = pending.cakePull;
    gm->cakeCollector = pending.cakeCollector;
    gm->timeCounterUI = pending.time;
    gm->showNextPanel = pending.showNextPanel;
    gm->cakeInterior = pending.cakeInterior;
    gm->cakeExterior = pending.cakeExterior;
    gm->pointsEffect = pending.points;
    gm->stagePanel = pending.stagePanel;
    gm->retoPanel = pending.retoPanel;
    gm->retosDB = &data.retos;
    gm->botonMenuPrincipal = pending.levelDoneMenuButton;
    gm->remoteConfig = out.remoteConfig;
    gm->trace = settings.trace;
    gm->privacyUrl = settings.privacyUrl;
    gm->promotedGameUrl = settings.promotedGameUrl;
    gm->version = data.version;
    gm->curvaTiempo = data.curvaTiempo;
    gm->probabilidadDeContinuar = data.probabilidadDeContinuar;
    gm->remoteSpeed = data.remoteSpeed;
    gm->remoteColliderSize = data.remoteColliderSize;
    gm->remoteFakeProbMAxima = data.remoteFakeProbMax;
    gm->remoteSpecialProbMaxim = data.remoteSpecialProbMax;
    gm->remoteRanges = data.remoteRanges;
    out.gameManager = gm;
  }
};

}  // namespace

GameScene BuildScene(engine::Scene& scene, DesignerData& data,
                     const engine::TextResources& resources, const SceneSettings& settings) {
  Builder b{scene, data, resources, settings};
  b.Localization();
  b.World();
  b.Canvas();
  b.Managers();
  b.Controller();
  scene.Load();
  return b.out;
}
