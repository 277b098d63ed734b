// Sound effects: each effect takes the next source of the pool in turn, so up to N effects sound
// together and the (N+1)-th cuts off the oldest.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"

class SoundManager : public engine::Behaviour {
 public:
  // Indices into soundClips, by event.
  enum Clip {
    kClick = 0,
    kRunStart = 1,
    kTap = 2,
    kFill = 3,
    kMiss = 4,
    kCelebration = 5,
    kMoreCream = 6,
    kFakeHit = 7,
    kGameOver = 8,
  };

  std::vector<engine::AudioClip> soundClips;
  std::vector<engine::AudioSource*> audioSources;
  int currentAudiosource = 0;

  void Iniciar(bool mute);  // start-up: every source takes the switch, the rotation restarts
  void PlaySound(int clip);
  void MuteSounds(bool mute);  // true silences
};
