// The cake colour schemes: each carries a symbol of its own, so no challenge rests on colour alone.
#include "cosmetics/cake_colors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/data/data_error.h"

namespace {

// Reads cake colour catalogues, first the shipped file and then ones built in memory. Schemes
// wraps a list of symbol names into the JSON that CakeColorsDB expects, with the same two colours
// throughout, so that only the symbols differ. Nine supplies distinct names, and the error test
// replaces one of them at a time.
engine::Json Schemes(const std::vector<std::string>& symbols) {
  engine::Json list = engine::Json::array();
  for (const std::string& symbol : symbols)
    list.push_back({{"ColorCopas", "#ffffff"}, {"colorCerezas", "#000000"}, {"simbolo", symbol}});
  return {{"listaColores", list}};
}

std::vector<std::string> Nine() {
  std::vector<std::string> symbols;
  for (int i = 0; i < 9; ++i) symbols.push_back("playfield/symbol_" + std::to_string(i) + ".svg");
  return symbols;
}

TEST(CakeColors, TheGamesSchemesEachHaveTheirOwnSymbolArt) {
  const std::string file = std::string(FROSTING_ASSETS_DIR) + "/data/cake_colors.json";
  const engine::Json json = engine::LoadJsonFile(file);
  const CakeColorsDB db = CakeColorsDB::FromJson(engine::JsonReader(json, file));
  std::set<std::string> symbols;
  for (const CakeColor& scheme : db.listaColores) {
    // The insert reports false when the set already holds the name, which is how a shared symbol
    // is found.
    EXPECT_TRUE(symbols.insert(scheme.simbolo).second) << scheme.simbolo;
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(FROSTING_ASSETS_DIR) + "/sprites/" +
                                                 scheme.simbolo))
        << scheme.simbolo;
  }
}

TEST(CakeColors, ASymbolSharedOrMissingIsACatalogueError) {
  struct Case {
    const char* name;
    int scheme;
    std::string symbol;
    const char* expected;
  };
  // In the first row scheme 5 takes the symbol of scheme 2. The error must name position 5, the
  // later of the two, because schemes are compared with those before them.
  const Case cases[] = {
      {"shared", 5, "playfield/symbol_2.svg",
       "/listaColores/5/simbolo: is the symbol of an earlier scheme"},
      {"empty", 3, "", "/listaColores/3/simbolo: must name a sprite"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> symbols = Nine();
    symbols[static_cast<std::size_t>(c.scheme)] = c.symbol;
    const engine::Json json = Schemes(symbols);
    try {
      CakeColorsDB::FromJson(engine::JsonReader(json, "cake_colors.json"));
      // Reached only when reading did not throw; it records the failure and lets the remaining
      // rows run.
      ADD_FAILURE() << c.name << ": read without an error";
    } catch (const engine::DataError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  // The unchanged nine must load, which shows that the errors above come from the replaced symbol
  // and not from the generated JSON.
  const engine::Json good = Schemes(Nine());
  EXPECT_EQ(
      CakeColorsDB::FromJson(engine::JsonReader(good, "cake_colors.json")).listaColores.size(), 9u);
}

}  // namespace
