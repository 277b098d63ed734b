/*
 * Tracks playback in scene time and passes each change on to the audio device if there is one. The
 * state changes even without a device, so isPlaying works from the clock and the clip's length
 * alone.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio_device.h"
#include "engine/core/scene.h"

namespace engine {

namespace {
struct VoiceCounter {
  int next = 0;
};
}  // namespace

void AudioSource::OnAttach() {
  // Numbers only count up, so no two sources in a scene share a voice.
  voice_ = scene().Service<VoiceCounter>().next++;
  scene().Registry<AudioSource>().push_back(this);
}

void AudioSource::OnDetach() {
  // Stopping first silences the voice before the source leaves the registry.
  Stop();
  scene().Unregister(this);
}

void AudioSource::Play() {
  playing_ = true;
  paused_ = false;
  startedAt_ = scene().time().time;
  if (AudioDevice* device = scene().audioDevice(); device && !clip.empty()) {
    device->Play(voice_, clip, loop, EffectiveVolume());
  }
}

void AudioSource::Stop() {
  if (!playing_ && !paused_) return;
  playing_ = false;
  paused_ = false;
  if (AudioDevice* device = scene().audioDevice()) device->Stop(voice_);
}

void AudioSource::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
  pausedAt_ = scene().time().time;
  if (AudioDevice* device = scene().audioDevice()) device->Pause(voice_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  playing_ = true;
  // Moves the start forward by the pause: started at 10, paused at 12 and resumed at 20 gives 18,
  // so a 5-second clip ends at 23.
  startedAt_ += scene().time().time - pausedAt_;
  if (AudioDevice* device = scene().audioDevice()) device->Resume(voice_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (AudioDevice* device = scene().audioDevice()) device->SetVolume(voice_, EffectiveVolume());
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  if (loop || clip.length <= 0) return true;
  return scene().time().time - startedAt_ < clip.length;
}

}  // namespace engine
