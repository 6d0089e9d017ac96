#pragma once

#include <functional>

#include "platform/tween/timeline_handle.h"
#include "platform/tween/tween.h"

namespace tween {

/// A handle to a sequence: a timeline of tweens, nested sequences, intervals and
/// callbacks. Steps are placed before the sequence starts (later ones are ignored), and a
/// placed tween is driven by the sequence only. Killing the sequence kills its steps.
/// A tween that has already started, or is in another sequence, cannot be placed.
/// A step's callbacks fire as playback passes it forwards, once per pass, even when one
/// frame jumps over several steps; a yoyo's backward half fires none.
class Sequence : public TimelineHandle<Sequence> {
 public:
  Sequence() = default;

  /// Plays after everything placed so far.
  Sequence& Append(Tween step);
  /// Plays together with the previously placed step (from its start).
  Sequence& Join(Tween step);
  /// Plays from `at` seconds into the sequence.
  Sequence& Insert(double at, Tween step);
  Sequence& AppendInterval(double seconds);
  /// Moves everything placed so far later by `seconds`.
  Sequence& PrependInterval(double seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(double at, std::function<void()> callback);

  operator Tween() const { return Tween(manager, index, generation); }

 private:
  Sequence(TweenManager* manager, uint32_t index, uint32_t generation)
      : TimelineHandle(manager, index, generation) {}
  friend class TweenManager;
};

}  // namespace tween
