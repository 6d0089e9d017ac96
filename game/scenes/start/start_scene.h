#pragma once

/// The scene the program opens in: readies the services and the ads, creates the session
/// objects kept for the whole run and moves on to the main menu.
class StartScene {
 public:
  static constexpr const char* kName = "Start";
  static void Build();
};
