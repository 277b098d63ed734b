// An audio device that opens on a thread of its own, started after the first frame is shown, so
// the first frame never waits for the sound system (with no sound server running, finding that
// out can take a tenth of a second) nor shares the processor with it. Until the device is open,
// songs asked for are kept, each voice's latest, and start once it is; one-shot sounds are dropped,
// since they would come late. A device that fails to open leaves the game silent, with its reason
// logged on the game's thread. Without threads (the browser build) the device is opened at once
// when started.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/base/threads.h"

namespace engine {

class OpeningAudioDevice : public AudioDevice {
 public:
  // Runs on the opening thread: the device, or null with `error` saying why there is none.
  using Open = std::function<std::unique_ptr<AudioDevice>(std::string& error)>;

  explicit OpeningAudioDevice(Open open, bool threaded = kThreads);
  ~OpeningAudioDevice() override;  // waits for an opening under way to end
  OpeningAudioDevice(const OpeningAudioDevice&) = delete;
  OpeningAudioDevice& operator=(const OpeningAudioDevice&) = delete;

  // Starts opening the device; again, nothing.
  void Start();
  // Takes the device over once it is open, without waiting, and starts the songs kept for it.
  // True from then on; the backend calls it every frame.
  bool Poll();
  // Starts the opening if it is not started, waits for it to end, then as Poll.
  bool Wait();

  // The device once open; null before, or when there is none.
  AudioDevice* device() const { return device_.get(); }

  void Play(int voice, const AudioClip& clip, bool loop, float volume) override;
  void Stop(int voice) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void SetVolume(int voice, float volume) override;
  void Retry() override;  // the open device's; before it is open there is nothing to retry

 private:
  struct Outcome {
    std::unique_ptr<AudioDevice> device;
    std::string error;
  };
  // A song asked for before the device was open, as it stands now.
  struct Song {
    AudioClip clip;
    float volume = 1;
    bool paused = false;
    bool wanted = false;
  };

  void TakeOver(Outcome outcome);
  Song* SongOf(int voice);

  Open open_;  // until started
  bool threaded_;
  std::future<Outcome> opening_;
  bool settled_ = false;  // the opening has ended and its outcome is taken
  std::unique_ptr<AudioDevice> device_;
  std::vector<Song> songs_;  // by voice
};

}  // namespace engine
