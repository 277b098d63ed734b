#include "cosmetics/theme_manager.h"

#include "cosmetics/saved_looks.h"
#include "engine/core/log.h"
#include "presentation/sound_manager.h"
#include "services/analytics.h"

// A saved name the catalogue no longer has (a theme removed in an update) falls back to the
// theme every catalogue has, instead of stopping the game.
static const Theme& KnownTheme(const ThemeDataBase& db, const std::string& name) {
  if (db.Has(name)) return db.GetTema(name);
  engine::Log("theme", "no theme named \"" + name + "\"; using \"Basic\"");
  return db.GetTema(std::string("Basic"));
}

void ThemeManager::Iniciar() {
  temasDB_.Load();
  temaActual = KnownTheme(temasDB_, looks_.GetCurrentTemaSaved());
  if (isInicialized && !RefrescarBotones.Empty()) RefrescarBotones.Raise();
  isInicialized = true;
}

void ThemeManager::CargarTema(int temaID) {
  sounds_.PlaySound(SoundManager::kClick);
  if (analytics) analytics->CustomEvent("Tema", {{"ID", temaID}});
  temaActual = temasDB_.GetTema(temaID);
  looks_.SetCurrentTemaToSave(temaActual.nombre);
  if (!RefrescarBotones.Empty()) RefrescarBotones.Raise();
}

void ThemeManager::CargarTema(const std::string& tema) {
  sounds_.PlaySound(SoundManager::kClick);
  looks_.SetCurrentTemaToSave(tema);
  if (analytics) analytics->CustomEvent("Tema", {{"Nombre", tema}});
  temaActual = KnownTheme(temasDB_, tema);
  if (isInicialized && !RefrescarBotones.Empty()) RefrescarBotones.Raise();
}
