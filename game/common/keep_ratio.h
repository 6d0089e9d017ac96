#pragma once

#include "platform/engine/core/component.h"
#include "platform/engine/core/math.h"
#include "platform/engine/core/ref.h"

namespace engine {
class SceneObject;
}

namespace JVT::Common {

/// Sizes its own UI rectangle, centred, to a content's proportions inside a frame: a
/// picture or a video whose size is known only at run time.
class KeepRatio : public engine::Component {
 public:
  enum class Mode {
    FullSample = 0,  ///< cover the whole frame
    FullObject = 1,  ///< the whole content inside the frame
    FullWidth = 2,
    FullHeight = 3,
  };

  /// The frame to fit into.
  engine::Ref<engine::SceneObject> sampleRect;
  Mode mode = Mode::FullObject;
  /// The content's size; only its proportions matter.
  engine::Vec2 size{1, 1};
  /// Fit once when the component first starts.
  bool playAwake = true;

  engine::SceneObject* SampleRect() const { return sampleRect.Get(); }
  Mode Mode1() const { return mode; }
  engine::Vec2 Size() const { return size; }
  void SetSize(engine::Vec2 value) { size = value; }
  engine::SceneObject* RectTrans() const;

  /// Fits the rectangle now. A content or a frame without an area leaves it as it is.
  void Resize();
  void OnStart() override;
};

}  // namespace JVT::Common
