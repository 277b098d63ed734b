#include "engine/audio/opening_audio_device.h"

#include <chrono>
#include <utility>

#include "engine/core/log.h"

namespace engine {

OpeningAudioDevice::OpeningAudioDevice(Open open, bool threaded)
    : open_(std::move(open)), threaded_(threaded) {}

void OpeningAudioDevice::Start() {
  if (!open_) return;
  auto run = [open = std::move(open_)] {
    Outcome outcome;
    outcome.device = open(outcome.error);
    return outcome;
  };
  open_ = nullptr;
  if (threaded_) {
    opening_ = std::async(std::launch::async, std::move(run));
  } else {
    TakeOver(run());
  }
}

OpeningAudioDevice::~OpeningAudioDevice() {
  if (opening_.valid()) opening_.wait();
}

bool OpeningAudioDevice::Poll() {
  if (settled_) return true;
  if (!opening_.valid()) return false;  // not started
  if (opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  TakeOver(opening_.get());
  return true;
}

bool OpeningAudioDevice::Wait() {
  Start();
  if (!settled_) TakeOver(opening_.get());
  return true;
}

void OpeningAudioDevice::TakeOver(Outcome outcome) {
  settled_ = true;
  device_ = std::move(outcome.device);
  if (!device_) {
    Log("audio", outcome.error);
  } else {
    for (int voice = 0; voice < static_cast<int>(songs_.size()); ++voice) {
      const Song& song = songs_[static_cast<std::size_t>(voice)];
      if (!song.wanted) continue;
      device_->Play(voice, song.clip, true, song.volume);
      if (song.paused) device_->Pause(voice);
    }
  }
  songs_ = {};
}

OpeningAudioDevice::Song* OpeningAudioDevice::SongOf(int voice) {
  if (voice < 0 || static_cast<std::size_t>(voice) >= songs_.size()) return nullptr;
  Song& song = songs_[static_cast<std::size_t>(voice)];
  return song.wanted ? &song : nullptr;
}

void OpeningAudioDevice::Play(int voice, const AudioClip& clip, bool loop, float volume) {
  if (Poll()) {
    if (device_) device_->Play(voice, clip, loop, volume);
    return;
  }
  if (voice < 0) return;
  if (static_cast<std::size_t>(voice) >= songs_.size())
    songs_.resize(static_cast<std::size_t>(voice) + 1);
  // A one-shot sound on a voice stops its song, as it would on the device.
  songs_[static_cast<std::size_t>(voice)] = loop ? Song{clip, volume, false, true} : Song{};
}

void OpeningAudioDevice::Stop(int voice) {
  if (Poll()) {
    if (device_) device_->Stop(voice);
  } else if (Song* song = SongOf(voice)) {
    *song = {};
  }
}

void OpeningAudioDevice::Pause(int voice) {
  if (Poll()) {
    if (device_) device_->Pause(voice);
  } else if (Song* song = SongOf(voice)) {
    song->paused = true;
  }
}

void OpeningAudioDevice::Resume(int voice) {
  if (Poll()) {
    if (device_) device_->Resume(voice);
  } else if (Song* song = SongOf(voice)) {
    song->paused = false;
  }
}

void OpeningAudioDevice::Retry() {
  if (Poll() && device_) device_->Retry();
}

void OpeningAudioDevice::SetVolume(int voice, float volume) {
  if (Poll()) {
    if (device_) device_->SetVolume(voice, volume);
  } else if (Song* song = SongOf(voice)) {
    song->volume = volume;
  }
}

}  // namespace engine
