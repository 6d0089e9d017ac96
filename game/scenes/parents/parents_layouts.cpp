#include "game/scenes/parents/parents_layouts.h"

#include <string>

#include "game/common/fit_in_parent.h"
#include "game/parents/parental_gate.h"
#include "game/parents/parents_gear_button.h"
#include "game/parents/parents_panel.h"
#include "game/parents/parents_switch.h"
#include "game/scenes/scene_layout.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"

using engine::Button;
using engine::Color;
using engine::Image;
using engine::SceneObject;
using engine::Text;
using engine::TextAnchor;
using engine::Vec2;

namespace {

// Above the ads SDK's screens too: an ad's "install" tap asks the gate over its own screen.
constexpr int kParentsCanvasOrder = 32500;

constexpr Color kInk{0.16f, 0.2f, 0.45f, 1};
constexpr Color kSoftInk{0.45f, 0.42f, 0.58f, 1};
constexpr Color kBackdrop{0.08f, 0.06f, 0.2f, 0.88f};
constexpr Color kViewColor{1, 1, 1, 0.55f};
constexpr Color kCalmButton{0.62f, 0.55f, 0.95f, 1};
constexpr Color kCarefulButton{1.0f, 0.6f, 0.5f, 1};

Text* Label(const std::string& name, SceneObject* parent, const std::string& words, Vec2 position, Vec2 size,
            float fontSize, TextAnchor alignment = TextAnchor::MiddleCenter, Color color = kInk) {
  auto* text = SceneLayout::Centred(name, parent, position, size)->AddComponent<Text>();
  text->text = words;
  text->fontSize = fontSize;
  text->bold = true;
  text->color = color;
  text->alignment = alignment;
  text->raycastTarget = false;
  return text;
}

/// A wide rounded button with words on it, tinted `color`.
Button* WordButton(const std::string& name, SceneObject* parent, const std::string& words, Vec2 position,
                   Vec2 size, Color color) {
  SceneObject* object = SceneLayout::Centred(name, parent, position, size);
  Button* button = SceneLayout::AddButton(object, SceneLayout::UISprite("parents_button.png"));
  object->GetComponent<Image>()->color = color;
  Label("label", object, words, {0, 4}, {size.x - 60, size.y - 20}, 32, TextAnchor::MiddleCenter,
        Color::White());
  return button;
}

/// A card on a dimmed backdrop that takes every tap, so nothing beneath it answers.
SceneObject* Card(const std::string& name, SceneObject* screen, const char* sprite, Vec2 size) {
  SceneLayout::AddImage(SceneLayout::FullScreen("backdrop", screen, 200), nullptr, kBackdrop);
  SceneObject* card = SceneLayout::Centred(name, screen, {0, 0}, size);
  SceneLayout::AddImage(card, SceneLayout::UISprite(sprite))->preserveAspect = false;
  card->AddComponent<FitInParent>();
  return card;
}

ParentsSwitch* SwitchRow(const std::string& name, SceneObject* parent, const std::string& words, float y) {
  Label(name + "Label", parent, words, {-410, y}, {440, 100}, 36, TextAnchor::MiddleLeft);
  SceneObject* object = SceneLayout::Centred(name, parent, {-100, y}, {200, 107});
  SceneLayout::AddButton(object, SceneLayout::UISprite("switch_track.png"));
  auto* toggle = object->AddComponent<ParentsSwitch>();
  toggle->track = object->GetComponent<Image>();
  toggle->stateText =
      Label("state", object, "", {0, 2}, {150, 80}, 30, TextAnchor::MiddleCenter, Color::White());
  SceneObject* knob = SceneLayout::Centred("knob", object, {0, 0}, {92, 92});
  SceneLayout::AddImage(knob, SceneLayout::UISprite("switch_knob.png"))->raycastTarget = false;
  toggle->knob = knob;
  return toggle;
}

Button* ArrowButton(const std::string& name, SceneObject* parent, Vec2 position, float degrees) {
  SceneObject* object = SceneLayout::Centred(name, parent, position, {84, 84});
  object->SetLocalEulerAngles({0, 0, degrees});
  return SceneLayout::AddButton(object, SceneLayout::UISprite("button_left.png"));
}

void BuildSettings(SceneObject* card, ParentsPanel* panel) {
  panel->soundEffectsToggle = SwitchRow("soundEffectsToggle", card, "Sound effects", 300);
  panel->musicToggle = SwitchRow("musicToggle", card, "Music", 185);
  panel->allThemesToggle = SwitchRow("allThemesToggle", card, "Every theme open", 70);
  panel->askForInternetToggle = SwitchRow("askForInternetToggle", card, "Ask for the internet", -45);
  panel->resetProgressButton =
      WordButton("resetProgressButton", card, "Start again...", {-330, -180}, {560, 128}, kCarefulButton);
  panel->clearBoardsButton = WordButton("clearBoardsButton", card, "Clear the sticker boards...",
                                        {-330, -315}, {560, 128}, kCarefulButton);
  panel->statusText =
      Label("parentsStatusText", card, "", {-330, -415}, {620, 60}, 28, TextAnchor::MiddleCenter, kSoftInk);
}

void BuildMoreFromTheMakers(SceneObject* card, ParentsPanel* panel) {
  Label("moreFromTheMakersTitle", card, "More from the makers", {320, 330}, {600, 70}, 40);
  // A plain rectangle: the cross-promotion fills it with a strip that scrolls within it.
  panel->moreFromTheMakersRows = SceneLayout::Centred("moreFromTheMakersRows", card, {320, 235}, {600, 130});
  panel->moreFromTheMakersEmpty = Label("moreFromTheMakersEmpty", card, "Nothing here yet.", {320, 235},
                                        {600, 70}, 30, TextAnchor::MiddleCenter, kSoftInk)
                                      ->Owner();
}

void BuildAbout(SceneObject* card, ParentsPanel* panel) {
  Label("aboutTitle", card, "About Pimbo", {320, 125}, {600, 70}, 40);
  SceneObject* view = SceneLayout::Centred("aboutView", card, {285, -160}, {550, 470});
  SceneLayout::AddImage(view, nullptr, kViewColor);
  view->AddComponent<engine::Mask>();
  // Across the top of the view, as tall as its text (the panel sizes it to its lines).
  SceneObject* content = SceneLayout::FullScreen("aboutText", view, -16);
  content->Rect().anchorMin = {0, 1};
  content->Rect().pivot = {0.5f, 1};
  content->Rect().anchoredPosition = {0, -16};
  auto* text = content->AddComponent<Text>();
  text->fontSize = 24;
  text->color = kInk;
  text->alignment = TextAnchor::UpperLeft;
  text->raycastTarget = false;
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  scroll->content = content;
  scroll->viewport = view;
  panel->aboutText = text;
  panel->aboutScroll = scroll;
  panel->aboutUpButton = ArrowButton("aboutUpButton", card, {610, 25}, -90);
  panel->aboutDownButton = ArrowButton("aboutDownButton", card, {610, -345}, 90);
}

void BuildConfirmDialog(SceneObject* panelObject, ParentsPanel* panel) {
  SceneObject* dialog = SceneLayout::FullScreen("parentsConfirmDialog", panelObject);
  SceneObject* card = Card("parentsConfirmCard", dialog, "popup_frame.png", {1000, 700});
  panel->confirmText = Label("parentsConfirmText", card, "", {0, 80}, {820, 360}, 40);
  panel->confirmYesButton =
      WordButton("parentsConfirmYesButton", card, "Yes", {-210, -190}, {360, 119}, kCarefulButton);
  panel->confirmNoButton =
      WordButton("parentsConfirmNoButton", card, "No", {210, -190}, {360, 119}, kCalmButton);
  panel->confirmDialog = dialog;
  dialog->SetActive(false);
}

void BuildParentsPanel(SceneObject* canvas) {
  auto* panel = canvas->AddComponent<ParentsPanel>();
  SceneObject* screen = SceneLayout::FullScreen("parentsPanel", canvas);
  SceneObject* card = Card("parentsCard", screen, "parents_frame.png", {1400, 1000});
  Label("parentsTitle", card, "For parents", {0, 410}, {900, 90}, 60);
  SceneObject* close = SceneLayout::Place("parentsCloseButton", card, {1, 1}, {-95, -95}, {130, 130});
  panel->closeButton = SceneLayout::AddButton(close, SceneLayout::UISprite("button_close.png"));
  BuildSettings(card, panel);
  BuildMoreFromTheMakers(card, panel);
  BuildAbout(card, panel);
  BuildConfirmDialog(screen, panel);
  panel->parentsPanel = screen;
  screen->SetActive(false);
}

void BuildGate(SceneObject* canvas) {
  auto* gate = canvas->AddComponent<ParentalGate>();
  SceneObject* screen = SceneLayout::FullScreen("parentalGate", canvas);
  SceneObject* card = Card("gateCard", screen, "popup_frame.png", {1100, 770});
  Label("gateTitle", card, "For grown-ups", {0, 285}, {800, 60}, 40, TextAnchor::MiddleCenter, kSoftInk);
  gate->questionText = Label("gateQuestion", card, "", {0, 180}, {980, 140}, 50);
  for (int i = 0; i < ParentalGate::kDigits; ++i) {
    SceneObject* dot = SceneLayout::Centred("gateAnswerDot" + std::to_string(i), card,
                                            {static_cast<float>(i - 1) * 90, 62}, {52, 52});
    gate->answerDots[i] = SceneLayout::AddImage(dot, SceneLayout::UISprite("switch_knob.png"));
    gate->answerDots[i]->raycastTarget = false;
  }
  // A keypad of two rows, 1 to 5 and 6 to 9 then 0.
  for (int key = 0; key < 10; ++key) {
    const int digit = (key + 1) % 10;
    const Vec2 position{static_cast<float>(key % 5 - 2) * 172, key < 5 ? -72.0f : -232.0f};
    SceneObject* object =
        SceneLayout::Centred("gateDigit" + std::to_string(digit), card, position, {152, 152});
    gate->digitButtons[digit] = SceneLayout::AddButton(object, SceneLayout::UISprite("digit_button.png"));
    Label("label", object, std::to_string(digit), {0, 6}, {140, 140}, 92, TextAnchor::MiddleCenter,
          Color::White());
  }
  SceneObject* close = SceneLayout::Place("gateCloseButton", card, {1, 1}, {-80, -80}, {120, 120});
  gate->closeButton = SceneLayout::AddButton(close, SceneLayout::UISprite("button_close.png"));
  gate->gatePanel = screen;
  screen->SetActive(false);
}

}  // namespace

void BuildParentsArea() {
  SceneObject* canvas = engine::World::CreateUIObject("ParentsAreaCanvas");
  canvas->AddComponent<engine::Canvas>()->sortingOrder = kParentsCanvasOrder;
  // The gate comes last, so it is drawn over the parents' screen.
  BuildParentsPanel(canvas);
  BuildGate(canvas);
}

void BuildParentsGear(SceneObject* parent, const std::string& name) {
  SceneObject* object = SceneLayout::Place(name, parent, {1, 1}, {-105, -105}, {124, 124});
  // Discreet: a child's eye goes to the bright buttons, not to this one.
  SceneLayout::AddImage(object, SceneLayout::UISprite("button_gear.png"), {1, 1, 1, 0.8f});
  auto* gear = object->AddComponent<ParentsGearButton>();
  SceneObject* ring = SceneLayout::Centred("holdRing", object, {0, 0}, {170, 170});
  Image* fill = SceneLayout::AddImage(ring, SceneLayout::UISprite("hold_ring.png"));
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Radial360;
  fill->fillAmount = 0;
  fill->raycastTarget = false;
  gear->holdRing = fill;
}
