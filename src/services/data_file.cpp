#include "services/data_file.h"

#include "engine/core/log.h"
#include "engine/data/json_file.h"
#include "engine/platform/durable_file.h"
#include "engine/platform/small_file.h"

namespace services_file {

std::optional<std::string> Read(const std::string& path, const char* tag) {
  engine::SmallFile file = engine::ReadSmallFile(path, engine::kMaxSideFileBytes);
  if (file.status == engine::SmallFile::Status::TooLarge) {
    SetAside(path, "is larger than " + std::to_string(engine::kMaxSideFileBytes) + " bytes", tag);
  }
  if (file.status != engine::SmallFile::Status::Read) return std::nullopt;
  return std::move(file.bytes);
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
