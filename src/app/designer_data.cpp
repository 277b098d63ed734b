#include "app/designer_data.h"

#include <cmath>
#include <limits>

namespace {

// The parsed document is put in the caller's variable so that it outlives this function, as the
// returned reader does.
engine::JsonReader Open(const std::string& path, engine::Json& storage) {
  storage = engine::LoadJsonFile(path);
  return engine::JsonReader(storage, path);
}

std::vector<engine::AudioClip> ReadClips(const engine::JsonReader& list, std::size_t minimum) {
  // A longer list is accepted and read in full; the minimum guards against too few entries.
  if (list.Size() < minimum) list.Fail("needs at least " + std::to_string(minimum) + " clips");
  std::vector<engine::AudioClip> clips;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    clips.push_back({list[i]["path"].String(), list[i]["length"].Float()});
  }
  return clips;
}

engine::Vec2 ReadPair(const engine::JsonReader& r) {
  if (r.Size() != 2) r.Fail("expected two numbers");
  return {r[0].Float(), r[1].Float()};
}

// [min, max] of a remote tuning value; the designer's starting value must lie in it.
RemoteRange ReadRange(const engine::JsonReader& r, float startingValue) {
  engine::Vec2 bounds = ReadPair(r);
  // Bounds of [3, 1] are refused here, while equal bounds pass this test.
  if (bounds.x > bounds.y) r.Fail("the lower bound lies above the upper");
  RemoteRange range{bounds.x, bounds.y};
  if (!range.Contains(startingValue)) r.Fail("must hold the starting value");
  return range;
}

// Bands in order of level, the last one without a level of its own: it holds for every level on.
std::vector<SpawnBand> ReadSpawnBands(const engine::JsonReader& list) {
  if (list.Size() == 0) list.Fail("needs at least one band");
  std::vector<SpawnBand> bands;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    engine::JsonReader band = list[i];
    const bool last = i + 1 == list.Size();
    if (band.Has("upToLevel") == last) {
      band.Fail(last ? "the last band holds for every level on: no upToLevel"
                     : "needs the last level it holds for, upToLevel");
    }
    engine::Vec2 seconds = ReadPair(band["seconds"]);
    if (!(seconds.x > 0 && seconds.x <= seconds.y)) {
      band["seconds"].Fail("expected a shortest and a longest time, above 0");
    }
    int upTo = last ? std::numeric_limits<int>::max() : band["upToLevel"].Int();
    if (!bands.empty() && upTo <= bands.back().upToLevel)
      band.Fail("levels must rise band by band");
    bands.push_back({upTo, seconds.x, seconds.y});
  }
  return bands;
}

ExperienceBand ReadBand(const engine::JsonReader& r) {
  constexpr float kMost = 1000000;  // far beyond any level's points, and whole in a float
  engine::Vec2 amounts = ReadPair(r);
  if (!(amounts.x >= 0 && amounts.x <= amounts.y && amounts.y <= kMost) ||
      std::trunc(amounts.x) != amounts.x || std::trunc(amounts.y) != amounts.y) {
    r.Fail("expected two whole numbers of points, the least first");
  }
  return {static_cast<int>(amounts.x), static_cast<int>(amounts.y)};
}

ExperienceAwards ReadExperience(const engine::JsonReader& r) {
  ExperienceAwards awards;
  awards.perLevel = r["perLevel"].Float();
  if (!(awards.perLevel > 0)) r["perLevel"].Fail("must be above 0");
  awards.lost = ReadBand(r["lost"]);
  awards.perfect = ReadBand(r["perfect"]);
  awards.good = ReadBand(r["good"]);
  awards.poor = ReadBand(r["poor"]);
  return awards;
}

