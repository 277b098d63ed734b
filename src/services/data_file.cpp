/*
 * Reads, replaces and sets aside whole small files for the services, reporting trouble through
 * return values and log lines.
 */
#include "services/data_file.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/durable_file.h"

namespace services_file {

std::optional<std::string> Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file sets failbit on `text`, not on `in`, so it comes back as an empty string and not
  // as a missing file.
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return text.str();
}

bool Write(const std::string& path, const std::string& text, bool ownerOnly, const char* tag) {
  const std::string failure =
      engine::ReplaceFile(path, engine::BytesOf(text), {.previous = {}, .ownerOnly = ownerOnly});
  // ReplaceFile returns the reason it failed; an empty string means success.
  if (!failure.empty()) engine::Log(tag, failure);
  return failure.empty();
}

void SetAside(const std::string& path, const std::string& why, const char* tag) {
  const engine::AsideResult aside = engine::SetAside(path, "");
  engine::Log(tag, path + " " + why +
                       (aside ? "; moved aside as " + aside.path.string()
                              : "; it could not be moved aside: " + aside.error));
}

}  // namespace services_file
