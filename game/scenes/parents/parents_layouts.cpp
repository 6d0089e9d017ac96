#include "game/scenes/parents/parents_layouts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "game/common/fit_in_parent.h"
#include "game/parents/parental_gate.h"
#include "game/parents/parents_gear_button.h"
#include "game/parents/parents_panel.h"
#include "game/parents/parents_switch.h"
#include "game/scenes/layout_reflow.h"
#include "game/scenes/scene_layout.h"
#include "platform/engine/core/ref.h"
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
using engine::Ref;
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

// The frames' rounded corners, kept whole however a card is sized.
constexpr float kFrameBorder = 110;
// Between a card and the window's edge: FitInParent's own margin, so a card laid out to it
// keeps its size, and only a window smaller than any the game is made for shrinks it.
constexpr float kCardMargin = 20;
// The frame's rim: what a card holds keeps inside it, and a little further from its bottom,
// which carries the frame's shadow.
constexpr float kFrameInset = 50;
constexpr float kFrameBottomInset = 60;

constexpr Vec2 kWordButtonSize{560, 128};
constexpr Vec2 kSwitchSize{200, 107};
constexpr float kSwitchPitch = 115;
constexpr float kStatusHeight = 40;
constexpr float kMakersRowsHeight = 130;
constexpr float kMakersTitleSize = 40;
constexpr float kArrowSize = 84;
constexpr float kColumnGap = 30;
// The parents' close button: its size, and its centre's distance from the card's corner.
constexpr float kCloseSize = 130;
constexpr float kCloseInset = 95;

// The parents' card: the roomy two columns, and the least the narrower ones work in.
constexpr Vec2 kWideCard{1400, 1000};
constexpr Vec2 kCompactCard{1160, 860};
constexpr float kPortraitCardWidth = 1040;
// Portrait: room for the about text's view at the least, and no taller than a phone's shape needs.
constexpr float kPortraitCardMinHeight = 1420;
constexpr float kPortraitCardMaxHeight = 1800;

// The gate's keys: their size and pitch; its card with two rows of them.
constexpr float kKeySize = 152;
constexpr Vec2 kKeyPitch{172, 160};
constexpr Vec2 kGateCard{1100, 770};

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
  Image* frame = SceneLayout::AddImage(card, SceneLayout::UISprite(sprite));
  frame->type = Image::Type::Sliced;
  frame->preserveAspect = false;
  frame->sliceBorder = {kFrameBorder, kFrameBorder};
  card->AddComponent<FitInParent>()->margin = kCardMargin;
  return card;
}

/// Moves an object to `centre`, from its parent's centre.
void Put(const Ref<SceneObject>& object, Vec2 centre, Vec2 size) {
  SceneLayout::Move(object.Get(), {0.5f, 0.5f}, centre, size);
}

/// A switch named `name` and its words, `name` + "Label"; the layout places both.
ParentsSwitch* SwitchRow(const std::string& name, SceneObject* parent, const std::string& words,
                         Ref<SceneObject>& label, Ref<SceneObject>& row) {
  label = Label(name + "Label", parent, words, {0, 0}, {0, 0}, 36, TextAnchor::MiddleLeft)->Owner();
  SceneObject* object = SceneLayout::Centred(name, parent, {0, 0}, kSwitchSize);
  SceneLayout::AddButton(object, SceneLayout::UISprite("switch_track.png"));
  auto* toggle = object->AddComponent<ParentsSwitch>();
  toggle->track = object->GetComponent<Image>();
  toggle->stateText =
      Label("state", object, "", {0, 2}, {150, 80}, 30, TextAnchor::MiddleCenter, Color::White());
  SceneObject* knob = SceneLayout::Centred("knob", object, {0, 0}, {92, 92});
  SceneLayout::AddImage(knob, SceneLayout::UISprite("switch_knob.png"))->raycastTarget = false;
  toggle->knob = knob;
  row = object;
  return toggle;
}

Button* ArrowButton(const std::string& name, SceneObject* parent, float degrees) {
  SceneObject* object = SceneLayout::Centred(name, parent, {0, 0}, {kArrowSize, kArrowSize});
  object->SetLocalEulerAngles({0, 0, degrees});
  return SceneLayout::AddButton(object, SceneLayout::UISprite("button_left.png"));
}

