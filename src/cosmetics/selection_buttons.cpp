/*
 * Ties the shop's theme and background entries to their managers. Configure gives an entry its
 * number, its picture or colours and its press action, then subscribes it to the manager's event.
 * A press goes to the manager, and the event it raises moves the mark between entries.
 */
#include "cosmetics/selection_buttons.h"

#include "cosmetics/fondos_manager.h"
#include "cosmetics/saved_looks.h"
#include "cosmetics/theme_manager.h"
#include "cosmetics/themed_widgets.h"
#include "engine/core/scene.h"

void SelectThemeButton::Configure(int id) {
  iD = id;
  Paint();
  boton->AddListener([this] { CargarTema(); });
  themeChanged_ =
      engine::Subscription(ThemeManager::Instance()->RefrescarBotones, [this] { Mark(); });
}

void SelectThemeButton::OnEnable() {
  // `tema` is null until Configure has run, and before that iD does not yet name this entry's
  // theme.
  if (tema) Paint();
}

void SelectThemeButton::Paint() {
  tema = &ThemeManager::Instance()->temasDB->GetTema(iD);
  nombre->text = ShownName(*tema);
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

void SelectThemeButton::Mark() {
  // Themes are matched by name, so two with the same name would both be marked.
  marca->enabled = tema->nombre == ThemeManager::Instance()->temaActual.nombre;
}

void SelectThemeButton::CargarTema() { ThemeManager::Instance()->CargarTema(iD); }

void FondoListItem::Configure(int iD) {
  ID = iD;
  // at() throws std::out_of_range for a number outside the list.
  imagen->sprite = FondosManager::Instance()->listaFondos.at(static_cast<std::size_t>(iD));
  boton->AddListener([this] { SeleccionarFondo(); });
  backgroundChanged_ =
      engine::Subscription(FondosManager::Instance()->RefresBackground, [this] { Mark(); });
  Mark();
}

void FondoListItem::Mark() { marca->enabled = ID == FondosManager::Instance()->fondoActual; }

void FondoListItem::SeleccionarFondo() {
  // The number must be stored first, because the manager's SeleccionarFondo ends by writing the
  // save file.
  scene().One<SavedLooks>()->SetCurrentFondoToSave(ID);
  FondosManager::Instance()->SeleccionarFondo(ID);
}
