// Colour schemes of the cakes (assets/data/cake_colors.json); a cake's colour index is a
// position in this list.
#pragma once

#include <string>
#include <vector>

#include "engine/data/json_file.h"
#include "engine/render/color.h"

struct CakeColor {
  engine::Color ColorCopas;    // inner part: the cake's centre, the dispenser's interior
  engine::Color colorCerezas;  // outer part: the cake's exterior, the dispenser's exterior
  std::string simbolo;         // sprite: the scheme's own symbol, for telling it without colour
};

class CakeColorsDB {
 public:
  // The dispenser draws colour indices 0 to 8, so the list holds at least nine schemes.
  static constexpr int kMinimumSchemes = 9;

  std::vector<CakeColor> listaColores;

  const CakeColor& GetColorScheme(int idColor) const {
    return listaColores.at(static_cast<std::size_t>(idColor));
  }

  // Every scheme has its own symbol: two alike would leave a challenge to colour alone.
  static CakeColorsDB FromJson(const engine::JsonReader& reader);
};
