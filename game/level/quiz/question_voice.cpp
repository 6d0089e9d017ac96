/*
 * Speaks the question's text on each press of the ribbon, reading it at that moment so a changed
 * question is followed.
 */
#include "game/level/quiz/question_voice.h"

#include "game/core/audio_manager.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

void QuestionVoice::OnStart() {
  if (engine::Button* button = ribbon.Get()) Listen(button->onClick, &QuestionVoice::SayQuestion);
}

void QuestionVoice::SayQuestion() {
  if (engine::Text* words = question.Get()) AudioManager::SayVoiceLine(words->text);
}
