// libFuzzer target: arbitrary bytes as the settings file. Whatever they hold, reading gives
// settings, and what is written from those settings reads back to the same settings whole.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "persistence/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace persistence;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const settings_file::Loaded loaded = settings_file::Parse(text, "settings.json");
  if (loaded.damaged && loaded.settings != Settings{}) std::abort();  // damage gives the defaults
  const settings_file::Loaded again =
      settings_file::Parse(settings_file::Encode(loaded.settings), "settings.json");
  if (!again.problems.empty() || again.settings != loaded.settings) std::abort();
  return 0;
}
