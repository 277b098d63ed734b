// The settings file written again and again to one path (at every change of a switch and every
// new best run): the file names, the document and its text are kept, so a write allocates nothing
// once they have grown.
#pragma once

#include <filesystem>

#include "engine/data/json_file.h"
#include "engine/data/json_text.h"
#include "engine/platform/durable_file.h"
#include "persistence/result.h"
#include "persistence/settings_file.h"

namespace persistence::settings_file {

class Writer {
 public:
  // The document is made here, around the keys `settings` keeps from the file it was read from.
  Writer(std::filesystem::path path, const Settings& settings);

  // Writes what settings_file::Save writes.
  Status Save(const Settings& settings);

 private:
  void MakeDocument(const Settings& settings);

  engine::FileReplacer file_;
  engine::Json others_;    // what the document was made around
  engine::Json document_;  // others_ with the known keys
  engine::JsonTextWriter text_;
};

}  // namespace persistence::settings_file
