// The engine's audio device over SDL_mixer: one mixer channel per voice, clips loaded whole and
// cached by path. Songs loop on their own voice like any other clip.
#pragma once

#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/audio_device.h"

namespace engine::backend {

class SdlAudioDevice : public AudioDevice {
 public:
  // Opens the sound device; nothing (and one log line) when there is none, and the game runs
  // silent. `audioDir` is assets/audio.
  static std::unique_ptr<SdlAudioDevice> Open(std::string audioDir);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  void Play(int voice, const AudioClip& clip, bool loop, float volume) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetVolume(int voice, float volume) override;

 private:
  explicit SdlAudioDevice(std::string audioDir) : dir_(std::move(audioDir)) {}
  Mix_Chunk* Chunk(const std::string& path);
  bool HasVoice(int voice) const { return voice >= 0 && voice < channels_; }
  void EnsureVoice(int voice);

  std::string dir_;
  int channels_ = 0;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  std::unordered_set<std::string> broken_;
};

}  // namespace engine::backend
