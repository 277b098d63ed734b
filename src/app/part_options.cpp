// The options screen (also the pause screen), with the credits popup, and the more-games screen
// opened from it.
#include "app/scene_kit.h"
#include "cosmetics/themed_widgets.h"
#include "game/game_manager.h"
#include "game/menu_manager.h"
#include "presentation/player_settings.h"
#include "presentation/switch_icon.h"

using engine::GameObject;
using namespace scene_kit;
using namespace ui_factory;

namespace {

// Builds the options card, its credits popup and the separate more-games screen. The card doubles
// as the pause screen, so BuildOptions hands a.menu the title, the Resume button and two positions
// for the main-menu button, which is what differs between the two uses. Switch makes the four
// on/off buttons; they keep no state of their own but read and change it in GameManager or
// PlayerSettings. a.menu and a.out.playerSettings must be set first.
constexpr std::string_view g = "options";

// A switch: a row with its icon, its name and an on/off track at its right end.
ButtonHandle Switch(Assembly& a, GameObject& parent, const std::string& name, const Place& place,
                    const std::string& key, const std::string& onIcon, const std::string& offIcon,
                    std::function<bool()> isOff, std::function<void()> toggle) {
  ButtonHandle button =
      MakeButton(a.scene, parent, name, place, key, a.style, std::move(toggle), onIcon);
  const Place& captionPlace = a.At(g, "switchCaption");
  button.caption->gameObject().GetComponent<engine::RectTransform>()->Place(
      captionPlace.anchor, captionPlace.at, captionPlace.size);
  button.caption->alignment = engine::TextAlign::Left;
  auto& icon = button.object().AddComponent<SwitchIcon>();
  icon.image = button.icon;
  icon.on = icon.image->sprite;
  icon.off = {offIcon, icon.on.pixelSize};
  const Place& trackPlace = a.At(g, "switchTrack");
  GameObject& track = Widget(a.scene, button.object(), name + " track", trackPlace);
  icon.track = &AddImage(track, "ui/toggle_track.svg", trackPlace.colour);
  icon.track->raycastTarget = false;
  icon.trackOn = trackPlace.colour;
  icon.trackOff = a.At(g, "switchTrackOff").colour;
  const Place& knobPlace = a.At(g, "switchKnob");
  GameObject& knob = Widget(a.scene, track, name + " knob", knobPlace);
  icon.knobImage = &AddImage(knob, "ui/toggle_knob.svg", knobPlace.colour);
  icon.knobImage->raycastTarget = false;
  icon.knobOnColour = knobPlace.colour;
  icon.knob = knob.GetComponent<engine::RectTransform>();
  icon.knobOn = knobPlace.at;
  icon.knobOff = knobPlace.Mark("offAt");
  icon.isOff = std::move(isOff);
  return button;
}

}  // namespace

void BuildOptions(Assembly& a) {
  OptionsUi& ui = a.out.ui.options;
  CardScreen parts = CardScreenOf(a, "Options", g, "");
  ui.screen = parts.screen;
  ui.title = parts.title;
  GameObject& card = *parts.card;
  ui.card = card.GetComponent<ThemePanel>();
  const GameManager& controller = a.controller;
  ui.sound = Switch(
      a, card, "Sound Switch", a.At(g, "sound"), "sound", "ui/icon_sound_on.svg",
      "ui/icon_sound_off.svg", [&controller] { return controller.SoundsMute(); },
      Command(a, [](GameManager& gm) { gm.SetSoundsMute(!gm.SoundsMute()); }));
  ui.music = Switch(
      a, card, "Music Switch", a.At(g, "music"), "music", "ui/icon_music_on.svg",
      "ui/icon_music_off.svg", [&controller] { return controller.MusicMute(); },
      Command(a, [](GameManager& gm) { gm.SetMusicMute(!gm.MusicMute()); }));
  PlayerSettings& settings = *a.out.playerSettings;
  ui.symbols = Switch(
      a, card, "Symbols Switch", a.At(g, "symbols"), "symbols", "ui/icon_symbols_on.svg",
      "ui/icon_symbols_off.svg", [&settings] { return !settings.values().cakeSymbols; },
      [&settings] { settings.SetCakeSymbols(!settings.values().cakeSymbols); });
  ui.vibration = Switch(
      a, card, "Vibration Switch", a.At(g, "vibration"), "vibration", "ui/icon_vibration_on.svg",
      "ui/icon_vibration_off.svg", [&settings] { return !settings.values().haptics; },
      [&settings] { settings.SetHaptics(!settings.values().haptics); });
  ui.credits = MakeButton(a.scene, card, "Credits Button", a.At(g, "credits"), "credits", a.style,
                          Command(a, &GameManager::CreditsIn));
  ui.moreGames = MakeButton(a.scene, card, "More Games Button", a.At(g, "moreGames"), "more_games",
                            a.style, Command(a, &GameManager::MoreGames));
  // The main-menu button moves along its row: beside Resume while paused.
  const Place& toMenu = a.At(g, "mainMenu");
  ui.mainMenu = MakeButton(a.scene, card, "Main Menu Button", toMenu, "main_menu", a.style,
                           Command(a, &GameManager::MenuPrincipal));
  ui.resume = MakeButton(a.scene, card, "Resume Button", a.At(g, "resume"), "resume", a.style,
                         Command(a, &GameManager::Pausa));
  ui.privacy = MakeButton(a.scene, card, "Privacy Button", a.At(g, "privacy"), "privacy", a.style,
                          Command(a, &GameManager::Policy));
  ui.resume.object().SetActive(false);
  BuildCredits(a, *parts.screen);
}

void BuildCredits(Assembly& a, GameObject& screen) {
  OptionsUi& ui = a.out.ui.options;
  auto close = Command(a, &GameManager::CreditOut);
  const Place& place = a.At("credits", "panel");
  engine::PanelAnimator& animator = *Popup(a, screen, "Credits Panel", place, close).panel;
  GameObject& panel = animator.gameObject();
  Title(a, panel, "credits", place.font);
  Text(a, panel, "Text", a.At("credits", "text"), "credits_text");
  ui.creditsClose =
      MakeButton(a.scene, panel, "Close Button", a.At("credits", "close"), "close", a.style, close);
  ui.creditsPanel = &animator;
}

void BuildMoreGames(Assembly& a) {
  constexpr std::string_view more = "moreGames";
  MoreGamesUi& ui = a.out.ui.moreGames;
  CardScreen parts = CardScreenOf(a, "More Games", more, "more_games");
  ui.screen = parts.screen;
  GameObject& card = *parts.card;
  Text(a, card, "Text", a.At(more, "text"), "more_games_text");
  ui.store = MakeButton(a.scene, card, "Store Button", a.At(more, "store"), "get_it", a.style,
                        Command(a, &GameManager::OpenPromotedGame));
  ui.back = MakeButton(a.scene, card, "Back Button", a.At(more, "back"), "back", a.style,
                       Command(a, &GameManager::CerrarMoreGames), "ui/icon_back.svg");
}
