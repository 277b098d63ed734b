// An audio device that plays nothing and remembers every call, for tests and headless runs.
// Each voice's state follows the calls, so a test can ask what is sounding now.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "engine/audio/audio_device.h"

namespace engine {

class RecordingAudioDevice : public AudioDevice {
 public:
  enum class Kind { Play, Stop, Pause, Resume, SetVolume };

  struct Call {
    Kind kind;
    int voice;
    std::string clip{};  // Play only
    bool loop = false;   // Play only
    float volume = 0;    // Play and SetVolume
  };

  struct Voice {
    std::string clip;
    bool loop = false;
    float volume = 1;
    bool playing = false;  // one-shots stay "playing" here: the device keeps no clock
    bool paused = false;
  };

  // Keeps the most recent `capacity` calls (a long headless run must not grow without end);
  // voice states are always complete.
  explicit RecordingAudioDevice(std::size_t capacity = 100000) : capacity_(capacity) {}

  void Play(int voice, const AudioClip& clip, bool loop, float volume) override {
    Record({Kind::Play, voice, clip.path, loop, volume});
    voices_[voice] = {clip.path, loop, volume, true, false};
  }
  void Stop(int voice) override {
    Record({Kind::Stop, voice});
    voices_[voice].playing = voices_[voice].paused = false;
  }
  void Pause(int voice) override {
    Record({Kind::Pause, voice});
    Voice& v = voices_[voice];
    v.paused = v.playing;
    v.playing = false;
  }
  void Resume(int voice) override {
    Record({Kind::Resume, voice});
    Voice& v = voices_[voice];
    v.playing = v.playing || v.paused;
    v.paused = false;
  }
  void SetVolume(int voice, float volume) override {
    Record({Kind::SetVolume, voice, {}, false, volume});
    voices_[voice].volume = volume;
  }

  const std::deque<Call>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // The state of a voice; a voice never used reads as silent.
  Voice voice(int index) const {
    auto it = voices_.find(index);
    return it == voices_.end() ? Voice{} : it->second;
  }
  // How many Play calls started this clip.
  std::size_t PlayCount(const std::string& clip) const {
    std::size_t count = 0;
    for (const Call& call : calls_) count += call.kind == Kind::Play && call.clip == clip;
    return count;
  }

 private:
  void Record(Call call) {
    if (calls_.size() >= capacity_) calls_.pop_front();
    calls_.push_back(std::move(call));
  }

  std::size_t capacity_;
  std::deque<Call> calls_;
  std::map<int, Voice> voices_;
};

}  // namespace engine
