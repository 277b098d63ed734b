#include "presentation/score_counter.h"

#include "presentation/number_format.h"

void ScoreCounter::ActualizarContador(int score) { scoreText->text = ZeroPadded(score, 5); }
