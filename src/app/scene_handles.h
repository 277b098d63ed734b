// Typed references to what the assembly built, for the program, the built-in player, the screen
// tour and the tests: nobody looks a widget up by its name.
#pragma once

#include <array>

#include "engine/core/game_object.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/panel_animator.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

class GameManager;
class RunPresenter;
class MenuManager;
class Dispensador;
class DispenserPresenter;
class Controlador;
class RemoteConfig;
class GameServices;
class QueuedRuns;
class LeaderboardScreen;
class Analytics;
class CreamPull;
class ThemePanel;
class ThemeButton;
class ThemeList;
class BackGroundList;
class RetosList;
class CakePull;
class CakeCollector;
class GoalCounter;
class ScoreCounter;
class TimeCounterUI;
class Points;
class SoundManager;
class MusicManager;
class LeaderBoardManager;
class AimGuide;
class ChallengeSymbol;
class PlayerSettings;
class HapticFeedback;
class LocalizationManager;
class ThemeManager;
class FondosManager;
class Fondo;
class ResultPanel;

// A button with the parts a test or a player checks: its icon and caption may be absent.
struct ButtonHandle {
  // Null until the button is built. object() and rect() go through it without a check, so call
  // them only on a filled handle.
  engine::Button* button = nullptr;
  engine::Image* icon = nullptr;
  engine::RichTextLabel* caption = nullptr;
  ThemeButton* themed = nullptr;

  engine::GameObject& object() const { return button->gameObject(); }
  // Looks the component up on each call and dereferences the result, so the button's object must
  // carry a RectTransform.
  engine::RectTransform& rect() const { return *object().GetComponent<engine::RectTransform>(); }
};

struct MainMenuUi {
  engine::GameObject* screen = nullptr;
  engine::Image* background = nullptr;
  Fondo* picture = nullptr;  // keeps the background showing the chosen one
  engine::Image* logo = nullptr;
  engine::Image* scoreCard = nullptr;
  engine::RichTextLabel* totalScore = nullptr;  // the saved total
  engine::RichTextLabel* bestStage = nullptr;   // the best stage reached
  engine::TextLabel* version = nullptr;
  ButtonHandle play, challenges, shop, options, leaderboard;
};

struct HudUi {
  engine::GameObject* screen = nullptr;
  engine::GameObject* stagePanel = nullptr;
  engine::GameObject* challengePanel = nullptr;
  engine::GameObject* nextCakePanel = nullptr;
  engine::Image* nextCakeExterior = nullptr;
  engine::Image* nextCakeCentre = nullptr;
  ScoreCounter* scoreCounter = nullptr;
  TimeCounterUI* timeCounter = nullptr;
  Points* points = nullptr;
  engine::RichTextLabel* score = nullptr;
  engine::RichTextLabel* time = nullptr;
  engine::RichTextLabel* runNumber = nullptr;
  engine::RichTextLabel* countDown = nullptr;
  ButtonHandle pause;
};

struct LevelDoneUi {
  engine::GameObject* screen = nullptr;
  engine::RichTextLabel* title = nullptr;  // the stage or the challenge just done
  engine::TextLabel* praise = nullptr;
  engine::RichTextLabel* score = nullptr;  // the total the run ended with
  ResultPanel* result = nullptr;           // stars, best score and the new-best pop
  // The controller also gets the rectangle of mainMenu, with one position for level mode and
  // another for challenge mode.
  ButtonHandle mainMenu, nextLevel, restart;
};

struct GameOverUi {
  engine::GameObject* screen = nullptr;
  engine::RichTextLabel* reason = nullptr;  // why the run was lost
  engine::RichTextLabel* total = nullptr;
  engine::RichTextLabel* stageCaption = nullptr;  // the next stage, or the challenge
  engine::RichTextLabel* stage = nullptr;
  ButtonHandle restart, mainMenu;
};