// What the parents' card holds, for its layouts to place.
struct ParentsCardParts {
  Ref<SceneObject> card, title;
  std::array<Ref<SceneObject>, 4> switchLabels, switches;
  Ref<SceneObject> resetButton, clearButton, status;
  Ref<SceneObject> makersTitle, makersRows, makersEmpty;
  Ref<SceneObject> aboutTitle, aboutView, aboutUp, aboutDown;

  bool Whole() const {
    for (size_t i = 0; i < switches.size(); ++i)
      if (!switchLabels[i] || !switches[i]) return false;
    return card && title && resetButton && clearButton && status && makersTitle && makersRows &&
           makersEmpty && aboutTitle && aboutView && aboutUp && aboutDown;
  }
};

// The card's sections, each placed from its top edge (from the card's centre) and returning
// its bottom edge, so a layout stacks them.

/// The switches one under the other, each with its words on its left (wrapped on a narrow row).
float PlaceSwitches(const ParentsCardParts& parts, float left, float top, float width) {
  const float labelWidth = width - kSwitchSize.x - 10;
  for (size_t i = 0; i < parts.switches.size(); ++i) {
    const float y = top - kSwitchSize.y / 2 - static_cast<float>(i) * kSwitchPitch;
    Put(parts.switchLabels[i], {left + labelWidth / 2, y}, {labelWidth, 100});
    Put(parts.switches[i], {left + width - kSwitchSize.x / 2, y}, kSwitchSize);
  }
  return top - kSwitchSize.y - static_cast<float>(parts.switches.size() - 1) * kSwitchPitch;
}

/// Starting again and clearing the boards, with the line that says what was done.
float PlaceCarefulButtons(const ParentsCardParts& parts, float centreX, float top, float width) {
  const float first = top - kWordButtonSize.y / 2;
  const float second = first - kWordButtonSize.y - 7;
  const float status = second - kWordButtonSize.y / 2 - 10 - kStatusHeight / 2;
  Put(parts.resetButton, {centreX, first}, kWordButtonSize);
  Put(parts.clearButton, {centreX, second}, kWordButtonSize);
  Put(parts.status, {centreX, status}, {width, kStatusHeight});
  return status - kStatusHeight / 2;
}

/// The makers' games under their title, whose words get smaller where the column is narrower.
float PlaceMakers(const ParentsCardParts& parts, float centreX, float top, float width) {
  const float rows = top - 65 - kMakersRowsHeight / 2;
  if (auto* title = parts.makersTitle->GetComponent<Text>()) {
    title->fontSize = kMakersTitleSize;
    title->fontSize *= std::min(1.0f, width / std::max(1.0f, title->PreferredWidth()));
  }
  Put(parts.makersTitle, {centreX, top - 35}, {width, 70});
  Put(parts.makersRows, {centreX, rows}, {width, kMakersRowsHeight});
  Put(parts.makersEmpty, {centreX, rows}, {width, 70});
  return rows - kMakersRowsHeight / 2;
}

/// The about text's view down to `bottom`, with its arrows beside it at its top and bottom, or
/// (where the column is too narrow for the view beside them) in the title's row.
void PlaceAbout(const ParentsCardParts& parts, float left, float top, float width, float bottom,
                bool arrowsBeside) {
  const float right = left + width;
  const float arrowX = right - kArrowSize / 2;
  if (arrowsBeside) {
    const float viewTop = top - 85;
    const float viewRight = right - kArrowSize - 8;
    Put(parts.aboutTitle, {(left + right) / 2, top - 35}, {width, 70});
    Put(parts.aboutView, {(left + viewRight) / 2, (viewTop + bottom) / 2},
        {viewRight - left, viewTop - bottom});
    Put(parts.aboutUp, {arrowX, viewTop - 50}, {kArrowSize, kArrowSize});
    Put(parts.aboutDown, {arrowX, bottom + 50}, {kArrowSize, kArrowSize});
    return;
  }
  const float row = top - kArrowSize / 2;
  const float viewTop = top - kArrowSize - 6;
  const float titleRight = arrowX - kArrowSize * 1.5f - 20;
  Put(parts.aboutTitle, {(left + titleRight) / 2, row}, {titleRight - left, kArrowSize});
  Put(parts.aboutUp, {arrowX - kArrowSize - 10, row}, {kArrowSize, kArrowSize});
  Put(parts.aboutDown, {arrowX, row}, {kArrowSize, kArrowSize});
  // A little in from the column's right edge, which is the frame's rim.
  Put(parts.aboutView, {left + width / 2 - 5, (viewTop + bottom) / 2}, {width - 10, viewTop - bottom});
}

