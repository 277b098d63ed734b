#include "app/autoplay.h"

#include <cmath>

#include "app/belt_aim.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "game/game_manager.h"
#include "playfield/cake.h"
#include "playfield/controlador.h"
#include "playfield/dispensador.h"
#include "playfield/object_pool.h"

namespace {
constexpr double kReactionSeconds = 0.6;
constexpr float kAimTolerance = 0.22f;  // units either side of the nozzle
}  // namespace

Autoplay::Autoplay(const GameScene& game, const DesignerData& data, std::uint64_t seed, float skill)
    : game_(game), data_(data), random_(seed), skill_(skill) {}

// A hidden or disabled button gives false and starts no wait, so the caller can try another button
// in the same frame.
bool Autoplay::PressIfVisible(engine::Scene& scene, const ButtonHandle& button) {
  if (!button.object().activeInHierarchy() || !button.button->interactable) return false;
  engine::Rect r = engine::Canvas::ScreenRect(button.rect(), scene.application().screenSize);
  scene.input().QueuePointerDown(r.Center());
  readyAt_ = scene.time().time + kReactionSeconds;
  return true;
}

void Autoplay::BeforeFrame(engine::Scene& scene) {
  if (scene.time().time < readyAt_) return;
  GameManager& gm = *game_.gameManager;
  using estado = GameManager::estado;
  const GameUi& ui = game_.ui;
  switch (gm.estadoJuego) {
    case estado::MENU:
      PressIfVisible(scene, ui.mainMenu.play);
      break;
    case estado::ARCADE:
      if (gm.progress().showTutorial) {
        if (!ui.tutorial.window->moving()) PressIfVisible(scene, ui.tutorial.close);
      } else if (game_.controlador->comenzar) {
        PlayTheBelt(scene);
      }
      break;
    case estado::LEVELDONE:
      if (!PressIfVisible(scene, ui.levelDone.nextLevel))
        PressIfVisible(scene, ui.levelDone.restart);
      break;
    case estado::GAMEOVER:
      PressIfVisible(scene, ui.gameOver.restart);
      break;
    default:
      break;
  }
}

void Autoplay::PlayTheBelt(engine::Scene& scene) {
  GameManager& gm = *game_.gameManager;
  float nozzleX = 0;
  float fallTime = DropFallTime(data_.playfield);
  for (engine::GameObject* object : game_.cakePull->cakeList.items()) {
    if (object->id() == lastTarget_ || !WorthFilling(*object, gm)) continue;
    Cake& cake = *object->GetComponent<Cake>();
    float x = object->transform().position().x;
    float arrival = x + cake.velocidad * cake.direccion * fallTime;
    // A slip of the finger now and then: aim a little early or late.
    float slip = random_.Value(0, 1) < skill_ ? 0 : random_.Value(-0.6f, 0.6f);
    if (std::abs(arrival - nozzleX + slip) > kAimTolerance * object->transform().localScale.x)
      continue;
    scene.input().QueuePointerDown(PlayFieldTap(scene.application().screenSize));
    lastTarget_ = object->id();
    readyAt_ = scene.time().time + 0.12;
    return;
  }
}
