#include "playfield/themed_dispenser.h"

#include "cosmetics/theme.h"
#include "playfield/dispensador.h"

void ThemedDispenser::Refresh() {
  dispensador_.SetOwnColours(Current().Background2, Current().fondoBoton);
}
