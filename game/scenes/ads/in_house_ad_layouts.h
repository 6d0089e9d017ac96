#pragma once

/// The in-house ad network's packaged screens: "Interstitials ads portrait" and
/// "Interstitials ads landscape" (a framed banner picture, the advertised app's icon and
/// name, an install button and a close button that counts down), "Video reward ads
/// portrait" and "Video reward ads landscape" (the video, an info bar, the remaining
/// seconds and the stop popup).
class InHouseAdLayouts {
 public:
  /// Registers all four with the packaged templates.
  static void Register();
};
