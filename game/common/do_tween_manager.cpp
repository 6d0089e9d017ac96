/*
 * Builds tweens for images, text, canvas groups, sprites, scene objects and cameras. Most property
 * methods reduce to Animate, which refuses a null owner and hands Bind a reader and a writer for
 * one property; Bind wraps them around a reference, tags the tween with the owner's id and picks
 * scaled or real time. Velocity forms turn the remaining distance into a duration, and forms with
 * a start value write it first. The settings are loaded on first use, which also installs the
 * check for dead targets, so tweens are requested through Tweens().
 */
#include "game/common/do_tween_manager.h"

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "game/common/load_source.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/object_base.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/render/sprite_renderer.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/tween/tween_manager.h"

namespace JVT::Common {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;

// Instance() is called for its side effect: its Setup installs the liveness check before the first
// tween is made. Going straight to the tween manager would skip that.
tween::TweenManager& Tweens() {
  DOTweenManager::Instance();
  return tween::TweenManager::Instance();
}

// Logs a null owner; callers then return an empty handle, or just return when they have none to
// give.
bool Present(const engine::ObjectBase* owner) {
  if (owner) return true;
  engine::Log::Error("DOTweenManager: a tween was asked for on a missing object");
  return false;
}

bool PresentRect(const SceneObject* owner) {
  // The null test comes first because HasRect and name both need the object.
  if (!Present(owner)) return false;
  if (owner->HasRect()) return true;
  engine::Log::Error("DOTweenManager: '" + owner->name + "' has no UI rectangle to tween");
  return false;
}

// 300 units at 600 per second take 0.5 s. Zero, negative and NaN velocities fail the test and give
// a duration of 0, so callers still create a tween instead of dividing by zero.
float Duration(float distance, float velocity) {
  if (velocity > 0) return distance / velocity;
  engine::Log::Error("DOTweenManager: a velocity must be above 0; the tween ends at once");
  return 0;
}

// Binds a property of an object to a tween. The accessors look the object up on every
// step, so a tween that outlives its object (no liveness check installed) writes nowhere.
template <typename Owner, typename Read, typename Write, typename Make>
tween::Tween Bind(Owner* owner, Read read, Write write, bool realTime, Make make) {
  using Value = std::decay_t<std::invoke_result_t<Read&, Owner&>>;
  // The owner must already be checked for null, as its id is read below. Value is deduced from
  // what the reader returns, so one binding serves floats, vectors and colours.
  engine::Ref<Owner> ref(owner);
  auto get = [ref, read]() -> Value {
    Owner* o = ref.Get();
    // The default value only gives the getter something to return once the object is gone; the
    // setter then drops whatever is computed from it.
    return o ? read(*o) : Value{};
  };
  auto set = [ref, write](Value value) {
    if (Owner* o = ref.Get()) write(*o, value);
  };
  // The caller chooses the kind of tween through make, which lets To, Jump and Shake share the
  // same accessors.
  tween::Tween made = make(Tweens(), std::move(get), std::move(set));
  // KillAllTween(target) matches this id, and the liveness check installed by Setup receives it.
  // An image tween carries the image's id, while a move tween carries the scene object's.
  return made.SetTarget(owner->Id().Packed()).SetUpdate(realTime);
}

template <typename Owner, typename Read, typename Write>
tween::Tween Animate(Owner* owner, Read read, Write write,
                     std::decay_t<std::invoke_result_t<Read&, Owner&>> to, float duration, bool realTime) {
  if (!Present(owner)) return {};
  return Bind(owner, std::move(read), std::move(write), realTime,
              [&](tween::TweenManager& tweens, auto get, auto set) {
                // Capturing by reference is enough because Bind calls this before it returns.
                return tweens.To(std::move(get), std::move(set), to, duration);
              });
}

// The properties, as readers and writers of their owner.
constexpr auto kFill = [](engine::Image& i) { return i.fillAmount; };
constexpr auto kSetFill = [](engine::Image& i, float v) { i.fillAmount = v; };
// Written against Graphic so that images and texts share one reader and writer.
constexpr auto kGraphicAlpha = [](engine::Graphic& g) { return g.color.a; };
constexpr auto kSetGraphicAlpha = [](engine::Graphic& g, float v) { g.color.a = v; };
constexpr auto kGraphicColor = [](engine::Graphic& g) { return g.color; };
constexpr auto kSetGraphicColor = [](engine::Graphic& g, Color v) { g.color = v; };
constexpr auto kGroupAlpha = [](engine::CanvasGroup& g) { return g.alpha; };
constexpr auto kSetGroupAlpha = [](engine::CanvasGroup& g, float v) { g.alpha = v; };
constexpr auto kSpriteAlpha = [](engine::SpriteRenderer& s) { return s.color.a; };
constexpr auto kSetSpriteAlpha = [](engine::SpriteRenderer& s, float v) { s.color.a = v; };
constexpr auto kSpriteColor = [](engine::SpriteRenderer& s) { return s.color; };
constexpr auto kSetSpriteColor = [](engine::SpriteRenderer& s, Color v) { s.color = v; };
constexpr auto kScale = [](SceneObject& o) { return o.LocalScale(); };
constexpr auto kSetScale = [](SceneObject& o, Vec3 v) { o.SetLocalScale(v); };
constexpr auto kScaleY = [](SceneObject& o) { return o.LocalScale().y; };
// SetLocalScale takes a whole vector, so x and z are read back on each step and written unchanged.
constexpr auto kSetScaleY = [](SceneObject& o, float v) {
  Vec3 s = o.LocalScale();
  o.SetLocalScale({s.x, v, s.z});
};
// Rect() is used from here to the anchor accessors, so callers check PresentRect first.
constexpr auto kSize = [](SceneObject& o) { return o.Rect().sizeDelta; };
constexpr auto kSetSize = [](SceneObject& o, Vec2 v) { o.Rect().sizeDelta = v; };
constexpr auto kSizeY = [](SceneObject& o) { return o.Rect().sizeDelta.y; };
constexpr auto kSetSizeY = [](SceneObject& o, float v) { o.Rect().sizeDelta.y = v; };
constexpr auto kAnchor = [](SceneObject& o) { return o.Rect().anchoredPosition; };
constexpr auto kSetAnchor = [](SceneObject& o, Vec2 v) { o.Rect().anchoredPosition = v; };
constexpr auto kAnchorX = [](SceneObject& o) { return o.Rect().anchoredPosition.x; };
constexpr auto kSetAnchorX = [](SceneObject& o, float v) { o.Rect().anchoredPosition.x = v; };
constexpr auto kAnchorY = [](SceneObject& o) { return o.Rect().anchoredPosition.y; };
constexpr auto kSetAnchorY = [](SceneObject& o, float v) { o.Rect().anchoredPosition.y = v; };
constexpr auto kCameraSize = [](engine::Camera& c) { return c.orthographicSize; };
constexpr auto kSetCameraSize = [](engine::Camera& c, float v) { c.orthographicSize = v; };

// Reader and writer have to be made with the same isLocal; otherwise a value read in world space
// would be written as a local one and the object would jump.
auto PositionOf(bool isLocal) {
  return [isLocal](SceneObject& o) { return isLocal ? o.LocalPosition() : o.Position(); };
}
auto SetPositionOf(bool isLocal) {
  return [isLocal](SceneObject& o, Vec3 v) { isLocal ? o.SetLocalPosition(v) : o.SetPosition(v); };
}
auto AngleOf(bool isLocal) {
  return [isLocal](SceneObject& o) { return isLocal ? o.LocalEulerAngles() : o.EulerAngles(); };
}
auto SetAngleOf(bool isLocal) {
  return [isLocal](SceneObject& o, Vec3 v) { isLocal ? o.SetLocalEulerAngles(v) : o.SetEulerAngles(v); };
}
// One axis (0 = x, 1 = y) of the position; the other axes stay free for other tweens.
auto PositionAxis(bool isLocal, int axis) {
  return [isLocal, axis](SceneObject& o) {
    Vec3 p = PositionOf(isLocal)(o);
    return axis == 0 ? p.x : p.y;
  };
}
auto SetPositionAxis(bool isLocal, int axis) {
  return [isLocal, axis](SceneObject& o, float v) {
    // Read afresh on each step, so an x tween and a y tween on one object keep each other's latest
    // value.
    Vec3 p = PositionOf(isLocal)(o);
    (axis == 0 ? p.x : p.y) = v;
    SetPositionOf(isLocal)(o, p);
  };
}

// Folds an angle into -180 to 180: 350 becomes -10, -270 becomes 90 and 540 becomes 180. fmod
// keeps the sign of its first argument and stays within one turn, so a single correction is
// enough.
float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped > 180) wrapped -= 360;
  if (wrapped < -180) wrapped += 360;
  return wrapped;
}

