#pragma once

/// Registers the game's scenes with the engine, by the names the game loads them with, and
/// its packaged screens with the packaged templates.
void RegisterGameScenes();
