// Setting a run up: the buttons that start one (play, restart, next level), mode, level
// parameters, score, direction, the count-down; remote tuning; the special-cake draw. A run's
// rules are made here from its setup and handed the presenter, which shows them from then on.
#include <cmath>
#include <sstream>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "game/menu_manager.h"
#include "game/run_presenter.h"
#include "game/run_recorder.h"
#include "playfield/cake_collector.h"
#include "playfield/controlador.h"
#include "playfield/dispensador.h"
#include "playfield/object_pool.h"
#include "presentation/sound_manager.h"
#include "rules/saturating.h"
#include "services/remote_config.h"
#include "services/trace.h"

void GameManager::Jugar() {
  soundManager->PlaySound(SoundManager::kRunStart);
  IniciarPartida(false, 0);
}

void GameManager::Reiniciar() {
  if (challengeMode) {
    IniciarPartida(true, retoActual->iD);
  } else {
    IniciarPartida(false, 0);
  }
}

void GameManager::NivelSiguiente() {
  soundManager->PlaySound(SoundManager::kRunStart);
  NextLevel();
}

void GameManager::IniciarPartida(bool modo, int retoID) {
  const RunSeed seed =
      recorder ? recorder->NextSeed(scene().random()) : RunSeed{scene().random().Next(), {}};
  scene().random().Seed(seed.value);
  DetenerPartida();
  if (nextRunTuning) ApplyTuning(*std::exchange(nextRunTuning, std::nullopt));
  progress().CargarDatos();
  challengeMode = modo;
  presenter->ModeShown(challengeMode);
  if (challengeMode) {
    retoActual = &retosDB->listaDeRetos.at(static_cast<std::size_t>(retoID));
    dispensador->IniciarRetoColor(retoActual->cakeColor);
  } else {
    dispensador->ColoresNormales();
    level = progress().lastLevel;
  }
  dispensador->Reiniciar();
  rules = RunRules(SetupOfRun(), presenter);
  presenter->RunSetUp(rules);
  EstablecerSpeed();
  SetEstado(estado::ARCADE);
  menuManager->ScreenChange(estado::ARCADE);
  application().ReclaimMemory();
  Direccion();
  ReportRun("RunStart", "");
  if (trace) {
    trace->Write(scene().time().frameCount, {{"event", "run_start"},
                                             {"mode", challengeMode ? "challenge" : "level"},
                                             {"level", rules.Number()},
                                             {"goal", rules.GoalLeft()},
                                             {"time", rules.TimeLeft()},
                                             {"speed", cakeSpeed},
                                             {"direction", direccion}});
  }
  RecordRunStart(seed.value, seed.ticket);
  StartRoutine(Comenzar());
}

void GameManager::RecordRunStart(std::uint64_t seed, std::string ticket) {
  if (!recorder) return;
  RunRecord start;
  start.challenge = challengeMode;
  start.stage = challengeMode ? retoActual->iD : level;
  start.level = level;
  start.direction = direccion < 0 ? -1 : 1;
  start.playerLevel = progress().nivel;
  start.experience = progress().points;
  start.total = rules.Setup().startScore;
  start.tutorial = progress().showTutorial;
  start.tuning = {remoteSpeed, remoteColliderSize, remoteFakeProbMax, remoteSpecialProbMax,
                  showNext};
  start.seed = seed;
  start.ticket = std::move(ticket);
  recorder->Start(std::move(start), scene().CommandFrame());
}

// Looks the challenge up by its iD, which therefore has to equal its position in the list.
const Reto& GameManager::RetoEnCurso() const {
  return retosDB->listaDeRetos.at(static_cast<std::size_t>(retoActual->iD));
}

RunSetup GameManager::SetupOfRun() const {
  RunSetup setup;
  setup.challenge = challengeMode;
  setup.startScore = progress().puntosTotales;
  if (challengeMode) {
    const Reto& reto = RetoEnCurso();
    setup.number = retoActual->ShownNumber();
    setup.timeLimit = reto.goalTime;
    setup.goal = reto.goalCount;
    setup.colour = retoActual->cakeColor;
    setup.goalTime = retoActual->isGoalTime;
  } else {
    setup.number = level;
    setup.timeLimit = tuning.curvaTiempo.Evaluate(static_cast<float>(level));
    setup.goal = static_cast<int>(
        std::trunc(dispensador->cakesAmountCurve.Evaluate(static_cast<float>(level))));
  }
  return setup;
}

void GameManager::EstablecerSpeed() {
  cakeSpeed = challengeMode
                  ? RetoEnCurso().cakeSpeed
                  : dispensador->curva.Evaluate(static_cast<float>(level) * 0.1f) + remoteSpeed;
}

