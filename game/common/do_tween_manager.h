#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/engine/core/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/sequence.h"
#include "platform/tween/tween.h"

namespace engine {
class Camera;
class CanvasGroup;
class Image;
class ObjectBase;
class SceneObject;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace JVT::Common {

/// How a rotation tween turns towards its target angles.
enum class RotateMode {
  Fast,           ///< the short way round: at most 180 degrees per axis
  FastBeyond360,  ///< straight to the numbers given, past a full turn when they say so
};

/// One-line tweens of the engine's objects, on the tween library. Every tween of an object
/// carries that object (or component) as its target: it stops quietly once the target is
/// destroyed, and KillAllTween(target) stops them all. Game time unless isUsingUnscaleTime
/// (real time runs on at time scale 0). Forms:
/// - a time form runs for duration seconds;
/// - a velocity form runs for the distance to travel (absolute difference, or straight-line
///   distance for a point) divided by velocity, which must be above 0;
/// - a start form first sets the start value, in the space the tween runs in.
/// No ease is set except where told: the library's default applies.
/// Pass numbers as floats (1.0f): where a start form meets the time flag, an int or double
/// literal matches both overloads and does not compile.
/// A null object gives an empty handle (inactive, its setters do nothing) and an error line.
class DOTweenManager {
 public:
  static constexpr std::string_view AssetName = "Dotween manager";

  /// The settings asset, loaded once; the tween library is made ready on every load.
  static DOTweenManager* Instance();
  /// The facade has no settings of its own: any JSON object will do.
  bool ReadSettings(const nlohmann::json& json);

  // A UI image's fill amount, 0 to 1.
  static tween::Tween TweenFillImageTime(engine::Image* ima, float to, float duration,
                                         bool isUsingUnscaleTime = false);
  static tween::Tween TweenFillImageTime(engine::Image* ima, float start, float to, float duration,
                                         bool isUsingUnscaleTime = false);
  static tween::Tween TweenFillImageVelocity(engine::Image* ima, float to, float velocity,
                                             bool isUsingUnscaleTime = false);
  static tween::Tween TweenFillImageVelocity(engine::Image* ima, float start, float to, float velocity,
                                             bool isUsingUnscaleTime = false);

  // Alpha alone; a start form sets only the alpha.
  static tween::Tween TweenChangeAlphaImage(engine::Image* ima, float to, float duration,
                                            bool isUsingUnscaleTime = false);
  static tween::Tween TweenChangeAlphaImage(engine::Image* ima, float start, float to, float duration,
                                            bool isUsingUnscaleTime = false);
  static tween::Tween TweenChangeAlphaText(engine::Text* text, float to, float duration,
                                           bool isUsingUnscaleTime = false);
  static tween::Tween TweenChangeAlphaText(engine::Text* text, float start, float to, float duration,
                                           bool isUsingUnscaleTime = false);
  static tween::Tween TweenChangeAlphaCanvasGroup(engine::CanvasGroup* group, float to, float duration,
                                                  bool isUsingUnscaleTime = false);
  static tween::Tween TweenChangeAlphaCanvasGroup(engine::CanvasGroup* group, float start, float to,
                                                  float duration, bool isUsingUnscaleTime = false);
  static tween::Tween TweenChangeAlphaSpriteRend(engine::SpriteRenderer* spriteRen, float to, float duration,
                                                 bool isUsingUnscaleTime = false);
  static tween::Tween TweenChangeAlphaSpriteRend(engine::SpriteRenderer* spriteRen, float start, float to,
                                                 float duration, bool isUsingUnscaleTime = false);

  // Whole colours, alpha included.
  static tween::Tween TweenColorImage(engine::Image* ima, engine::Color to, float duration,
                                      bool isUsingUnscaleTime = false);
  static tween::Tween TweenColorImage(engine::Image* ima, engine::Color start, engine::Color to,
                                      float duration, bool isUsingUnscaleTime = false);
  static tween::Tween TweenerColorText(engine::Text* text, engine::Color to, float duration,
                                       bool isUsingUnscaleTime = false);
  static tween::Tween TweenerColorText(engine::Text* text, engine::Color start, engine::Color to,
                                       float duration, bool isUsingUnscaleTime = false);
  static tween::Tween TweenColorSpriteRend(engine::SpriteRenderer* spriteRen, engine::Color start,
                                           engine::Color to, float duration, bool isUsingUnscaleTime = false);

  /// Types st into the text letter by letter, linearly; rich-text tags go in whole and
  /// count as no letter.
  static tween::Tween TweenRunTextTime(engine::Text* text, std::string st, float duration,
                                       bool isUsingUnscaleTime = false);
  /// The same over secondPerLetter times the number of characters of st (tags included).
  static tween::Tween TweenRunTextVelocity(engine::Text* text, std::string st, float secondPerLetter,
                                           bool isUsingUnscaleTime = false);

