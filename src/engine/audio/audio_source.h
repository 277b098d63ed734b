// Plays one clip at a time. A muted source keeps playing silently, so unmuting mid-song
// continues where the song is.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioClip clip;
  bool loop = false;
  float volume = 1;

  void Play();  // from the beginning
  void Stop();
  void Pause();  // Play() afterwards starts again from the beginning
  void UnPause();

  bool mute() const { return mute_; }
  void SetMute(bool mute);

  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  int voice() const { return voice_; }

 private:
  void OnAttach() override;
  void OnDetach() override;
  float EffectiveVolume() const { return mute_ ? 0.0f : volume; }

  bool mute_ = false;
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0;
  double pausedAt_ = 0;
  int voice_ = -1;
};

}  // namespace engine
