#include "engine/backend/sdl/sdl_audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"

namespace engine::backend {
namespace {

// 1024 frames at 44.1 kHz is 23 ms: a tap sound lands with the tap.
constexpr int kBufferFrames = 1024;

int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The mixer converts a clip in a buffer sized for its widest step (four times a mono clip) and
// keeps all of it; only the converted sound is needed. The buffer is SDL's, as is its freeing.
void TrimToLength(Mix_Chunk* chunk) {
  if (!chunk->allocated || chunk->alen == 0) return;
  if (void* trimmed = SDL_realloc(chunk->abuf, chunk->alen))
    chunk->abuf = static_cast<Uint8*>(trimmed);
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string audioDir,
                                                     std::size_t budgetBytes) {
  std::string error;
  auto device = Open(std::move(audioDir), error, budgetBytes);
  if (!device) Log("audio", error);
  return device;
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string audioDir, std::string& error,
                                                     std::size_t budgetBytes) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
      Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    error = std::string("no sound device, running silent (") + SDL_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);  // WAV needs nothing; a missing decoder shows as a clip that fails
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(std::move(audioDir), budgetBytes));
  device->channels_ = Mix_AllocateChannels(16);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  Mix_HaltMusic();
  if (stream_) Mix_FreeMusic(stream_);
  Mix_HaltChannel(-1);
  for (auto& [path, clip] : chunks_) Mix_FreeChunk(clip.chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::EnsureVoice(int voice) {
  // Voices are numbered densely from 0 as sources are made; grow in steps, not one at a time.
  if (voice < channels_) return;
  channels_ = Mix_AllocateChannels(std::max(voice + 1, channels_ * 2));
}

void SdlAudioDevice::Fail(const std::string& path) {
  if (reported_.insert(path).second)
    Log("audio",
        "cannot load " + dir_ + "/" + path + " (" + Mix_GetError() + "), it plays nothing");
  broken_.insert(path);
}

Mix_Chunk* SdlAudioDevice::Chunk(const std::string& path) {
  if (auto it = chunks_.find(path); it != chunks_.end()) {
    it->second.lastPlay = ++plays_;
    return it->second.chunk;
  }
  Mix_Chunk* chunk = Mix_LoadWAV((dir_ + "/" + path).c_str());
  if (!chunk) {
    Fail(path);
    return nullptr;
  }
  TrimToLength(chunk);
  bytes_ += chunk->alen;
  chunks_.emplace(path, Clip{chunk, ++plays_});
  return chunk;
}

// Paused counts: a paused clip resumes where it was.
bool SdlAudioDevice::Sounding(const Mix_Chunk* chunk) const {
  for (int voice = 0; voice < channels_; ++voice) {
    if (Mix_GetChunk(voice) == chunk && (Mix_Playing(voice) || Mix_Paused(voice))) return true;
  }
  return false;
}

void SdlAudioDevice::EvictOverBudget() {
  while (bytes_ > budget_) {
    auto oldest = chunks_.end();
    for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
      bool older = oldest == chunks_.end() || it->second.lastPlay < oldest->second.lastPlay;
      if (older && !Sounding(it->second.chunk)) oldest = it;
    }
    if (oldest == chunks_.end()) return;  // everything held is sounding
    bytes_ -= oldest->second.chunk->alen;
    Mix_FreeChunk(oldest->second.chunk);
    chunks_.erase(oldest);
  }
}

void SdlAudioDevice::Stream(int voice, const std::string& path, float volume) {
  if (path != streamPath_) {
    if (stream_) Mix_FreeMusic(stream_);
    stream_ = Mix_LoadMUS((dir_ + "/" + path).c_str());
    streamPath_ = stream_ ? path : std::string();
    if (!stream_) {
      Fail(path);
      return;
    }
  }
  Mix_VolumeMusic(MixerVolume(volume));
  if (Mix_PlayMusic(stream_, -1) == 0) streamVoice_ = voice;
}

void SdlAudioDevice::Play(int voice, const AudioClip& clip, bool loop, float volume) {
  if (voice < 0) return;
  EnsureVoice(voice);
  if (!HasVoice(voice)) return;
  Stop(voice);
  if (broken_.contains(clip.path)) {
    if (loop) wanted_ = WantedSong{voice, clip, volume};
    return;
  }
  if (loop && streamVoice_ < 0) {
    Stream(voice, clip.path, volume);
    if (!Streams(voice)) wanted_ = WantedSong{voice, clip, volume};
    return;
  }
  Mix_Chunk* chunk = Chunk(clip.path);
  if (!chunk) return;
  Mix_Volume(voice, MixerVolume(volume));
  Mix_PlayChannel(voice, chunk, loop ? -1 : 0);
  EvictOverBudget();
}

void SdlAudioDevice::Retry() {
  broken_.clear();
  if (!wanted_) return;
  const WantedSong song = *std::exchange(wanted_, std::nullopt);
  Play(song.voice, song.clip, true, song.volume);
  if (song.paused) Pause(song.voice);
}

// Channel -1 means "every channel" to the mixer: a voice is checked before it is passed on.
void SdlAudioDevice::Stop(int voice) {
  if (wanted_ && wanted_->voice == voice) wanted_.reset();
  if (Streams(voice)) {
    Mix_HaltMusic();
    streamVoice_ = -1;
  }
  if (HasVoice(voice)) Mix_HaltChannel(voice);
}

void SdlAudioDevice::Pause(int voice) {
  if (wanted_ && wanted_->voice == voice) wanted_->paused = true;
  if (Streams(voice)) Mix_PauseMusic();
  if (HasVoice(voice)) Mix_Pause(voice);
}

void SdlAudioDevice::Resume(int voice) {
  if (wanted_ && wanted_->voice == voice) wanted_->paused = false;
  if (Streams(voice)) Mix_ResumeMusic();
  if (HasVoice(voice)) Mix_Resume(voice);
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
  if (wanted_ && wanted_->voice == voice) wanted_->volume = volume;
  if (Streams(voice)) Mix_VolumeMusic(MixerVolume(volume));
  if (HasVoice(voice)) Mix_Volume(voice, MixerVolume(volume));
}

}  // namespace engine::backend
