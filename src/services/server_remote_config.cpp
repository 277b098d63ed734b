#include "services/server_remote_config.h"

#include "engine/core/log.h"
#include "services/data_file.h"
#include "services/game_services.h"

namespace {
constexpr const char* kTag = "remote-config";
}

void ServerRemoteConfig::Start() {
  LoadCache();
  if (services && services->online()) Fetch();
}

void ServerRemoteConfig::Apply(engine::Json values, std::string source) {
  SetValues(std::move(values), std::move(source));
  updated.Raise();
}

void ServerRemoteConfig::LoadCache() {
  std::optional<std::string> text = services_file::Read(cachePath, kTag);
  if (!text) return;
  engine::Json cache = engine::TryParseJson(*text).value_or(engine::Json());
  if (!cache.is_object() || !cache.value("values", engine::Json()).is_object() ||
      !cache.value("etag", engine::Json()).is_string()) {
    services_file::SetAside(cachePath, "is not a tuning cache", kTag);
    return;
  }
  etag_ = cache["etag"].get<std::string>();
  Apply(std::move(cache["values"]), cachePath);
}

void ServerRemoteConfig::Fetch() {
  engine::HttpHeaders headers;
  if (!etag_.empty()) headers.emplace_back("If-None-Match", etag_);
  services->Call(
      "GET", "/v1/config", nullptr,
      [this](const ServicesReply& reply) {
        if (reply.status == 304) return;  // the cached values still hold
        if (reply.status != 200 || !reply.body.is_object()) {
          // Status 0 stands for no HTTP status at all, so the transport's error text is logged
          // instead.
          engine::Log(kTag, "no tuning from the server (" +
                                (reply.status ? "status " + std::to_string(reply.status)
                                              : reply.http.error) +
                                "); keeping the values as they are");
          return;
        }
        etag_ = reply.http.Header("ETag");
        // The ETag and its values go into one file, so the next start reads them as a pair.
        services_file::Write(
            cachePath, engine::Json{{"etag", etag_}, {"values", reply.body}}.dump(), false, kTag);
        Apply(reply.body, services->baseUrl + "/v1/config");
      },
      std::move(headers));
}
