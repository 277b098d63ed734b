// The PostgreSQL back end (libpq): not built yet, so a postgresql:// URL is refused clearly.
#include "server/storage.h"

namespace server {

std::unique_ptr<Storage> OpenPostgresStorage(const std::string&) {
  throw StorageError("this build has no PostgreSQL back end");
}

}  // namespace server