/// Sizes the card, with its title across the top beside the close button in its corner; the
/// sections start below that button.
float PlaceCard(const ParentsCardParts& parts, Vec2 card) {
  parts.card->Rect().sizeDelta = card;
  Put(parts.title, {0, card.y / 2 - 90}, {card.x - 4 * kCloseSize, 90});
  return card.y / 2 - kCloseInset - kCloseSize / 2 - 10;
}

// Settings on the left; the makers' games and the about text on the right.
void LayOutWide(const ParentsCardParts& parts) {
  PlaceCard(parts, kWideCard);
  PlaceSwitches(parts, -630, 355, 630);
  PlaceCarefulButtons(parts, -330, -116, 620);
  PlaceMakers(parts, 320, 365, 600);
  PlaceAbout(parts, 10, 160, 642, -395, true);
}

// A small landscape window: the switches (their words wrapped) and the makers' games on the
// left, the careful buttons and the about text, its arrows in its title's row, on the right.
void LayOutCompact(const ParentsCardParts& parts, Vec2 card) {
  const float top = PlaceCard(parts, card);
  const Vec2 inner = card / 2 - Vec2{kFrameInset, kFrameInset};
  // The words on the left keep a little further from the rim than the rounded buttons on the right.
  const float left = 10 - inner.x;
  const float leftWidth = std::min(630.0f, inner.x - left - kWordButtonSize.x - kColumnGap);
  const float switchesBottom = PlaceSwitches(parts, left, inner.y - 100, leftWidth);
  PlaceMakers(parts, left + leftWidth / 2, switchesBottom - 12, leftWidth);
  const float right = left + leftWidth + kColumnGap;
  const float rightWidth = inner.x - right;
  const float buttonsBottom = PlaceCarefulButtons(parts, right + rightWidth / 2, top, rightWidth);
  PlaceAbout(parts, right, buttonsBottom - 6, rightWidth, kFrameBottomInset - card.y / 2, false);
}

// Portrait: everything in one column, the about text taking the height that is left.
void LayOutColumn(const ParentsCardParts& parts, Vec2 card) {
  const float top = PlaceCard(parts, card);
  const float switchesBottom = PlaceSwitches(parts, -315, top, 630);
  const float buttonsBottom = PlaceCarefulButtons(parts, 0, switchesBottom - 25, 620);
  const float makersBottom = PlaceMakers(parts, 0, buttonsBottom - 15, 600);
  PlaceAbout(parts, -321, makersBottom - 15, 642, kFrameBottomInset - card.y / 2, true);
}

void LayOutParentsCard(const ParentsCardParts& parts, Vec2 canvas) {
  // Half a unit more: a canvas size comes out of the view's arithmetic a hair under its whole
  // number (1199.9999 at 800 x 600).
  const Vec2 room = canvas - Vec2{2 * kCardMargin - 0.5f, 2 * kCardMargin - 0.5f};
  if (room.x >= kWideCard.x && room.y >= kWideCard.y) {
    LayOutWide(parts);
  } else if (room.x >= kCompactCard.x) {
    LayOutCompact(parts, {std::floor(std::min(room.x, kWideCard.x)),
                          std::floor(std::clamp(room.y, kCompactCard.y, kWideCard.y))});
  } else {
    LayOutColumn(parts, {std::floor(std::min(room.x, kPortraitCardWidth)),
                         std::floor(std::clamp(room.y, kPortraitCardMinHeight, kPortraitCardMaxHeight))});
  }
}

