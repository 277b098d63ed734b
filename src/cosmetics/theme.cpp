#include "cosmetics/theme.h"

#include <algorithm>

#include "presentation/localization_manager.h"

const std::string& ShownName(const Theme& theme, const LocalizationManager& texts) {
  return texts.GetLocalizedValueOr("theme_" + theme.nombre, theme.nombre);
}

void ThemeDataBase::Load() {
  // Clearing first lets Load run again after the list has changed.
  temas.clear();
  for (const Theme& theme : listaTemas) temas.emplace(theme.nombre, &theme);
}

const Theme& ThemeDataBase::GetTema(const std::string& tema) const { return *temas.at(tema); }

// The number is a position in listaTemas, not the theme's `id` field. A negative one becomes a
// huge size_t, so at() throws for it as for one past the end.
const Theme& ThemeDataBase::GetTema(int temaID) const {
  return listaTemas.at(static_cast<std::size_t>(temaID));
}

engine::Color ReadColor(const engine::JsonReader& reader) {
  if (reader.json().is_string()) {
    auto color = engine::ParseHexColor(reader.String());
    if (!color) reader.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    return *color;
  }
  std::size_t n = reader.Size();
  if (n != 3 && n != 4) reader.Fail("expected a colour of 3 or 4 numbers");
  // Alpha starts at 1, so three numbers give an opaque colour: [0.2, 0.4, 0.6] reads as {0.2, 0.4,
  // 0.6, 1}. The size check above keeps the loop inside the four elements.
  float c[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < n; ++i) {
    c[i] = reader[i].Float();
    if (c[i] < 0 || c[i] > 1) reader[i].Fail("colour channels lie between 0 and 1");
  }
  return {c[0], c[1], c[2], c[3]};
}

ThemeDataBase ThemeDataBase::FromJson(const engine::JsonReader& reader) {
  ThemeDataBase db;
  engine::JsonReader list = reader["listaTemas"];
  for (std::size_t i = 0; i < list.Size(); ++i) {
    engine::JsonReader t = list[i];
    Theme theme;
    theme.nombre = t["nombre"].String();
    theme.id = t["id"].Int();
    theme.Background1 = ReadColor(t["Background1"]);
    theme.Background2 = ReadColor(t["Background2"]);
    theme.tituloLetraInterior = ReadColor(t["tituloLetraInterior"]);
    theme.tituloLetraBorde = ReadColor(t["tituloLetraBorde"]);
    theme.letraInterior = ReadColor(t["letraInterior"]);
    theme.letraBorde = ReadColor(t["letraBorde"]);
    theme.fondoBoton = ReadColor(t["fondoBoton"]);
    theme.bordeBotton = ReadColor(t["bordeBotton"]);
    for (const Theme& other : db.listaTemas) {
      if (other.nombre == theme.nombre)
        t["nombre"].Fail("two themes named \"" + theme.nombre + "\"");
    }
    db.listaTemas.push_back(theme);
  }
  // ThemeManager falls back to this theme when a name is unknown, so a catalogue without it is
  // refused here.
  auto basic = std::find_if(db.listaTemas.begin(), db.listaTemas.end(),
                            [](const Theme& theme) { return theme.nombre == "Basic"; });
  if (basic == db.listaTemas.end()) list.Fail("the catalogue needs a theme named \"Basic\"");
  return db;
}