  // Local scale: to a vector, to a uniform factor, on y alone (x and z kept).
  static tween::Tween TweenScaleTime(engine::SceneObject* obj, engine::Vec3 to, float duration,
                                     bool isUsingUnscaleTime = false);
  static tween::Tween TweenScaleTime(engine::SceneObject* obj, engine::Vec3 start, engine::Vec3 to,
                                     float duration, bool isUsingUnscaleTime = false);
  static tween::Tween TweenScale(engine::SceneObject* obj, float to, float duration,
                                 bool isUsingUnscaleTime = false);
  static tween::Tween TweenScale(engine::SceneObject* obj, float start, float to, float duration,
                                 bool isUsingUnscaleTime = false);
  static tween::Tween TweenScaleY(engine::SceneObject* obj, float to, float duration,
                                  bool isUsingUnscaleTime = false);
  static tween::Tween TweenScaleY(engine::SceneObject* obj, float start, float to, float duration,
                                  bool isUsingUnscaleTime = false);
  /// To a uniform factor; the distance is measured on the x scale.
  static tween::Tween TweenScaleVelocity(engine::SceneObject* obj, float to, float velocity,
                                         bool isUsingUnscaleTime = false);
  static tween::Tween TweenScaleVelocity(engine::SceneObject* obj, float start, float to, float velocity,
                                         bool isUsingUnscaleTime = false);

  // A UI object's size; the Y form keeps the width.
  static tween::Tween TweenSizeDelta(engine::SceneObject* rectObject, engine::Vec2 to, float duration,
                                     bool isUsingUnscaleTime = false);
  static tween::Tween TweenSizeDelta(engine::SceneObject* rectObject, engine::Vec2 start, engine::Vec2 to,
                                     float duration, bool isUsingUnscaleTime = false);
  static tween::Tween TweenSizeDeltaY(engine::SceneObject* rectObject, float to, float duration,
                                      bool isUsingUnscaleTime = false);

  // Local (isLocal) or world position; the X and Y forms move one axis and leave the others free.
  static tween::Tween TweenMoveTime(engine::SceneObject* obj, engine::Vec3 to, float duration, bool isLocal,
                                    bool isUsingUnscaleTime = false);
  static tween::Tween TweenMoveTime(engine::SceneObject* obj, engine::Vec3 start, engine::Vec3 to,
                                    float duration, bool isLocal, bool isUsingUnscaleTime = false);
  static tween::Tween TweenMoveVelocity(engine::SceneObject* obj, engine::Vec3 to, float velocity,
                                        bool isLocal, bool isUsingUnscaleTime = false);
  static tween::Tween TweenMoveVelocity(engine::SceneObject* obj, engine::Vec3 start, engine::Vec3 to,
                                        float velocity, bool isLocal, bool isUsingUnscaleTime = false);
  static tween::Tween TweenMoveVelocityX(engine::SceneObject* obj, float to, float velocity, bool isLocal,
                                         bool isUsingUnscaleTime = false);
  static tween::Tween TweenMoveVelocityX(engine::SceneObject* obj, float start, float to, float velocity,
                                         bool isLocal, bool isUsingUnscaleTime = false);
  static tween::Tween TweenMoveVelocityY(engine::SceneObject* obj, float to, float velocity, bool isLocal,
                                         bool isUsingUnscaleTime = false);
  static tween::Tween TweenMoveVelocityY(engine::SceneObject* obj, float start, float to, float velocity,
                                         bool isLocal, bool isUsingUnscaleTime = false);

  /// numJump hops of jumpPower height to a local or world point, landing exactly on it.
  static tween::Sequence TweenJumpTime(engine::SceneObject* obj, engine::Vec3 to, float jumpPower,
                                       int numJump, float duration, bool isLocal,
                                       bool isUsingUnscaleTime = false);
  static tween::Sequence TweenJumpTime(engine::SceneObject* obj, engine::Vec3 start, engine::Vec3 to,
                                       float jumpPower, int numJump, float duration, bool isLocal,
                                       bool isUsingUnscaleTime = false);
  /// Velocity over the straight-line distance to the landing point.
  static tween::Sequence TweenJumpVelocity(engine::SceneObject* obj, engine::Vec3 to, float jumpPower,
                                           int numJump, float velocity, bool isLocal,
                                           bool isUsingUnscaleTime = false);
  static tween::Sequence TweenJumpVelocity(engine::SceneObject* obj, engine::Vec3 start, engine::Vec3 to,
                                           float jumpPower, int numJump, float velocity, bool isLocal,
                                           bool isUsingUnscaleTime = false);

  /// Local or world Euler angles, in degrees.
  static tween::Tween TweenRotate(engine::SceneObject* obj, engine::Vec3 to, float duration, bool isLocal,
                                  RotateMode mode = RotateMode::Fast, bool isUsingUnscaleTime = false);
  static tween::Tween TweenRotate(engine::SceneObject* obj, engine::Vec3 start, engine::Vec3 to,
                                  float duration, bool isLocal, RotateMode mode = RotateMode::Fast,
                                  bool isUsingUnscaleTime = false);

