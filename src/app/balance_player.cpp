#include "app/balance_player.h"

#include <cmath>
#include <numbers>

#include "game/game_manager.h"
#include "playfield/cake.h"
#include "playfield/controlador.h"
#include "playfield/object_pool.h"

BalancePlayer::BalancePlayer(const GameScene& game, const DesignerData& data, std::uint64_t seed,
                             float skill)
    : game_(game),
      // The drop meets a cake about its top, a little below the full height of the art.
      fallTime_((data.playfield.nozzleY - (data.playfield.cakeY + 0.9f)) /
                std::abs(data.playfield.dropSpeed)),
      random_(seed),
      skill_(skill) {}

void BalancePlayer::BeforeFrame(engine::Scene& scene) {
  if (!game_.controlador->comenzar) {
    aim_.reset();
    return;
  }
  if (lastAimed_ && !lastAimed_->activeInHierarchy()) lastAimed_ = nullptr;
  if (aim_ && !Wanted(*aim_->cake)) aim_.reset();
  if (!aim_) aim_ = NextAim(scene);
  const double now = scene.time().time;
  if (!aim_ || now < aim_->tapAt || now < readyAt_) return;
  engine::Vec2 screen = scene.application().screenSize;
  scene.input().QueuePointerDown({screen.x * 0.5f, screen.y * 0.62f});
  lastAimed_ = aim_->cake;
  aim_.reset();
  readyAt_ = now + kFingerRest;
}

// The wanted cake that reaches the perfect moment first, not yet aimed at on this pass.
std::optional<BalancePlayer::Aim> BalancePlayer::NextAim(engine::Scene& scene) {
  const engine::GameObject* best = nullptr;
  double bestLead = 0;
  for (const engine::GameObject* object : game_.gameManager->cakePull->cakeList.items()) {
    if (object == lastAimed_ || !Wanted(*object)) continue;
    double lead = LeadTime(*object);
    if (lead < 0 || (best && lead >= bestLead)) continue;
    best = object;
    bestLead = lead;
  }
  if (!best) return std::nullopt;
  return Aim{best, scene.time().time + bestLead + TimingError()};
}

bool BalancePlayer::Wanted(const engine::GameObject& object) const {
  if (!object.activeInHierarchy()) return false;
  const Cake& cake = *object.GetComponent<Cake>();
  const GameManager& gm = *game_.gameManager;
  return !cake.full && !cake.fakeCake && (!gm.challengeMode || gm.CheckCakeCorrect(cake.cakeColor));
}

double BalancePlayer::LeadTime(const engine::GameObject& object) const {
  const Cake& cake = *object.GetComponent<Cake>();
  const float nozzleX = 0;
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
