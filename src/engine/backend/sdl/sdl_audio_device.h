// The engine's audio device over SDL_mixer: one mixer channel per voice, clips decoded whole when
// first played and cached by path, and clips that are not playing let go once the cache passes
// its budget. A looping clip is a song: it streams from its file on the mixer's music stream
// instead (a decoded song is about 3 MB, and decoding it took a frame); a second song looping
// while the first still streams plays decoded on its voice. Files that arrive after the device
// opened (the browser fetches the sounds once the game is up) are taken up by Retry().
#pragma once

#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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
                                              std::size_t budgetBytes = kDefaultBudget);
  // The same, but says why there is no device in `error` instead of logging it: for opening on
  // another thread (engine::OpeningAudioDevice), where SDL's error text is that thread's.
  static std::unique_ptr<SdlAudioDevice> Open(std::string audioDir, std::string& error,
                                              std::size_t budgetBytes = kDefaultBudget);
  static constexpr std::size_t kDefaultBudget = std::size_t{6} << 20;
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  void Play(int voice, const AudioClip& clip, bool loop, float volume) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetVolume(int voice, float volume) override;

  // New files are there: clips that failed to load are tried again from their next start, and
  // the song that could not start on a voice still playing it starts now.
  void Retry() override;

  std::size_t bytes() const { return bytes_; }  // decoded clips held
  std::size_t count() const { return chunks_.size(); }

 private:
  struct Clip {
    Mix_Chunk* chunk = nullptr;
    std::uint64_t lastPlay = 0;
  };
  // A song asked for whose file would not load, as its voice stands now.
  struct WantedSong {
    int voice = -1;
    AudioClip clip;
    float volume = 1;
    bool paused = false;
  };

  SdlAudioDevice(std::string audioDir, std::size_t budgetBytes)
      : dir_(std::move(audioDir)), budget_(budgetBytes) {}
  Mix_Chunk* Chunk(const std::string& path);
  // Logged once, also past a retry; the clip plays nothing until a retry loads it.
  void Fail(const std::string& path);
  bool HasVoice(int voice) const { return voice >= 0 && voice < channels_; }
  void EnsureVoice(int voice);
  bool Sounding(const Mix_Chunk* chunk) const;
  void EvictOverBudget();
  void Stream(int voice, const std::string& path, float volume);
  bool Streams(int voice) const { return voice >= 0 && voice == streamVoice_; }

  std::string dir_;
  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::uint64_t plays_ = 0;
  int channels_ = 0;
  std::unordered_map<std::string, Clip> chunks_;
  Mix_Music* stream_ = nullptr;
  std::string streamPath_;  // of `stream_`, kept loaded for the song's next start
  int streamVoice_ = -1;    // the voice the stream plays for; -1 while it is stopped
  std::unordered_set<std::string> broken_;
  std::unordered_set<std::string> reported_;
  std::optional<WantedSong> wanted_;
};

}  // namespace engine::backend
