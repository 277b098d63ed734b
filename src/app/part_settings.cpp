// The device settings from their own file in the data folder, and the vibrations that follow
// the vibration switch.
#include "app/scene_kit.h"
#include "presentation/haptic_feedback.h"
#include "presentation/player_settings.h"

void BuildSettings(Assembly& a) {
  engine::GameObject& object = a.scene.CreateObject("Player Settings");
  auto& settings = object.AddComponent<PlayerSettings>();
  settings.path = a.scene.application().persistentDataPath + PlayerSettings::kFileName;
  auto& haptics = object.AddComponent<HapticFeedback>();
  haptics.settings = &settings;
  haptics.fill = a.data.fillVibration;
  haptics.runEnd = a.data.runEndVibration;
  a.out.playerSettings = &settings;
  a.out.haptics = &haptics;
}
