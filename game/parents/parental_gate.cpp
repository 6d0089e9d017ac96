#include "game/parents/parental_gate.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>

#include "platform/engine/core/log.h"
#include "platform/engine/core/scene_object.h"
#include "platform/engine/core/world.h"
#include "platform/engine/storage/prefs.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace {

constexpr const char* kDigitWords[] = {"zero", "one", "two",   "three", "four",
                                       "five", "six", "seven", "eight", "nine"};
constexpr engine::Color kDotEmpty{0.85f, 0.82f, 0.92f, 1};
constexpr engine::Color kDotLit{0.49f, 0.38f, 0.88f, 1};
constexpr uint32_t kQuestionSalt = 0x9e3779b9u;

}  // namespace

void ParentalGate::OnCreate() {
  if (instance) {
    engine::World::Destroy(Owner());
    return;
  }
  instance = this;
  Owner()->DontDestroyOnLoad();
  // What asked belonged to the scene that is gone: its action must not run in the next one.
  Listen(engine::World::OnSceneLoaded(), [this](const std::string&) { Close(); });
}

void ParentalGate::OnStart() {
  for (int digit = 0; digit < static_cast<int>(digitButtons.size()); ++digit) {
    if (digitButtons[digit]) Listen(digitButtons[digit]->onClick, [this, digit] { TapDigit(digit); });
  }
  if (closeButton)
    Listen(closeButton->onClick, [this] {
      engine::Log::Debug("Parental gate closed; nothing opened");
      Close();
    });
}

void ParentalGate::Ask(std::function<void()> onPassed) {
  ParentalGate* gate = Instance();
  if (!gate) {
    engine::Log::Warning("Parental gate: there is none in this run, so nothing leaves the game");
    return;
  }
  if (gate->adultPresent) {
    if (onPassed) onPassed();
    return;
  }
  if (gate->IsAsking()) return;
  gate->Open(std::move(onPassed));
}

void ParentalGate::SetAdultPresent(bool present) {
  if (ParentalGate* gate = Instance()) gate->adultPresent = present;
}

bool ParentalGate::IsAsking() const {
  return gatePanel && gatePanel->ActiveSelf();
}

std::string ParentalGate::Words(const Question& question) {
  std::string words = "Tap ";
  for (int i = 0; i < kDigits; ++i) words += std::string(i ? ", then " : "") + kDigitWords[question[i]];
  return words;
}

ParentalGate::Question ParentalGate::NextQuestion(const Question& last, int count) {
  // A generator of its own, seeded by the count: the questions do not shift when other
  // parts of the game draw more or fewer random numbers, and (unlike a chain seeded by the
  // last question, which soon runs in a short circle) they do not come round again.
  std::seed_seq seed{kQuestionSalt, static_cast<uint32_t>(count)};
  std::mt19937 generator(seed);
  Question next = last;
  while (next == last) {
    std::array<int, 10> digits{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < kDigits; ++i) {
      // Plain modulo: the standard distributions differ between libraries, this does not.
      int pick = i + static_cast<int>(generator() % static_cast<uint32_t>(10 - i));
      std::swap(digits[i], digits[pick]);
      next[i] = digits[i];
    }
  }
  return next;
}

ParentalGate::Question ParentalGate::LastQuestion() {
  const std::string stored = engine::Prefs::GetString(kLastQuestionKey);
  Question last{};
  if (stored.size() != kDigits) return last;
  for (int i = 0; i < kDigits; ++i) {
    if (stored[i] < '0' || stored[i] > '9') return Question{};
    last[i] = stored[i] - '0';
  }
  return last;
}

void ParentalGate::Open(std::function<void()> onPassed) {
  const int count = engine::Prefs::GetInt(kQuestionCountKey);
  question = NextQuestion(LastQuestion(), count);
  std::string stored;
  for (int digit : question) stored += static_cast<char>('0' + digit);
  engine::Prefs::SetString(kLastQuestionKey, stored);
  engine::Prefs::SetInt(kQuestionCountKey, count + 1);
  pending = std::move(onPassed);
  entered.clear();
  if (questionText) questionText->text = Words(question);
  ShowEntered();
  if (gatePanel) gatePanel->SetActive(true);
  engine::Log::Debug("Parental gate asks: " + Words(question));
}

void ParentalGate::Close() {
  pending = nullptr;
  entered.clear();
  if (gatePanel) gatePanel->SetActive(false);
}

void ParentalGate::TapDigit(int digit) {
  if (!IsAsking()) return;
  entered.push_back(digit);
  ShowEntered();
  if (entered.size() < kDigits) return;
  // The answer is judged only when complete, so a wrong digit is not given away early.
  const bool right = std::equal(entered.begin(), entered.end(), question.begin());
  std::function<void()> passed = std::move(pending);
  Close();
  if (!right) {
    engine::Log::Debug("Parental gate: wrong answer; nothing opened");
    return;
  }
  engine::Log::Debug("Parental gate passed");
  if (passed) passed();
}

void ParentalGate::ShowEntered() const {
  for (int i = 0; i < kDigits; ++i) {
    if (answerDots[i]) answerDots[i]->color = i < static_cast<int>(entered.size()) ? kDotLit : kDotEmpty;
  }
}