// For the short way round, the tween starts from an angle equal to the current one but
// at most half a turn from the target on each axis.
auto RotationStart(bool isLocal, RotateMode mode, Vec3 to) {
  return [isLocal, mode, to](SceneObject& o) {
    Vec3 current = AngleOf(isLocal)(o);
    // The raw angle is kept in this mode, so going from 0 to 720 makes two full turns.
    if (mode == RotateMode::FastBeyond360) return current;
    // From 350 to 10 the difference of -340 wraps to 20, so the tween starts at -10 and turns 20
    // degrees forwards instead of 340 back.
    return Vec3{to.x - WrapDegrees(to.x - current.x), to.y - WrapDegrees(to.y - current.y),
                to.z - WrapDegrees(to.z - current.z)};
  };
}

// UTF-8 continuation bytes have the form 10xxxxxx, so the mask keeps the top two bits for the
// comparison.
bool IsUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Counts the bytes that begin a character: an accented letter stored in two bytes counts once.
size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (char c : text) count += IsUtf8Continuation(c) ? 0 : 1;
  return count;
}

// The length of the rich-text tag at text[at], or 0 when no tag starts there.
size_t TagLength(std::string_view text, size_t at) {
  if (text[at] != '<') return 0;
  // Looks for the next bracket of either kind. Meeting another '<' first means the one at this
  // position is ordinary text, so in "a < b <i>" the first bracket counts as a letter. The tag's
  // name is not examined, and at must lie within the text.
  size_t close = text.find_first_of("<>", at + 1);
  return close != std::string_view::npos && text[close] == '>' ? close - at + 1 : 0;
}

