#pragma once

/// Which hint the tutorial hand shows.
enum class TutorialType { ColoringTutorial = 0, QuizTutorial = 1 };
