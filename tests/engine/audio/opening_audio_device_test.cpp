// The audio device opened on its own thread: what the game asks for before it is open reaches
// the device once it is open (the songs as they stand then), and a device that never opens leaves
// the game silent with one log line. The opening waits on a gate the test opens, so every order is
// the test's own.
#include "engine/audio/opening_audio_device.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/headless/recording_audio_device.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using Kind = RecordingAudioDevice::Kind;

const AudioClip kSong{"music/menu.ogg", 60};
const AudioClip kOtherSong{"music/run.ogg", 60};
const AudioClip kTap{"sfx/tap.wav", 0.2f};

// An opening that ends when the test says, with a device or with none.
struct Gate {
  std::promise<bool> open;  // true: a device; false: none
  RecordingAudioDevice* device = nullptr;

  OpeningAudioDevice::Open Opener() {
    return [this,
            ready = open.get_future().share()](std::string& error) -> std::unique_ptr<AudioDevice> {
      if (!ready.get()) {
        error = "no sound device, running silent (test)";
        return nullptr;
      }
      auto made = std::make_unique<RecordingAudioDevice>();
      device = made.get();
      return made;
    };
  }
};

class OpeningAudioDeviceTest : public ::testing::Test {
 protected:
  OpeningAudioDeviceTest()
      : previousSink_(SetLogSink([this](std::string_view line) { log_.emplace_back(line); })) {}
  ~OpeningAudioDeviceTest() override { SetLogSink(std::move(previousSink_)); }

  std::vector<std::string> log_;
  LogSink previousSink_;
};

TEST_F(OpeningAudioDeviceTest, SongsAskedForWhileOpeningStartOnceOpenAsTheyStandThen) {
  if (!kThreads) GTEST_SKIP() << "opens on a thread, which this build has not";
  Gate gate;
  OpeningAudioDevice audio(gate.Opener(), true);
  EXPECT_FALSE(audio.Poll());
  audio.Play(0, kSong, true, 0.8f);  // the menu's song, before the opening starts; turned down
  audio.Start();
  audio.Start();             // once is all
  audio.SetVolume(0, 0.5f);  // and paused while it opens
  audio.Pause(0);
  audio.Play(1, kOtherSong, true, 1);  // started and stopped again: nothing to start
  audio.Stop(1);
  audio.Play(2, kTap, false, 1);       // a tap sound now would come late once the device is open
  audio.Play(3, kOtherSong, true, 1);  // a one-shot on a song's voice stops the song
  audio.Play(3, kTap, false, 1);
  audio.Pause(7);  // voices never used are nothing to keep
  audio.Resume(-1);
  EXPECT_FALSE(audio.Poll());
  EXPECT_EQ(audio.device(), nullptr);

  gate.open.set_value(true);
  ASSERT_TRUE(audio.Wait());
  ASSERT_NE(gate.device, nullptr);
  EXPECT_EQ(audio.device(), gate.device);
  const auto calls = gate.device->calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, Kind::Play);
  EXPECT_EQ(calls[0].voice, 0);
  EXPECT_EQ(calls[0].clip, kSong.path);
  EXPECT_TRUE(calls[0].loop);
  EXPECT_FLOAT_EQ(calls[0].volume, 0.5f);
  EXPECT_EQ(calls[1].kind, Kind::Pause);
  EXPECT_EQ(calls[1].voice, 0);
  EXPECT_TRUE(log_.empty());

  // Open: every call goes straight through.
  gate.device->ClearCalls();
  audio.Resume(0);
  audio.Play(2, kTap, false, 0.3f);
  audio.SetVolume(2, 0.2f);
  audio.Stop(0);
  const auto direct = gate.device->calls();
  ASSERT_EQ(direct.size(), 4u);
  EXPECT_EQ(direct[0].kind, Kind::Resume);
  EXPECT_EQ(direct[1].kind, Kind::Play);
  EXPECT_EQ(direct[1].clip, kTap.path);
  EXPECT_EQ(direct[2].kind, Kind::SetVolume);
  EXPECT_EQ(direct[3].kind, Kind::Stop);
  EXPECT_TRUE(gate.device->voice(2).playing);
}

TEST_F(OpeningAudioDeviceTest, ADeviceThatDoesNotOpenLeavesTheGameSilentAndSaysWhyOnce) {
  if (!kThreads) GTEST_SKIP() << "opens on a thread, which this build has not";
  Gate gate;
  OpeningAudioDevice audio(gate.Opener(), true);
  audio.Play(0, kSong, true, 1);
  audio.Start();
  gate.open.set_value(false);
  EXPECT_TRUE(audio.Wait());
  EXPECT_EQ(audio.device(), nullptr);
  audio.Play(0, kSong, true, 1);
  audio.Pause(0);
  audio.Stop(0);
  EXPECT_TRUE(audio.Poll());
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_NE(log_[0].find("running silent (test)"), std::string::npos) << log_[0];
}

TEST_F(OpeningAudioDeviceTest, WithoutThreadsTheDeviceIsOpenOnceStarted) {
  Gate gate;
  gate.open.set_value(true);
  OpeningAudioDevice audio(gate.Opener(), false);
  audio.Play(0, kSong, true, 1);
  EXPECT_FALSE(audio.Poll());
  EXPECT_EQ(gate.device, nullptr) << "nothing opens before the start";
  audio.Start();
  EXPECT_TRUE(audio.Poll());
  ASSERT_NE(gate.device, nullptr);
  EXPECT_EQ(gate.device->PlayCount(kSong.path), 1u);
  audio.Play(1, kTap, false, 1);
  EXPECT_EQ(gate.device->PlayCount(kTap.path), 1u);
}

TEST_F(OpeningAudioDeviceTest, NeverStartedNeverOpens) {
  Gate gate;
  gate.open.set_value(true);
  {
    OpeningAudioDevice audio(gate.Opener(), true);
    audio.Play(0, kSong, true, 1);
  }
  EXPECT_EQ(gate.device, nullptr);
}

TEST_F(OpeningAudioDeviceTest, DestroyedWhileStillOpeningWaitsForTheOpeningToEnd) {
  if (!kThreads) GTEST_SKIP() << "opens on a thread, which this build has not";
  Gate gate;
  auto audio = std::make_unique<OpeningAudioDevice>(gate.Opener(), true);
  audio->Play(0, kSong, true, 1);
  audio->Start();
  std::thread release([&] { gate.open.set_value(true); });
  audio.reset();  // must not leave the opening thread running with the device
  release.join();
  EXPECT_NE(gate.device, nullptr);  // the opening had ended before the destructor returned
}

}  // namespace
}  // namespace engine
