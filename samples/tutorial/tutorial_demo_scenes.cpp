/*
 * Builds the five tutorial demo screens and the buttons that lead to them. Register ties each name
 * in kNames to a builder, which runs when that scene is loaded. A builder first calls Screen for
 * the camera and canvas, then hangs its widgets on that canvas and hands them to a demo component
 * through its public fields. Presses act through onClick listeners, which hold Ref handles or look
 * up the manager at press time. AddLinks works apart from this: it adds to a canvas the caller
 * already has.
 */
#include "samples/tutorial/tutorial_demo_scenes.h"

#include <string>
#include <vector>

#include "game/common/do_tween_manager.h"
#include "game/scenes/scene_layout.h"
#include "game/tutorial/animation_spine_controller.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/tutorial/tutorial_move_direction.h"
#include "platform/engine/core/camera.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/tween/ease.h"
#include "platform/tween/loop_type.h"
#include "samples/demo_scene.h"
#include "samples/tutorial/demo1.h"
#include "samples/tutorial/demo2.h"
#include "samples/tutorial/demo3.h"
#include "samples/tutorial/demo4.h"
#include "samples/tutorial/demo5.h"
#include "samples/tutorial/demo_pimbo.h"

using engine::SceneObject;
using engine::Vec2;
using namespace JVT::Tutorial;

