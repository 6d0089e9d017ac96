#pragma once

namespace engine {
class SceneObject;
}

/// The demo screen "Demo cross promo": the cross-promotion rows on a panel, and two buttons that
/// show the in-house interstitial ("zupShowInter") and rewarded video ("zupShowVideo") when
/// the in-house network has an ad. Linked from the demo scene.
class CrossPromoDemo {
 public:
  static constexpr const char* kName = "Demo cross promo";
  static void Register();
  /// The demo scene's link to this screen.
  static void AddLink(engine::SceneObject* canvas);
};
