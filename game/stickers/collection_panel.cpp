/*
 * Runs the sticker book: shows the chosen theme's unlocked stickers in a scrolling strip and the
 * placed ones on a board, and saves the board after each drop. Showing the panel settles the theme
 * and its stickers, then empties the strip and the board and refills them after a short delay.
 * Spawned objects are announced through GameManager events together with their data. Drags come
 * back as events too: they lock and unlock the strip, and a drop rewrites the open theme's entries
 * in the shared saved list. Positions are saved in a form that does not depend on how the page is
 * scaled or moved.
 */
#include "game/stickers/collection_panel.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "game/common/do_tween_manager.h"
#include "game/common/master.h"
#include "game/core/audio_manager.h"
#include "game/core/data_manager.h"
#include "game/core/game_manager.h"
#include "game/core/sticker.h"
#include "game/core/theme.h"
#include "game/stickers/local_data_manager.h"
#include "game/stickers/sticker_controller.h"
#include "game/stickers/sticker_status.h"
#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/particles/particle_system.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/resources/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/scroll_rect.h"

using engine::SceneObject;
using engine::World;
using JVT::Common::DOTweenManager;

namespace {

constexpr float kDialogClosedScale = 0.8f;
constexpr float kDialogTweenSeconds = 0.2f;
constexpr float kScrollSeconds = 0.3f;
/// One arrow press scrolls by about six stickers' share of the strip.
constexpr float kScrollStickers = 6;
/// Long enough for the end of the frame to have taken the destroyed children away.
constexpr float kRefillDelay = 0.03f;

// The view points into the theme's own name, so it must not outlive the theme. No theme gives an
// empty name.
std::string_view NameOf(const Theme* theme) {
  return theme ? std::string_view(theme->name) : std::string_view();
}

// A saved sticker that the catalogue no longer has is never shown, but it stays in the
// record: a later game version may know it again.
bool IsKnownSticker(std::string_view name) {
  // Without a game manager there is no catalogue, and every name counts as unknown.
  const GameManager* game = GameManager::Instance();
  if (!game) return false;
  return std::any_of(game->allSticker.begin(), game->allSticker.end(),
                     [name](const Sticker* s) { return s && s->name == name; });
}

/// The board's page, and the centre of the canvas it lies on, in the world.
const SceneObject* PageOf(const SceneObject& board) {
  return board.Parent() ? board.Parent() : &board;
}

// A page at its reference size and place needs no mapping: its world positions are the
// record's as they stand, to the last bit.
bool AtReference(const SceneObject& page) {
  const engine::Vec3 scale = page.LocalScale();
  const engine::Vec2 at = page.HasRect() ? page.Rect().anchoredPosition : engine::Vec2{};
  return scale.x == 1 && scale.y == 1 && at.x == 0 && at.y == 0;
}

engine::Vec2 CanvasCentre(const SceneObject& object) {
  // The topmost ancestor is taken to be the canvas, so the book must not be nested under some
  // other root object.
  const SceneObject* root = &object;
  while (root->Parent()) root = root->Parent();
  const engine::Vec3 centre = root->Position();
  return {centre.x, centre.y};
}

}  // namespace

// Undoes the page's scale and shift, giving the place the sticker would have on a page at
// reference. With the canvas centred on 0, a canvas scale of 0.01 and the page at half size, world
// x 1 is 200 on the page and is saved as 200 * 0.01 = 2. PlacedPosition must stay its exact
// inverse, or stickers drift with each save and load.
engine::Vec3 CollectionPanel::SavedPosition(const SceneObject& sticker, float canvasScale) {
  const engine::Vec3 world = sticker.Position();
  if (!sticker.Parent()) return world;
  const SceneObject* page = PageOf(*sticker.Parent());
  if (AtReference(*page)) return world;
  const engine::Vec2 onPage = page->WorldMatrix().Inverse().Apply({world.x, world.y});
  const engine::Vec2 saved = CanvasCentre(sticker) + onPage * canvasScale;
  return {saved.x, saved.y, world.z};
}

engine::Vec3 CollectionPanel::PlacedPosition(const SceneObject& board, engine::Vec3 saved,
                                             float canvasScale) {
  // The test for a scale of zero or less also protects the division below.
  if (canvasScale <= 0 || AtReference(*PageOf(board))) return saved;
  const engine::Vec2 onPage = (engine::Vec2{saved.x, saved.y} - CanvasCentre(board)) * (1 / canvasScale);
  // The way back: a saved x of 2 at canvas scale 0.01 is 200 on the page, which a half-size page
  // puts at world x 1.
  const engine::Vec2 world = PageOf(board)->WorldMatrix().Apply(onPage);
  return {world.x, world.y, saved.z};
}

