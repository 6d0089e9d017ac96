#pragma once

/// The packaged screens of the rewarded-ad prompts, "Reward inter popup" and "Rewarded ads
/// canvas": a dimmed layer, a dialog with a theme picture, the countdown, a start button
/// and a close button.
class RewardPromptLayouts {
 public:
  /// Registers both with the packaged templates.
  static void Register();
};
