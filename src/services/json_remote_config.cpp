/*
 * Answers typed lookups from one JSON object, falling back to the caller's default; the getters
 * differ only in the JsonReader method they pass to Read.
 */
#include "services/json_remote_config.h"

#include "engine/core/log.h"

// Replaces the whole set: a key missing from the new values falls back to its default again.
void JsonRemoteConfig::SetValues(engine::Json values, std::string source) {
  values_ = std::move(values);
  source_ = std::move(source);
}

namespace {

// A value of another kind, or beyond what its type holds, is ignored as if it were absent.
template <typename T>
T Read(const engine::Json& values, const std::string& source, const std::string& key,
       T defaultValue, T (engine::JsonReader::*read)() const) {
  // Absence is normal and not logged; only a value that is present but unusable leaves a line.
  if (!values.contains(key)) return defaultValue;
  try {
    // `read` points to a JsonReader method, which does the kind and range checks and throws
    // DataError.
    return (engine::JsonReader(values, source)[key].*read)();
  } catch (const engine::DataError& e) {
    engine::Log("remote-config", std::string(e.what()) + "; keeping the default");
    return defaultValue;
  }
}

}  // namespace

float JsonRemoteConfig::GetFloat(const std::string& key, float defaultValue) const {
  return Read(values_, source_, key, defaultValue, &engine::JsonReader::Float);
}

int JsonRemoteConfig::GetInt(const std::string& key, int defaultValue) const {
  return Read(values_, source_, key, defaultValue, &engine::JsonReader::Int);
}

bool JsonRemoteConfig::GetBool(const std::string& key, bool defaultValue) const {
  return Read(values_, source_, key, defaultValue, &engine::JsonReader::Bool);
}
