/*
 * Loads libcurl at run time and fills a table of function pointers that callers use in place of
 * linked symbols. Open runs once per process and its outcome is kept, so a failed load is not
 * tried again. The table is handed out only when all lookups and libcurl's global start have
 * succeeded.
 */
#include "engine/platform/curl_library.h"

#include <dlfcn.h>

namespace engine {
namespace {

// F comes from the table's field, so the address found takes that function's declared type.
template <class F>
bool Resolve(void* library, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(library, name));
  return out != nullptr;
}

bool Open(CurlLibrary& c) {
  // Never closed: libcurl keeps global state until the process ends.
  void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return false;
  // Needed only here, so it has no field in the table. The chain below tests it for null just
  // before calling it.
  auto* globalInit =
      reinterpret_cast<decltype(&::curl_global_init)>(dlsym(lib, "curl_global_init"));
  return Resolve(lib, "curl_multi_init", c.multiInit) &&
         Resolve(lib, "curl_multi_cleanup", c.multiCleanup) &&
         Resolve(lib, "curl_multi_add_handle", c.multiAddHandle) &&
         Resolve(lib, "curl_multi_remove_handle", c.multiRemoveHandle) &&
         Resolve(lib, "curl_multi_perform", c.multiPerform) &&
         Resolve(lib, "curl_multi_info_read", c.multiInfoRead) &&
         Resolve(lib, "curl_easy_init", c.easyInit) &&
         Resolve(lib, "curl_easy_cleanup", c.easyCleanup) &&
         Resolve(lib, "curl_easy_setopt", c.easySetopt) &&
         Resolve(lib, "curl_easy_getinfo", c.easyGetinfo) &&
         Resolve(lib, "curl_easy_strerror", c.easyStrerror) &&
         Resolve(lib, "curl_slist_append", c.slistAppend) &&
         Resolve(lib, "curl_slist_free_all", c.slistFreeAll) && globalInit &&
         globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace

const CurlLibrary* Curl() {
  // Thread-safe: a function-local static starts once.
  static const CurlLibrary* library = [] {
    // Static, so the returned pointer stays valid after the lambda ends.
    static CurlLibrary c{};
    return Open(c) ? &c : nullptr;
  }();
  return library;
}

}  // namespace engine
