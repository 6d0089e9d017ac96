#pragma once

class GameManager;

/// The session objects kept for the whole run — GameManager, AudioManager, DataManager and
/// the parents' area with its gate — made by whichever scene a run starts in. A later copy of a kept
/// manager removes itself, so every scene may make them.
class SessionObjects {
 public:
  /// Makes them; returns the GameManager that holds the session (the kept one when
  /// there is one already, else the new one, which becomes the kept one as it wakes).
  static GameManager* Build();
};
