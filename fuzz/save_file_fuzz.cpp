// libFuzzer target: arbitrary bytes as the save file. A decoded file must encode and decode again
// to the same records, and the whole game, started headless with the bytes as data.bin and as
// data.bin.prev, must reach the main menu and run its first frames whatever the bytes hold.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include "app/designer_data.h"
#include "app/scene_builder.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/data/text_resources.h"
#include "engine/frame/frame_loop.h"
#include "game/game_manager.h"
#include "persistence/save_file.h"

namespace {

void CheckRoundTrip(std::span<const std::uint8_t> bytes) {
  using namespace persistence;
  Result<DecodedSave> decoded = save_file::Decode(bytes);
  if (!decoded) return;
  Result<std::vector<std::uint8_t>> encoded = save_file::Encode(decoded->records);
  if (!encoded) std::abort();  // everything decoded is valid UTF-8, so it must encode
  Result<DecodedSave> again = save_file::Decode(encoded.value());
  if (!again || !again->damage.empty()) std::abort();
  // NaN versions compare unequal to themselves; compare the rest.
  SaveRecords a = decoded->records;
  SaveRecords b = again->records;
  a.version = b.version = 0;
  if (!(a == b)) std::abort();
}

// Loaded once: the designer data and texts do not depend on the input.
struct Assets {
  Assets() : data(DesignerData::Load(FROSTING_ASSETS_DIR)), resources(FROSTING_ASSETS_DIR) {
    engine::SetLogSink([](std::string_view) {});  // every damaged input logs why
  }
  ~Assets() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  DesignerData data;
  engine::TextResources resources;
  // One folder a process: fuzzing jobs and the corpus replay may run side by side.
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("frostingline-save-fuzz-" + std::to_string(::getpid()));
};

void Put(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

void CheckStartUp(std::span<const std::uint8_t> bytes) {
  static Assets assets;
  std::filesystem::remove_all(assets.folder);
  std::filesystem::create_directories(assets.folder);
  Put(assets.folder / "data.bin", bytes);
  Put(assets.folder / "data.bin.prev", bytes);

  DesignerData data = assets.data;
  engine::Scene scene(1);
  engine::Application& app = scene.application();
  app.persistentDataPath = assets.folder.string();
  GameScene game = BuildScene(scene, data, assets.resources, SceneSettings{});
  for (int frame = 0; frame < 3; ++frame) engine::Tick(scene, 1.0f / 60);
  if (game.gameManager->estadoJuego != GameManager::estado::MENU) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  CheckRoundTrip(bytes);
  CheckStartUp(bytes);
  return 0;
}
