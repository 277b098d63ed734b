// A small particle emitter in the world: bursts or a steady stream of tinted sprites that move,
// fall, shrink and fade. Capacity is fixed at creation, so playing allocates nothing.
#pragma once

#include <vector>

#include "engine/base/math.h"
#include "engine/core/behaviour.h"
#include "engine/data/json_file.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"

namespace engine {

class ParticleEffect : public Behaviour {
 public:
  struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    float spin = 0;
    float rotation = 0;
    Color color;
  };

  // What the designer sets; a whole look is assigned at once (see ParticleSettingsFromJson).
  struct Settings {
    Sprite sprite;
    std::vector<Color> colors =
        std::vector<Color>(1, Color::White());  // each particle takes one at random
    int maxParticles = 64;
    int burst = 0;            // particles emitted at once by Play()
    float rate = 0;           // particles per second while playing
    float duration = 1;       // seconds a Play() emits for (rate only)
    bool loop = false;        // emit until Stop()
    float startLifetime = 1;  // seconds each particle lives
    Vec2 speedMin{-1, 1};     // start velocity range, units per second
    Vec2 speedMax{1, 2};
    float gravity = 0;        // units per second², downwards
    float startSize = 0.2f;   // units
    float endSizeFactor = 1;  // size at the end of life, as a share of the start size
    float spinMax = 0;        // degrees per second, either way
    int sortingOrder = 20;
  };
  Settings settings;

  void Play();
  void Stop();             // no new particles; those alive fade out
  bool isPlaying() const;  // emitting or with particles alive
  const std::vector<Particle>& particles() const { return particles_; }

  void Awake() override;
  void Update() override;

 private:
  void Emit(int count);
  void OnAttach() override;
  void OnDetach() override;

  std::vector<Particle> particles_;
  bool emitting_ = false;
  float emitTime_ = 0;
  float emitDebt_ = 0;
};

// {"sprite": "playfield/bubble.svg", "burst": 5, "speedMin": [-0.3, 0.4], ...}: every member is
// optional and keeps the default when absent; colours are "#rrggbb[aa]" texts.
ParticleEffect::Settings ParticleSettingsFromJson(const JsonReader& reader);

}  // namespace engine