  /// Shakes the local position around where it is, strength on every axis, and ends there.
  static tween::Tween TweenShake(engine::SceneObject* obj, float duration, float strength, int vibrato = 10,
                                 float randomness = 90, bool snapping = false, bool fadeOut = true,
                                 bool isUsingUnscaleTime = false);

  // A UI object's anchored position, whole or one axis.
  static tween::Tween TweenMoveAnchorTime(engine::SceneObject* rectObject, engine::Vec2 to, float duration,
                                          bool isUsingUnscaleTime = false);
  static tween::Tween TweenMoveAnchorTime(engine::SceneObject* rectObject, engine::Vec2 start,
                                          engine::Vec2 to, float duration, bool isUsingUnscaleTime = false);
  static tween::Tween TweenMoveAnchorVelocity(engine::SceneObject* rectObject, engine::Vec2 to,
                                              float velocity, bool isUsingUnscaleTime = false);
  static tween::Tween TweenMoveAnchorVelocity(engine::SceneObject* rectObject, engine::Vec2 start,
                                              engine::Vec2 to, float velocity,
                                              bool isUsingUnscaleTime = false);
  static tween::Tween TweenMoveAnchorTimeX(engine::SceneObject* rectObject, float to, float duration,
                                           bool isUsingUnscaleTime = false);
  static tween::Tween TweenMoveAnchorTimeX(engine::SceneObject* rectObject, float start, float to,
                                           float duration, bool isUsingUnscaleTime = false);
  static tween::Tween TweenMoveAnchorVelocityX(engine::SceneObject* rectObject, float to, float velocity,
                                               bool isUsingUnscaleTime = false);
  static tween::Tween TweenMoveAnchorVelocityX(engine::SceneObject* rectObject, float start, float to,
                                               float velocity, bool isUsingUnscaleTime = false);
  static tween::Tween TweenMoveAnchorTimeY(engine::SceneObject* rectObject, float to, float duration,
                                           bool isUsingUnscaleTime = false);
  static tween::Tween TweenMoveAnchorTimeY(engine::SceneObject* rectObject, float start, float to,
                                           float duration, bool isUsingUnscaleTime = false);
  static tween::Tween TweenMoveAnchorVelocityY(engine::SceneObject* rectObject, float to, float velocity,
                                               bool isUsingUnscaleTime = false);
  static tween::Tween TweenMoveAnchorVelocityY(engine::SceneObject* rectObject, float start, float to,
                                               float velocity, bool isUsingUnscaleTime = false);

  /// An orthographic camera's size (half the visible height in world units).
  static tween::Tween TweenOrthoCameraSize(engine::Camera* camera, float to, float duration,
                                           bool isUsingUnscaleTime = false);
  static tween::Tween TweenOrthoCameraSizeVelocity(engine::Camera* camera, float to, float velocity,
                                                   bool isUsingUnscaleTime = false);

  /// Calls callback (null: nothing) after delayTime seconds.
  static tween::Tween TweenDelay(float delayTime, std::function<void()> callback,
                                 bool isUsingUnscaleTime = false);
  /// A number from `from` to `to` on game time, each step reported to onUpdate (may be null).
  static tween::Tween TweenFloatTime(float from, float to, float duration,
                                     std::function<void(float)> onUpdate);
  static tween::Tween TweenFloatVelocity(float from, float to, float velocity,
                                         std::function<void(float)> onUpdate);
  /// The value between from and to at lifetimePercentage (0 to 1) under an ease or a curve.
  static float TweenEasedValue(float from, float to, float lifetimePercentage, tween::Ease ease);
  static float TweenEasedValue(float from, float to, float lifetimePercentage, const tween::EaseCurve& curve);

  /// Stops a tween that is still active, without completing it; anything else is left be.
  static void KillTween(tween::Tween tween);
  /// Stops every tween, without completing them.
  static void KillAllTween();
  /// Stops the tweens of one object or component, without completing them.
  static void KillAllTween(const engine::ObjectBase* target);

  // Ready-made moves, all on game time.
  /// Scales from 0 to 1 in 0.4 s, overshooting a little (out-back).
  static tween::Tween ScaleToShow(engine::SceneObject* obj);
  /// Scales from 1 to 0 in 0.4 s, winding up first (in-back).
  static tween::Tween ScaleToHide(engine::SceneObject* obj);
  /// A head shake "no": tilts to 15 degrees, to -15, and back to 0 in 0.4 s.
  static tween::Sequence ShakeFail(engine::SceneObject* trans);
  /// A nod "yes": scales to 1.2 and back to 1 in 0.3 s, then calls onComplete (may be null).
  static void ScaleConfirm(engine::SceneObject* trans, std::function<void()> onComplete);
  /// One world-space hop 3 units high to `to` in 0.5 s.
  static tween::Sequence JumpTo(engine::SceneObject* trans, engine::Vec3 to);
  /// Stops the object's tweens and squashes it as it lands: wide, tall, then back in 0.25 s.
  static void FallToGroundAnim(engine::SceneObject* trans);

 private:
  static void Setup();

  static inline std::unique_ptr<DOTweenManager> instance;
};

}  // namespace JVT::Common
