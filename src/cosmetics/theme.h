// Colour themes of the menus and their catalogue (assets/data/themes.json).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/data/json_file.h"
#include "engine/render/color.h"

class LocalizationManager;

struct Theme {
  std::string nombre;
  int id = 0;
  engine::Color Background1;
  engine::Color Background2;
  engine::Color tituloLetraInterior;
  engine::Color tituloLetraBorde;
  engine::Color letraInterior;
  engine::Color letraBorde;
  engine::Color fondoBoton;
  engine::Color bordeBotton;
};

class ThemeDataBase {
 public:
  std::vector<Theme> listaTemas;

  void Load();  // builds the name map; a duplicate name is a catalogue error
  const Theme& GetTema(const std::string& tema) const;
  const Theme& GetTema(int temaID) const;
  bool Has(const std::string& tema) const { return temas.contains(tema); }

  // Reads and checks the catalogue: unique names, one named "Basic".
  static ThemeDataBase FromJson(const engine::JsonReader& reader);

 private:
  std::unordered_map<std::string, const Theme*> temas;
};

// The theme's name as the player reads it: the text of "theme_<nombre>" in the current language,
// or the name itself when the table has none. The saved name is always `nombre`.
const std::string& ShownName(const Theme& theme, const LocalizationManager& texts);

// Reads a colour written as "#rrggbb" / "#rrggbbaa" or as [r, g, b, a] floats from 0 to 1.
engine::Color ReadColor(const engine::JsonReader& reader);
