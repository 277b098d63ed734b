// Music: song 0 in the menus, one of songs 1 to 3 during a run, on one source.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"

class MusicManager : public engine::Behaviour {
 public:
  static constexpr int kMenuSong = 0;

  std::vector<engine::AudioClip> canciones;
  engine::AudioSource* audioSource = nullptr;

  void IniciarMusicManager(bool mute);  // start-up: the menu song, silent when muted
  void PlaySong(int song);
  // A run coming back from its pause goes on with the song where it was held; a new run (or a
  // song stopped meanwhile) starts `song` from its beginning.
  void ResumeOrPlay(int song);
  void MuteMusic(bool mute);  // true stops the music; false restarts the loaded song
  void StopMusic();           // the song stays loaded
};
