#pragma once

namespace engine {
class SceneObject;
}

/// Builds the sticker book under the main menu's canvas `parent` and returns its
/// root, "collectionPanel" (hidden until the book is opened).
engine::SceneObject* BuildStickerBook(engine::SceneObject* parent);
