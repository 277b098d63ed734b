#include "presentation/music_manager.h"

void MusicManager::IniciarMusicManager(bool mute) {
  audioSource->SetMute(mute);
  PlaySong(kMenuSong);
}

void MusicManager::PlaySong(int song) {
  audioSource->clip = canciones[static_cast<std::size_t>(song)];
  audioSource->Play();
}

void MusicManager::ResumeOrPlay(int song) {
  if (audioSource->isPaused()) {
    audioSource->UnPause();
  } else {
    PlaySong(song);
  }
}

void MusicManager::MuteMusic(bool mute) {
  audioSource->SetMute(mute);
  if (mute) {
    audioSource->Stop();
  } else {
    audioSource->Play();
  }
}

void MusicManager::StopMusic() { audioSource->Stop(); }
