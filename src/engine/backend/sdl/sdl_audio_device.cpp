#include "engine/backend/sdl/sdl_audio_device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine::backend {
namespace {

// 1024 frames at 44.1 kHz is 23 ms: a tap sound lands with the tap.
constexpr int kBufferFrames = 1024;

int MixerVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The mixer converts a clip in a buffer sized for its widest step (four times a mono song) and
// keeps all of it; only the converted sound is needed. The buffer is SDL's, as is its freeing.
void TrimToLength(Mix_Chunk* chunk) {
  if (!chunk->allocated || chunk->alen == 0) return;
  if (void* trimmed = SDL_realloc(chunk->abuf, chunk->alen))
    chunk->abuf = static_cast<Uint8*>(trimmed);
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string audioDir,
                                                     std::size_t budgetBytes) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
      Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
    Log("audio", std::string("no sound device, running silent (") + SDL_GetError() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG);  // WAV needs nothing; a missing decoder shows as a clip that fails
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(std::move(audioDir), budgetBytes));
  device->channels_ = Mix_AllocateChannels(16);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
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

Mix_Chunk* SdlAudioDevice::Chunk(const std::string& path) {
  if (auto it = chunks_.find(path); it != chunks_.end()) {
    it->second.lastPlay = ++plays_;
    return it->second.chunk;
  }
  if (broken_.contains(path)) return nullptr;
  std::string file = dir_ + "/" + path;
  Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
  if (!chunk) {
    Log("audio", "cannot load " + file + " (" + Mix_GetError() + "), it plays nothing");
    broken_.insert(path);
    return nullptr;
  }
  TrimToLength(chunk);
  bytes_ += chunk->alen;
  chunks_.emplace(path, Clip{chunk, ++plays_});
  return chunk;
}

// Paused counts: a paused song resumes where it was.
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

void SdlAudioDevice::Play(int voice, const AudioClip& clip, bool loop, float volume) {
  if (voice < 0) return;
  EnsureVoice(voice);
  if (!HasVoice(voice)) return;
  Mix_HaltChannel(voice);
  Mix_Chunk* chunk = Chunk(clip.path);
  if (!chunk) return;
  Mix_Volume(voice, MixerVolume(volume));
  Mix_PlayChannel(voice, chunk, loop ? -1 : 0);
  EvictOverBudget();
}

// Channel -1 means "every channel" to the mixer: a voice is checked before it is passed on.
void SdlAudioDevice::Stop(int voice) {
  if (HasVoice(voice)) Mix_HaltChannel(voice);
}

void SdlAudioDevice::Pause(int voice) {
  if (HasVoice(voice)) Mix_Pause(voice);
}

void SdlAudioDevice::Resume(int voice) {
  if (HasVoice(voice)) Mix_Resume(voice);
}

void SdlAudioDevice::SetVolume(int voice, float volume) {
  if (HasVoice(voice)) Mix_Volume(voice, MixerVolume(volume));
}

}  // namespace engine::backend