struct OptionsUi {
  engine::GameObject* screen = nullptr;
  engine::RichTextLabel* title = nullptr;  // "Options", or "Pause" while paused
  ThemePanel* card = nullptr;
  ButtonHandle sound, music, credits, moreGames, mainMenu, resume, privacy;
  ButtonHandle symbols, vibration;
  // Separate from the screen: the options can be open while this panel is not, so the screen tour
  // asks the panel itself whether it is shown.
  engine::PanelAnimator* creditsPanel = nullptr;
  ButtonHandle creditsClose;
};

struct MoreGamesUi {
  engine::GameObject* screen = nullptr;
  ButtonHandle store, back;
};

struct ShopScreenUi {
  engine::GameObject* screen = nullptr;
  // ListScreen fills `back` through a reference parameter, while BuildShop makes the two tabs
  // itself.
  ButtonHandle themesTab, backgroundsTab, back;
  // The two lists occupy the same place on the card; the backgrounds are built inactive.
  ThemeList* themes = nullptr;
  BackGroundList* backgrounds = nullptr;
};

struct ChallengesUi {
  engine::GameObject* screen = nullptr;
  RetosList* list = nullptr;
  ButtonHandle back;
  engine::PanelAnimator* details = nullptr;
  ButtonHandle play, cancel;
};

struct TutorialUi {
  // The animator on the sliding panel, not the popup's root. Its shown() and moving() together
  // tell whether the window is open and at rest.
  engine::PanelAnimator* window = nullptr;
  ButtonHandle close;
};

struct LeaderboardUi {
  // A panel that has slid in may still lack its entries, so the screen tour checks that `screen`
  // is no longer waiting as well.
  engine::PanelAnimator* panel = nullptr;
  LeaderboardScreen* screen = nullptr;
  std::array<ButtonHandle, 3> tabs;  // all time, this week, today
  ButtonHandle back;
};

// The overlay behind the menus: a wash, a band of sprinkles and a frame.
struct OverlayUi {
  engine::GameObject* screen = nullptr;
  engine::Image* wash = nullptr;
  engine::Image* frame = nullptr;
};

struct GameUi {
  engine::Canvas* canvas = nullptr;
  OverlayUi overlay;
  MainMenuUi mainMenu;
  HudUi hud;
  LevelDoneUi levelDone;
  GameOverUi gameOver;
  OptionsUi options;
  MoreGamesUi moreGames;
  ShopScreenUi shop;
  ChallengesUi challenges;
  TutorialUi tutorial;
  LeaderboardUi leaderboard;
};

// What the program and the tests reach into after assembly.
struct GameScene {
  GameManager* gameManager = nullptr;
  RunPresenter* presenter = nullptr;  // every label of the run
  MenuManager* menuManager = nullptr;
  Dispensador* dispensador = nullptr;
  DispenserPresenter* dispenserView = nullptr;  // the bonus, the praise, the run's messages
  Controlador* controlador = nullptr;
  RemoteConfig* remoteConfig = nullptr;  // the server's when online, else the local file's
  GameServices* services = nullptr;
  QueuedRuns* runs = nullptr;      // the runs for the server, when online
  Analytics* analytics = nullptr;  // what the game reports to: the queue when online
  CakePull* cakePull = nullptr;
  CakeCollector* cakeCollector = nullptr;
  CreamPull* creamPull = nullptr;
  GoalCounter* goalCounter = nullptr;
  engine::ParticleEffect* splash = nullptr;
  AimGuide* aimGuide = nullptr;
  ChallengeSymbol* challengeSymbol = nullptr;
  SoundManager* soundManager = nullptr;
  MusicManager* musicManager = nullptr;
  LeaderBoardManager* leaderBoardManager = nullptr;
  PlayerSettings* playerSettings = nullptr;
  HapticFeedback* haptics = nullptr;
  LocalizationManager* texts = nullptr;
  ThemeManager* themeManager = nullptr;
  FondosManager* fondosManager = nullptr;
  GameUi ui;
};
