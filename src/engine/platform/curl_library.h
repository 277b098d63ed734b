// libcurl, opened on first use rather than linked: most runs configure no services URL, and
// loading libcurl maps some thirty libraries (TLS, Kerberos, LDAP, SSH...) that then cost
// memory and start-up time for nothing.
#pragma once

#include <curl/curl.h>

namespace engine {

struct CurlLibrary {
  decltype(&::curl_multi_init) multiInit;
  decltype(&::curl_multi_cleanup) multiCleanup;
  decltype(&::curl_multi_add_handle) multiAddHandle;
  decltype(&::curl_multi_remove_handle) multiRemoveHandle;
  decltype(&::curl_multi_perform) multiPerform;
  decltype(&::curl_multi_info_read) multiInfoRead;
  decltype(&::curl_easy_init) easyInit;
  decltype(&::curl_easy_cleanup) easyCleanup;
  decltype(&::curl_easy_setopt) easySetopt;
  decltype(&::curl_easy_getinfo) easyGetinfo;
  decltype(&::curl_easy_strerror) easyStrerror;
  decltype(&::curl_slist_append) slistAppend;
  decltype(&::curl_slist_free_all) slistFreeAll;
};

// Opened and started (curl_global_init) on the first call, for the rest of the process; null
// when libcurl cannot be loaded or started, then and on every later call.
const CurlLibrary* Curl();

}  // namespace engine
