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
}

void SelectThemeButton::OnEnable() {
  if (tema) Paint();
}

void SelectThemeButton::Paint() {
  tema = &ThemeManager::Instance()->temasDB->GetTema(iD);
  nombre->text = tema->nombre;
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
}

void SelectThemeButton::CargarTema() { ThemeManager::Instance()->CargarTema(iD); }

void FondoListItem::Configure(int iD) {
  ID = iD;
  imagen->sprite = FondosManager::Instance()->listaFondos.at(static_cast<std::size_t>(iD));
  boton->AddListener([this] { SeleccionarFondo(); });
}

void FondoListItem::SeleccionarFondo() {
  scene().One<SavedLooks>()->SetCurrentFondoToSave(ID);
  FondosManager::Instance()->SeleccionarFondo(ID);
}
