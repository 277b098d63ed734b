/*
 * Shows the symbol only in a challenge with the symbol setting on, and looks up the sprite of the
 * challenge colour only then.
 */
#include "playfield/challenge_symbol.h"

#include "playfield/playfield_run.h"
#include "presentation/player_settings.h"

void ChallengeSymbol::Update() {
  const PlayfieldRun& run = *PlayfieldRun::Of(scene());
  simbolo->enabled = run.challengeMode && scene().One<PlayerSettings>()->values().cakeSymbols;
  if (simbolo->enabled) simbolo->sprite.path = colorsDB->GetColorScheme(run.GetRetoColor()).simbolo;
}
