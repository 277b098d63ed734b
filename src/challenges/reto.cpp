/*
 * Turns the challenge catalogue into records, checking each one as it is read. The position in the
 * list doubles as the challenge's number, so lookups need no search.
 */
#include "challenges/reto.h"

RetosDataBase RetosDataBase::FromJson(const engine::JsonReader& reader, int colorCount) {
  RetosDataBase db;
  engine::JsonReader list = reader["listaDeRetos"];
  for (std::size_t i = 0; i < list.Size(); ++i) {
    engine::JsonReader r = list[i];
    Reto reto;
    reto.iD = r["iD"].Int();
    reto.tipo = r["tipo"].Int();
    reto.cakeColor = r["cakeColor"].Int();
    reto.cakeSpeed = r["cakeSpeed"].Float();
    reto.points = r["points"].Int();
    reto.goalCount = r["goalCount"].Int();
    reto.nivel = r["nivel"].Float();
    reto.isGoalTime = r["isGoalTime"].Bool();
    reto.goalTime = r["goalTime"].Float();
    reto.dificultad = r["dificultad"].String();
    // GetReto indexes by position, so the fourth record must carry iD 3.
    if (reto.iD != static_cast<int>(i))
      r["iD"].Fail("must equal the position " + std::to_string(i));
    if (reto.nivel < 0 || reto.nivel > 1) r["nivel"].Fail("must lie between 0 and 1");
    // With nine colours, positions 0 to 8 pass and 9 is refused.
    if (reto.cakeColor < 0 || reto.cakeColor >= colorCount) {
      r["cakeColor"].Fail("must be a colour position from 0 to " + std::to_string(colorCount - 1));
    }
    db.listaDeRetos.push_back(reto);
  }
  return db;
}
