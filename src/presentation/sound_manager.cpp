#include "presentation/sound_manager.h"

#include <algorithm>

void SoundManager::Iniciar(bool mute) {
  MuteSounds(mute);
  currentAudiosource = 0;
  // Room for the longest path up front: taking any clip afterwards copies into storage the
  // source already has.
  std::size_t longest = 0;
  for (const engine::AudioClip& clip : soundClips) longest = std::max(longest, clip.path.size());
  for (engine::AudioSource* source : audioSources) source->clip.path.reserve(longest);
}

void SoundManager::PlaySound(int clip) {
  engine::AudioSource* source = audioSources[static_cast<std::size_t>(currentAudiosource)];
  source->clip = soundClips[static_cast<std::size_t>(clip)];
  source->Play();
  if (++currentAudiosource >= static_cast<int>(audioSources.size())) currentAudiosource = 0;
}

void SoundManager::MuteSounds(bool mute) {
  for (engine::AudioSource* source : audioSources) source->SetMute(mute);
}
