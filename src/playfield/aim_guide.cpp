#include "playfield/aim_guide.h"

#include "playfield/dispensador.h"
#include "playfield/playfield_run.h"

void AimGuide::Update() { d_.line.enabled = shown && d_.dispensador.comenzar && !d_.run.pause; }
