#include "game/scenes/main_menu/sticker_book_layout.h"

#include <algorithm>
#include <string>

#include "game/scenes/layout_reflow.h"
#include "game/scenes/scene_layout.h"
#include "game/stickers/collection_panel.h"
#include "game/stickers/sticker_controller.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/particles/particle_effect.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/event_trigger.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/mask.h"
#include "platform/engine/ui/scroll_rect.h"

using engine::Color;
using engine::Ref;
using engine::SceneObject;
using engine::Vec2;
using engine::World;

namespace {

// The book is one page, the theme's board picture with its rounded frame, kept whole and
// scaled as one piece to the window. Page units are canvas units on a 16:9 screen, where the
// page fills the canvas; saved placements are kept in them (see CollectionPanel).
constexpr Vec2 kPageSize{1920, 1080};
// The board: the part of the page above the tray where stickers may be put.
constexpr Vec2 kBoardCentre{0, 160};
constexpr Vec2 kBoardSize{1760, 620};
// The tray of won stickers: opaque and rounded, inside the frame along the page's foot.
constexpr Vec2 kTrayCentre{0, -325};
constexpr Vec2 kTraySize{1760, 350};
constexpr float kTrayBorder = 80;
constexpr float kStripStickerSize = 340;
constexpr float kStripSpacing = 30;
constexpr float kArrowSize = 130;
constexpr float kArrowInset = 30;
constexpr float kBackButtonSize = 150;
constexpr float kBackButtonGap = 20;
constexpr Color kPanelColor{0.55f, 0.8f, 0.95f, 1};

engine::ParticleSystem* DropEffect(const char* name, SceneObject* parent) {
  const std::string path = std::string("Templates/StickerBook/") + name;
  auto* effect = engine::Resources::Load<engine::ParticleEffect>(path);
  if (!effect) {
    engine::Log::Warning("Sticker book: no particle effect " + path);
    return nullptr;
  }
  SceneObject* object = World::Instantiate(effect->AsTemplate(), parent);
  return object ? object->GetComponent<engine::ParticleSystem>() : nullptr;
}

/// One sticker of the strip or the board; the book sizes and dresses it once it is spawned.
SceneObject* BuildSticker(SceneObject* parent) {
  SceneObject* sticker =
      SceneLayout::Centred("sticker", parent, {0, 0}, {kStripStickerSize, kStripStickerSize});
  auto* image = SceneLayout::AddImage(sticker, nullptr);
  image->preserveAspect = true;
  sticker->AddComponent<engine::EventTrigger>();
  sticker->AddComponent<StickerController>();
  return sticker;
}

struct Tray {
  SceneObject* place;
  SceneObject* dialog;
  SceneObject* view;
  engine::ScrollRect* scroll;
  SceneObject* content;
  engine::Button* left;
  engine::Button* right;
};

Tray BuildTray(SceneObject* panel) {
  Tray tray{};
  // The layout scales and moves the place; the book pops the tray itself in and out.
  tray.place = SceneLayout::Centred("stickerTrayPlace", panel, {0, 0}, kTraySize);
  tray.dialog = SceneLayout::FullScreen("stickerCollectedDialog", tray.place);
  engine::Image* look = SceneLayout::AddImage(tray.dialog, SceneLayout::UISprite("sticker_tray.png"));
  look->type = engine::Image::Type::Sliced;
  look->preserveAspect = false;
  look->sliceBorder = {kTrayBorder, kTrayBorder};
  tray.view = SceneLayout::Centred("stickerCollectedScrollView", tray.dialog, {0, 0}, {0, 0});
  // Clear, but a target: a drag between stickers scrolls the strip.
  SceneLayout::AddImage(tray.view, nullptr, Color{1, 1, 1, 0.01f});
  tray.view->AddComponent<engine::Mask>();
  tray.content = World::CreateUIObject("stickerCollectedContent", tray.view);
  tray.content->Rect().anchorMin = tray.content->Rect().anchorMax = {0, 0.5f};
  tray.content->Rect().pivot = {0, 0.5f};
  tray.content->Rect().sizeDelta = {0, kStripStickerSize};
  auto* row = tray.content->AddComponent<engine::LayoutGroup>();
  row->spacing = kStripSpacing;
  row->paddingLeft = row->paddingRight = kStripSpacing;
  // The book lays the strip out once it is filled; arranged every frame, a dragged strip
  // sticker would be pulled back into the row.
  row->SetEnabled(false);
  tray.scroll = tray.view->AddComponent<engine::ScrollRect>();
  tray.scroll->content = tray.content;
  tray.left = SceneLayout::AddButton(
      SceneLayout::Place("leftButton", tray.dialog, {0, 0.5f}, {0, 0}, {kArrowSize, kArrowSize}),
      SceneLayout::UISprite("button_left.png"));
  tray.right = SceneLayout::AddButton(
      SceneLayout::Place("rightButton", tray.dialog, {1, 0.5f}, {0, 0}, {kArrowSize, kArrowSize}),
      SceneLayout::UISprite("button_right.png"));
  return tray;
}

struct BookParts {
  Ref<SceneObject> page, trayPlace, view, left, right, back;
};

/// Sizes the tray's inside for a tray `width` wide shown at `scale`: the arrows keep their
/// size on screen at the tray's ends, the strip fills what lies between them.
void LayOutTray(const BookParts& parts, float width, float scale) {
  parts.trayPlace->Rect().sizeDelta = {width, kTraySize.y};
  parts.trayPlace->SetLocalScale({scale, scale, 1});
  const float arrow = kArrowSize / scale;
  const float arrowCentre = kArrowInset + arrow / 2;
  SceneLayout::Move(parts.left.Get(), {0, 0.5f}, {arrowCentre, 0}, {kArrowSize, kArrowSize});
  SceneLayout::Move(parts.right.Get(), {1, 0.5f}, {-arrowCentre, 0}, {kArrowSize, kArrowSize});
  parts.left->SetLocalScale({1 / scale, 1 / scale, 1});
  parts.right->SetLocalScale({1 / scale, 1 / scale, 1});
  const float viewWidth = width - 2 * (kArrowInset + arrow + 20);
  parts.view->Rect().sizeDelta = {std::max(kStripStickerSize, viewWidth), kTraySize.y - 10};
}

// Landscape: the page fills the window as far as it can, tray inside its frame. Portrait: the
// page across the top below the back button, the tray at full size under it, the whole
// centred in the height.
void LayOutBook(const BookParts& parts, Vec2 canvas) {
  const float margin = SceneLayout::kEdgeMargin;
  SceneLayout::Move(parts.back.Get(), {0, 1},
                    {kBackButtonGap + kBackButtonSize / 2, -kBackButtonGap - kBackButtonSize / 2},
                    {kBackButtonSize, kBackButtonSize});
  if (!SceneLayout::IsPortrait(canvas)) {
    const float scale = std::min({1.0f, canvas.x / kPageSize.x, canvas.y / kPageSize.y});
    parts.page->Rect().anchoredPosition = {0, 0};
    parts.page->SetLocalScale({scale, scale, 1});
    parts.trayPlace->Rect().anchoredPosition = kTrayCentre * scale;
    LayOutTray(parts, kTraySize.x, scale);
    return;
  }
  const float scale = std::min(1.0f, (canvas.x - 2 * margin) / kPageSize.x);
  const float trayWidth = canvas.x - 2 * margin;
  const float top = canvas.y / 2 - kBackButtonGap - kBackButtonSize - margin;
  const float bottom = -canvas.y / 2 + margin;
  const float group = kPageSize.y * scale + margin + kTraySize.y;
  const float start = top - std::max(0.0f, (top - bottom - group) / 2);
  parts.page->Rect().anchoredPosition = {0, start - kPageSize.y * scale / 2};
  parts.page->SetLocalScale({scale, scale, 1});
  parts.trayPlace->Rect().anchoredPosition = {0, start - kPageSize.y * scale - margin - kTraySize.y / 2};
  LayOutTray(parts, trayWidth, 1);
}

}  // namespace

