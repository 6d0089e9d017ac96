#pragma once

#include "game/common/safe_area.h"

namespace Library {

/// The same fit to the safe area, for scenes that carry this copy of the component; it
/// removes an object without a UI rectangle without a word.
class SafeArea : public engine::Cloneable<SafeArea, JVT::Common::SafeArea> {
 protected:
  void ReportMissingRect() const override {}
};

}  // namespace Library
