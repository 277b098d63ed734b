#include "cosmetics/cake_colors.h"

#include "cosmetics/theme.h"

CakeColorsDB CakeColorsDB::FromJson(const engine::JsonReader& reader) {
  CakeColorsDB db;
  engine::JsonReader list = reader["listaColores"];
  for (std::size_t i = 0; i < list.Size(); ++i) {
    db.listaColores.push_back(
        {ReadColor(list[i]["ColorCopas"]), ReadColor(list[i]["colorCerezas"])});
  }
  if (static_cast<int>(db.listaColores.size()) < kMinimumSchemes) {
    list.Fail("needs at least " + std::to_string(kMinimumSchemes) + " colour schemes");
  }
  return db;
}
