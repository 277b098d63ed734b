#include "app/balance_player.h"

#include <cmath>
#include <numbers>

#include "app/belt_aim.h"
#include "game/game_manager.h"
#include "playfield/cake.h"
#include "playfield/controlador.h"
#include "playfield/object_pool.h"

BalancePlayer::BalancePlayer(const GameScene& game, const DesignerData& data, std::uint64_t seed,
                             float skill)
    : game_(game), fallTime_(DropFallTime(data.playfield)), random_(seed), skill_(skill) {}

void BalancePlayer::BeforeFrame(engine::Scene& scene) {
  if (!game_.controlador->comenzar) {
    aim_.reset();
    return;
  }
  // The pool can put the same object on the belt again, so the mark is lifted once it is inactive;
  // otherwise its next pass would be ignored.
  if (lastAimed_ && !lastAimed_->activeInHierarchy()) lastAimed_ = nullptr;
  if (aim_ && !WorthFilling(*aim_->cake, *game_.gameManager)) aim_.reset();
  if (!aim_) aim_ = NextAim(scene);
  const double now = scene.time().time;
  if (!aim_ || now < aim_->tapAt || now < readyAt_) return;
  scene.input().QueuePointerDown(PlayFieldTap(scene.application().screenSize));
  lastAimed_ = aim_->cake;
  aim_.reset();
  readyAt_ = now + kFingerRest;
}

// The wanted cake that reaches the perfect moment first, not yet aimed at on this pass.
std::optional<BalancePlayer::Aim> BalancePlayer::NextAim(engine::Scene& scene) {
  const engine::GameObject* best = nullptr;
  double bestLead = 0;
  for (const engine::GameObject* object : game_.cakePull->cakeList.items()) {
    if (object == lastAimed_ || !WorthFilling(*object, *game_.gameManager)) continue;
    double lead = LeadTime(*object);
    if (lead < 0 || (best && lead >= bestLead)) continue;
    best = object;
    bestLead = lead;
  }
  if (!best) return std::nullopt;
  return Aim{best, scene.time().time + bestLead + TimingError()};
}

double BalancePlayer::LeadTime(const engine::GameObject& object) const {
  const Cake& cake = *object.GetComponent<Cake>();
  const float nozzleX = 0;
  // At x = -3 with direction 1, velocity 2 and a fall of 0.5 s, the lead is 3 / 2 - 0.5 = 1 s.
  float towardsNozzle = (nozzleX - object.transform().position().x) * cake.direccion;
  return towardsNozzle / cake.velocidad - fallTime_;
}

double BalancePlayer::TimingError() {
  if (random_.Value(0, 1) < skill_) return 0;
  // Box-Muller; the first draw stays above 0 so that its logarithm is finite.
  double u = random_.Value(1e-6f, 1);
  double v = random_.Value(0, 1);
  return kSlipSeconds * std::sqrt(-2 * std::log(u)) * std::cos(2 * std::numbers::pi * v);
}
