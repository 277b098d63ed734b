// Sound effects over a rotating pool of sources, the music source's mute rules, and which song
// plays in which state of the game.
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/backend/headless/recording_audio_device.h"
#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"
#include "presentation/music_manager.h"
#include "presentation/sound_manager.h"
#include "support/game_harness.h"
#include "support/param_name.h"
#include "support/run_numbers.h"

namespace {

using Kind = engine::RecordingAudioDevice::Kind;
using estado = GameManager::estado;

// A sound manager over `sources` sources and a music manager, on a recording device.
struct Audio {
  // The device is set before any source exists, and the scene is loaded last, once both managers
  // hold their clips and sources.
  explicit Audio(int sources = 3) {
    scene.SetAudioDevice(&device);
    engine::GameObject& sfx = scene.CreateObject("sounds");
    sound = &sfx.AddComponent<SoundManager>();
    for (int i = 0; i < 9; ++i)
      sound->soundClips.push_back({"sfx/" + std::to_string(i) + ".ogg", 0.5f});
    for (int i = 0; i < sources; ++i)
      sound->audioSources.push_back(&sfx.AddComponent<engine::AudioSource>());
    engine::GameObject& songs = scene.CreateObject("music");
    music = &songs.AddComponent<MusicManager>();
    for (int i = 0; i < 4; ++i)
      music->canciones.push_back({"music/" + std::to_string(i) + ".ogg", 60});
    music->audioSource = &songs.AddComponent<engine::AudioSource>();
    music->audioSource->loop = true;
    scene.Load();
  }

  // Turns a position in the rotation into the device's voice number, which is what the recorded
  // calls carry.
  int VoiceOf(int source) const {
    return sound->audioSources[static_cast<std::size_t>(source)]->voice();
  }
  engine::RecordingAudioDevice::Voice Source(int source) const {
    return device.voice(VoiceOf(source));
  }
  engine::RecordingAudioDevice::Voice Music() const {
    return device.voice(music->audioSource->voice());
  }
  // Searches from the newest call backwards and skips the voices of the effects. The reference
  // points into the device's own record, so read it before calling ClearCalls.
  const engine::RecordingAudioDevice::Call& LastMusicCall() const {
    for (auto it = device.calls().rbegin(); it != device.calls().rend(); ++it) {
      if (it->voice == music->audioSource->voice()) return *it;
    }
    throw std::runtime_error("the music source was never used");
  }
  // The voices that the Play calls since the last ClearCalls went to, in order.
  std::vector<int> PlayedVoices() const {
    // Only Play calls are kept; stops and volume changes on the same voices would otherwise upset
    // the expected order.
    std::vector<int> voices;
    for (const auto& call : device.calls()) {
      if (call.kind == Kind::Play) voices.push_back(call.voice);
    }
    return voices;
  }
  // These two helpers build the same paths as the constructor, so a clip can be checked by its
  // index.
  static std::string Sfx(int clip) { return "sfx/" + std::to_string(clip) + ".ogg"; }
  static std::string Song(int song) { return "music/" + std::to_string(song) + ".ogg"; }

