#include "presentation/texto_level_done.h"

#include "presentation/localization_manager.h"

void TextoLevelDone::CambiarMEnsaje(int i) {
  texto->text = LocalizationManager::instance()->GetLocalizedValue(mensajes.at(static_cast<std::size_t>(i)));
}
