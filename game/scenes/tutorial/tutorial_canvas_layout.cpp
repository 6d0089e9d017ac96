/*
 * Builds the tutorial's overlay as one tree of UI objects and hands its parts to the
 * TutorialManager on the root. Register files Build under the manager's template name; Build then
 * makes the root, its canvas and the manager, and calls four builders that each add one branch and
 * fill in the manager's fields. The order of those calls is the order of the branches under the
 * root, and so what is drawn over what. A missing trail or skeleton is logged and the rest is
 * still built.
 */
#include "game/scenes/tutorial/tutorial_canvas_layout.h"

#include <string>

#include "game/common/packaged_templates.h"
#include "game/scenes/scene_layout.h"
#include "game/tutorial/animation_spine_controller.h"
#include "game/tutorial/focus_controller.h"
#include "game/tutorial/pointer_anim_name.h"
#include "game/tutorial/tutorial_manager.h"
#include "platform/engine/animation/animation.h"
#include "platform/engine/animation/animation_clip.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/particles/particle_effect.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_graphic.h"

using engine::SceneObject;
using engine::Vec2;
using JVT::Tutorial::FocusController;
using JVT::Tutorial::TutorialManager;

namespace {

constexpr const char* kHandSkeleton = "Skeletons/Hand";
constexpr const char* kHandTrail = "Templates/Tutorial/PointerTrail";
// The hand's drawing is 336 units tall; a third of that is about a fifth of the screen.
constexpr float kHandScale = 0.8f;
constexpr Vec2 kHandDrawing{256, 336};
// Wide enough for the ring to go round the thing to turn.
constexpr float kArrowSize = 430;
// Deep night blue: darker than any theme's sky, so the hole stands out by brightness alone.
constexpr engine::Color kMaskColor{0.06f, 0.05f, 0.18f, 1};

// Makes one dark piece of the mask with no size yet. The pivot decides which way it grows once it
// is sized: the pivot point stays on the anchor and the rest extends away from it.
SceneObject* Panel(const char* name, SceneObject* parent, Vec2 anchor, Vec2 pivot) {
  SceneObject* panel = SceneLayout::Place(name, parent, anchor, {0, 0}, {0, 0});
  panel->Rect().pivot = pivot;
  SceneLayout::AddImage(panel, nullptr, kMaskColor);
  return panel;
}

// Surrounds an empty hole with eight panels, four held by the screen's corners and four by the
// hole's edges. The mask starts at alpha 0, so the group's alpha has to be raised before the
// panels show.
void BuildFocusMask(SceneObject* root, TutorialManager* manager) {
  SceneObject* mask = SceneLayout::FullScreen("FocusMask", root);
  auto* focus = mask->AddComponent<FocusController>();
  focus->canvasGroup = mask->AddComponent<engine::CanvasGroup>();
  focus->canvasGroup->alpha = 0;
  focus->parentCanvas = root;
  // The dark panels take the touches around the hole: only the focused thing can be pressed.
  focus->bottomLeft = Panel("BottomLeft", mask, {0, 0}, {0, 0});
  // For the corner panels the anchor and the pivot are the same corner, so each grows inwards from
  // its corner of the screen.
  focus->bottomRight = Panel("BottomRight", mask, {1, 0}, {1, 0});
  focus->topLeft = Panel("TopLeft", mask, {0, 1}, {0, 1});
  focus->topRight = Panel("TopRight", mask, {1, 1}, {1, 1});
  // The hole has no image of its own, so it neither darkens nor takes touches.
  SceneObject* hole = SceneLayout::Centred("Center", mask, {0, 0}, {0, 0});
  focus->center = hole;
  // The side panels pair an edge of the hole with the opposite pivot, so they grow outwards. This
  // one hangs on the hole's left edge (x 0) by its own right edge (pivot x 1), and follows when
  // the hole moves or is resized.
  focus->left = Panel("Left", hole, {0, 0.5f}, {1, 0.5f});
  focus->right = Panel("Right", hole, {1, 0.5f}, {0, 0.5f});
  focus->top = Panel("Top", hole, {0.5f, 1}, {0.5f, 0});
  focus->bottom = Panel("Bottom", hole, {0.5f, 0}, {0.5f, 1});
  SceneObject* block = SceneLayout::FullScreen("BlockPanel", mask);
  // Fully transparent, yet still an image that can take touches. Being the mask's last child it
  // lies over the hole as well, so while it is active the focused thing cannot be pressed either;
  // it starts inactive.
  SceneLayout::AddImage(block, nullptr, engine::Color{0, 0, 0, 0});
  block->SetActive(false);
  focus->blockPanel = block;
  manager->focusController = focus;
}

void BuildParticles(SceneObject* root, TutorialManager* manager) {
  SceneObject* particles = SceneLayout::Centred("HandParticles", root, {0, 0}, {0, 0});
  // The manager gets the holder, not the effect, so the field is set even when the trail fails to
  // load.
  manager->parTrans = particles;
  if (const auto* trail = engine::Resources::Load<engine::ParticleEffect>(kHandTrail)) {
    engine::World::Instantiate(trail->AsTemplate(), particles);
  } else {
    engine::Log::Warning("Tutorial Canvas: no particle effect " + std::string(kHandTrail));
  }
}

void BuildHand(SceneObject* root, TutorialManager* manager) {
  SceneObject* pointer = SceneLayout::Centred("Pointer", root, {0, 0}, {0, 0});
  manager->pointerTrans = pointer;
  // The rectangle and the skeleton use the same scale, so they must change together: 256 x 336 at
  // 0.8 is 204.8 x 268.8 canvas units.
  SceneObject* art = SceneLayout::Centred("HandArt", pointer, {0, 0}, kHandDrawing * kHandScale);
  auto* graphic = art->AddComponent<skeleton::SkeletonGraphic>();
  graphic->scale = kHandScale;
  if (const auto* hand = engine::Resources::Load<skeleton::SkeletonData>(kHandSkeleton)) {
    graphic->SetSkeletonData(hand);
  } else {
    engine::Log::Warning("Tutorial Canvas: no skeleton " + std::string(kHandSkeleton));
  }
  manager->pointerAnim = art->AddComponent<JVT::Animation::AnimationSpineController>();
}

void BuildSpinArrow(SceneObject* root, TutorialManager* manager) {
  SceneObject* arrow = SceneLayout::Centred("SpinArrow", root, {0, 0}, {kArrowSize, kArrowSize});
  manager->spinArrowTrans = arrow;
  // The tilt lays the turning arrow flat (seen from the side, as on a table) or stands it up;
  // the rotor beneath it turns all the while the arrow shows.
  SceneObject* tilt = SceneLayout::Centred("Tilt", arrow, {0, 0}, {kArrowSize, kArrowSize});
  // Scale and rotation sit on separate objects on purpose. The tilt squashes the rotor after it
  // has turned, so the ring spins inside a still ellipse; on one object the ellipse itself would
  // turn.
  auto* clips = tilt->AddComponent<engine::Animation>();
  using engine::Interpolation;
  clips->AddClip(engine::AnimationClip("SpinArrow")
                     .Looping()
                     .WithScale({{0, {1, 1, 1}}, {0.6f, {1.06f, 1.06f, 1}}, {1.2f, {1, 1, 1}}},
                                Interpolation::Smooth, false));
  // The upright pulse on a squashed base: the height stays near 0.42 to 0.45 of the full size. The
  // first and last keys match in both clips, so the loop has no jump.
  clips->AddClip(engine::AnimationClip("SpinArrowFlat")
                     .Looping()
                     .WithScale({{0, {1.15f, 0.42f, 1}}, {0.6f, {1.2f, 0.45f, 1}}, {1.2f, {1.15f, 0.42f, 1}}},
                                Interpolation::Smooth, false));
  manager->spinAnimation = clips;
  SceneObject* rotor = SceneLayout::Centred("Rotor", tilt, {0, 0}, {kArrowSize, kArrowSize});
  auto* turn = rotor->AddComponent<engine::Animation>();
  // A full turn every 1.6 seconds; -360 degrees looks the same as 0, so the loop is seamless.
  turn->AddClip(engine::AnimationClip("Turn").Looping().WithRotation({{0, 0}, {1.6f, -360}}));
  turn->playAutomatically = true;
  SceneObject* picture = SceneLayout::Centred("ArrowImage", rotor, {0, 0}, {kArrowSize, kArrowSize});
  engine::Image* image = SceneLayout::AddImage(picture, SceneLayout::UISprite("spin_arrow.png"));
  // The arrow lies over the thing to turn and must let touches through to it.
  image->raycastTarget = false;
  manager->arrowImage.emplace_back(image);
}

}  // namespace

void TutorialCanvasLayout::Register() {
  JVT::Common::PackagedTemplates::Register({std::string(TutorialManager::TemplateName), Build});
}

SceneObject* TutorialCanvasLayout::Build(SceneObject* parent) {
  SceneObject* root = engine::World::CreateUIObject(std::string(TutorialManager::TemplateName), parent);
  root->AddComponent<engine::Canvas>();
  // Added before the branches because the builders write into it; its fields are still unfilled
  // when AddComponent returns.
  auto* manager = root->AddComponent<TutorialManager>();
  manager->animName = root->AddComponent<JVT::Tutorial::PointerAnimName>();
  BuildFocusMask(root, manager);
  BuildParticles(root, manager);
  BuildHand(root, manager);
  BuildSpinArrow(root, manager);
  return root;
}