// Both drag events have two handlers. The strip stops scrolling while a sticker is pulled out of
// it and scrolls again at the drop, which is also the moment the board is saved.
void CollectionPanel::OnCreate() {
  Listen(GameManager::OnShowCollectionPanel, &CollectionPanel::ShowCollectionPanel);
  Listen(GameManager::OnBeginDragSticker, &CollectionPanel::SendFeedbackOnStartDragSticker);
  Listen(GameManager::OnBeginDragSticker, &CollectionPanel::DisableStickerScrollRect);
  Listen(GameManager::OnDropSticker, &CollectionPanel::EnableStickerScrollRect);
  Listen(GameManager::OnDropSticker, &CollectionPanel::SaveStickerPos);
}

void CollectionPanel::OnStart() {
  engine::Canvas* measured = canvas.Get();
  if (!measured) measured = JVT::Common::Master::GetTopmostCanvas(this);
  if (measured) {
    // World units per canvas unit, read once here. SavedPosition and PlacedPosition need it, and
    // it is shared through the game manager below.
    canvasScale = measured->Owner()->LocalScale().y;
  } else {
    engine::Log::Error("CollectionPanel: no canvas to measure; stickers cannot be placed");
  }
  if (GameManager* game = GameManager::Instance()) game->canvasScale = canvasScale;
  if (SceneObject* panel = collectionPanel.Get()) panel->SetActive(false);
  if (engine::Button* button = backButton.Get())
    Listen(button->onClick, &CollectionPanel::HideCollectionPanel);
  if (engine::Button* button = leftButton.Get()) Listen(button->onClick, &CollectionPanel::ScrollLeft);
  if (engine::Button* button = rightButton.Get()) Listen(button->onClick, &CollectionPanel::ScrollRight);
}

// The theme and its sticker list must be settled before the two loads at the end, because their
// delayed spawns read them.
void CollectionPanel::ShowCollectionPanel() {
  if (SceneObject* panel = collectionPanel.Get()) panel->SetActive(true);
  AudioManager::PlayButtonSFX();
  const GameManager* game = GameManager::Instance();
  currentTheme = game ? game->currentTheme : nullptr;
  if (currentTheme) {
    stickers = engine::Resources::LoadAll<Sticker>("StickerData/" + currentTheme->name);
  } else {
    engine::Log::Warning("CollectionPanel: no theme is chosen; the book opens empty");
    // Otherwise the strip would be filled with the stickers of the theme shown before.
    stickers.clear();
  }
  if (engine::Image* background = boardBackground.Get(); background && currentTheme) {
    const std::string path = "Sprites/Themes/" + currentTheme->name + "/sticker_board.png";
    // A theme without its own board picture leaves the present one in place.
    if (engine::Sprite* board = engine::Resources::Load<engine::Sprite>(path)) background->sprite = board;
  }
  if (SceneObject* dialog = stickerCollectedDialogTrans.Get()) {
    engine::Ref<SceneObject> ref(dialog);
    // The zero-length tween first puts the dialog at its closed scale, so it grows from 0.8
    // whatever size it was left at. The growing starts on completion, and the Ref covers a dialog
    // destroyed in between.
    DOTweenManager::TweenScale(dialog, kDialogClosedScale, 0.0f).OnComplete([ref] {
      if (SceneObject* d = ref.Get()) DOTweenManager::TweenScale(d, 1.0f, kDialogTweenSeconds);
    });
  }
  LoadStickerUnlocked();
  LoadStickerPos();
}

// The panel is switched off only once the dialog has shrunk, or the closing would not be seen.
// With no dialog to wait for it goes at once.
void CollectionPanel::HideCollectionPanel() {
  GameManager::OnHideCollectionPanel.Raise();
  SceneObject* dialog = stickerCollectedDialogTrans.Get();
  if (!dialog) {
    if (SceneObject* panel = collectionPanel.Get()) panel->SetActive(false);
    return;
  }
  engine::Ref<SceneObject> panel(collectionPanel.Get());
  DOTweenManager::TweenScale(dialog, kDialogClosedScale, kDialogTweenSeconds).OnComplete([panel] {
    if (SceneObject* p = panel.Get()) p->SetActive(false);
  });
}

