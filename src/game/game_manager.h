// The game controller: the state machine of the game's screens, the flow of a run, and the
// commands the screens' buttons call. It owns the player's saved progress and the rules of the
// run being played, and forwards: what the play field reports goes to the rules, whose changes
// the run's presenter hears; the run's moments and the screens to show go to the presenter and
// the menus, which own every label. The part the play field reads and reports to (the pause,
// level, speed and direction, the cakes on the belt, the run-end event) is PlayfieldRun's.
//
// Its operations are grouped by the source file that defines them:
//   game_manager.cpp  start-up, per-frame work (back button, run count-down), switches, state
//   run_setup.cpp     play, restart and next level; setting a run up, the count-down, remote
//                     tuning, special draw
//   scoring.cpp       filled and fake cakes, taps, the end test when a drop disappears
//   run_end.cpp       the end of a run
//   menu_commands.cpp the other commands bound to the screens' buttons
//   progress.cpp      the saved progress it owns (a Progress): start-up's load, the switches
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "challenges/challenge_runs.h"
#include "challenges/reto.h"
#include "cosmetics/saved_looks.h"
#include "engine/base/event.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/data/curve.h"
#include "engine/ui/panel_animator.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "game/remote_range.h"
#include "game/run_record.h"
#include "game/save_trace.h"
#include "playfield/playfield_run.h"
#include "rules/experience.h"
#include "rules/progress.h"
#include "rules/run_rules.h"

class MenuManager;
class Dispensador;
class ScoreCounter;
class Controlador;
class GoalCounter;
class SoundManager;
class MusicManager;
class LeaderBoardManager;
class CakePull;
class CakeCollector;
class TimeCounterUI;
class Points;
class RemoteConfig;
class Trace;
class Analytics;
class RunRecorder;
class RunPresenter;
class ThemeManager;
class FondosManager;
class LocalizationManager;
class HapticFeedback;
class PlayerSettings;

class GameManager : public PlayfieldRun, public SavedLooks, public ChallengeRuns {
 public:
  enum class estado : std::int32_t {
    MENU = 0,
    ARCADE = 1,  // a run is being played
    GAMEOVER = 2,
    LEVELDONE = 3,
    PAUSED = 4,
    OPTION = 5,
    MOREGAMES = 6,
    THEMES = 7,     // the shop
    MENURETOS = 8,  // the challenge list
  };
  static const char* Name(estado e);

  // What the controller works with. The play field's parts are made holding the controller, so
  // the assembly makes it first and hands it these once, when they all exist, before the scene
  // loads.
  struct Deps {
    MenuManager& menus;        // the screens of each state, and the menus' labels
    RunPresenter& presenter;   // every label of the run
    Dispensador& dispensador;  // the play field
    Controlador& controlador;
    SoundManager& sounds;
    CakePull& cakePull;
    CakeCollector& cakeCollector;
    MusicManager& music;
    LeaderBoardManager& leaderBoard;
    ThemeManager& themes;
    FondosManager* backgrounds;  // optional
    LocalizationManager& texts;
    HapticFeedback& haptics;
    PlayerSettings& playerSettings;
    const RetosDataBase& retos;
    RemoteConfig* remoteConfig;  // optional: tuning answers
    Trace* trace;                // optional: game events as JSON lines
    Analytics* analytics;        // optional: runs start and end there too
    RunRecorder* recorder;       // optional: every run as a record; also gives the seeds
    std::string privacyUrl;      // the web links opened from the menus
    std::string promotedGameUrl;
  };

  GameManager();
  void Connect(const Deps& deps);
  // Runs are recorded by `runs` from now on (a replay's own recorder); null records none.
  void RecordRunsWith(RunRecorder* runs) { recorder = runs; }

  // --- Designer tuning ---
  float version = 0;                      // the designer data's: the saved progress starts at it
  engine::Curve curvaTiempo;              // time limit by level
  engine::Curve probabilidadDeContinuar;  // special-cake threshold by player level
  ExperienceAwards experience;            // what a run earns, and a player level's points
  float remoteSpeed = 0;
  int remoteSpecialProbMax = 101;
  RunTuning remoteDefaults;   // the designer's: what a key no remote answer holds is
  RemoteRanges remoteRanges;  // a remote value outside its range is ignored

  // --- Game state ---
  estado estadoJuego = estado::MENU;
  const Reto* retoActual = nullptr;
  bool showNext = false;

  // --- The run ---
  RunRules rules;  // the clock, goal, score and end of the run being played, or of the last one

  // --- Saved progress and settings ---
  // The texts' language, from the device's at start-up: Spanish, else English.
  const std::string& Language() const { return lengua; }
  // Made at start-up (Awake), from the designer data and the data folder.
  Progress& progress();
  const Progress& progress() const;

  // Sound and music switches: true means silent, at start-up, here, on the options screen and in
  // the save file alike. The sound and music managers follow them.
  bool SoundsMute() const { return progress().soundsMute; }
  void SetSoundsMute(bool mute);
  bool MusicMute() const { return progress().musicMute; }
  void SetMusicMute(bool mute);

  // --- Start-up and frame ---
  void Awake() override;  // the start-up sequence
  void Update() override;
  void OnDestroy() override;  // waits for the saves still being written

