// The mixer-backed audio device on SDL's dummy sound driver: channels are real, nothing sounds.
#include "engine/backend/sdl/sdl_audio_device.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine::backend {
namespace {

namespace fs = std::filesystem;

// Ten seconds of 8 kHz mono silence: long enough that a one-shot is still playing when checked.
void WriteSilentWav(const fs::path& path) {
  // Samples take two bytes each: 8000 × 10 = 80000 samples, or 160000 bytes of data.
  const std::uint32_t rate = 8000, samples = rate * 10, dataBytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size leaves out its own eight-byte header: 36 more header bytes plus the data, here
  // 160036.
  out.write("RIFF", 4), u32(36 + dataBytes), out.write("WAVEfmt ", 8);
  // In the order the format fixes: chunk length, PCM, one channel, samples a second, bytes a
  // second, bytes a frame, bits a sample.
  u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
  out.write("data", 4), u32(dataBytes);
  std::vector<char> silence(dataBytes, 0);
  out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// Changes two things that belong to the whole process, SDL's driver hint and the log sink, and
// puts both back so that later tests do not inherit them.
class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  SdlAudioDeviceTest()
      : dir_(fs::path(::testing::TempDir()) /
             ("sdl_audio_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(dir_ / "sfx");
    WriteSilentWav(dir_ / "sfx" / "silence.wav");
    // Has to be set before a test calls Open, since SDL picks the driver when audio starts.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    previousSink_ = SetLogSink([this](std::string_view line) { log_.emplace_back(line); });
  }
  ~SdlAudioDeviceTest() override {
    // The sink captures `this` and writes to log_, so it must be replaced before the members are
    // destroyed.
    SetLogSink(std::move(previousSink_));
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    fs::remove_all(dir_);
  }

  fs::path dir_;
  std::vector<std::string> log_;
  LogSink previousSink_;
};

// Paths are relative to the directory given to Open. This one's length matches the ten seconds
// written to the file; no file is written for kMissing.
const AudioClip kSilence{"sfx/silence.wav", 10};
const AudioClip kMissing{"sfx/missing.wav", 1};

TEST_F(SdlAudioDeviceTest, PlaysPausesAndStopsItsVoices) {
  auto device = SdlAudioDevice::Open(dir_.string());
  ASSERT_NE(device, nullptr);
  device->Play(0, kSilence, false, 0.5f);
  // Voice n plays a decoded clip on mixer channel n, so the checks can ask SDL_mixer directly.
  EXPECT_EQ(Mix_Playing(0), 1);
  // A volume of -1 only asks for the current one. 0.5 of the maximum 128 is 64.
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);

  device->Pause(0);
  EXPECT_EQ(Mix_Paused(0), 1);
  device->Resume(0);
  EXPECT_EQ(Mix_Paused(0), 0);

  device->SetVolume(0, 0);
  EXPECT_EQ(Mix_Volume(0, -1), 0);
  EXPECT_EQ(Mix_Playing(0), 1) << "a muted voice keeps playing";
  device->SetVolume(0, 2);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME) << "volume is clamped";

  device->Play(1, kSilence, false, 1);
  EXPECT_EQ(Mix_Playing(1), 1);
  // SDL_mixer reads channel -1 as all channels, so a voice number passed on unchecked would
  // silence both voices here.
  device->Stop(-1);
  EXPECT_EQ(Mix_Playing(0) + Mix_Playing(1), 2) << "no voice -1 is not every voice";

  device->Stop(0);
  EXPECT_EQ(Mix_Playing(0), 0);
  EXPECT_EQ(Mix_Playing(1), 1);
  EXPECT_TRUE(log_.empty());
}

TEST_F(SdlAudioDeviceTest, GrowsChannelsForEveryVoice) {
  auto device = SdlAudioDevice::Open(dir_.string());
  ASSERT_NE(device, nullptr);
  // SDL_mixer starts with eight channels; voice 40 needs at least 41, because channels count from
  // 0.
  device->Play(40, kSilence, false, 1);
  EXPECT_GT(Mix_AllocateChannels(-1), 40);
  EXPECT_EQ(Mix_Playing(40), 1);
}

TEST_F(SdlAudioDeviceTest, AClipThatFailsToLoadLogsOnceAndPlaysNothing) {
  auto device = SdlAudioDevice::Open(dir_.string());
  ASSERT_NE(device, nullptr);
  // Gives voice 2 something to replace, so the silence checked below shows that the failed Play
  // ended it.
  device->Play(2, kSilence, false, 1);
  device->Play(2, kMissing, false, 1);
  device->Play(2, kMissing, false, 1);
  EXPECT_EQ(Mix_Playing(2), 0) << "a new clip replaces the old one even when it cannot play";
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("[audio]"), std::string::npos);
  EXPECT_NE(log_[0].find("missing.wav"), std::string::npos);
}

