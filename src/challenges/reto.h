// A challenge: the rules of one run, authored in the catalogue (assets/data/challenges.json).
#pragma once

#include <string>
#include <vector>

#include "engine/data/json_file.h"

struct Reto {
  int iD = 0;           // equals the record's position in the catalogue
  int tipo = 0;         // 2: the list shows "all cakes" instead of a coloured preview
  int cakeColor = 0;    // position in the cake colour list of the cakes that count
  float cakeSpeed = 0;  // belt speed, taken as it is (no remote offset)
  int points = 0;
  int goalCount = 0;        // cakes to fill
  float nivel = 0;          // share of spawned cakes, 0 to 1, in the challenge colour
  bool isGoalTime = false;  // filled cakes score but do not count towards the goal
  float goalTime = 0;       // time limit in seconds
  std::string dificultad;   // localization key of the difficulty label

  // The challenge's number as every screen shows it: the first is 1.
  int ShownNumber() const { return iD + 1; }
};

class RetosDataBase {
 public:
  std::vector<Reto> listaDeRetos;

  const Reto& GetReto(int retoID) const {
    return listaDeRetos.at(static_cast<std::size_t>(retoID));
  }

  // Reads and checks the catalogue: iD equals the position, nivel lies in 0 to 1, cakeColor is a
  // position in a colour list of `colorCount` entries.
  static RetosDataBase FromJson(const engine::JsonReader& reader, int colorCount);
};
