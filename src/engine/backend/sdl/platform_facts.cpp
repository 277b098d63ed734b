/*
 * Fills the Application with facts about the machine it runs on. FillPlatformFacts settles the
 * data directory first, because the device id is then read from it or stored in it; SetScreen
 * stands apart so that a resize can repeat it alone. Values set in the options win over what SDL
 * reports, and a failed lookup ends in a fallback, not an error for the caller.
 */
#include "engine/backend/sdl/platform_facts.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "engine/core/log.h"

namespace engine::backend {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string, which the callers take to mean there is
  // none.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Trim(std::string text) {
  const char* space = " \t\r\n";
  // Text of nothing but white space ends up empty: the first erase gets npos and removes it all,
  // then npos + 1 wraps to 0.
  text.erase(0, text.find_first_not_of(space));
  text.erase(text.find_last_not_of(space) + 1);
  return text;
}

std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t seed) {
  // The seed changes the starting value, so one machine id gives two different halves.
  std::uint64_t hash = 14695981039346656037ull ^ seed;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string Hex(std::uint64_t value) {
  std::ostringstream out;
  out << std::hex;
  // Padding keeps both halves at 16 digits: 0xab becomes 00000000000000ab. The width holds for the
  // next output only.
  out.width(16);
  out.fill('0');
  out << value;
  return out.str();
}

// 32 hex digits: the machine's id hashed (never the id itself), or random bytes.
std::string NewDeviceId() {
  std::string machine = Trim(ReadFile("/etc/machine-id"));
  if (machine.empty()) machine = Trim(ReadFile("/var/lib/dbus/machine-id"));
  if (!machine.empty()) {
    return Hex(Fnv1a(machine, 0x46726f7374ull)) + Hex(Fnv1a(machine, 0x4c696e65ull));
  }
  std::random_device random;
  std::uint64_t hi = (std::uint64_t{random()} << 32) | random();
  std::uint64_t lo = (std::uint64_t{random()} << 32) | random();
  return Hex(hi) + Hex(lo);
}

std::string PrefPath() {
  char* path = SDL_GetPrefPath("FrostingLine", "FrostingLine");
  if (!path) {
    Log("platform", std::string("no per-user data directory (") + SDL_GetError() +
                        "), using ./frostingline-data");
    return "frostingline-data";
  }
  std::string result = path;
  SDL_free(path);
  return result;
}

}  // namespace

void FillPlatformFacts(Application& app, const BackendOptions& options) {
  app.persistentDataPath = DataDirectory(options);
  app.deviceLanguage = DeviceLanguage(options);
  app.deviceUniqueIdentifier = DeviceId(app.persistentDataPath);
}

void SetScreen(Application& app, const BackendOptions& options, Vec2 screen,
               std::optional<Rect> platformSafeArea) {
  app.screenSize = screen;
  app.safeArea =
      options.safeAreaOverride.value_or(platformSafeArea.value_or(Rect{0, 0, screen.x, screen.y}));
}

std::string DataDirectory(const BackendOptions& options) {
  std::string dir = options.dataDirOverride.empty() ? PrefPath() : options.dataDirOverride;
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  // A failure does not throw: it is logged and the path is still returned.
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) Log("platform", "cannot create data directory " + dir + ": " + error.message());
  return dir;
}

std::string LanguageName(std::string_view isoCode) {
  struct Language {
    std::string_view code;
    std::string_view name;
  };
  static constexpr Language kLanguages[] = {
      {"en", "English"},  {"es", "Spanish"},    {"fr", "French"},  {"de", "German"},
      {"it", "Italian"},  {"pt", "Portuguese"}, {"nl", "Dutch"},   {"ca", "Catalan"},
      {"ru", "Russian"},  {"pl", "Polish"},     {"tr", "Turkish"}, {"sv", "Swedish"},
      {"ja", "Japanese"}, {"ko", "Korean"},     {"zh", "Chinese"}, {"ar", "Arabic"},
  };
  for (const Language& language : kLanguages) {
    if (language.code == isoCode) return std::string(language.name);
  }
  return "English";
}

std::string DeviceLanguage(const BackendOptions& options) {
  if (!options.languageOverride.empty()) return options.languageOverride;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  // Copied before the list that holds it is freed. Without a list the code is empty, and
  // LanguageName answers "English".
  std::string code = locales && locales[0].language ? locales[0].language : "";
  SDL_free(locales);
  return LanguageName(code);
}

std::string DeviceId(const std::string& dataDir) {
  std::filesystem::path file = std::filesystem::path(dataDir) / "device-id";
  std::string id = Trim(ReadFile(file));
  if (!id.empty()) return id;
  // Reached only when the file is missing or blank, so a stored id outlives a change of machine
  // id. If storing fails, a random id will differ on the next run.
  id = NewDeviceId();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << id << '\n';
  if (!out) Log("platform", "cannot store the device id in " + file.string());
  return id;
}

}  // namespace engine::backend