// The text with only its first `letters` letters; every tag stays, so colour spans that
// began are closed and the layout of what is shown never changes.
std::string Typed(std::string_view text, size_t letters, bool richText) {
  std::string shown;
  size_t seen = 0;
  for (size_t i = 0; i < text.size();) {
    // Typing one letter of "<b>Hi</b>" gives "<b>H</b>": tags are copied whole and do not use up
    // the letter allowance.
    if (size_t tag = richText ? TagLength(text, i) : 0) {
      shown.append(text.substr(i, tag));
      i += tag;
      continue;
    }
    // Takes the lead byte together with its continuation bytes, so a character is shown whole or
    // not at all.
    size_t end = i + 1;
    while (end < text.size() && IsUtf8Continuation(text[end])) ++end;
    // The loop goes on after the allowance is used up, because closing tags may still follow.
    if (seen++ < letters) shown.append(text.substr(i, end - i));
    i = end;
  }
  return shown;
}

// Has to split the text exactly as Typed does. If it counted fewer letters, the end of the text
// would stay hidden when the tween finishes.
size_t LetterCount(std::string_view text, bool richText) {
  size_t letters = 0;
  for (size_t i = 0; i < text.size();) {
    if (size_t tag = richText ? TagLength(text, i) : 0) {
      i += tag;
      continue;
    }
    ++letters;
    ++i;
    while (i < text.size() && IsUtf8Continuation(text[i])) ++i;
  }
  return letters;
}

// Wraps a single jump tween in a sequence, which gives callers a Sequence to append to. The null
// check is made here because Bind makes none.
tween::Sequence Jump(SceneObject* obj, Vec3 to, float jumpPower, int numJump, float duration, bool isLocal,
                     bool realTime) {
  if (!Present(obj)) return {};
  tween::Tween hop =
      Bind(obj, PositionOf(isLocal), SetPositionOf(isLocal), realTime,
           [&](tween::TweenManager& tweens, auto get, auto set) {
             return tweens.Jump(std::move(get), std::move(set), to, jumpPower, numJump, duration);
           });
  tween::Sequence sequence = Tweens().CreateSequence();
  // The sequence gets its own target and clock in addition to those Bind put on the hop, so a kill
  // by object id can find it as well.
  sequence.Append(hop).SetTarget(obj->Id().Packed()).SetUpdate(realTime);
  return sequence;
}

}  // namespace

DOTweenManager* DOTweenManager::Instance() {
  // When the asset fails to load, instance stays null and the next call tries again.
  if (!instance) Setup();
  return instance.get();
}

// Only the shape of the JSON is checked; no value is read from it.
bool DOTweenManager::ReadSettings(const nlohmann::json& json) {
  if (json.is_object()) return true;
  engine::Log::Error("DOTweenManager: the settings asset \"Dotween manager\" must hold a JSON object");
  return false;
}

void DOTweenManager::Setup() {
  instance = LoadSource::LoadObject<DOTweenManager>(AssetName);
  if (!instance) {
    // A missing asset is logged but does not end the setup: the target check below is still
    // installed and tweens can still be made.
    engine::Log::Error(
        "DOTweenManager: create the settings asset \"Dotween manager\" in the packaged settings");
  }
  // The default manager reserves room for 500 tweens and 50 sequences. Safe mode: a tween
  // of an object that is gone stops quietly instead of writing to it.
  tween::TweenManager::Instance().SetTargetCheck(
      [](uint64_t id) { return engine::ObjectRegistry::IsAlive(id); });
}