void BuildSettings(SceneObject* card, ParentsPanel* panel, ParentsCardParts& parts) {
  auto row = [&](const char* name, const char* words, size_t i) {
    return SwitchRow(name, card, words, parts.switchLabels[i], parts.switches[i]);
  };
  panel->soundEffectsToggle = row("soundEffectsToggle", "Sound effects", 0);
  panel->musicToggle = row("musicToggle", "Music", 1);
  panel->allThemesToggle = row("allThemesToggle", "Every theme open", 2);
  panel->askForInternetToggle = row("askForInternetToggle", "Ask for the internet", 3);
  panel->resetProgressButton =
      WordButton("resetProgressButton", card, "Start again...", {0, 0}, kWordButtonSize, kCarefulButton);
  panel->clearBoardsButton = WordButton("clearBoardsButton", card, "Clear the sticker boards...", {0, 0},
                                        kWordButtonSize, kCarefulButton);
  panel->statusText =
      Label("parentsStatusText", card, "", {0, 0}, {0, 0}, 28, TextAnchor::MiddleCenter, kSoftInk);
  parts.resetButton = panel->resetProgressButton->Owner();
  parts.clearButton = panel->clearBoardsButton->Owner();
  parts.status = panel->statusText->Owner();
}

void BuildMoreFromTheMakers(SceneObject* card, ParentsPanel* panel, ParentsCardParts& parts) {
  parts.makersTitle =
      Label("moreFromTheMakersTitle", card, "More from the makers", {0, 0}, {0, 0}, kMakersTitleSize)
          ->Owner();
  // A plain rectangle: the cross-promotion fills it with a strip that scrolls within it, as tall
  // as the rectangle is when it does.
  panel->moreFromTheMakersRows =
      SceneLayout::Centred("moreFromTheMakersRows", card, {0, 0}, {600, kMakersRowsHeight});
  panel->moreFromTheMakersEmpty = Label("moreFromTheMakersEmpty", card, "Nothing here yet.", {0, 0}, {0, 0},
                                        30, TextAnchor::MiddleCenter, kSoftInk)
                                      ->Owner();
  parts.makersRows = panel->moreFromTheMakersRows;
  parts.makersEmpty = panel->moreFromTheMakersEmpty;
}

void BuildAbout(SceneObject* card, ParentsPanel* panel, ParentsCardParts& parts) {
  parts.aboutTitle = Label("aboutTitle", card, "About Pimbo", {0, 0}, {0, 0}, 40)->Owner();
  SceneObject* view = SceneLayout::Centred("aboutView", card, {0, 0}, {0, 0});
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
  panel->aboutUpButton = ArrowButton("aboutUpButton", card, -90);
  panel->aboutDownButton = ArrowButton("aboutDownButton", card, 90);
  parts.aboutView = view;
  parts.aboutUp = panel->aboutUpButton->Owner();
  parts.aboutDown = panel->aboutDownButton->Owner();
}

void BuildConfirmDialog(SceneObject* panelObject, ParentsPanel* panel) {
  SceneObject* dialog = SceneLayout::FullScreen("parentsConfirmDialog", panelObject);
  // Narrower than the narrowest window's canvas (1080 units), so it keeps its size in all of them.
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
  SceneObject* card = Card("parentsCard", screen, "parents_frame.png", kWideCard);
  ParentsCardParts parts;
  parts.card = card;
  parts.title = Label("parentsTitle", card, "For parents", {0, 0}, {0, 0}, 60)->Owner();
  SceneObject* close = SceneLayout::Place("parentsCloseButton", card, {1, 1}, {-kCloseInset, -kCloseInset},
                                          {kCloseSize, kCloseSize});
  panel->closeButton = SceneLayout::AddButton(close, SceneLayout::UISprite("button_close.png"));
  BuildSettings(card, panel, parts);
  BuildMoreFromTheMakers(card, panel, parts);
  BuildAbout(card, panel, parts);
  BuildConfirmDialog(screen, panel);
  panel->parentsPanel = screen;
  LayoutReflow::Attach(screen, [parts](Vec2 size) {
    if (parts.Whole()) LayOutParentsCard(parts, size);
  });
  screen->SetActive(false);
}

