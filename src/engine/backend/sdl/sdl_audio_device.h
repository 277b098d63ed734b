// The engine's audio device over SDL_mixer: one mixer channel per voice, clips decoded whole when
// first played and cached by path. Songs loop on their own voice like any other clip; a decoded
// song is about 3 MB, so clips that are not playing are let go once the cache passes its budget.
#pragma once

#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/audio_device.h"

namespace engine::backend {

class SdlAudioDevice : public AudioDevice {
 public:
  // Opens the sound device; nothing (and one log line) when there is none, and the game runs
  // silent. `audioDir` is assets/audio. Over `budgetBytes` of decoded clips, those not playing go,
  // least recently started first: one song and every sound effect fit in the default.
  static std::unique_ptr<SdlAudioDevice> Open(std::string audioDir,
                                              std::size_t budgetBytes = std::size_t{6} << 20);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  void Play(int voice, const AudioClip& clip, bool loop, float volume) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetVolume(int voice, float volume) override;

  std::size_t bytes() const { return bytes_; }  // decoded clips held
  std::size_t count() const { return chunks_.size(); }

 private:
  struct Clip {
    Mix_Chunk* chunk = nullptr;
    std::uint64_t lastPlay = 0;
  };

  SdlAudioDevice(std::string audioDir, std::size_t budgetBytes)
      : dir_(std::move(audioDir)), budget_(budgetBytes) {}
  Mix_Chunk* Chunk(const std::string& path);
  bool HasVoice(int voice) const { return voice >= 0 && voice < channels_; }
  void EnsureVoice(int voice);
  bool Sounding(const Mix_Chunk* chunk) const;
  void EvictOverBudget();

  std::string dir_;
  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::uint64_t plays_ = 0;
  int channels_ = 0;
  std::unordered_map<std::string, Clip> chunks_;
  std::unordered_set<std::string> broken_;
};

}  // namespace engine::backend