SceneObject* BuildStickerBook(SceneObject* parent) {
  // The book's component sits above the panel, so it hears the events while the panel is hidden.
  SceneObject* book = SceneLayout::FullScreen("stickerBook", parent);
  auto* controller = book->AddComponent<CollectionPanel>();
  SceneObject* panel = SceneLayout::FullScreen("collectionPanel", book);
  // Covers the screen so that no touch reaches the level panel underneath.
  SceneLayout::AddImage(panel, nullptr, kPanelColor);
  SceneObject* page = SceneLayout::Centred("stickerPage", panel, {0, 0}, kPageSize);
  SceneObject* background = SceneLayout::FullScreen("stickerBoardBackground", page);
  engine::Image* backgroundImage = SceneLayout::AddImage(background, nullptr);
  backgroundImage->preserveAspect = false;
  SceneObject* board = SceneLayout::Centred("stickerOnBoard", page, kBoardCentre, kBoardSize);
  Tray tray = BuildTray(panel);
  SceneObject* back = SceneLayout::Centred("backButton", panel, {0, 0}, {kBackButtonSize, kBackButtonSize});

  controller->collectionPanel = panel;
  controller->canvas = parent ? parent->GetComponentInParent<engine::Canvas>() : nullptr;
  controller->backButton = SceneLayout::AddButton(back, SceneLayout::UISprite("button_back.png"));
  controller->stickerOnBoardParentTrans = board;
  controller->boardBackground = backgroundImage;
  controller->stickerCollectedDialogTrans = tray.dialog;
  controller->stickerCollectedScrollRect = tray.scroll;
  controller->stickerCollectedContentTrans = tray.content;
  controller->leftButton = tray.left;
  controller->rightButton = tray.right;
  controller->stickerPrefab = engine::Template{"Sticker", BuildSticker};
  // Last, so the effects are drawn over the stickers.
  controller->starParticle = DropEffect("StarDrop", panel);
  controller->appleParticle = DropEffect("AppleDrop", panel);
  controller->bubbleParticle = DropEffect("BubbleDrop", panel);

  BookParts parts{page, tray.place, tray.view, tray.left->Owner(), tray.right->Owner(), back};
  LayoutReflow::Attach(book, [parts](Vec2 canvas) {
    if (parts.page && parts.trayPlace && parts.view && parts.left && parts.right && parts.back)
      LayOutBook(parts, canvas);
  });
  return panel;
}