  // --- Run setup ---
  void Jugar();  // the main menu's play: the stage the player has reached
  // The run-end screens' restart: the challenge again, or the stage the player has reached.
  void Reiniciar();
  void NivelSiguiente();  // the level-done screen's next level
  void IniciarPartida(bool modo, int retoID) override;
  void Direccion();
  void NextLevel();
  // A tuning answer; in a run, its values wait for the next run's start.
  void RemoteSettingsUpdated(const RemoteConfig& config);
  bool ProbabilidadEspecial() override;

  // --- Run end ---
  engine::Routine GameOver();

  // --- Scoring ---
  void FillCake(int cakePoints, bool especial, int colorCake) override;
  void FakeCake() override;
  bool CheckCakeCorrect(int cakeColor) const override;
  void SoltarCrema() override;
  void OnDropDisable() override;
  void NextCake(const engine::Sprite& interior, engine::Color colorInterior,
                const engine::Sprite& exterior, engine::Color colorExterior) override;
  void SumarPuntos(int points) override;
  void SetCreamAmount(int cantidad) override { rules.SetCream(cantidad); }
  int GetCakeAmount() const override { return retoActual->goalCount; }
  int GetCreamAmount() const override { return retoActual->goalCount + 5; }
  int GetRetoColor() const override { return retoActual->cakeColor; }
  float GetRetoNivel() const override { return retoActual->nivel; }

  // --- Menu commands ---
  void MenuPrincipal();
  void Pausa();
  void OptionMenu();
  void MoreGames();
  void CerrarMoreGames();  // back to the screen the more-games screen replaced
  void AbrirTienda();
  void MenuRetos();
  void CerrarTutorial();
  void CreditsIn();
  void CreditOut();
  void Policy();
  void OpenPromotedGame();
  void ShowLeaderBoard();

  // --- Saved progress (the Progress's, forwarded) ---
  void SaveData() override { progress().SaveData(); }
  void WaitForSaves();  // none before start-up
  void SalvarDatos();   // the total rises to the run's score if higher, then the file is written
  void SetCurrentTemaToSave(const std::string& temaName) override;
  std::string GetCurrentTemaSaved() const override;
  void SetCurrentFondoToSave(int ID) override;
  int GetCurrentFondoSaved() const override;
  int GetPuntosTotales() const { return progress().GetPuntosTotales(); }
  int GetMaxLevel() const { return progress().GetMaxLevel(); }
  bool RetoSuperado(int retoId) const override { return progress().RetoSuperado(retoId); }

 private:
  void IniciarGameManager();
  void CargarIdioma();
  void LoadData();  // the switches of a save found are handed to the sound and music managers
  // State changes go through here so that every one is traced.
  void SetEstado(estado e);
  void SwitchTo(estado e);      // a screen of the menus, with the click
  RunSetup SetupOfRun() const;  // the mode's time, goal and start score at the current level
  void EstablecerSpeed();
  engine::Routine Comenzar();
  // 3-2-1; a pause on the way gives the player the whole count again.
  engine::Routine CuentaAtras();
  void ApplyTuning(const RunTuning& tuning);
  void GameOverNormal();
  void GameOverReto();
  int ResolverResultado();  // the dispenser's grade, turned into experience; returns the grade
  void MainMenu();
  // Stops everything a run has going: its routines, the dispenser, the taps, the pause, the
  // tutorial and the count-down on screen. Leaving a run and setting one up both start here.
  void DetenerPartida();
  void BackButton();
  void CountDownRun();
  bool EnPartida() const;           // a run is being played, paused or ended, and not yet left
  void SalirDePausa();              // a run that ends while paused closes the pause screen first
  const Reto& RetoEnCurso() const;  // the catalogue entry at the current challenge's position
  void TraceRunEnd(const char* result, int grade, int creamLeft);  // grade < 0: none
  // Every run draws from a seed of its own, kept in its record, so that the record replays.
  void RecordRunStart(std::uint64_t seed, std::string ticket);
  void RecordCommand(RunCommand command);
  void ReportRun(const char* eventName, const char* result);  // to analytics
  void MakeProgress();

  // Handed over in Connect: never null after it but where Deps says optional.
  MenuManager* menuManager = nullptr;
  RunPresenter* presenter = nullptr;
  Dispensador* dispensador = nullptr;
  Controlador* controlador = nullptr;
  SoundManager* soundManager = nullptr;
  CakePull* cakePull = nullptr;
  CakeCollector* cakeCollector = nullptr;
  MusicManager* musicManager = nullptr;
  LeaderBoardManager* leaderBoardManager = nullptr;
  ThemeManager* themeManager = nullptr;
  FondosManager* fondosManager = nullptr;
  LocalizationManager* texts = nullptr;
  HapticFeedback* haptics = nullptr;
  PlayerSettings* playerSettings = nullptr;
  const RetosDataBase* retosDB = nullptr;
  RemoteConfig* remoteConfig = nullptr;
  Trace* trace = nullptr;
  Analytics* analytics = nullptr;
  RunRecorder* recorder = nullptr;
  std::string privacyUrl;
  std::string promotedGameUrl;

  std::string lengua;
  static constexpr float dirArry[2] = {-1, +1};  // a challenge's belt runs either way
  std::optional<RunTuning> nextRunTuning;        // an answer that came in during a run
  engine::Subscription remoteTuning;   // RemoteSettingsUpdated on every answer, while this lives
  int pausas = 0;                      // pauses so far; the count-down notices one on its way
  std::optional<SaveTrace> saveTrace;  // while there is a trace
  std::optional<Progress> savedProgress;
};
