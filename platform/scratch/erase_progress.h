#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/event.h"
#include "platform/engine/core/ref.h"

namespace scratch {

class ScratchCard;

/// Tells how much of a scratch card's cover is rubbed off. Reports on the main thread,
/// after the frame's rubbing, only while the card is active.
class EraseProgress : public engine::Component {
 public:
  /// The rubbed-off share, 0 to 1, whenever it changed; at most once a frame.
  engine::Event<float> OnProgress;
  /// The card reported on; when unset, the card on this object.
  engine::Ref<ScratchCard> card;

  /// The card's rubbed-off share now, 0 to 1.
  float Progress() const;

  void OnLateUpdate() override;

 private:
  ScratchCard* Card() const;

  float reported = 0;
};

}  // namespace scratch
