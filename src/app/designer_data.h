// Every designer data file the game reads at start-up, loaded and checked in one place. A file
// that is missing or malformed throws engine::DataError naming the file and the position.
#pragma once

#include <string>
#include <vector>

#include "app/layout.h"
#include "challenges/reto.h"
#include "cosmetics/cake_colors.h"
#include "cosmetics/theme.h"
#include "engine/audio/audio_clip.h"
#include "engine/data/curve.h"
#include "engine/platform/haptics.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite.h"
#include "engine/ui/easing.h"
#include "game/remote_range.h"
#include "game/run_record.h"
#include "playfield/dispensador.h"
#include "rules/experience.h"

struct DesignerData {
  float version = 0;
  RunTuning
      remote;  // the designer's remote-tuned values: a key no remote answer holds keeps its own
  RemoteRanges remoteRanges;
  engine::Curve curvaTiempo;
  engine::Curve probabilidadDeContinuar;
  ExperienceAwards experience;
  std::vector<SpawnBand> spawnBands;  // the seconds between cakes, by level
  engine::Curve cakesAmountCurve;
  engine::Curve creamAmountCurve;
  engine::Curve curva;

  struct Playfield {
    int cakeAmount = 0;
    int creamAmount = 0;
    engine::Curve sizeCurve;
    engine::Curve fakeCakeCurve;
    std::vector<engine::Sprite> cakeBasesCentro, cakeBasesExterior, fakeCakeCentro,
        fakeCakeExterior;
    std::vector<engine::Sprite> cakeCups;
    float dropSpeed = 0;
    engine::Vec2 dropCollider;
    engine::Vec2 dropPixels;
    float wheelSpeed = 0;
    engine::ParticleEffect::Settings splash, bubbles, celebration;
    float beltY = 0, cakeY = 0, dispenserY = 0, nozzleY = 0, creamCollectorY = 0;
  } playfield;

  std::vector<engine::Sprite> fondos;  // the menu background pictures

  // How the game answers the player: rolls, slides and guides that change no rule or timing.
  struct Feel {
    float scoreCountUpSeconds = 0;
    float panelSeconds = 0;
    engine::Easing panelEasing = engine::Easing::OutCubic;
    bool aimGuide = true;
  } feel;

  RetosDataBase retos;
  CakeColorsDB colors;
  ThemeDataBase themes;

  int voices = 0;
  std::vector<engine::AudioClip> soundClips;
  std::vector<engine::AudioClip> canciones;

  Layout layout;

  engine::Vibration fillVibration, runEndVibration;

  // Reads assets/data/*.json under `assetsDir`.
  static DesignerData Load(const std::string& assetsDir);
};
