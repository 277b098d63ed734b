#include "cosmetics/selection_buttons.h"

#include "cosmetics/fondos_manager.h"
#include "cosmetics/saved_looks.h"
#include "cosmetics/theme_manager.h"
#include "cosmetics/themed_widgets.h"

void SelectThemeButton::Configure(int id, ThemeManager& themes, const LocalizationManager& texts) {
  iD = id;
  themes_ = &themes;
  texts_ = &texts;
  Paint();
  boton->AddListener([this] { CargarTema(); });
  themeChanged_ = engine::Subscription(themes_->RefrescarBotones, [this] { Mark(); });
}

void SelectThemeButton::OnEnable() {
  // `tema` is null until Configure has run, and before that iD does not yet name this entry's
  // theme.
  if (tema) Paint();
}

void SelectThemeButton::Paint() {
  tema = &themes_->temas().GetTema(iD);
  nombre->text = ShownName(*tema, *texts_);
  nombre->color = tema->tituloLetraInterior;
  nombre->outlineColor = ToTextRendererColor(tema->tituloLetraBorde);
  bordeBotonUI->color = tema->bordeBotton;
  fondoBotonUI->color = tema->fondoBoton;
  Background1->color = tema->Background1;
  Background2->color = tema->Background2;
  tituloLetraInterior->color = tema->tituloLetraInterior;
  tituloLetraBorde->color = tema->tituloLetraBorde;
  letraInterior->color = tema->letraInterior;
  letraBorde->color = tema->letraBorde;
  fondoBoton->color = tema->fondoBoton;
  bordeBotton->color = tema->bordeBotton;
  Mark();
}

void SelectThemeButton::Mark() { marca->enabled = tema->nombre == themes_->temaActual.nombre; }

void SelectThemeButton::CargarTema() { themes_->CargarTema(iD); }

void FondoListItem::Configure(int iD, FondosManager& fondos, SavedLooks& looks) {
  ID = iD;
  fondos_ = &fondos;
  looks_ = &looks;
  imagen->sprite = fondos_->listaFondos.at(static_cast<std::size_t>(iD));
  boton->AddListener([this] { SeleccionarFondo(); });
  backgroundChanged_ = engine::Subscription(fondos_->RefresBackground, [this] { Mark(); });
  Mark();
}

void FondoListItem::Mark() { marca->enabled = ID == fondos_->fondoActual; }

void FondoListItem::SeleccionarFondo() {
  looks_->SetCurrentFondoToSave(ID);
  fondos_->SeleccionarFondo(ID);
}
