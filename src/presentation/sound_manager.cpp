#include "presentation/sound_manager.h"

void SoundManager::Iniciar(bool mute) {
  MuteSounds(mute);
  currentAudiosource = 0;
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
