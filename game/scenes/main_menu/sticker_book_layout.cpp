#include "game/scenes/main_menu/sticker_book_layout.h"

#include <string>

#include "game/scenes/scene_layout.h"
#include "game/stickers/collection_panel.h"
#include "game/stickers/sticker_controller.h"
#include "platform/engine/core/log.h"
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
using engine::SceneObject;
using engine::Vec2;
using engine::World;

namespace {

// Canvas units, from the canvas's centre. The board's area and the sticker sizes are the
// ones StickerController checks drops against.
constexpr Vec2 kBoardCentre{0, 100};
constexpr Vec2 kBoardSize{1640, 864};
constexpr Vec2 kStripCentre{0, -436};
constexpr Vec2 kStripSize{1600, 200};
constexpr Vec2 kStripViewSize{1290, 190};
constexpr float kStripStickerSize = 170;
constexpr float kStripSpacing = 30;
constexpr float kArrowSize = 130;
constexpr float kBackButtonSize = 150;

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

struct Strip {
  SceneObject* dialog;
  engine::ScrollRect* scroll;
  SceneObject* content;
  engine::Button* left;
  engine::Button* right;
};

Strip BuildStrip(SceneObject* panel) {
  Strip strip{};
  strip.dialog = SceneLayout::Centred("stickerCollectedDialog", panel, kStripCentre, kStripSize);
  SceneLayout::AddImage(strip.dialog, nullptr, Color{1, 1, 1, 0.85f});
  SceneObject* view =
      SceneLayout::Centred("stickerCollectedScrollView", strip.dialog, {0, 0}, kStripViewSize);
  // Nearly clear, but a target: a drag between stickers scrolls the strip.
  SceneLayout::AddImage(view, nullptr, Color{1, 1, 1, 0.01f});
  view->AddComponent<engine::Mask>();
  strip.content = World::CreateUIObject("stickerCollectedContent", view);
  strip.content->Rect().anchorMin = strip.content->Rect().anchorMax = {0, 0.5f};
  strip.content->Rect().pivot = {0, 0.5f};
  strip.content->Rect().sizeDelta = {0, kStripViewSize.y};
  auto* row = strip.content->AddComponent<engine::LayoutGroup>();
  row->spacing = kStripSpacing;
  row->paddingLeft = row->paddingRight = kStripSpacing;
  // The book lays the strip out once it is filled; arranged every frame, a dragged strip
  // sticker would be pulled back into the row.
  row->SetEnabled(false);
  strip.scroll = view->AddComponent<engine::ScrollRect>();
  strip.scroll->content = strip.content;
  const float arrowX = kStripSize.x / 2 - kArrowSize / 2 - 5;
  strip.left = SceneLayout::AddButton(
      SceneLayout::Centred("leftButton", strip.dialog, {-arrowX, 0}, {kArrowSize, kArrowSize}),
      SceneLayout::UISprite("button_left.png"));
  strip.right = SceneLayout::AddButton(
      SceneLayout::Centred("rightButton", strip.dialog, {arrowX, 0}, {kArrowSize, kArrowSize}),
      SceneLayout::UISprite("button_right.png"));
  return strip;
}

}  // namespace

SceneObject* BuildStickerBook(SceneObject* parent) {
  // The book's component sits above the panel, so it hears the events while the panel is hidden.
  SceneObject* book = SceneLayout::FullScreen("stickerBook", parent);
  auto* controller = book->AddComponent<CollectionPanel>();
  SceneObject* panel = SceneLayout::FullScreen("collectionPanel", book);
  // Covers the screen so that no touch reaches the level panel underneath.
  SceneLayout::AddImage(panel, nullptr, Color{0.55f, 0.8f, 0.95f, 1});
  SceneObject* background = SceneLayout::Centred("stickerBoardBackground", panel, {0, 0}, {1920, 1080});
  engine::Image* backgroundImage = SceneLayout::AddImage(background, nullptr);
  backgroundImage->preserveAspect = false;
  SceneObject* board = SceneLayout::Centred("stickerOnBoard", panel, kBoardCentre, kBoardSize);
  Strip strip = BuildStrip(panel);
  SceneObject* back = World::CreateUIObject("backButton", panel);
  back->Rect().anchorMin = back->Rect().anchorMax = {0, 1};
  back->Rect().anchoredPosition = {kBackButtonSize / 2 + 20, -kBackButtonSize / 2 - 20};
  back->Rect().sizeDelta = {kBackButtonSize, kBackButtonSize};

  controller->collectionPanel = panel;
  controller->canvas = parent ? parent->GetComponentInParent<engine::Canvas>() : nullptr;
  controller->backButton = SceneLayout::AddButton(back, SceneLayout::UISprite("button_back.png"));
  controller->stickerOnBoardParentTrans = board;
  controller->boardBackground = backgroundImage;
  controller->stickerCollectedDialogTrans = strip.dialog;
  controller->stickerCollectedScrollRect = strip.scroll;
  controller->stickerCollectedContentTrans = strip.content;
  controller->leftButton = strip.left;
  controller->rightButton = strip.right;
  controller->stickerPrefab = engine::Template{"Sticker", BuildSticker};
  // Last, so the effects are drawn over the stickers.
  controller->starParticle = DropEffect("StarDrop", panel);
  controller->appleParticle = DropEffect("AppleDrop", panel);
  controller->bubbleParticle = DropEffect("BubbleDrop", panel);
  return panel;
}
