/*
 * Keeps one JSON document across saves and refreshes its known keys each time, then replaces the
 * file with its text. The document is rebuilt only when the unknown keys differ from those it was
 * made around.
 */
#include "persistence/settings_writer.h"

#include <string>
#include <utility>

namespace persistence::settings_file {

Writer::Writer(std::filesystem::path path, const Settings& settings) : file_(std::move(path)) {
  MakeDocument(settings);
}

void Writer::MakeDocument(const Settings& settings) {
  others_ = settings.others;
  document_ = settings.others;
  PutKnownKeys(document_, settings);
}

Status Writer::Save(const Settings& settings) {
  if (settings.others != others_) MakeDocument(settings);
  PutKnownKeys(document_, settings);
  const std::string& text = text_.Write(document_, 2);
  return StatusOf(file_.Replace(engine::BytesOf(text)));
}

}  // namespace persistence::settings_file
