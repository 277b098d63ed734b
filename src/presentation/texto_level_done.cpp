#include "presentation/texto_level_done.h"

#include "presentation/localization_manager.h"

void TextoLevelDone::Start() {
  if (!judged_) texto->text = texts_.GetLocalizedValue(mensajes[0]);
}

void TextoLevelDone::CambiarMensaje(int i) {
  judged_ = true;
  texto->text = texts_.GetLocalizedValue(mensajes.at(static_cast<std::size_t>(i)));
}
