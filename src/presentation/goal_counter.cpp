#include "presentation/goal_counter.h"

#include "presentation/number_format.h"

void GoalCounter::ActualizarGoal(int i) { texto->text = WholeNumber(i); }