// Destroys the children now and runs the refill later, since destroyed objects stay in the tree
// until the end of the frame and would be laid out and counted along with the new ones. With no
// parent the refill never runs. The Ref skips it when this panel is gone by then.
void CollectionPanel::ClearThen(SceneObject* parent, void (CollectionPanel::*then)()) {
  if (!parent) return;
  for (SceneObject* child : parent->Children()) World::Destroy(child);
  engine::Ref<CollectionPanel> self(this);
  DOTweenManager::TweenDelay(kRefillDelay, [self, then] {
    if (CollectionPanel* panel = self.Get()) (panel->*then)();
  }).SetTarget(Id().Packed());
}

void CollectionPanel::LoadStickerUnlocked() {
  ClearThen(stickerCollectedContentTrans.Get(), &CollectionPanel::SpawnUnlockedStickers);
}

void CollectionPanel::SpawnUnlockedStickers() {
  SceneObject* content = stickerCollectedContentTrans.Get();
  if (!content) return;
  for (Sticker* sticker : stickers) {
    // Only a stored value of exactly 1 counts as unlocked.
    if (DataManager::GetUnlockedSticker(sticker->name) != 1) continue;
    SceneObject* spawned = World::Instantiate(stickerPrefab, content);
    if (!spawned) return;
    GameManager::OnSpawnStickerToCollection.Raise(spawned, sticker);
  }
  // Laid out once, not every frame: a strip sticker being dragged must not be pulled back.
  if (auto* row = content->GetComponent<engine::LayoutGroup>()) row->Arrange();
}

void CollectionPanel::LoadStickerPos() {
  ClearThen(stickerOnBoardParentTrans.Get(), &CollectionPanel::SpawnBoardStickers);
}

// Gathers the theme's entries first and spawns them second. Unknown stickers do not use up a place
// under the limit, as only accepted entries are counted.
void CollectionPanel::SpawnBoardStickers() {
  SceneObject* board = stickerOnBoardParentTrans.Get();
  if (!board) return;
  // The spawns are handed pointers into this copy: a save while they are set up rewrites
  // the record, which must not move the entries from under them.
  std::vector<StickerStatus> saved;
  const std::string_view theme =
      NameOf(GameManager::Instance() ? GameManager::Instance()->currentTheme : nullptr);
  for (const StickerStatus& status : LocalDataManager::Instance()->userData.savedStickerList) {
    if (status.stickerThemeName != theme) continue;
    if (saved.size() == static_cast<std::size_t>(kMaxStickersOnBoard)) {
      engine::Log::Warning("CollectionPanel: the saved board of " + std::string(theme) + " lists more than " +
                           std::to_string(kMaxStickersOnBoard) + " stickers; only the first are shown");
      break;
    }
    if (!IsKnownSticker(status.stickerName)) {
      engine::Log::Warning("CollectionPanel: the saved sticker " + status.stickerName +
                           " is not in the game; it is kept but not shown");
      continue;
    }
    saved.push_back(status);
  }
  for (StickerStatus& status : saved) {
    SceneObject* spawned = World::Instantiate(stickerPrefab, board);
    if (!spawned) return;
    // The pointer leads into the local list, which no longer grows here but ends with this method,
    // so a listener must copy what it wants to keep.
    GameManager::OnSpawnStickerToBoard.Raise(spawned, &status);
  }
}

void CollectionPanel::ScrollLeft() {
  ScrollBy(-1);
}

void CollectionPanel::ScrollRight() {
  ScrollBy(1);
}

// Turns an arrow press into a share of the strip's normalized 0 to 1 range: with 24 stickers a
// press moves 6 / 24 = 0.25, so from 0.5 to 0.75 or 0.25. The target is not clamped here, and from
// 0.9 a press to the right aims at 1.15.
void CollectionPanel::ScrollBy(float direction) {
  engine::ScrollRect* scroll = stickerCollectedScrollRect.Get();
  SceneObject* content = stickerCollectedContentTrans.Get();
  // An empty strip has nothing to scroll, and no share per sticker to scroll by.
  if (!scroll || !content || content->ChildCount() == 0) return;
  const float position = scroll->HorizontalNormalizedPosition();
  // Refuses a press only when the strip is already past the end it would move towards.
  if (direction < 0 ? position < 0 : position > 1) return;
  const float target = position + direction * kScrollStickers / static_cast<float>(content->ChildCount());
  engine::Ref<engine::ScrollRect> ref(scroll);
  DOTweenManager::TweenFloatTime(position, target, kScrollSeconds, [ref](float value) {
    if (engine::ScrollRect* s = ref.Get()) s->SetHorizontalNormalizedPosition(value);
  }).SetTarget(scroll->Id().Packed());
}