tween::Tween DOTweenManager::TweenFillImageTime(engine::Image* ima, float to, float duration,
                                                bool isUsingUnscaleTime) {
  return Animate(ima, kFill, kSetFill, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenFillImageTime(engine::Image* ima, float start, float to, float duration,
                                                bool isUsingUnscaleTime) {
  // The start value shows at once, before the tween's first step. A null image is passed on, so
  // Animate logs it in one place; the other forms with a start value that test only the pointer do
  // the same.
  if (ima) ima->fillAmount = start;
  return TweenFillImageTime(ima, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenFillImageVelocity(engine::Image* ima, float to, float velocity,
                                                    bool isUsingUnscaleTime) {
  if (!Present(ima)) return {};
  // From 0.25 to 1 at 0.5 per second takes 1.5 s. The distance is measured now, so a later change
  // to the fill does not alter the duration.
  return TweenFillImageTime(ima, to, Duration(std::abs(to - ima->fillAmount), velocity), isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenFillImageVelocity(engine::Image* ima, float start, float to, float velocity,
                                                    bool isUsingUnscaleTime) {
  // Has to come before the velocity form, which measures the distance from the current fill.
  if (ima) ima->fillAmount = start;
  return TweenFillImageVelocity(ima, to, velocity, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenChangeAlphaImage(engine::Image* ima, float to, float duration,
                                                   bool isUsingUnscaleTime) {
  // The cast selects the shared Graphic accessors, and a null image stays null for Animate to
  // report.
  return Animate(static_cast<engine::Graphic*>(ima), kGraphicAlpha, kSetGraphicAlpha, to, duration,
                 isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenChangeAlphaImage(engine::Image* ima, float start, float to, float duration,
                                                   bool isUsingUnscaleTime) {
  // Only alpha is replaced; red, green and blue keep their values.
  if (ima) ima->color.a = start;
  return TweenChangeAlphaImage(ima, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenChangeAlphaText(engine::Text* text, float to, float duration,
                                                  bool isUsingUnscaleTime) {
  return Animate(static_cast<engine::Graphic*>(text), kGraphicAlpha, kSetGraphicAlpha, to, duration,
                 isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenChangeAlphaText(engine::Text* text, float start, float to, float duration,
                                                  bool isUsingUnscaleTime) {
  if (text) text->color.a = start;
  return TweenChangeAlphaText(text, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenChangeAlphaCanvasGroup(engine::CanvasGroup* group, float to, float duration,
                                                         bool isUsingUnscaleTime) {
  // Fades the group's own alpha and leaves the colours of the graphics inside it untouched.
  return Animate(group, kGroupAlpha, kSetGroupAlpha, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenChangeAlphaCanvasGroup(engine::CanvasGroup* group, float start, float to,
                                                         float duration, bool isUsingUnscaleTime) {
  if (group) group->alpha = start;
  return TweenChangeAlphaCanvasGroup(group, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenChangeAlphaSpriteRend(engine::SpriteRenderer* spriteRen, float to,
                                                        float duration, bool isUsingUnscaleTime) {
  return Animate(spriteRen, kSpriteAlpha, kSetSpriteAlpha, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenChangeAlphaSpriteRend(engine::SpriteRenderer* spriteRen, float start,
                                                        float to, float duration, bool isUsingUnscaleTime) {
  if (spriteRen) spriteRen->color.a = start;
  return TweenChangeAlphaSpriteRend(spriteRen, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenColorImage(engine::Image* ima, Color to, float duration,
                                             bool isUsingUnscaleTime) {
  // The whole colour is written, alpha included, so an alpha tween running on the same image
  // writes to the same field.
  return Animate(static_cast<engine::Graphic*>(ima), kGraphicColor, kSetGraphicColor, to, duration,
                 isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenColorImage(engine::Image* ima, Color start, Color to, float duration,
                                             bool isUsingUnscaleTime) {
  if (ima) ima->color = start;
  return TweenColorImage(ima, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenerColorText(engine::Text* text, Color to, float duration,
                                              bool isUsingUnscaleTime) {
  return Animate(static_cast<engine::Graphic*>(text), kGraphicColor, kSetGraphicColor, to, duration,
                 isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenerColorText(engine::Text* text, Color start, Color to, float duration,
                                              bool isUsingUnscaleTime) {
  if (text) text->color = start;
  return TweenerColorText(text, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenColorSpriteRend(engine::SpriteRenderer* spriteRen, Color start, Color to,
                                                  float duration, bool isUsingUnscaleTime) {
  // Unlike images and texts, sprites have no colour form that starts from the current colour.
  if (spriteRen) spriteRen->color = start;
  return Animate(spriteRen, kSpriteColor, kSetSpriteColor, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenRunTextTime(engine::Text* text, std::string st, float duration,
                                              bool isUsingUnscaleTime) {
  // Checked ahead of Animate because richText is read from the object first.
  if (!Present(text)) return {};
  const bool richText = text->richText;
  // Counted before the string is moved into the closure below, which leaves st unusable.
  const size_t letters = LetterCount(st, richText);
  auto typed = [st = std::move(st), letters, richText](engine::Text& t, float progress) {
    // At the end the exact count is used, so float rounding cannot hold back the last letter.
    // Before that the product is cut down: 10 letters at 0.37 show 3.
    const size_t shown =
        progress >= 1 ? letters : static_cast<size_t>(progress * static_cast<float>(letters));
    t.text = Typed(st, shown, richText);
  };
  // Progress is not stored on the text, so the reader returns a constant 0 and the tween runs to
  // 1. Linear easing reveals letters at an even pace and keeps progress from going negative, which
  // the cast to size_t could not represent.
  return Animate(
             text, [](engine::Text&) { return 0.0f; }, std::move(typed), 1.0f, duration, isUsingUnscaleTime)
      .SetEase(tween::Ease::Linear);
}

tween::Tween DOTweenManager::TweenRunTextVelocity(engine::Text* text, std::string st, float secondPerLetter,
                                                  bool isUsingUnscaleTime) {
  // 20 characters at 0.05 s each take 1 s. The duration is worked out in its own statement because
  // the next one moves st away.
  const float duration = static_cast<float>(CharacterCount(st)) * secondPerLetter;
  return TweenRunTextTime(text, std::move(st), duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenScaleTime(SceneObject* obj, Vec3 to, float duration,
                                            bool isUsingUnscaleTime) {
  return Animate(obj, kScale, kSetScale, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenScaleTime(SceneObject* obj, Vec3 start, Vec3 to, float duration,
                                            bool isUsingUnscaleTime) {
  if (obj) obj->SetLocalScale(start);
  return TweenScaleTime(obj, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenScale(SceneObject* obj, float to, float duration, bool isUsingUnscaleTime) {
  // All three axes get the same value, z included.
  return TweenScaleTime(obj, {to, to, to}, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenScale(SceneObject* obj, float start, float to, float duration,
                                        bool isUsingUnscaleTime) {
  return TweenScaleTime(obj, {start, start, start}, {to, to, to}, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenScaleY(SceneObject* obj, float to, float duration,
                                         bool isUsingUnscaleTime) {
  // Leaves x and z to other tweens on the same object.
  return Animate(obj, kScaleY, kSetScaleY, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenScaleY(SceneObject* obj, float start, float to, float duration,
                                         bool isUsingUnscaleTime) {
  if (obj) kSetScaleY(*obj, start);
  return TweenScaleY(obj, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenScaleVelocity(SceneObject* obj, float to, float velocity,
                                                bool isUsingUnscaleTime) {
  if (!Present(obj)) return {};
  // The distance is taken on x alone and stands for all axes, which suits a uniform scale: from 1
  // to 1.5 at 2 per second takes 0.25 s.
  return TweenScale(obj, to, Duration(std::abs(to - obj->LocalScale().x), velocity), isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenScaleVelocity(SceneObject* obj, float start, float to, float velocity,
                                                bool isUsingUnscaleTime) {
  // Sets all axes alike, so the x that the next call measures speaks for the whole scale.
  if (obj) obj->SetLocalScale({start, start, start});
  return TweenScaleVelocity(obj, to, velocity, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenSizeDelta(SceneObject* rectObject, Vec2 to, float duration,
                                            bool isUsingUnscaleTime) {
  // Animate tests only for null; without this check an object that has no UI rectangle would reach
  // Rect().
  if (!PresentRect(rectObject)) return {};
  return Animate(rectObject, kSize, kSetSize, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenSizeDelta(SceneObject* rectObject, Vec2 start, Vec2 to, float duration,
                                            bool isUsingUnscaleTime) {
  // Checked here as well as in the next call, because writing the start value already needs the
  // rectangle. The other UI forms with a start value follow the same pattern.
  if (!PresentRect(rectObject)) return {};
  kSetSize(*rectObject, start);
  return TweenSizeDelta(rectObject, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenSizeDeltaY(SceneObject* rectObject, float to, float duration,
                                             bool isUsingUnscaleTime) {
  if (!PresentRect(rectObject)) return {};
  return Animate(rectObject, kSizeY, kSetSizeY, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveTime(SceneObject* obj, Vec3 to, float duration, bool isLocal,
                                           bool isUsingUnscaleTime) {
  // Moves all three axes, so a single-axis move on the same object would compete with it.
  return Animate(obj, PositionOf(isLocal), SetPositionOf(isLocal), to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveTime(SceneObject* obj, Vec3 start, Vec3 to, float duration,
                                           bool isLocal, bool isUsingUnscaleTime) {
  if (obj) SetPositionOf(isLocal)(*obj, start);
  return TweenMoveTime(obj, to, duration, isLocal, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveVelocity(SceneObject* obj, Vec3 to, float velocity, bool isLocal,
                                               bool isUsingUnscaleTime) {
  if (!Present(obj)) return {};
  // Straight-line distance in the space chosen by isLocal: from (0, 0, 0) to (3, 4, 0) is 5, which
  // takes 0.5 s at a velocity of 10.
  const float distance = Vec3::Distance(PositionOf(isLocal)(*obj), to);
  return TweenMoveTime(obj, to, Duration(distance, velocity), isLocal, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveVelocity(SceneObject* obj, Vec3 start, Vec3 to, float velocity,
                                               bool isLocal, bool isUsingUnscaleTime) {
  if (obj) SetPositionOf(isLocal)(*obj, start);
  return TweenMoveVelocity(obj, to, velocity, isLocal, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveVelocityX(SceneObject* obj, float to, float velocity, bool isLocal,
                                                bool isUsingUnscaleTime) {
  if (!Present(obj)) return {};
  // Only the distance along x sets the duration, whatever y and z are doing.
  const float duration = Duration(std::abs(to - PositionAxis(isLocal, 0)(*obj)), velocity);
  return Animate(obj, PositionAxis(isLocal, 0), SetPositionAxis(isLocal, 0), to, duration,
                 isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveVelocityX(SceneObject* obj, float start, float to, float velocity,
                                                bool isLocal, bool isUsingUnscaleTime) {
  // Placed before the velocity form so that the distance counts from start rather than from the
  // old position.
  if (obj) SetPositionAxis(isLocal, 0)(*obj, start);
  return TweenMoveVelocityX(obj, to, velocity, isLocal, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveVelocityY(SceneObject* obj, float to, float velocity, bool isLocal,
                                                bool isUsingUnscaleTime) {
  if (!Present(obj)) return {};
  // Axis 1 is y; the same number has to go to the reader, the writer and the distance.
  const float duration = Duration(std::abs(to - PositionAxis(isLocal, 1)(*obj)), velocity);
  return Animate(obj, PositionAxis(isLocal, 1), SetPositionAxis(isLocal, 1), to, duration,
                 isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveVelocityY(SceneObject* obj, float start, float to, float velocity,
                                                bool isLocal, bool isUsingUnscaleTime) {
  if (obj) SetPositionAxis(isLocal, 1)(*obj, start);
  return TweenMoveVelocityY(obj, to, velocity, isLocal, isUsingUnscaleTime);
}

tween::Sequence DOTweenManager::TweenJumpTime(SceneObject* obj, Vec3 to, float jumpPower, int numJump,
                                              float duration, bool isLocal, bool isUsingUnscaleTime) {
  return Jump(obj, to, jumpPower, numJump, duration, isLocal, isUsingUnscaleTime);
}

tween::Sequence DOTweenManager::TweenJumpTime(SceneObject* obj, Vec3 start, Vec3 to, float jumpPower,
                                              int numJump, float duration, bool isLocal,
                                              bool isUsingUnscaleTime) {
  // A null object is left for Jump to log.
  if (obj) SetPositionOf(isLocal)(*obj, start);
  return Jump(obj, to, jumpPower, numJump, duration, isLocal, isUsingUnscaleTime);
}

tween::Sequence DOTweenManager::TweenJumpVelocity(SceneObject* obj, Vec3 to, float jumpPower, int numJump,
                                                  float velocity, bool isLocal, bool isUsingUnscaleTime) {
  if (!Present(obj)) return {};
  // The straight line between the two points sets the duration. The height of the arcs is not
  // counted, so the object covers its curved path faster than velocity.
  const float distance = Vec3::Distance(PositionOf(isLocal)(*obj), to);
  return Jump(obj, to, jumpPower, numJump, Duration(distance, velocity), isLocal, isUsingUnscaleTime);
}

tween::Sequence DOTweenManager::TweenJumpVelocity(SceneObject* obj, Vec3 start, Vec3 to, float jumpPower,
                                                  int numJump, float velocity, bool isLocal,
                                                  bool isUsingUnscaleTime) {
  if (obj) SetPositionOf(isLocal)(*obj, start);
  return TweenJumpVelocity(obj, to, jumpPower, numJump, velocity, isLocal, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenRotate(SceneObject* obj, Vec3 to, float duration, bool isLocal,
                                         RotateMode mode, bool isUsingUnscaleTime) {
  // RotationStart serves as the reader in place of AngleOf, which is how the short way round is
  // chosen; the writer sets plain angles.
  return Animate(obj, RotationStart(isLocal, mode, to), SetAngleOf(isLocal), to, duration,
                 isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenRotate(SceneObject* obj, Vec3 start, Vec3 to, float duration, bool isLocal,
                                         RotateMode mode, bool isUsingUnscaleTime) {
  // The start angle is read back through RotationStart. Outside FastBeyond360, going from 0 to 270
  // therefore begins at 360 and turns 90 degrees backwards.
  if (obj) SetAngleOf(isLocal)(*obj, start);
  return TweenRotate(obj, to, duration, isLocal, mode, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenShake(SceneObject* obj, float duration, float strength, int vibrato,
                                        float randomness, bool snapping, bool fadeOut,
                                        bool isUsingUnscaleTime) {
  // A shake has no end value and goes to Bind directly, past the null check in Animate.
  if (!Present(obj)) return {};
  // The values are matched to the settings by position, so their order must follow the order of
  // the fields.
  const tween::ShakeSettings settings{vibrato, randomness, snapping, fadeOut};
  // Works on the local position, so an object whose parent is moving shakes around its place under
  // that parent.
  return Bind(obj, PositionOf(true), SetPositionOf(true), isUsingUnscaleTime,
              [&](tween::TweenManager& tweens, auto get, auto set) {
                return tweens.Shake(std::move(get), std::move(set), duration, strength, settings);
              });
}

tween::Tween DOTweenManager::TweenMoveAnchorTime(SceneObject* rectObject, Vec2 to, float duration,
                                                 bool isUsingUnscaleTime) {
  if (!PresentRect(rectObject)) return {};
  return Animate(rectObject, kAnchor, kSetAnchor, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveAnchorTime(SceneObject* rectObject, Vec2 start, Vec2 to, float duration,
                                                 bool isUsingUnscaleTime) {
  if (!PresentRect(rectObject)) return {};
  kSetAnchor(*rectObject, start);
  return TweenMoveAnchorTime(rectObject, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveAnchorVelocity(SceneObject* rectObject, Vec2 to, float velocity,
                                                     bool isUsingUnscaleTime) {
  if (!PresentRect(rectObject)) return {};
  // Length of the offset on the canvas plane: (30, 40) is 50 units, or 0.25 s at 200 per second.
  const float distance = (to - kAnchor(*rectObject)).Length();
  return TweenMoveAnchorTime(rectObject, to, Duration(distance, velocity), isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveAnchorVelocity(SceneObject* rectObject, Vec2 start, Vec2 to,
                                                     float velocity, bool isUsingUnscaleTime) {
  if (!PresentRect(rectObject)) return {};
  kSetAnchor(*rectObject, start);
  return TweenMoveAnchorVelocity(rectObject, to, velocity, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveAnchorTimeX(SceneObject* rectObject, float to, float duration,
                                                  bool isUsingUnscaleTime) {
  if (!PresentRect(rectObject)) return {};
  // Writes only the x of the anchored position, so a separate tween can move y at the same time.
  return Animate(rectObject, kAnchorX, kSetAnchorX, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveAnchorTimeX(SceneObject* rectObject, float start, float to,
                                                  float duration, bool isUsingUnscaleTime) {
  if (!PresentRect(rectObject)) return {};
  kSetAnchorX(*rectObject, start);
  return TweenMoveAnchorTimeX(rectObject, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveAnchorVelocityX(SceneObject* rectObject, float to, float velocity,
                                                      bool isUsingUnscaleTime) {
  if (!PresentRect(rectObject)) return {};
  // The absolute value makes the duration positive for moves in either direction: from 100 to -100
  // at 400 per second takes 0.5 s.
  const float duration = Duration(std::abs(to - kAnchorX(*rectObject)), velocity);
  return TweenMoveAnchorTimeX(rectObject, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveAnchorVelocityX(SceneObject* rectObject, float start, float to,
                                                      float velocity, bool isUsingUnscaleTime) {
  if (!PresentRect(rectObject)) return {};
  // Must precede the velocity form, which reads the current x to measure the distance.
  kSetAnchorX(*rectObject, start);
  return TweenMoveAnchorVelocityX(rectObject, to, velocity, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveAnchorTimeY(SceneObject* rectObject, float to, float duration,
                                                  bool isUsingUnscaleTime) {
  if (!PresentRect(rectObject)) return {};
  return Animate(rectObject, kAnchorY, kSetAnchorY, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveAnchorTimeY(SceneObject* rectObject, float start, float to,
                                                  float duration, bool isUsingUnscaleTime) {
  if (!PresentRect(rectObject)) return {};
  kSetAnchorY(*rectObject, start);
  return TweenMoveAnchorTimeY(rectObject, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveAnchorVelocityY(SceneObject* rectObject, float to, float velocity,
                                                      bool isUsingUnscaleTime) {
  if (!PresentRect(rectObject)) return {};
  // Measured when the tween is made; moving the rectangle afterwards does not change the duration.
  const float duration = Duration(std::abs(to - kAnchorY(*rectObject)), velocity);
  return TweenMoveAnchorTimeY(rectObject, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenMoveAnchorVelocityY(SceneObject* rectObject, float start, float to,
                                                      float velocity, bool isUsingUnscaleTime) {
  if (!PresentRect(rectObject)) return {};
  kSetAnchorY(*rectObject, start);
  return TweenMoveAnchorVelocityY(rectObject, to, velocity, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenOrthoCameraSize(engine::Camera* camera, float to, float duration,
                                                  bool isUsingUnscaleTime) {
  return Animate(camera, kCameraSize, kSetCameraSize, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenOrthoCameraSizeVelocity(engine::Camera* camera, float to, float velocity,
                                                          bool isUsingUnscaleTime) {
  if (!Present(camera)) return {};
  // The camera is read here, before Animate could refuse a null one, hence the check above.
  const float duration = Duration(std::abs(to - camera->orthographicSize), velocity);
  return TweenOrthoCameraSize(camera, to, duration, isUsingUnscaleTime);
}

tween::Tween DOTweenManager::TweenDelay(float delayTime, std::function<void()> callback,
                                        bool isUsingUnscaleTime) {
  // No target is set, so KillAllTween(target) does not reach a delay, and the callback is not tied
  // to the life of an object. Keep the returned handle to cancel it.
  tween::Tween delay = Tweens().Interval(delayTime).SetUpdate(isUsingUnscaleTime);
  if (callback) delay.OnComplete(std::move(callback));
  return delay;
}

tween::Tween DOTweenManager::TweenFloatTime(float from, float to, float duration,
                                            std::function<void(float)> onUpdate) {
  // Animates a number that belongs to no object: the reader returns the fixed start and each step
  // goes to onUpdate. Neither a target nor a clock is set, so killing by object does not find this
  // tween and the manager's default clock applies.
  return Tweens().To([from] { return from; },
                     [onUpdate = std::move(onUpdate)](float value) {
                       if (onUpdate) onUpdate(value);
                     },
                     to, duration);
}

tween::Tween DOTweenManager::TweenFloatVelocity(float from, float to, float velocity,
                                                std::function<void(float)> onUpdate) {
  // From 10 to 4 at 3 per second takes 2 s.
  return TweenFloatTime(from, to, Duration(std::abs(from - to), velocity), std::move(onUpdate));
}

float DOTweenManager::TweenEasedValue(float from, float to, float lifetimePercentage, tween::Ease ease) {
  // Computes one value directly without creating a tween, for callers that keep their own
  // progress.
  return tween::EasedValue(from, to, lifetimePercentage, ease);
}

float DOTweenManager::TweenEasedValue(float from, float to, float lifetimePercentage,
                                      const tween::EaseCurve& curve) {
  return tween::EasedValue(from, to, lifetimePercentage, curve);
}

void DOTweenManager::KillTween(tween::Tween tween) {
  // An inactive handle is ignored, so callers need not test it first.
  if (!tween.IsActive()) return;
  tween.Pause();
  tween.Kill(false);
}

void DOTweenManager::KillAllTween() {
  // Reaches tweens without a target too, such as those from TweenDelay and TweenFloatTime.
  Tweens().KillAll(false);
}

void DOTweenManager::KillAllTween(const engine::ObjectBase* target) {
  // Matches the id set by Bind, so tweens on the object's components or children, which carry
  // their own ids, keep running. A null target is ignored without a log entry.
  if (target) Tweens().KillAll(target->Id().Packed(), false);
}

tween::Tween DOTweenManager::ScaleToShow(SceneObject* obj) {
  // The object is scaled to 0 at once. OutBack then carries it slightly past full size before it
  // settles at 1.
  return TweenScale(obj, 0, 1, 0.4f).SetEase(tween::Ease::OutBack);
}

tween::Tween DOTweenManager::ScaleToHide(SceneObject* obj) {
  // Snaps to full size first. InBack swells a little above 1 before it shrinks to 0.
  return TweenScale(obj, 1, 0, 0.4f).SetEase(tween::Ease::InBack);
}

tween::Sequence DOTweenManager::ShakeFail(SceneObject* trans) {
  if (!Present(trans)) return {};
  tween::Sequence sequence = Tweens().CreateSequence();
  // The middle swing covers 30 degrees in 0.2 s and the outer ones 15 in 0.1 s, so an object that
  // starts upright turns at an even 150 degrees per second. It ends at local rotation 0 on all
  // axes, whatever it had before.
  sequence.Append(TweenRotate(trans, {0, 0, 15}, 0.1f, true))
      .Append(TweenRotate(trans, {0, 0, -15}, 0.2f, true))
      .Append(TweenRotate(trans, {0, 0, 0}, 0.1f, true))
      .SetTarget(trans->Id().Packed());
  return sequence;
}

void DOTweenManager::ScaleConfirm(SceneObject* trans, std::function<void()> onComplete) {
  // For a missing object onComplete is not called either, so do not rely on it to continue a flow.
  if (!Present(trans)) return;
  tween::Sequence sequence = Tweens().CreateSequence();
  // Ends at scale 1 on every axis, not at the scale the object had before.
  sequence.Append(TweenScale(trans, 1.2f, 0.2f))
      .Append(TweenScale(trans, 1, 0.1f))
      .SetTarget(trans->Id().Packed());
  // Appended after both steps, so it runs once the 0.3 s of scaling are over. An empty function is
  // left out.
  if (onComplete) sequence.AppendCallback(std::move(onComplete));
}

tween::Sequence DOTweenManager::JumpTo(SceneObject* trans, Vec3 to) {
  // One hop with a jump power of 3, lasting half a second in world space.
  return TweenJumpTime(trans, to, 3, 1, 0.5f, false);
}

void DOTweenManager::FallToGroundAnim(SceneObject* trans) {
  if (!Present(trans)) return;
  // Clears earlier tweens that carry this object's id, so an unfinished scale does not fight the
  // squash. Moves and rotations on the same object are stopped too.
  KillAllTween(trans);
  tween::Sequence sequence = Tweens().CreateSequence();
  // Squashes wide and low, stretches tall and thin, then settles at scale 1, in 0.25 s altogether.
  // What is lost in one axis is given to the other, while z stays at 1.
  sequence.Append(TweenScaleTime(trans, {1.1f, 0.9f, 1}, 0.1f))
      .Append(TweenScaleTime(trans, {0.9f, 1.1f, 1}, 0.1f))
      .Append(TweenScaleTime(trans, {1, 1, 1}, 0.05f))
      .SetTarget(trans->Id().Packed());
}

}  // namespace JVT::Common
