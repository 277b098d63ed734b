// What a backend plays sound through. Each source has its own voice (a mixer channel).
#pragma once

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void Play(int voice, const AudioClip& clip, bool loop, float volume) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  // Files under the audio folder arrived after the device opened (the browser fetches the sounds
  // once the game is up): what failed to load is tried again.
  virtual void Retry() {}
};

}  // namespace engine
