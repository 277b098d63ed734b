// The end of a run: both branches, their timings and what they record.
#include <gtest/gtest.h>

#include "app/dispenser_presenter.h"
#include "playfield/controlador.h"
#include "playfield/dispensador.h"
#include "playfield/object_pool.h"
#include "presentation/music_manager.h"
#include "presentation/sound_manager.h"
#include "support/game_harness.h"
#include "support/run_numbers.h"

namespace {
using estado = GameManager::estado;

// A run at `level` with cakes riding, ready to end.
void PlayLevel(GameHarness& h, int level) {
  h.gm().progress().lastLevel = level;
  h.gm().SalvarDatos();
  h.StartPlaying();
  h.Advance(3);  // a few cakes on the belt
}

TEST(RunEnd, TimeUpIsAGameOverShownOneSecondLater) {
  GameHarness h;
  PlayLevel(h, 3);
  GameManager& gm = h.gm();
  ASSERT_GT(gm.activeCakes, 0);
  support::ChangeRun(gm, [&](RunNumbers& n) { n.goalLeft = 3; });
  support::ChangeRun(gm, [&](RunNumbers& n) { n.score += 400; });  // a lost run's score is dropped
  support::ChangeRun(gm, [&](RunNumbers& n) { n.timeLeft = 0.1f; });
  h.Tick();

  EXPECT_EQ(gm.estadoJuego, estado::GAMEOVER);
  EXPECT_TRUE(h.game.dispenserView->gameOverMessage->shown());
  EXPECT_EQ(h.SoundPlays(SoundManager::kGameOver), 1u);
  EXPECT_FALSE(h.game.musicManager->audioSource->isPlaying());
  EXPECT_EQ(gm.activeCakes, 0);
  EXPECT_FLOAT_EQ(gm.progress().points, 5);
  h.Advance(0.95f);
  EXPECT_FALSE(h.Visible(h.ui().gameOver.screen));
  h.Advance(0.1f);
  EXPECT_TRUE(h.Visible(h.ui().gameOver.screen));
  EXPECT_FALSE(h.game.dispenserView->gameOverMessage->shown());
  EXPECT_EQ(h.ui().gameOver.total->text, "0");
  EXPECT_EQ(h.ui().gameOver.stage->text, "3");
  EXPECT_EQ(gm.GetPuntosTotales(), 0);
}

TEST(RunEnd, GoalMetWithSevenCreamLeftShowsTheLevelDoneScreenAfterFourPointSevenSeconds) {
  GameHarness h;
  PlayLevel(h, 4);
  GameManager& gm = h.gm();
  Dispensador& d = *h.game.dispensador;
  d.currentCreamAmount = 7;
  d.shots = d.cakesAmount;  // a perfect level
  int score = gm.rules.Score();
  support::ChangeRun(gm, [&](RunNumbers& n) { n.goalLeft = 0; });
  gm.OnDropDisable();

  EXPECT_EQ(gm.estadoJuego, estado::LEVELDONE);
  EXPECT_TRUE(h.game.dispenserView->levelDoneMessage->shown());
  EXPECT_EQ(gm.rules.Score(), score + 70);
  EXPECT_FLOAT_EQ(gm.progress().points, 20);
  h.Advance(4.65f);
  EXPECT_FALSE(h.Visible(h.ui().levelDone.screen));
  h.Advance(0.1f);
  EXPECT_TRUE(h.Visible(h.ui().levelDone.screen));
  EXPECT_EQ(h.ui().levelDone.title->text, "Stage 4");
  EXPECT_EQ(h.ui().levelDone.score->text, std::to_string(score + 70));
  EXPECT_EQ((&h.ui().levelDone.mainMenu.rect())->anchoredPosition, (engine::Vec2{132, 206}));
  EXPECT_TRUE(h.Visible(h.ui().levelDone.nextLevel));
  EXPECT_EQ(gm.GetMaxLevel(), 5);
  EXPECT_EQ(gm.GetPuntosTotales(), score + 70);
}

TEST(RunEnd, AChallengeDoneMarksItOnceAndOffersNoNextLevel) {
  GameHarness h;
  GameManager& gm = h.gm();
  gm.progress().showTutorial = false;
  for (int round = 0; round < 2; ++round) {
    gm.IniciarPartida(true, 1);
    while (!h.game.controlador->comenzar) h.Tick();
    support::ChangeRun(gm, [&](RunNumbers& n) { n.goalLeft = 0; });
    gm.OnDropDisable();
    h.Advance(8);
    EXPECT_TRUE(gm.RetoSuperado(1));
    EXPECT_EQ(h.ui().levelDone.title->text, "Challenge 2");
    EXPECT_EQ((&h.ui().levelDone.mainMenu.rect())->anchoredPosition, (engine::Vec2{292, 206}));
    EXPECT_FALSE(h.Visible(h.ui().levelDone.nextLevel));
  }
  EXPECT_FALSE(gm.RetoSuperado(0));
}

TEST(RunEnd, LeavingDuringTheBonusSavesNeitherScoreNorLevel) {
  GameHarness h;
  PlayLevel(h, 2);
  GameManager& gm = h.gm();
  h.game.dispensador->currentCreamAmount = 5;
  support::ChangeRun(gm, [&](RunNumbers& n) { n.goalLeft = 0; });
  gm.OnDropDisable();
  h.Advance(1);
  gm.MenuPrincipal();
  h.Advance(6);
  EXPECT_EQ(gm.estadoJuego, estado::MENU);
  EXPECT_FALSE(h.Visible(h.ui().levelDone.screen));
  EXPECT_EQ(gm.progress().lastLevel, 3);  // advanced in memory...
  EXPECT_EQ(gm.GetMaxLevel(), 2);         // ...not in the save
  gm.IniciarPartida(false, 0);
  EXPECT_EQ(gm.level, 2);  // and the next run reloads the saved level
  EXPECT_EQ(gm.rules.Score(), 0);
  EXPECT_EQ(gm.activeCakes, 0);
}

TEST(RunEnd, QuittingFromPauseEndsTheRunWithoutAGameOverLater) {
  GameHarness h;
  PlayLevel(h, 1);
  GameManager& gm = h.gm();
  support::ChangeRun(gm, [&](RunNumbers& n) { n.timeLeft = 0.5f; });
  gm.Pausa();
  gm.MenuPrincipal();
  h.Advance(3);
  EXPECT_EQ(gm.estadoJuego, estado::MENU);
  EXPECT_EQ(gm.activeCakes, 0);
  EXPECT_TRUE(h.game.musicManager->audioSource->clip == h.data.canciones[0]);
  for (const auto& line : h.TraceLines()) EXPECT_NE(line["event"], "run_end");
}

}  // namespace
