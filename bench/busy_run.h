// The game scene for the frame benchmarks: on its menu, or in a run kept going forever at a late
// stage with every pooled cake on the belt and a drop every few frames.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/designer_data.h"
#include "app/scene_builder.h"
#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"
#include "game/game_manager.h"
#include "playfield/controlador.h"
#include "playfield/dispensador.h"
#include "playfield/object_pool.h"

namespace bench {

constexpr float kStep = 1.0f / 60.0f;

// The whole game scene as the program builds it, on its first screen.
struct BuiltGame {
  explicit BuiltGame(const std::filesystem::path& dataDir)
      : data(DesignerData::Load(FROSTING_ASSETS_DIR)), resources(FROSTING_ASSETS_DIR) {
    scene.application().persistentDataPath = dataDir.string();
    game = BuildScene(scene, data, resources, SceneSettings{});
  }

  DesignerData data;
  engine::TextResources resources;
  engine::Scene scene{1};
  GameScene game;
};

struct BusyRun : BuiltGame {
  explicit BusyRun(const std::filesystem::path& dataDir) : BuiltGame(dataDir) {
    GameManager& gm = *game.gameManager;
    gm.progress().showTutorial = false;
    gm.progress().lastLevel = 25;
    gm.SalvarDatos();
    gm.Jugar();
    while (!game.controlador->comenzar) engine::Tick(scene, kStep);
  }

  void Frame() {
    GameManager& gm = *game.gameManager;
    // The run never ends: its clock, goal and cream are filled up again every frame.
    RunNumbers endless = gm.rules.Numbers();
    endless.timeLeft = 60;
    endless.goalLeft = 1000;
    endless.cream = game.dispensador->creamAmount;
    gm.rules.Resume(endless);
    game.dispensador->currentCreamAmount = game.dispensador->creamAmount;
    game.cakePull->SoltarCake(static_cast<int>(frame % 9));  // fills any gap on the belt at once
    if (frame % 8 == 0) gm.SoltarCrema();
    ++frame;
    engine::Tick(scene, kStep);
  }

  int Riding() const {
    int n = 0;
    for (auto* cake : game.cakePull->cakeList.items()) n += cake->activeSelf();
    return n;
  }

  long frame = 0;
};

// A fresh folder for a benchmark's save data, removed afterwards; named uniquely, since the same
// benchmark may run from another build tree at the same time.
struct ScratchFolder {
  explicit ScratchFolder(const char* name) {
    std::string pattern = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
    path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::filesystem::path path;
};

}  // namespace bench
