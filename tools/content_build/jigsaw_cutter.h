#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/core/math.h"
#include "tools/content_build/image.h"

namespace content_build {

/// Cuts a picture into jigsaw pieces with classic tabs and blanks.
class JigsawCutter {
 public:
  struct Piece {
    Image picture;   ///< trimmed to its opaque pixels
    PixelRect rect;  ///< where the trimmed picture sits on the full canvas
  };
  /// An edge shared by two pieces: the tab of `tabPiece` reaches into `blankPiece` at `tabTip`.
  struct Joint {
    int tabPiece = 0;
    int blankPiece = 0;
    engine::Vec2 tabTip;
  };
  struct Result {
    std::vector<Piece> pieces;
    std::vector<Joint> joints;
  };

  /// 4, 5 or 6 pieces in two bands of 2+2, 2+3 or 3+3, lying along the picture's longer side.
  /// Cuts follow the opaque area so every piece gets a fair share of the creature. Absent (with
  /// the reason in *error) for another count or a picture without opaque pixels.
  static std::optional<Result> Cut(const Image& picture, int count, std::string* error);
};

}  // namespace content_build