  // Declared before the scene, which holds a pointer to it. Members are destroyed in reverse
  // order, so the device outlives the scene.
  engine::RecordingAudioDevice device;
  engine::Scene scene;
  SoundManager* sound = nullptr;
  MusicManager* music = nullptr;
};

// Nine effects go round one, two or three sources, each taking the next. With two sources, clip 5
// goes to source 1 because 5 % 2 = 1.
TEST(SoundRotation, EffectsTakeTheSourcesInTurnAndTheNextRoundCutsOffTheOldest) {
  for (int sources : {1, 2, 3}) {
    SCOPED_TRACE(std::to_string(sources) + " sources");
    Audio a(sources);
    std::vector<int> expected;
    for (int clip = 0; clip < 9; ++clip) {
      a.sound->PlaySound(clip);
      expected.push_back(a.VoiceOf(clip % sources));
    }
    EXPECT_EQ(a.PlayedVoices(), expected);
    // The last round holds the last effects; every source is still sounding.
    for (int source = 0; source < sources; ++source) {
      // Steps to the last clip that fell to this source. With two sources, source 0 goes 0, 2, 4,
      // 6, 8 and ends on 8, while source 1 ends on 7.
      int last = source;
      while (last + sources < 9) last += sources;
      EXPECT_EQ(a.Source(source).clip, Audio::Sfx(last)) << "source " << source;
      EXPECT_TRUE(a.Source(source).playing);
    }
  }
}

TEST(SoundRotation, IniciarRestartsTheRotationAndSetsEverySourcesMute) {
  Audio a;
  a.sound->PlaySound(0);
  a.sound->PlaySound(1);
  // After two effects the next turn would be source 2. Iniciar sends it back to source 0, and the
  // single play below shows that.
  a.sound->Iniciar(true);
  for (auto* source : a.sound->audioSources) EXPECT_TRUE(source->mute());
  // Drops the two earlier plays from the record, so the list below holds only the play after the
  // restart.
  a.device.ClearCalls();
  a.sound->PlaySound(2);
  EXPECT_EQ(a.PlayedVoices(), std::vector<int>{a.VoiceOf(0)});
}

TEST(SoundRotation, MutingKeepsTheRotationAndEveryEffectPlayingSilently) {
  Audio a;
  a.sound->PlaySound(0);
  a.sound->PlaySound(1);
  a.sound->MuteSounds(true);
  // This is the source for the next effect, and muting must not move it.
  EXPECT_EQ(a.sound->currentAudiosource, 2);
  for (int source : {0, 1}) {
    EXPECT_TRUE(a.Source(source).playing) << "an effect already playing is not stopped";
    EXPECT_EQ(a.Source(source).volume, 0) << source;
  }

  a.device.ClearCalls();
  a.sound->PlaySound(5);
  // The muted effect still takes its turn on source 2, so effects stay in step when the sound
  // comes back.
  EXPECT_EQ(a.PlayedVoices(), std::vector<int>{a.VoiceOf(2)});
  EXPECT_TRUE(a.Source(2).playing);
  EXPECT_EQ(a.Source(2).volume, 0);

  a.sound->MuteSounds(false);
  // Unmuting restores the volume on all three sources, including the one whose effect began while
  // muted.
  for (int source : {0, 1, 2}) EXPECT_EQ(a.Source(source).volume, 1) << source;
  // The fourth effect since the start wraps round to source 0 and replaces clip 0 there.
  a.sound->PlaySound(6);
  EXPECT_EQ(a.Source(0).clip, Audio::Sfx(6));
}

// Being muted at the start and being muted later differ: the first plays the song at volume 0, the
// second stops it.
TEST(MusicSource, StartsTheMenuSongEvenWhenMutedAndMuteStopsIt) {
  Audio a;
  a.music->IniciarMusicManager(true);
  EXPECT_EQ(a.Music().clip, Audio::Song(0));
  EXPECT_TRUE(a.Music().playing) << "muted music plays silently";
  EXPECT_EQ(a.Music().volume, 0);

  a.music->MuteMusic(false);
  // The kind of call matters here. The song was already playing silently, and a new Play puts it
  // back to its start.
  EXPECT_EQ(a.LastMusicCall().kind, Kind::Play) << "unmuting starts the song from its beginning";
  EXPECT_EQ(a.Music().volume, 1);

  a.music->MuteMusic(true);
  EXPECT_FALSE(a.Music().playing);
  EXPECT_TRUE(a.music->audioSource->mute());
}

TEST(MusicSource, UnmutingOrStoppingKeepsTheLoadedSongAndRestartsItFromTheBeginning) {
  Audio a;
  a.music->IniciarMusicManager(false);
  a.music->PlaySong(2);
  engine::Tick(a.scene, 10);  // well into the song
  a.music->StopMusic();
  EXPECT_FALSE(a.Music().playing);
  EXPECT_TRUE(a.music->audioSource->clip == a.music->canciones[2])
      << "stopping keeps the clip loaded";

  a.music->MuteMusic(true);
  a.music->MuteMusic(false);
  const auto& call = a.LastMusicCall();
  EXPECT_EQ(call.kind, Kind::Play);
  EXPECT_EQ(call.clip, Audio::Song(2));
  EXPECT_TRUE(a.Music().playing);
}

// The music source's voice in the whole game.
engine::RecordingAudioDevice::Voice MusicVoice(GameHarness& h) {
  return h.audio.voice(h.game.musicManager->audioSource->voice());
}

// Gives the number of the run song that is loaded, or -1 when it is none of the three, as with the
// menu song at index 0. It looks at the clip alone, so a paused or stopped song still counts.
int RunSong(GameHarness& h) {
  for (int song : {1, 2, 3}) {
    if (MusicVoice(h).clip == h.data.canciones[static_cast<std::size_t>(song)].path) return song;
  }
  return -1;
}

TEST(MusicByState, TheMenuSongPlaysAtStartUp) {
  GameHarness h;
  EXPECT_EQ(MusicVoice(h).clip, h.data.canciones[0].path);
  EXPECT_TRUE(MusicVoice(h).playing);
}

TEST(MusicByState, EveryRunStartsOneOfTheThreeRunSongs) {
  std::set<int> heard;
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    GameHarness h({.seed = seed, .language = "English", .remoteConfig = "", .dataDir = {}});
    h.gm().progress().showTutorial = false;
    h.gm().Jugar();
    ASSERT_EQ(h.gm().estadoJuego, estado::ARCADE);
    int song = RunSong(h);
    ASSERT_NE(song, -1) << "seed " << seed << " plays " << MusicVoice(h).clip;
    EXPECT_TRUE(MusicVoice(h).playing);
    heard.insert(song);
  }
  EXPECT_EQ(heard, (std::set<int>{1, 2, 3}));
}

