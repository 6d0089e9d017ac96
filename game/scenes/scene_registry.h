#pragma once

/// Registers the game's scenes with the engine, by the names the game loads them with, and the
/// screen templates it makes its persistent screens from.
void RegisterGameScenes();