TEST_F(SdlAudioDeviceTest, ASongStreamsAndAnswersToItsVoice) {
  auto device = SdlAudioDevice::Open(dir_.string());
  ASSERT_NE(device, nullptr);
  // The loop flag makes this a song: it goes to SDL_mixer's single music stream, and channel 3
  // stays idle.
  device->Play(3, kSilence, true, 0.5f);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_EQ(Mix_Playing(3), 0);
  EXPECT_EQ(device->count(), 0u) << "nothing decoded whole";
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

  device->Pause(3);
  EXPECT_EQ(Mix_PausedMusic(), 1);
  device->Resume(3);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  device->SetVolume(3, 0);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  EXPECT_EQ(Mix_PlayingMusic(), 1) << "a muted song keeps playing";
  device->Stop(4);
  device->Pause(4);
  // SDL_mixer counts paused music as playing, so the difference is 1 only while the song plays
  // unpaused.
  EXPECT_EQ(Mix_PlayingMusic() - Mix_PausedMusic(), 1) << "another voice leaves the song alone";

  // Voice 3 still holds the one music stream, so this loop has to go to channel 4.
  device->Play(4, kSilence, true, 1);
  EXPECT_EQ(Mix_Playing(4), 1) << "a second song plays decoded while the first streams";
  device->Play(3, kSilence, false, 1);
  EXPECT_EQ(Mix_PlayingMusic(), 0) << "a new clip on the song's voice ends the song";
  EXPECT_EQ(Mix_Playing(3), 1);
  device->Stop(3);
  // Voice 4 is still looping on its channel; what matters is that the stream itself is free.
  device->Play(5, kSilence, true, 1);
  EXPECT_EQ(Mix_PlayingMusic(), 1) << "a stopped stream is free for the next song";
  device->Stop(5);
  EXPECT_EQ(Mix_PlayingMusic(), 0);

  device->Play(6, kMissing, true, 1);
  device->Play(6, kMissing, true, 1);
  EXPECT_EQ(Mix_PlayingMusic(), 0);
  ASSERT_EQ(log_.size(), 1u) << "a song that cannot load is logged once";
  EXPECT_NE(log_[0].find("missing.wav"), std::string::npos);
}

// The browser fetches the sounds after the game is up: a song asked for before its file came
// starts once it comes, as its voice stands then.
TEST_F(SdlAudioDeviceTest, ASongWhoseFileComesLateStartsOnRetry) {
  const AudioClip late{"music/late.wav", 10};
  struct Case {
    const char* what;
    void (*meanwhile)(SdlAudioDevice&);
    int playing, paused;
  };
  const Case cases[] = {
      {"left as it was", [](SdlAudioDevice&) {}, 1, 0},
      {"paused", [](SdlAudioDevice& d) { d.Pause(3); }, 1, 1},
      {"paused and resumed", [](SdlAudioDevice& d) { d.Pause(3), d.Resume(3); }, 1, 0},
      {"stopped", [](SdlAudioDevice& d) { d.Stop(3); }, 0, 0},
      {"given another clip", [](SdlAudioDevice& d) { d.Play(3, kSilence, false, 1); }, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_ / "music");
    auto device = SdlAudioDevice::Open(dir_.string());
    ASSERT_NE(device, nullptr);
    device->Play(3, late, true, 0.5f);
    device->Retry();  // other files came
    device->Play(3, late, true, 0.5f);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(log_.size(), 1u) << "the missing song is logged once, past a retry";
    log_.clear();
    c.meanwhile(*device);
    fs::create_directories(dir_ / "music");
    WriteSilentWav(dir_ / "music" / "late.wav");
    device->Retry();
    EXPECT_EQ(Mix_PlayingMusic(), c.playing);
    EXPECT_EQ(Mix_PausedMusic(), c.paused);
    if (c.playing) {
      EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    }
    device->Retry();
    EXPECT_EQ(Mix_PlayingMusic(), c.playing) << "a second retry changes nothing";
  }
}

TEST_F(SdlAudioDeviceTest, LetsGoOfClipsThatAreNotSoundingPastItsBudget) {
  for (const char* name : {"a", "b", "c"})
    WriteSilentWav(dir_ / "sfx" / (std::string(name) + ".wav"));
  const AudioClip a{"sfx/a.wav", 10}, b{"sfx/b.wav", 10}, c{"sfx/c.wav", 10};
  auto device = SdlAudioDevice::Open(dir_.string(), 1);  // nothing silent may stay
  ASSERT_NE(device, nullptr);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
  // Decoded clips are held in the mixer's output format, not the file's, so the size follows from
  // the opened device: at 44100 Hz, stereo and 16 bits, 10 s take 1764000 bytes.
  const std::size_t clipBytes =
      static_cast<std::size_t>(10 * rate * channels * SDL_AUDIO_BITSIZE(format) / 8);

  device->Play(0, a, false, 1);
  device->Play(1, b, false, 1);
  EXPECT_EQ(device->count(), 2u) << "sounding clips stay, whatever the budget";
  // The margin, one percent of a clip, covers small length differences from converting the sample
  // rate.
  EXPECT_NEAR(static_cast<double>(device->bytes()), 2.0 * static_cast<double>(clipBytes),
              0.01 * static_cast<double>(clipBytes));
  device->Pause(0);
  device->Stop(1);
  // Playing c brings the cache back towards its budget: b is stopped and can go, a is only paused
  // and must be able to resume.
  device->Play(2, c, false, 1);
  EXPECT_EQ(device->count(), 2u) << "the paused clip stays, the stopped one goes";
  device->Resume(0);
  EXPECT_EQ(Mix_Playing(0), 1);
  device->Stop(0);
  device->Stop(2);
  // With a and c stopped, b is the one clip left, read from its file a second time.
  device->Play(3, b, false, 1);
  EXPECT_EQ(device->count(), 1u);
  EXPECT_EQ(Mix_Playing(3), 1) << "a clip let go loads again when played";
  EXPECT_TRUE(log_.empty());
}

TEST_F(SdlAudioDeviceTest, RunsSilentWithoutASoundDevice) {
  // Replaces the fixture's dummy driver with a name SDL does not know, so opening audio fails.
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
  EXPECT_EQ(SdlAudioDevice::Open(dir_.string()), nullptr);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("no sound device, running silent"), std::string::npos);
}

}  // namespace
}  // namespace engine::backend