void LoadGame(DesignerData& d, const std::string& dir) {
  engine::Json json;
  engine::JsonReader game = Open(dir + "/game.json", json);
  d.version = game["version"].Float();
  engine::JsonReader remote = game["remote"];
  RunTuning& t = d.remote;
  t.remoteSpeed = remote["remoteSpeed"].Float();
  t.remoteColliderSize = remote["remoteColliderSize"].Float();
  t.remoteFakeProbMax = remote["remoteFakeProbMax"].Int();
  t.remoteSpecialProbMax = remote["remoteSpecialProbMax"].Int();
  t.showNext = remote["showNext"].Bool();
  engine::JsonReader ranges = remote["ranges"];
  d.remoteRanges = {
      ReadRange(ranges["remoteSpeed"], t.remoteSpeed),
      ReadRange(ranges["remoteColliderSize"], t.remoteColliderSize),
      ReadRange(ranges["remoteFakeProbMax"], static_cast<float>(t.remoteFakeProbMax)),
      ReadRange(ranges["remoteSpecialProbMax"], static_cast<float>(t.remoteSpecialProbMax))};
  d.curvaTiempo = engine::Curve::FromJson(game["curvaTiempo"]);
  d.probabilidadDeContinuar = engine::Curve::FromJson(game["probabilidadDeContinuar"]);
  engine::JsonReader dispenser = game["dispensador"];
  d.cakesAmountCurve = engine::Curve::FromJson(dispenser["cakesAmountCurve"]);
  d.creamAmountCurve = engine::Curve::FromJson(dispenser["creamAmountCurve"]);
  d.curva = engine::Curve::FromJson(dispenser["curva"]);
  d.spawnBands = ReadSpawnBands(dispenser["spawnBands"]);
  d.experience = ReadExperience(game["experience"]);
}

// The one pixel size is given to every sprite of the list, so images listed together must share
// it.
std::vector<engine::Sprite> ReadSprites(const engine::JsonReader& list, engine::Vec2 pixels,
                                        std::size_t minimum) {
  if (list.Size() < minimum) list.Fail("needs at least " + std::to_string(minimum) + " sprites");
  std::vector<engine::Sprite> sprites;
  for (std::size_t i = 0; i < list.Size(); ++i) sprites.push_back({list[i].String(), pixels});
  return sprites;
}

void LoadPlayfield(DesignerData::Playfield& p, const std::string& dir) {
  engine::Json json;
  engine::JsonReader file = Open(dir + "/playfield.json", json);
  p.cakeAmount = file["cakePool"]["cakeAmount"].Int();
  p.creamAmount = file["creamPool"]["creamAmount"].Int();
  engine::JsonReader cake = file["cake"];
  p.sizeCurve = engine::Curve::FromJson(cake["sizeCurve"]);
  p.fakeCakeCurve = engine::Curve::FromJson(cake["fakeCakeCurve"]);
  // Read once and shared by the four cake lists below; the cups have a pixel size of their own.
  engine::Vec2 cakePixels = ReadPair(cake["pixelSize"]);
  p.cakeBasesCentro = ReadSprites(cake["cakeBasesCentro"], cakePixels, 3);
  p.cakeBasesExterior = ReadSprites(cake["cakeBasesExterior"], cakePixels, 3);
  p.fakeCakeCentro = ReadSprites(cake["fakeCakeCentro"], cakePixels, 3);
  p.fakeCakeExterior = ReadSprites(cake["fakeCakeExterior"], cakePixels, 3);
  p.cakeCups = ReadSprites(cake["cakeCups"], ReadPair(cake["toppingPixelSize"]), 1);
  engine::JsonReader cream = file["cream"];
  p.dropSpeed = cream["velocidad"].Float();
  p.dropCollider = ReadPair(cream["colliderSize"]);
  p.dropPixels = ReadPair(cream["pixelSize"]);
  p.wheelSpeed = file["rueda"]["velocidad"].Float();
  engine::JsonReader particles = file["particles"];
  p.splash = engine::ParticleSettingsFromJson(particles["splash"]);
  p.bubbles = engine::ParticleSettingsFromJson(particles["bubbles"]);
  p.celebration = engine::ParticleSettingsFromJson(particles["celebration"]);
  engine::JsonReader layout = file["layout"];
  p.beltY = layout["beltY"].Float();
  p.cakeY = layout["cakeY"].Float();
  p.dispenserY = layout["dispenserY"].Float();
  p.nozzleY = layout["nozzleY"].Float();
  p.creamCollectorY = layout["creamCollectorY"].Float();
}