void GameManager::Direccion() {
  if (challengeMode) {
    direccion = dirArry[scene().random().RangeExclusive(0, 2)];
  } else {
    if (level == 0) return;  // a brand-new player's first run keeps the belt as it stands
    // Odd levels run at +1 and even ones at -1, so the direction alternates from one level to the
    // next.
    direccion = level % 2 != 0 ? +1.0f : -1.0f;
  }
  cakeCollector->Cambiar();
  cakePull->Cambiar();
}

engine::Routine GameManager::Comenzar() {
  if (progress().showTutorial) {
    presenter->TutorialShown();
    co_await engine::While([this] { return progress().showTutorial; });
  }
  presenter->CountDownShown();
  co_await CuentaAtras();
  presenter->Go();
  dispensador->Iniciar();
  rules.SetCream(dispensador->currentCreamAmount);
  co_await engine::Seconds(1);
  co_await engine::While([this] { return pause; });
  presenter->CountDownDone();
  controlador->comenzar = true;
}

engine::Routine GameManager::CuentaAtras() {
  int counter = 3;
  while (counter > 0) {
    presenter->CountDown(counter);
    const int pausasAntes = pausas;
    co_await engine::Seconds(1);
    co_await engine::While([this] { return pause; });
    counter = pausas == pausasAntes ? counter - 1 : 3;
  }
}

void GameManager::DetenerPartida() {
  StopAllRoutines();
  dispensador->Detener();
  controlador->comenzar = false;
  pause = false;
  levelDone = false;
  presenter->RunLeft();
}

// Saving must come before IniciarPartida, which reloads the totals from guardado. It also sets
// level again from lastLevel, already raised when the run was won: after level 4 both give 5.
void GameManager::NextLevel() {
  level = SaturatingAdd(level, 1);
  dispensador->Reiniciar();
  application().ReclaimMemory();
  SalvarDatos();
  IniciarPartida(false, 0);
}

namespace {

// A stream drops trailing zeros, so the log shows 0.79 where std::to_string would give 0.790000.
std::string Shown(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// Whatever a service delivers outside the designer's range (infinite, NaN, negative, huge) is
// ignored as though it had no value for the key.
template <typename T>
T RemoteValue(const RemoteConfig& config, T (RemoteConfig::*get)(const std::string&, T) const,
              const char* key, T defaultValue, const RemoteRange& range) {
  // get is a member pointer, GetFloat or GetInt, and its type settles T. The default is not
  // checked on its own when it is returned in place of a refused value.
  T value = (config.*get)(key, defaultValue);
  if (range.Contains(value)) return value;
  engine::Log("remote-config", std::string(key) + " " + Shown(value) + " lies outside [" +
                                   Shown(range.min) + ", " + Shown(range.max) + "]; keeping " +
                                   Shown(defaultValue));
  return defaultValue;
}

}  // namespace

void GameManager::RemoteSettingsUpdated(const RemoteConfig& config) {
  const RunTuning& d = tuning.remoteDefaults;
  const RemoteRanges& r = tuning.remoteRanges;
  RunTuning t;
  t.remoteSpeed =
      RemoteValue(config, &RemoteConfig::GetFloat, "remoteSpeed", d.remoteSpeed, r.remoteSpeed);
  t.remoteColliderSize = RemoteValue(config, &RemoteConfig::GetFloat, "remoteColliderSize",
                                     d.remoteColliderSize, r.remoteColliderSize);
  t.remoteFakeProbMax = RemoteValue(config, &RemoteConfig::GetInt, "remoteFakeProbMax",
                                    d.remoteFakeProbMax, r.remoteFakeProbMax);
  t.remoteSpecialProbMax = RemoteValue(config, &RemoteConfig::GetInt, "remoteSpecialProbMax",
                                       d.remoteSpecialProbMax, r.remoteSpecialProbMax);
  t.showNext = config.GetBool("showNext", d.showNext);
  // A run plays to its end by the tuning it started with, the one its record holds: an answer
  // that arrives in the middle of it would make the run replay differently.
  if (EnPartida()) {
    nextRunTuning = t;
    return;
  }
  ApplyTuning(t);
}

void GameManager::ApplyTuning(const RunTuning& inForce) {
  remoteSpeed = inForce.remoteSpeed;
  remoteColliderSize = inForce.remoteColliderSize;
  remoteFakeProbMax = inForce.remoteFakeProbMax;
  remoteSpecialProbMax = inForce.remoteSpecialProbMax;
  showNext = inForce.showNext;
  presenter->NextCakeShown(showNext);
}

bool GameManager::ProbabilidadEspecial() {
  int threshold = static_cast<int>(
      std::trunc(tuning.probabilidadDeContinuar.Evaluate(static_cast<float>(progress().nivel))));
  int r = scene().random().RangeExclusive(0, remoteSpecialProbMax);
  return r <= threshold;
}
