#pragma once

#include "tools/content_build/image.h"

namespace content_build {

/// The grey cover of the colouring step: the picture's luminance squeezed into a light grey
/// range, alpha kept, so the drawing stays readable under the child's finger.
Image MakeGrayCover(const Image& picture);

}  // namespace content_build
