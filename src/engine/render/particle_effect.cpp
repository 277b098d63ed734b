/*
 * Emits, moves and expires particles, and reads an emitter's settings from JSON. Play() emits the
 * burst and starts the steady stream; Update() then adds what the rate is due, advances the
 * particles and removes the expired ones. Both emit through Emit(), which enforces maxParticles.
 */
#include "engine/render/particle_effect.h"

#include <algorithm>

#include "engine/core/scene.h"

namespace engine {

void ParticleEffect::OnAttach() { scene().Registry<ParticleEffect>().push_back(this); }
void ParticleEffect::OnDetach() { scene().Unregister(this); }

void ParticleEffect::Awake() {
  // Emit() never exceeds maxParticles, so the storage does not grow unless that setting is raised
  // after this.
  particles_.reserve(static_cast<std::size_t>(settings.maxParticles));
}

void ParticleEffect::Play() {
  // With no rate only the burst is emitted, and isPlaying() then lasts as long as particles live.
  // Particles from an earlier Play() remain and count towards the limit.
  emitting_ = settings.rate > 0;
  emitTime_ = 0;
  emitDebt_ = 0;
  Emit(settings.burst);
}

void ParticleEffect::Stop() { emitting_ = false; }

bool ParticleEffect::isPlaying() const { return emitting_ || !particles_.empty(); }

void ParticleEffect::Emit(int count) {
  Random& random = scene().random();
  Vec2 origin = transform().position();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings.maxParticles; ++i) {
    Particle p;
    p.position = origin;
    p.velocity = {random.Value(settings.speedMin.x, settings.speedMax.x),
                  random.Value(settings.speedMin.y, settings.speedMax.y)};
    p.lifetime = settings.startLifetime;
    p.size = settings.startSize;
    p.spin = random.Value(-settings.spinMax, settings.spinMax);
    // The index is drawn from the list's size, so colors must not be empty.
    p.color = settings.colors[static_cast<std::size_t>(
        random.RangeExclusive(0, static_cast<int>(settings.colors.size())))];
    particles_.push_back(p);
  }
}

void ParticleEffect::Update() {
  float dt = scene().time().deltaTime;
  if (emitting_) {
    emitDebt_ += settings.rate * dt;
    int count = static_cast<int>(emitDebt_);
    // Keeps the fraction for later frames: at 20 per second and 0.016 s a frame adds 0.32, so the
    // fourth reaches 1.28, emits one and keeps 0.28. Particles that Emit() had no room for are not
    // owed later.
    emitDebt_ -= static_cast<float>(count);
    Emit(count);
    emitTime_ += dt;
    // Tested after emitting, so the frame that reaches the duration still emits its share.
    if (!settings.loop && emitTime_ >= settings.duration) emitting_ = false;
  }
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so this frame's gravity already counts in the move.
    // Particles emitted above are advanced by the full frame too.
    p.velocity.y -= settings.gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

namespace {
Vec2 ReadVec2(const JsonReader& r) {
  if (r.Size() != 2) r.Fail("expected two numbers");
  return {r[0].Float(), r[1].Float()};
}
}  // namespace

ParticleEffect::Settings ParticleSettingsFromJson(const JsonReader& r) {
  ParticleEffect::Settings s;
  // The JSON gives only the path; the design size is fixed at 32 by 32 pixels.
  if (r.Has("sprite")) s.sprite = {r["sprite"].String(), {32, 32}};
  if (r.Has("colors")) {
    JsonReader list = r["colors"];
    // The listed colours replace the default white rather than joining it.
    s.colors.clear();
    for (std::size_t i = 0; i < list.Size(); ++i) {
      auto color = ParseHexColor(list[i].String());
      if (!color) list[i].Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
      s.colors.push_back(*color);
    }
    if (s.colors.empty()) list.Fail("needs at least one colour");
  }
  if (r.Has("maxParticles")) s.maxParticles = r["maxParticles"].Int();
  if (r.Has("burst")) s.burst = r["burst"].Int();
  if (r.Has("rate")) s.rate = r["rate"].Float();
  if (r.Has("duration")) s.duration = r["duration"].Float();
  if (r.Has("loop")) s.loop = r["loop"].Bool();
  if (r.Has("startLifetime")) s.startLifetime = r["startLifetime"].Float();
  if (r.Has("speedMin")) s.speedMin = ReadVec2(r["speedMin"]);
  if (r.Has("speedMax")) s.speedMax = ReadVec2(r["speedMax"]);
  if (r.Has("gravity")) s.gravity = r["gravity"].Float();
  if (r.Has("startSize")) s.startSize = r["startSize"].Float();
  if (r.Has("endSizeFactor")) s.endSizeFactor = r["endSizeFactor"].Float();
  if (r.Has("spinMax")) s.spinMax = r["spinMax"].Float();
  if (r.Has("sortingOrder")) s.sortingOrder = r["sortingOrder"].Int();
  return s;
}

}  // namespace engine
