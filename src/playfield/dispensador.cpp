#include "playfield/dispensador.h"

#include <cmath>

#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "playfield/cake_pull.h"
#include "presentation/texto_level_done.h"

void Dispensador::Reiniciar() {
  levelDoneText->MoveOut();
  gameOverText->MoveOut();
  gauge->localScale = {1, 1};
  cakePull->CleanCakes();
  shots = 0;
  currenCreamAmount = creamAmount;
}

void Dispensador::IniciarRetoColor(int col) {
  const CakeColor& scheme = colorsDB->GetColorScheme(col);
  interior->color = scheme.ColorCopas;
  exterior->color = scheme.colorCerezas;
}

void Dispensador::Iniciar() {
  bonusText->enabled = false;
  GameManager* gm = GameManager::instance();
  int stock;
  if (gm->challengeMode) {
    cakesAmount = gm->GetCakeAmount();
    stock = gm->GetCreamAmount();
  } else {
    cakesAmount = static_cast<int>(std::trunc(cakesAmountCurve.Evaluate(static_cast<float>(gm->level))));
    stock = cakesAmount +
            static_cast<int>(std::trunc(creamAmountCurve.Evaluate(static_cast<float>(cakesAmount))));
  }
  creamAmount = currenCreamAmount = stock;
  challengeMode = gm->challengeMode;
  if (challengeMode) challengeColor = gm->GetRetoColor();
  comenzar = true;
  shots = 0;
}

void Dispensador::Detener() { comenzar = false; }

void Dispensador::ShowGauge() {
  float share = creamAmount != 0 ? static_cast<float>(currenCreamAmount) / static_cast<float>(creamAmount) : 0;
  gauge->localScale = {1, share};
}

engine::Routine Dispensador::ResumirCrema() {
  int bonusPoints = currenCreamAmount * 10;
  bonusText->enabled = true;
  GameManager::instance()->SumarPuntos(bonusPoints);
  bonusText->text = "+" + std::to_string(bonusPoints);
  co_await engine::Seconds(2);
  for (int resto = currenCreamAmount; resto > 0; --resto) {
    currenCreamAmount -= 1;
    ShowGauge();
    co_await engine::Seconds(0.1f);
  }
  co_await engine::Seconds(1);
  levelDoneText->MoveOut();
  co_await engine::Seconds(1);
  GameManager::instance()->levelDone = true;
}

int Dispensador::Result() {
  if (shots == cakesAmount) {
    mensajeFinal->CambiarMEnsaje(0);
    return 2;
  }
  if (shots > cakesAmount && shots <= cakesAmount + 3) {
    mensajeFinal->CambiarMEnsaje(4);
    return 1;
  }
  mensajeFinal->CambiarMEnsaje(scene().random().RangeInclusive(1, 3));
  return 0;
}