void CollectionPanel::SendFeedbackOnStartDragSticker(bool isStickerDragFromCollection) {
  if (isStickerDragFromCollection)
    GameManager::OnBeginDragSticker_feedback.Raise(stickerOnBoardParentTrans.Get());
}

void CollectionPanel::DisableStickerScrollRect(bool isStickerDragFromCollection) {
  engine::ScrollRect* scroll = stickerCollectedScrollRect.Get();
  if (isStickerDragFromCollection && scroll) scroll->SetEnabled(false);
}

// Unlocks the strip wherever the sticker came from or landed; a condition here could leave it
// locked after a drag.
void CollectionPanel::EnableStickerScrollRect(SceneObject* /*dropedStickerGO*/, bool /*isDropToBoard*/) {
  if (engine::ScrollRect* scroll = stickerCollectedScrollRect.Get()) scroll->SetEnabled(true);
}

// Two themes have their own effect for a drop on the board; other themes, and drops elsewhere, get
// the stars.
engine::ParticleSystem* CollectionPanel::DropEffect(bool isDropToBoard) const {
  const std::string_view theme = NameOf(currentTheme);
  if (isDropToBoard && theme == "Animals") return appleParticle.Get();
  if (isDropToBoard && theme == "Ocean") return bubbleParticle.Get();
  return starParticle.Get();
}

// Moves the effect first and plays it on completion, so the burst appears at the drop. The
// sticker's position is read during the call, so the sticker itself may vanish afterwards.
void CollectionPanel::PlayEffectAt(engine::ParticleSystem* effect, SceneObject* dropedStickerGO) {
  if (!effect || !dropedStickerGO) return;
  engine::Ref<engine::ParticleSystem> ref(effect);
  DOTweenManager::TweenMoveTime(effect->Owner(), dropedStickerGO->Position(), 0.0f, false).OnComplete([ref] {
    if (engine::ParticleSystem* e = ref.Get()) e->Play();
  });
}

// Rebuilds the open theme's part of the record from what now lies on the board, rather than
// editing the one entry that changed.
void CollectionPanel::SaveStickerPos(SceneObject* dropedStickerGO, bool isDropToBoard) {
  AudioManager::PlayCorrectSFX();
  SceneObject* board = stickerOnBoardParentTrans.Get();
  // The dropped sticker is already counted among the children, so the limit is passed only when
  // the drop makes one more than it allows.
  const bool overfull = isDropToBoard && board && board->ChildCount() > kMaxStickersOnBoard;
  if (overfull) World::Destroy(dropedStickerGO);
  PlayEffectAt(DropEffect(isDropToBoard), dropedStickerGO);

  const std::string_view theme = NameOf(currentTheme);
  std::vector<StickerStatus> placed;
  if (board) {
    for (SceneObject* child : board->Children()) {
      // A sticker taken off the board or just destroyed can still be among the children in this
      // frame, and must not be saved again.
      if (child == dropedStickerGO && (!isDropToBoard || overfull)) continue;
      const auto* controller = child->GetComponent<StickerController>();
      if (!controller || !controller->thisSticker) continue;
      const Sticker* sticker = controller->thisSticker;
      // Only the x scale is stored, so a sticker has to be scaled evenly to come back as it was. A
      // sticker with no theme of its own is filed under the open one.
      placed.push_back({sticker->name,
                        std::string(sticker->stickerTheme ? NameOf(sticker->stickerTheme) : theme),
                        SavedPosition(*child, canvasScale), child->EulerAngles().z, child->LocalScale().x});
    }
  }
  std::vector<StickerStatus>& saved = LocalDataManager::Instance()->userData.savedStickerList;
  // Drops just the entries the board stands for; other themes and unknown stickers stay. With
  // Animals open and a cat and a dog on the board, a list of Ocean fish, Animals cat and an
  // unknown Animals sticker keeps the fish and the unknown one, then gains the cat and the dog.
  std::erase_if(saved, [theme](const StickerStatus& s) {
    return s.stickerThemeName == theme && IsKnownSticker(s.stickerName);
  });
  saved.insert(saved.end(), placed.begin(), placed.end());
  LocalDataManager::Instance()->SaveLocalData();
}
