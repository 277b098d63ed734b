#include "playfield/themed_dispenser.h"

#include "cosmetics/theme.h"
#include "playfield/dispensador.h"

void ThemedDispenser::Refresh() {
  dispensador->SetOwnColours(Current().Background2, Current().fondoBoton);
}