TEST(MusicByState, PauseHoldsTheSongAndResumeGoesOnWithItWhereItWasHeld) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    GameHarness h({.seed = seed, .language = "English", .remoteConfig = "", .dataDir = {}});
    h.StartPlaying();
    h.Advance(2);
    const int before = RunSong(h);
    h.gm().Pausa();
    EXPECT_TRUE(MusicVoice(h).paused);
    EXPECT_TRUE(h.game.musicManager->audioSource->isPaused());
    h.Advance(1);

    h.audio.ClearCalls();
    h.gm().Pausa();
    const int voice = h.game.musicManager->audioSource->voice();
    std::vector<Kind> kinds;
    for (const auto& call : h.audio.calls()) {
      if (call.voice == voice) kinds.push_back(call.kind);
    }
    EXPECT_EQ(kinds, std::vector<Kind>{Kind::Resume}) << "the song is not started again";
    EXPECT_TRUE(MusicVoice(h).playing);
    EXPECT_EQ(RunSong(h), before);
  }
}

TEST(MusicByState, ARunStartedAfterAPausedOneDrawsItsSongAnew) {
  GameHarness h;
  h.StartPlaying();
  h.gm().Pausa();
  h.gm().MenuPrincipal();
  h.audio.ClearCalls();
  h.StartPlaying();
  const int voice = h.game.musicManager->audioSource->voice();
  bool played = false;
  for (const auto& call : h.audio.calls()) {
    if (call.voice != voice) continue;
    EXPECT_NE(call.kind, Kind::Resume);
    played = played || call.kind == Kind::Play;
  }
  EXPECT_TRUE(played);
  EXPECT_NE(RunSong(h), -1);
}

// One way of leaving the main menu. The step is a plain function pointer, so the lambdas given for
// it cannot capture anything.
struct MenuSongCase {
  const char* name;
  void (*reach)(GameHarness&);
  std::size_t menuSongStarts;  // on the way back to the menu
};

// GoogleTest finds this by its name and prints the case's name in place of its raw bytes.
void PrintTo(const MenuSongCase& c, std::ostream* os) { *os << c.name; }

class MenuSong : public testing::TestWithParam<MenuSongCase> {};

TEST_P(MenuSong, StartsAgainOnlyWhenAnotherSongIsLoaded) {
  GameHarness h;
  GetParam().reach(h);
  const std::string& menuSong = h.data.canciones[0].path;
  // Counted after the case has been reached, because the menu song has already been started once
  // at start-up.
  const std::size_t before = h.audio.PlayCount(menuSong);
  h.gm().MenuPrincipal();
  EXPECT_EQ(h.gm().estadoJuego, estado::MENU);
  EXPECT_EQ(h.audio.PlayCount(menuSong) - before, GetParam().menuSongStarts);
  EXPECT_EQ(MusicVoice(h).clip, menuSong);
  EXPECT_TRUE(MusicVoice(h).playing);
}

INSTANTIATE_TEST_SUITE_P(
    From, MenuSong,
    testing::Values(MenuSongCase{"options", [](GameHarness& h) { h.gm().OptionMenu(); }, 0},
                    MenuSongCase{"shop", [](GameHarness& h) { h.gm().AbrirTienda(); }, 0},
                    MenuSongCase{"challenges", [](GameHarness& h) { h.gm().MenuRetos(); }, 0},
                    MenuSongCase{"paused_run",
                                 [](GameHarness& h) {
                                   h.StartPlaying();
                                   h.gm().Pausa();
                                 },
                                 1},
                    MenuSongCase{"game_over",
                                 [](GameHarness& h) {
                                   h.StartPlaying();
                                   support::ChangeRun(h.gm(),
                                                      [&](RunNumbers& n) { n.timeLeft = 0.1f; });
                                   h.Tick();
                                   h.Advance(1.1f);
                                   ASSERT_EQ(h.gm().estadoJuego, estado::GAMEOVER);
                                   ASSERT_FALSE(MusicVoice(h).playing)
                                       << "a run's end stops the music";
                                 },
                                 1}),
    support::ParamName());

}  // namespace
