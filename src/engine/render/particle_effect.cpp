#include "engine/render/particle_effect.h"

#include <algorithm>

#include "engine/core/scene.h"

namespace engine {

void ParticleEffect::OnAttach() { scene().Registry<ParticleEffect>().push_back(this); }
void ParticleEffect::OnDetach() { scene().Unregister(this); }

void ParticleEffect::Awake() { particles_.reserve(static_cast<std::size_t>(maxParticles)); }

void ParticleEffect::Play() {
  emitting_ = rate > 0;
  emitTime_ = 0;
  emitDebt_ = 0;
  Emit(burst);
}

void ParticleEffect::Stop() { emitting_ = false; }

bool ParticleEffect::isPlaying() const { return emitting_ || !particles_.empty(); }

void ParticleEffect::Emit(int count) {
  Random& random = scene().random();
  Vec2 origin = transform().position();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    p.position = origin;
    p.velocity = {random.Value(speedMin.x, speedMax.x), random.Value(speedMin.y, speedMax.y)};
    p.lifetime = startLifetime;
    p.size = startSize;
    p.spin = random.Value(-spinMax, spinMax);
    p.color = colors[static_cast<std::size_t>(random.RangeExclusive(0, static_cast<int>(colors.size())))];
    particles_.push_back(p);
  }
}

void ParticleEffect::Update() {
  float dt = scene().time().deltaTime;
  if (emitting_) {
    emitDebt_ += rate * dt;
    int count = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(count);
    Emit(count);
    emitTime_ += dt;
    if (!loop && emitTime_ >= duration) emitting_ = false;
  }
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace engine