namespace {

constexpr engine::Color kInk{0.2f, 0.2f, 0.45f, 1};
constexpr engine::Color kSky{0.62f, 0.85f, 0.98f, 1};
constexpr float kBigButton = 240;
constexpr float kSmallButton = 160;

// Makes a text centred at a point of its parent. Like the pictures and spots below, it is no
// raycast target, so a tap on it goes to whatever lies beneath.
engine::Text* Words(const std::string& name, SceneObject* parent, const std::string& words, Vec2 at,
                    float size, Vec2 box = {900, 80}) {
  SceneObject* o = SceneLayout::Centred(name, parent, at, box);
  auto* text = o->AddComponent<engine::Text>();
  text->text = words;
  text->fontSize = size;
  text->color = kInk;
  text->raycastTarget = false;
  return text;
}

SceneObject* Picture(const std::string& name, SceneObject* parent, const std::string& sprite, Vec2 at,
                     float size) {
  SceneObject* o = SceneLayout::Centred(name, parent, at, {size, size});
  SceneLayout::AddImage(o, SceneLayout::UISprite(sprite))->raycastTarget = false;
  return o;
}

// The caption is a sibling of the button, not its child, so it is placed in the parent's
// coordinates and does not move with the button. For size 240 at y -20 it stands at -20 + 120 + 40
// = 140. An empty caption creates no object.
engine::Button* RoundButton(const std::string& name, SceneObject* parent, const std::string& sprite, Vec2 at,
                            float size, const std::string& caption = "") {
  SceneObject* o = SceneLayout::Centred(name, parent, at, {size, size});
  engine::Button* button = SceneLayout::AddButton(o, SceneLayout::UISprite(sprite));
  // Above the button: the hand covers what lies below and to the right of where it points.
  if (!caption.empty()) Words(name + "Caption", parent, caption, {at.x, at.y + size / 2 + 40}, 36, {420, 60});
  return button;
}

// A spot a hint starts or ends at: a dot like those the child joins, so a parent sees where the
// path runs.
SceneObject* Spot(const std::string& name, SceneObject* parent, Vec2 at) {
  SceneObject* o = SceneLayout::Centred(name, parent, at, {56, 56});
  engine::Sprite* dot = engine::Resources::Load<engine::Sprite>("Sprites/Themes/Animals/point.png");
  SceneLayout::AddImage(o, dot, {1, 1, 1, 0.8f})->raycastTarget = false;
  return o;
}

// A skeleton that fails to load is only logged: the caller still gets a DemoPimbo with a
// controller, so the builders use the result without a null check.
DemoPimbo* Pimbo(SceneObject* canvas, Vec2 feet) {
  SceneObject* o = SceneLayout::Centred("Pimbo", canvas, feet, {300, 300});
  auto* graphic = o->AddComponent<skeleton::SkeletonGraphic>();
  graphic->scale = 0.6f;
  if (const auto* data = engine::Resources::Load<skeleton::SkeletonData>("Skeletons/Pimbo")) {
    graphic->SetSkeletonData(data);
  } else {
    engine::Log::Warning("Tutorial demo: no skeleton Skeletons/Pimbo");
  }
  auto* pimbo = o->AddComponent<DemoPimbo>();
  // DemoPimbo::OnStart returns at once without a controller, so this must be set before the
  // component starts or the wave and the idle loop never begin.
  pimbo->controller = o->AddComponent<JVT::Animation::AnimationSpineController>();
  return pimbo;
}

// Pimbo jumps for joy at every press of the button.
void CheerOn(engine::Button* button, DemoPimbo* pimbo) {
  // The listener holds a Ref and tests it at each press, so a press with no Pimbo left does
  // nothing. One Pimbo may cheer for several buttons, as in BuildDemo3.
  engine::Ref<DemoPimbo> cheering(pimbo);
  button->Listen(button->onClick, [cheering] {
    if (cheering) cheering->Cheer();
  });
}

// What every demo screen has: the sky, its title, a way back to the engine's demo.
SceneObject* Screen(const std::string& title, const std::string& hint) {
  // Must come first in a builder, since everything else is parented to the canvas it returns.
  engine::World::CreateObject("Main Camera")->AddComponent<engine::Camera>()->backgroundColor = kSky;
  SceneObject* canvas = engine::World::CreateUIObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  if (engine::Sprite* sky = engine::Resources::Load<engine::Sprite>("Sprites/Themes/Animals/sky.png")) {
    // As wide as the widest screen; a narrower one shows its middle.
    SceneLayout::AddImage(SceneLayout::Centred("Sky", canvas, {0, 0}, {2560, 1080}), sky)->raycastTarget =
        false;
  }
  // The anchor {0.5, 1} is the middle of the top edge and y grows upwards, so -90 hangs the title
  // below that edge, with the explanation under it at -175.
  SceneObject* titleObject = SceneLayout::Place("Title", canvas, {0.5f, 1}, {0, -90}, {1400, 110});
  auto* titleText = titleObject->AddComponent<engine::Text>();
  titleText->text = title;
  titleText->fontSize = 72;
  titleText->bold = true;
  titleText->color = kInk;
  titleText->raycastTarget = false;
  SceneObject* hintObject = SceneLayout::Place("Explanation", canvas, {0.5f, 1}, {0, -175}, {1500, 60});
  auto* hintText = hintObject->AddComponent<engine::Text>();
  hintText->text = hint;
  hintText->fontSize = 38;
  hintText->color = kInk;
  hintText->raycastTarget = false;
  // Anchored to the top left corner, 110 in and 100 down, so it keeps its place there at any
  // screen width.
  SceneObject* back = SceneLayout::Place("backButton", canvas, {0, 1}, {110, -100}, {140, 140});
  engine::Button* backButton = SceneLayout::AddButton(back, SceneLayout::UISprite("button_back.png"));
  backButton->Listen(backButton->onClick, [] { engine::World::LoadScene(DemoScene::kName); });
  return canvas;
}

void BuildDemo1() {
  SceneObject* canvas = Screen("Tap hint", "Wait three seconds without touching: the hand taps the button.");
  engine::Button* button =
      RoundButton("btn", canvas, "button_play.png", {0, -20}, kBigButton, "stops the hint");
  auto* demo = canvas->AddComponent<Demo1>();
  demo->btn = button;
  DemoPimbo* pimbo = Pimbo(canvas, {-620, -460});
  CheerOn(button, pimbo);
  // A hint that only points: at Pimbo's hand, after the next quiet spell. The pointing hand hangs
  // below and to the right of its fingertip, clear of his face.
  engine::Ref<SceneObject> hand(SceneLayout::Centred("PimboHand", pimbo->Owner(), {115, 95}, {10, 10}));
  engine::Button* point =
      RoundButton("pointButton", canvas, "button_right.png", {560, -20}, kSmallButton, "point at Pimbo");
  // Both the manager and the hand's position are read at the press, not while building, so the
  // pointer starts from where the hand is at that moment.
  point->Listen(point->onClick, [hand] {
    TutorialManager* manager = TutorialManager::Instance();
    if (manager && hand) manager->StartPointer(hand->Position(), Gesture::PointAt, true);
  });
}

void BuildDemo2() {
  SceneObject* canvas = Screen("Following hint", "The hand follows the sliding button wherever it goes.");
  auto* demo = canvas->AddComponent<Demo2>();
  // The two ends of the path, in index order: left, then right. They share the button's height of
  // -20, and the button starts midway between them.
  demo->pos = {Spot("pos0", canvas, {-560, -20}), Spot("pos1", canvas, {560, -20})};
  engine::Button* button = RoundButton("btn", canvas, "button_next.png", {0, -20}, 200);
  // Made apart from RoundButton because the sentence needs the default box of 900, wider than the
  // 420 given to a button caption. It belongs to the canvas, so it stays put while the button
  // slides.
  Words("btnCaption", canvas, "catch the button to stop the hint", {0, -300}, 36);
  demo->btn = button;
  CheerOn(button, Pimbo(canvas, {-700, -500}));
}

void BuildDemo3() {
  SceneObject* canvas = Screen("Drag and swipe hints",
                               "The holding hand drags the apple to the present, and swipes on request.");
  auto* demo = canvas->AddComponent<Demo3>();
  // Index 0 is the apple, where the drag begins, and index 1 the present, where it ends. Both
  // stand at height 170, so the path is level.
  demo->pos = {Picture("pos0", canvas, "apple.png", {-560, 170}, 190),
               Picture("pos1", canvas, "gift_box.png", {560, 170}, 240)};
  engine::Button* stop = RoundButton("btn", canvas, "button_close.png", {820, 330}, 140, "stop");
  demo->btn = stop;
  DemoPimbo* pimbo = Pimbo(canvas, {-800, -510});
  CheerOn(stop, pimbo);

  // The swipe pad: a centre spot and four around it, turned with it.
  auto* swipe = canvas->AddComponent<TutorialMoveDirection>();
  SceneObject* centre = Spot("tutPoint", canvas, {0, -250});
  swipe->tutPoint = centre;
  // These offsets count from the centre spot, not from the canvas: the left spot stands at (-320,
  // -250) on the canvas and the upper one at (0, -120).
  swipe->leftPoint = Spot("leftPoint", centre, {-320, 0});
  swipe->rightpPoint = Spot("rightpPoint", centre, {320, 0});
  swipe->upPoint = Spot("upPoint", centre, {0, 130});
  swipe->downPoint = Spot("downPoint", centre, {0, -130});
  engine::Ref<TutorialMoveDirection> pad(swipe);
  engine::Button* left =
      RoundButton("swipeLeftButton", canvas, "button_left.png", {-580, -290}, 130, "swipe left");
  // StartTut takes a Direction for the swipe one way, or an Orientation, as the next button
  // passes, for the move back and forth.
  left->Listen(left->onClick, [pad] {
    if (pad) pad->StartTut(JVT::Common::Direction::Left, Gesture::Hold, false, 0);
  });
  engine::Button* across =
      RoundButton("acrossButton", canvas, "button_right.png", {580, -290}, 130, "back and forth");
  across->Listen(across->onClick, [pad] {
    if (pad) pad->StartTut(JVT::Common::Orientation::Horizontal, Gesture::Hold, true, 1);
  });
  // These two already have a listener that starts the swipe; the cheer is a second listener on the
  // same onClick.
  CheerOn(left, pimbo);
  CheerOn(across, pimbo);
}

// The keys named in the explanation are not read here: the builder only hands Demo4 the two
// buttons, the left one as btn0 and the right one as btn1.
void BuildDemo4() {
  SceneObject* canvas =
      Screen("Focus mask", "Space frames the first button, A starts again; press the framed one.");
  engine::Button* first = RoundButton("btn0", canvas, "button_play.png", {-380, -40}, kBigButton);
  engine::Button* second = RoundButton("btn1", canvas, "button_next.png", {380, -40}, kBigButton);
  auto* demo = canvas->AddComponent<Demo4>();
  demo->btn0 = first;
  demo->btn1 = second;
  DemoPimbo* pimbo = Pimbo(canvas, {-720, -500});
  CheerOn(first, pimbo);
  CheerOn(second, pimbo);
}

void BuildDemo5() {
  SceneObject* canvas =
      Screen("Spin hints", "The arrow shows a turn; the left button lays it flat or stands it up.");
  SceneObject* moon = Picture("itemToSpin", canvas, "title_planet2.png", {0, 20}, 170);
  // The moon floats up and down, and the arrow stays on it.
  JVT::Common::DOTweenManager::TweenMoveAnchorTimeY(moon, 90.0f, 1.6f)
      .SetEase(tween::Ease::InOutSine)
      .SetLoops(-1, tween::LoopType::Yoyo);
  auto* demo = canvas->AddComponent<Demo5>();
  demo->itemToSpin = moon;
  demo->btn = RoundButton("btn", canvas, "button_restart.png", {-220, -330}, kSmallButton, "change");
  demo->btn1 = RoundButton("btn1", canvas, "button_close.png", {220, -330}, kSmallButton, "stop");
  DemoPimbo* pimbo = Pimbo(canvas, {-720, -500});
  // Pimbo cheers only for the button that changes the arrow, not for the one that stops it. The
  // field is a Ref, hence Get for the plain pointer.
  CheerOn(demo->btn.Get(), pimbo);
}

}  // namespace

