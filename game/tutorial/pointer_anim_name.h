#pragma once

#include "game/tutorial/spine_anim.h"
#include "platform/engine/core/component.h"

namespace JVT::Tutorial {

/// The pointer hand's three animations, named as its skeleton has them.
class PointerAnimName : public engine::Cloneable<PointerAnimName> {
 public:
  Animation::SpineAnim idle{"idle", {}};
  Animation::SpineAnim hold{"hold", {}};
  Animation::SpineAnim click{"click", {}};

  const Animation::SpineAnim& Idle() const { return idle; }
  const Animation::SpineAnim& Hold() const { return hold; }
  const Animation::SpineAnim& Click() const { return click; }
};

}  // namespace JVT::Tutorial
