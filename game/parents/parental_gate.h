#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

/// The grown-ups' check in front of everything that leaves the game (a web page, a store
/// page, another app) and of the parents' area: a question in words ("Tap seven, then two,
/// then nine") answered on big digit buttons, which a child who cannot read yet passes
/// only by chance. A wrong answer closes it with nothing done, and every opening asks a
/// new question. It says nothing aloud. One for the run, kept across scene loads.
class ParentalGate : public engine::Component {
 public:
  static constexpr int kDigits = 3;
  using Question = std::array<int, kDigits>;
  /// The last question asked and how many were asked, kept so that the next run goes on
  /// to new ones.
  static constexpr const char* kLastQuestionKey = "parental_gate_question";
  static constexpr const char* kQuestionCountKey = "parental_gate_asked";

  static ParentalGate* Instance() { return instance.Get(); }

  /// The one way out of the game: asks the question and runs `onPassed` once the right
  /// digits are tapped; a wrong answer or the close button runs nothing. While a grown-up
  /// is known to be there (the parents' area is open) `onPassed` runs at once. An ask
  /// while the gate is already open is ignored: the question on screen stands. A scene
  /// load closes the gate, running nothing.
  static void Ask(std::function<void()> onPassed);
  /// The parents' area tells the gate while it is open.
  static void SetAdultPresent(bool present);

  /// "Tap seven, then two, then nine".
  static std::string Words(const Question& question);
  /// The question asked `count` questions into the gate's life, after `last`: three
  /// different digits, never `last` itself, and the same on every run for the same two,
  /// so a headless run repeats exactly.
  static Question NextQuestion(const Question& last, int count);

  /// Shown while asking; it covers the screen, so nothing beneath takes a tap.
  engine::Ref<engine::SceneObject> gatePanel;
  engine::Ref<engine::Text> questionText;
  /// The buttons of the digits 0 to 9, by digit.
  std::array<engine::Ref<engine::Button>, 10> digitButtons;
  /// One dot per digit of the answer, lit as digits are tapped.
  std::array<engine::Ref<engine::Image>, kDigits> answerDots;
  engine::Ref<engine::Button> closeButton;

  void OnCreate() override;
  void OnStart() override;

  bool IsAsking() const;
  const Question& CurrentQuestion() const { return question; }

 private:
  void Open(std::function<void()> onPassed);
  void Close();
  void TapDigit(int digit);
  void ShowEntered() const;
  static Question LastQuestion();

  Question question{};
  std::vector<int> entered;
  std::function<void()> pending;
  bool adultPresent = false;

  // Weak, so a world torn down between tests leaves no dangling instance.
  static inline engine::Ref<ParentalGate> instance;
};
