// The web build's files under --web-root, for GET and HEAD: the precompressed sibling a client
// accepts (NAME.br, NAME.gz), the type of the file asked for, a year's caching for names that
// carry a content hash and revalidation by ETag for the rest, one byte range at most. A path
// never leaves the folder: no "..", no NUL, and no symbolic link on the way is followed.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "server/http_message.h"

namespace server {

class StaticFiles {
 public:
  // The folder, or nullopt when it is not one.
  static std::optional<StaticFiles> Open(const std::string& root);

  HttpResponse Serve(const HttpRequest& request) const;

 private:
  struct Root;
  explicit StaticFiles(std::shared_ptr<const Root> root) : root_(std::move(root)) {}
  std::shared_ptr<const Root> root_;
};

// The Content-Type of a file by its name's extension.
std::string ContentTypeOf(std::string_view name);
// Whether a file name carries a content hash: a ".<8 or more hex digits>." part.
bool IsHashedName(std::string_view name);

}  // namespace server
