#include "app/designer_data.h"

namespace {

engine::JsonReader Open(const std::string& path, engine::Json& storage) {
  storage = engine::LoadJsonFile(path);
  return engine::JsonReader(storage, path);
}

std::vector<engine::AudioClip> ReadClips(const engine::JsonReader& list, std::size_t minimum) {
  if (list.Size() < minimum) list.Fail("needs at least " + std::to_string(minimum) + " clips");
  std::vector<engine::AudioClip> clips;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    clips.push_back({list[i]["path"].String(), list[i]["length"].Float()});
  }
  return clips;
}

void LoadGame(DesignerData& d, const std::string& dir) {
  engine::Json json;
  engine::JsonReader game = Open(dir + "/game.json", json);
  d.version = game["version"].Float();
  engine::JsonReader remote = game["remote"];
  d.remoteSpeed = remote["remoteSpeed"].Float();
  d.remoteColliderSize = remote["remoteColliderSize"].Float();
  d.remoteFakeProbMax = remote["remoteFakeProbMax"].Int();
  d.remoteSpecialProbMax = remote["remoteSpecialProbMax"].Int();
  d.curvaTiempo = engine::Curve::FromJson(game["curvaTiempo"]);
  d.probabilidadDeContinuar = engine::Curve::FromJson(game["probabilidadDeContinuar"]);
  engine::JsonReader dispenser = game["dispensador"];
  d.cakesAmountCurve = engine::Curve::FromJson(dispenser["cakesAmountCurve"]);
  d.creamAmountCurve = engine::Curve::FromJson(dispenser["creamAmountCurve"]);
  d.curva = engine::Curve::FromJson(dispenser["curva"]);
}

void LoadAudio(DesignerData& d, const std::string& dir) {
  engine::Json json;
  engine::JsonReader audio = Open(dir + "/audio.json", json);
  d.voices = audio["voices"].Int();
  if (d.voices < 1) audio["voices"].Fail("needs at least one voice");
  d.soundClips = ReadClips(audio["soundClips"], 9);
  d.canciones = ReadClips(audio["canciones"], 4);
}

}  // namespace

DesignerData DesignerData::Load(const std::string& assetsDir) {
  const std::string dir = assetsDir + "/data";
  DesignerData d;
  LoadGame(d, dir);
  LoadAudio(d, dir);
  engine::Json json;
  d.colors = CakeColorsDB::FromJson(Open(dir + "/cake_colors.json", json));
  d.retos = RetosDataBase::FromJson(Open(dir + "/challenges.json", json),
                                    static_cast<int>(d.colors.listaColores.size()));
  d.themes = ThemeDataBase::FromJson(Open(dir + "/themes.json", json));
  return d;
}
