// AudioSource keeps its playing state from scene time, so headless runs without a device see
// the same isPlaying as a real one; with a device it forwards each change to its voice.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"
#include "support/recorder.h"

namespace engine {
namespace {

using support::TickFrames;

// Steps a scene frame by frame and checks when an AudioSource counts as playing, without a device
// and then with a recording one. Source sets up a scene with a single clip, and the tests advance
// it with TickFrames at 60 frames a second, stopping a frame short of the clip's end and then a
// frame past it. FakeDevice writes down each call it receives, so the last test can compare the
// exact sequence the sources send.
struct Source {
  explicit Source(float length, bool loop = false) {
    source = &scene.CreateObject("music").AddComponent<AudioSource>();
    source->clip = {"audio/song.ogg", length};
    source->loop = loop;
    scene.Load();
    TickFrames(scene, 3);
  }
  Scene scene;
  AudioSource* source = nullptr;
};

TEST(AudioSource, PlaysForTheClipLength) {
  struct Case {
    const char* name;
    float length;
    bool loop;
    bool playingAfterTwoSeconds;
  };
  // A length of 0 stands for unknown, so such a clip does not end by itself and plays on until
  // stopped.
  const Case cases[] = {
      {"a two-second clip", 2, false, false},
      {"looping", 2, true, true},
      {"of unknown length", 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Source s(c.length, c.loop);
    EXPECT_FALSE(s.source->isPlaying());
    s.source->Play();
    EXPECT_TRUE(s.source->isPlaying());
    // 119 frames are 1.98 seconds, just inside the two-second clip; the two frames that follow
    // make 121, or 2.02 seconds, just past it.
    TickFrames(s.scene, 119);
    EXPECT_TRUE(s.source->isPlaying());
    TickFrames(s.scene, 2);
    EXPECT_EQ(s.source->isPlaying(), c.playingAfterTwoSeconds);
    s.source->Stop();
    EXPECT_FALSE(s.source->isPlaying());
  }
}

TEST(AudioSource, MuteKeepsPlaying) {
  Source s(2);
  s.source->Play();
  s.source->SetMute(true);
  EXPECT_TRUE(s.source->mute());
  TickFrames(s.scene, 60);
  EXPECT_TRUE(s.source->isPlaying());
  s.source->SetMute(false);
  // 60 muted frames and 61 audible ones add up to 121, so the time spent muted counts towards the
  // end of the clip.
  TickFrames(s.scene, 61);
  EXPECT_FALSE(s.source->isPlaying()) << "unmuting does not restart the clip";
}

TEST(AudioSource, PauseKeepsThePlaceAndStopForgetsIt) {
  Source s(2);
  s.source->Play();
  TickFrames(s.scene, 60);
  s.source->Pause();
  EXPECT_FALSE(s.source->isPlaying());
  EXPECT_TRUE(s.source->isPaused());
  // Ten seconds, five times the clip's length, to show that paused time uses up none of it.
  TickFrames(s.scene, 600);

  s.source->UnPause();
  EXPECT_FALSE(s.source->isPaused());
  // 60 frames were played before the pause, so these 59 bring the total to 119, and the next two
  // end the clip.
  TickFrames(s.scene, 59);
  EXPECT_TRUE(s.source->isPlaying()) << "the second left";
  TickFrames(s.scene, 2);
  EXPECT_FALSE(s.source->isPlaying());

  s.source->Play();
  s.source->Pause();
  s.source->Stop();
  EXPECT_FALSE(s.source->isPaused());
  // Stop has dropped the paused state, so there is no place left to resume from.
  s.source->UnPause();
  EXPECT_FALSE(s.source->isPlaying()) << "nothing to go on with after Stop";

  s.source->Play();
  s.source->Pause();
  s.source->Play();
  TickFrames(s.scene, 119);
  EXPECT_TRUE(s.source->isPlaying()) << "Play after Pause starts from the beginning";
}

// Records calls as text in the order they arrive. std::to_string writes floats with six decimals,
// which is why a volume of 0.5 appears as 0.500000.
class FakeDevice : public AudioDevice {
 public:
  void Play(int voice, const AudioClip& clip, bool loop, float volume) override {
    calls.push_back("play " + std::to_string(voice) + " " + clip.path + (loop ? " loop " : " ") +
                    std::to_string(volume));
  }
  void Stop(int voice) override { calls.push_back("stop " + std::to_string(voice)); }
  void Pause(int voice) override { calls.push_back("pause " + std::to_string(voice)); }
  void Resume(int voice) override { calls.push_back("resume " + std::to_string(voice)); }
  void SetVolume(int voice, float volume) override {
    calls.push_back("volume " + std::to_string(voice) + " " + std::to_string(volume));
  }
  std::vector<std::string> calls;
};

TEST(AudioSource, EachSourceDrivesItsOwnVoice) {
  FakeDevice device;  // outlives the scene: sources stop their voice as they go
  Scene scene;
  scene.SetAudioDevice(&device);
  auto& music = scene.CreateObject("music").AddComponent<AudioSource>();
  auto& effect = scene.CreateObject("effect").AddComponent<AudioSource>();
  ASSERT_NE(music.voice(), effect.voice());
  music.clip = {"song.ogg", 30};
  music.loop = true;
  music.volume = 0.5f;
  effect.clip = {"pop.ogg", 0.2f};
  const std::string m = std::to_string(music.voice()), e = std::to_string(effect.voice());

  music.SetMute(true);
  music.Play();
  effect.Play();
  music.Pause();
  music.UnPause();
  music.SetMute(false);
  EXPECT_EQ(device.calls, (std::vector<std::string>{"volume " + m + " 0.000000",
                                                    "play " + m + " song.ogg loop 0.000000",
                                                    "play " + e + " pop.ogg 1.000000", "pause " + m,
                                                    "resume " + m, "volume " + m + " 0.500000"}));

  device.calls.clear();
  scene.Destroy(music.gameObject());
  engine::Tick(scene, support::kFrame);
  EXPECT_EQ(device.calls, std::vector<std::string>{"stop " + m});
}

}  // namespace
}  // namespace engine