// Names and builders are paired by index, so both lists must keep the same order and length: a
// name added to kNames needs its builder at the same place here. Nothing is built yet; only the
// function pointers are handed over.
void TutorialDemoScenes::Register() {
  const std::vector<void (*)()> builders = {BuildDemo1, BuildDemo2, BuildDemo3, BuildDemo4, BuildDemo5};
  for (size_t i = 0; i < kNames.size(); ++i) engine::World::RegisterScene(kNames[i], builders[i]);
}

void TutorialDemoScenes::AddLinks(SceneObject* canvas) {
  // Heights count from the middle of the right edge. The buttons stand at 300, 192, 84, -24 and
  // -132; a step of 108 with a size of 92 leaves 16 between neighbours. The caption goes above
  // them at 390.
  constexpr float kSize = 92, kStep = 108, kTop = 300;
  SceneObject* label =
      SceneLayout::Place("TutorialDemosCaption", canvas, {1, 0.5f}, {-70, kTop + 90}, {200, 50});
  auto* caption = label->AddComponent<engine::Text>();
  caption->text = "tutorial";
  caption->fontSize = 34;
  caption->color = kInk;
  caption->raycastTarget = false;
  for (size_t i = 0; i < kNames.size(); ++i) {
    // The string is copied into the listener, which outlives this loop. It must be the registered
    // scene name unchanged, since LoadScene looks the scene up by it.
    std::string name = kNames[i];
    SceneObject* link = SceneLayout::Place("Link " + name, canvas, {1, 0.5f},
                                           {-70, kTop - kStep * static_cast<float>(i)}, {kSize, kSize});
    engine::Button* button = SceneLayout::AddButton(link, SceneLayout::UISprite("answer_button.png"));
    button->Listen(button->onClick, [name] { engine::World::LoadScene(name); });
    // The number covers the whole button, so it must not be a raycast target, or it would take the
    // taps meant for the button. Index 0 shows as 1.
    SceneObject* number = SceneLayout::FullScreen("Number", link);
    auto* text = number->AddComponent<engine::Text>();
    text->text = std::to_string(i + 1);
    text->fontSize = 52;
    text->bold = true;
    text->color = kInk;
    text->raycastTarget = false;
  }
}
