#pragma once

/// Registers the game's scenes with the engine, by the names the game loads them with.
void RegisterGameScenes();
