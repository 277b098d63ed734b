/*
 * Fades three images together by writing one alpha to them all, either over several frames in a
 * routine or at once. Both ways of clearing also deactivate the object, so it must be activated
 * again before the next fade.
 */
#include "presentation/fader.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

void Fader::SetAlpha(float alpha) {
  for (engine::Image* image : {fader, fader2, marco}) image->color.a = alpha;
}

void Fader::FaderIn(float speed) { StartRoutine(FadeImage(false, speed)); }
void Fader::FaderOut(float speed) { StartRoutine(FadeImage(true, speed)); }

engine::Routine Fader::FadeImage(bool fadeAway, float speed) {
  float alpha = fadeAway ? 1.0f : 0.0f;
  // Speed is alpha per second, so 2 takes about half a second; it must be above 0 or the loop
  // never ends.
  while (fadeAway ? alpha >= 0 : alpha <= 1) {
    SetAlpha(alpha);
    co_await engine::NextFrame();
    float step = scene().time().deltaTime * speed;
    alpha += fadeAway ? -step : step;
  }
  if (fadeAway) {
    // The last step usually passes the limit and is not drawn, so the end value is set exactly
    // here.
    SetAlpha(0);
    gameObject().SetActive(false);
  } else {
    SetAlpha(1);
  }
}

void Fader::FadeToBlack() { SetAlpha(1); }

void Fader::FadeToClear() {
  SetAlpha(0);
  gameObject().SetActive(false);
}
