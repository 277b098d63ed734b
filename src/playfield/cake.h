// A pooled cake riding the belt: its look, worth and kind are rolled each time it enters, and it
// judges the drops that touch it.
#pragma once

#include <array>
#include <vector>

#include "cosmetics/cake_colors.h"
#include "engine/base/event.h"
#include "engine/core/behaviour.h"
#include "engine/data/curve.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/animator.h"
#include "engine/ui/one_shot.h"

struct tipoCake {
  tipoCake(int puntos, engine::Vec2 escala) : _scala(escala), _puntos(puntos) {}
  engine::Vec2 _scala;
  int _puntos;
};

class PlayerSettings;
class PlayfieldRun;

class Cake : public engine::Behaviour {
 public:
  static constexpr float kColliderHeight = 0.79f;
  static constexpr int kSpecialPoints = 50;
  static constexpr const char* kSquashTrigger = "squash";

  // What a cake is made with: the run it rides in, what paints it, and its parts on the template.
  struct Deps {
    PlayfieldRun& run;
    const CakeColorsDB& colours;  // the colour schemes a cake is painted in
    PlayerSettings& settings;     // whether the colour's symbol shows
    engine::Rigidbody2D& body;    // on the root, with the collider the drops meet
    engine::BoxCollider2D& collider;
    engine::SpriteRenderer& exterior;
    engine::SpriteRenderer& centre;
    engine::SpriteRenderer& cup;
    engine::SpriteRenderer& cross;
    engine::SpriteRenderer& symbol;
    engine::GameObject& specialEffect;
    engine::Animator& squash;
    engine::OneShot& flash;
  };
  explicit Cake(const Deps& deps);

  // Designer tuning (on the template).
  std::vector<engine::Sprite> cakeBasesCentro;
  std::vector<engine::Sprite> cakeBasesExterior;
  std::vector<engine::Sprite> fakeCakeCentro;
  std::vector<engine::Sprite> fakeCakeExterior;
  std::vector<engine::Sprite> cakeCups;
  engine::Curve sizeCurve;      // lower bound of the size roll, by level
  engine::Curve fakeCakeCurve;  // fake threshold, by level

  // Its parts on the template.
  engine::SpriteRenderer& cakeRendererCentro;
  engine::SpriteRenderer& cakeRendererExterior;
  engine::SpriteRenderer& cupRenderer;
  engine::SpriteRenderer& equis;
  engine::SpriteRenderer& simbolo;  // the colour's symbol, while the switch is on
  engine::GameObject& efecto;
  // Feedback: none of it touches the collider or the size roll.
  engine::Animator& squash;  // the art squashes and springs back when cream lands
  engine::OneShot& flash;    // a special cake flashes as it fills

  // State of the ride.
  int cakeColor = 0;  // written by the pool before activation
  float velocidad = 0;
  float direccion = 1;
  int puntos = 0;
  bool especial = false;
  bool fakeCake = false;
  bool full = false;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::BoxCollider2D& other) override;

  void CakeTocado();  // a drop touched the cake
  void LlenarCake();
  void FakeCake();
  void NivelCake();  // the ride's points by level
  void DestruirCake();
  void MostrarSimbolo();  // follows the colour and the symbol switch

 private:
  void Ride();  // the belt's velocity, or none while the run is paused

  PlayfieldRun& run_;
  const CakeColorsDB& colours_;
  PlayerSettings& settings_;
  engine::Rigidbody2D& rg;
  engine::BoxCollider2D& col;
  std::vector<tipoCake> cakes;
  engine::Subscription levelEnd_;  // every cake leaves the belt when a run ends
  engine::Subscription symbolsSwitched_;
};
