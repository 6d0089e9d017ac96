#pragma once

namespace engine {
class SceneObject;
}

// Builders for the level's minigame steps. Each builds its part under the
// gameplay canvas `parent` and returns the step's root.

/// Connect-the-dots: the root "pointAndClickGO" with its controller.
engine::SceneObject* BuildPointAndClickStep(engine::SceneObject* parent);
/// Colouring: the root "coloringGO" with the scratch card.
engine::SceneObject* BuildColoringStep(engine::SceneObject* parent);
/// Jigsaw: the root "jigsawGO" with the board and the scatter places.
engine::SceneObject* BuildJigsawStep(engine::SceneObject* parent);
/// Quiz: the root "quizGO" with the creature and the two answer buttons.
engine::SceneObject* BuildQuizStep(engine::SceneObject* parent);
/// The tutorial hand: the root "tutorialHand".
engine::SceneObject* BuildTutorialHand(engine::SceneObject* parent);