void LoadAudio(DesignerData& d, const std::string& dir) {
  engine::Json json;
  engine::JsonReader audio = Open(dir + "/audio.json", json);
  d.voices = audio["voices"].Int();
  if (d.voices < 1) audio["voices"].Fail("needs at least one voice");
  // At least 9 sounds and 4 songs must be listed; ReadClips keeps them in the file's order.
  d.soundClips = ReadClips(audio["soundClips"], 9);
  d.canciones = ReadClips(audio["canciones"], 4);
}

float ReadSeconds(const engine::JsonReader& r) {
  const float seconds = r.Float();
  // Written as a negation so that NaN, for which the comparison is false, is refused along with
  // negatives; 0 passes.
  if (!(seconds >= 0)) r.Fail("seconds cannot be negative");
  return seconds;
}

void LoadFeel(DesignerData::Feel& f, const std::string& dir) {
  engine::Json json;
  engine::JsonReader file = Open(dir + "/feel.json", json);
  f.scoreCountUpSeconds = ReadSeconds(file["scoreCountUpSeconds"]);
  engine::JsonReader panels = file["panels"];
  f.panelSeconds = ReadSeconds(panels["seconds"]);
  // An unknown name gives an empty optional, so the check must come before the dereference below.
  const std::optional<engine::Easing> easing = engine::EasingNamed(panels["easing"].String());
  if (!easing) panels["easing"].Fail("not an easing: linear, outCubic, inOutCubic or outBack");
  f.panelEasing = *easing;
  f.aimGuide = file["aimGuide"]["shown"].Bool();
}

// A vibration: its length in seconds (above 0, at most 2) and its strength (0 to 1).
engine::Vibration ReadVibration(const engine::JsonReader& r) {
  engine::Vibration v{r["seconds"].Float(), r["strength"].Float()};
  // Zero length is refused but zero strength is allowed, and the negated tests turn NaN away too.
  if (!(v.seconds > 0 && v.seconds <= 2)) r["seconds"].Fail("must lie above 0 and at most 2");
  if (!(v.strength >= 0 && v.strength <= 1)) r["strength"].Fail("must lie in 0 to 1");
  return v;
}

}  // namespace

DesignerData DesignerData::Load(const std::string& assetsDir) {
  const std::string dir = assetsDir + "/data";
  DesignerData d;
  // These four keep their parsed document to themselves; the files below share one variable.
  LoadGame(d, dir);
  LoadAudio(d, dir);
  LoadPlayfield(d.playfield, dir);
  LoadFeel(d.feel, dir);
  // One variable serves the remaining files in turn, and opening the next replaces the document
  // before it, so take what is needed from a reader before the next Open: the backgrounds are read
  // in full before haptics.json is opened.
  engine::Json json;
  d.colors = CakeColorsDB::FromJson(Open(dir + "/cake_colors.json", json));
  // Colours must be loaded first, because their count is passed to the challenge loader.
  d.retos = RetosDataBase::FromJson(Open(dir + "/challenges.json", json),
                                    static_cast<int>(d.colors.listaColores.size()));
  d.themes = ThemeDataBase::FromJson(Open(dir + "/themes.json", json));
  d.layout = Layout::FromJson(Open(dir + "/layout.json", json));
  engine::JsonReader backgrounds = Open(dir + "/backgrounds.json", json);
  d.fondos = ReadSprites(backgrounds["listaFondos"], ReadPair(backgrounds["pixelSize"]), 1);
  engine::JsonReader haptics = Open(dir + "/haptics.json", json);
  d.fillVibration = ReadVibration(haptics["fill"]);
  d.runEndVibration = ReadVibration(haptics["runEnd"]);
  return d;
}
