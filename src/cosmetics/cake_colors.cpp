/*
 * Reads the cake colour schemes in file order, since that order gives the colour indices, and
 * checks that symbols are present and distinct.
 */
#include "cosmetics/cake_colors.h"

#include <set>

#include "cosmetics/theme.h"

CakeColorsDB CakeColorsDB::FromJson(const engine::JsonReader& reader) {
  CakeColorsDB db;
  engine::JsonReader list = reader["listaColores"];
  std::set<std::string> symbols;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    engine::JsonReader symbol = list[i]["simbolo"];
    db.listaColores.push_back(
        {ReadColor(list[i]["ColorCopas"]), ReadColor(list[i]["colorCerezas"]), symbol.String()});
    if (db.listaColores.back().simbolo.empty()) symbol.Fail("must name a sprite");
    // `second` is false when the set already held the symbol, so the later of two equal schemes is
    // reported.
    if (!symbols.insert(db.listaColores.back().simbolo).second) {
      symbol.Fail("is the symbol of an earlier scheme");
    }
  }
  if (static_cast<int>(db.listaColores.size()) < kMinimumSchemes) {
    list.Fail("needs at least " + std::to_string(kMinimumSchemes) + " colour schemes");
  }
  return db;
}
