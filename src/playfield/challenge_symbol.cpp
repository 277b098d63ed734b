#include "playfield/challenge_symbol.h"

#include "playfield/playfield_run.h"
#include "presentation/player_settings.h"

void ChallengeSymbol::Update() {
  engine::SpriteRenderer& simbolo = d_.simbolo;
  simbolo.enabled = d_.run.challengeMode && d_.settings.values().cakeSymbols;
  if (simbolo.enabled)
    simbolo.sprite.path = d_.colours.GetColorScheme(d_.run.GetRetoColor()).simbolo;
}
