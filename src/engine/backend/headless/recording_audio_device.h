// An audio device that plays nothing and remembers every call, for tests and headless runs.
// Each voice's state follows the calls, so a test can ask what is sounding now.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

class RecordingAudioDevice : public AudioDevice {
 public:
  enum class Kind { Play, Stop, Pause, Resume, SetVolume };

  struct Call {
    Kind kind;
    int voice;
    std::string_view clip{};  // Play only; the device keeps the text
    bool loop = false;        // Play only
    float volume = 0;         // Play and SetVolume
  };

  struct Voice {
    std::string_view clip;
    bool loop = false;
    float volume = 1;
    bool playing = false;  // one-shots stay "playing" here: the device keeps no clock
    bool paused = false;
  };

  // Keeps the most recent `capacity` calls (a long headless run must not grow without end);
  // voice states are always complete.
  explicit RecordingAudioDevice(std::size_t capacity = 100000) : capacity_(capacity) {
    calls_.reserve(2 * capacity_);  // the most Record ever holds, so it never reallocates
  }

  void Play(int voice, const AudioClip& clip, bool loop, float volume) override {
    const std::string_view path = Intern(clip.path);
    Record({Kind::Play, voice, path, loop, volume});
    voices_[voice] = {path, loop, volume, true, false};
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

  std::span<const Call> calls() const { return std::span(calls_).subspan(first_); }
  void ClearCalls() {
    calls_.clear();
    first_ = 0;
  }
  // The state of a voice; a voice never used reads as silent.
  Voice voice(int index) const {
    auto it = voices_.find(index);
    return it == voices_.end() ? Voice{} : it->second;
  }
  // How many Play calls started this clip.
  std::size_t PlayCount(std::string_view clip) const {
    std::size_t count = 0;
    for (const Call& call : calls()) count += call.kind == Kind::Play && call.clip == clip;
    return count;
  }

 private:
  // A run plays the same few clips over and over: each path is copied once.
  std::string_view Intern(const std::string& path) {
    auto it = clipPaths_.find(path);
    if (it == clipPaths_.end()) it = clipPaths_.insert(path).first;
    return *it;
  }

  // The oldest calls go in one move once as many have been dropped as are kept, so a call costs
  // little on average and the buffer never grows past what the constructor reserved.
  void Record(const Call& call) {
    if (capacity_ == 0) return;
    if (calls_.size() - first_ == capacity_) ++first_;
    if (first_ == capacity_) {
      calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(first_));
      first_ = 0;
    }
    calls_.push_back(call);
  }

  std::size_t capacity_;
  std::vector<Call> calls_;
  std::size_t first_ = 0;  // calls_ before it are dropped
  std::set<std::string, std::less<>> clipPaths_;
  std::map<int, Voice> voices_;
};

}  // namespace engine