struct GateParts {
  Ref<SceneObject> card, title, question;
  std::array<Ref<SceneObject>, ParentalGate::kDigits> dots;
  /// By place on the keypad: 1 to 9, then 0.
  std::array<Ref<SceneObject>, 10> keys;
};

// Five keys to a row in landscape (1 to 5, 6 to 0); in portrait three, as on a phone, with the
// 0 alone under the 8. The card grows downwards with the rows.
void LayOutGate(const GateParts& parts, Vec2 canvas) {
  const int columns = SceneLayout::IsPortrait(canvas) ? 3 : 5;
  const int keyCount = static_cast<int>(parts.keys.size());
  const int rows = (keyCount + columns - 1) / columns;
  const Vec2 card{std::min(kGateCard.x, canvas.x - 2 * kCardMargin),
                  kGateCard.y + static_cast<float>(rows - 2) * kKeyPitch.y};
  const float top = card.y / 2;
  parts.card->Rect().sizeDelta = card;
  Put(parts.title, {0, top - 100}, {card.x - 300, 60});
  Put(parts.question, {0, top - 205}, {card.x - 120, 140});
  for (size_t i = 0; i < parts.dots.size(); ++i)
    Put(parts.dots[i], {(static_cast<float>(i) - 1) * 90, top - 323}, {52, 52});
  for (int key = 0; key < keyCount; ++key) {
    const int row = key / columns;
    const int inRow = std::min(columns, keyCount - row * columns);
    const float x = (static_cast<float>(key % columns) - static_cast<float>(inRow - 1) / 2) * kKeyPitch.x;
    Put(parts.keys[key], {x, top - 457 - static_cast<float>(row) * kKeyPitch.y}, {kKeySize, kKeySize});
  }
}

void BuildGate(SceneObject* canvas) {
  auto* gate = canvas->AddComponent<ParentalGate>();
  SceneObject* screen = SceneLayout::FullScreen("parentalGate", canvas);
  GateParts parts;
  parts.card = Card("gateCard", screen, "popup_frame.png", kGateCard);
  parts.title = Label("gateTitle", parts.card.Get(), "For grown-ups", {0, 0}, {0, 0}, 40,
                      TextAnchor::MiddleCenter, kSoftInk)
                    ->Owner();
  gate->questionText = Label("gateQuestion", parts.card.Get(), "", {0, 0}, {0, 0}, 50);
  parts.question = gate->questionText->Owner();
  for (int i = 0; i < ParentalGate::kDigits; ++i) {
    SceneObject* dot =
        SceneLayout::Centred("gateAnswerDot" + std::to_string(i), parts.card.Get(), {0, 0}, {0, 0});
    gate->answerDots[i] = SceneLayout::AddImage(dot, SceneLayout::UISprite("switch_knob.png"));
    gate->answerDots[i]->raycastTarget = false;
    parts.dots[i] = dot;
  }
  for (int key = 0; key < static_cast<int>(parts.keys.size()); ++key) {
    const int digit = (key + 1) % 10;
    SceneObject* object = SceneLayout::Centred("gateDigit" + std::to_string(digit), parts.card.Get(), {0, 0},
                                               {kKeySize, kKeySize});
    gate->digitButtons[digit] = SceneLayout::AddButton(object, SceneLayout::UISprite("digit_button.png"));
    Label("label", object, std::to_string(digit), {0, 6}, {140, 140}, 92, TextAnchor::MiddleCenter,
          Color::White());
    parts.keys[key] = object;
  }
  SceneObject* close =
      SceneLayout::Place("gateCloseButton", parts.card.Get(), {1, 1}, {-80, -80}, {120, 120});
  gate->closeButton = SceneLayout::AddButton(close, SceneLayout::UISprite("button_close.png"));
  gate->gatePanel = screen;
  LayoutReflow::Attach(screen, [parts](Vec2 size) {
    if (parts.card && parts.title && parts.question) LayOutGate(parts, size);
  });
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
