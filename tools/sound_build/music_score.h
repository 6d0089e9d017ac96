#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sound_build/instruments.h"

namespace sound_build {

struct ScoreNote {
  double beat = 0;
  double beats = 1;
  int midiNote = 60;
  float velocity = 1;
};

struct ScoreTrack {
  Instrument instrument = Instrument::Marimba;
  float gain = 1;
  std::vector<ScoreNote> notes;
};

/// A music loop as authored: tempo, one chord per bar, and tracks that either play a
/// written melody, repeat a pattern of chord tones each bar, or hold each bar's chord.
///
/// Tokens are "what/beats": a note name ("E5", "Bb4") in a melody, a chord tone
/// ("1", "3", "5", "8", "10", "12": root, third, fifth and their octaves) in a pattern,
/// and "r" for a rest in either.
struct MusicScore {
  std::string name;
  double bpm = 100;
  int beatsPerBar = 4;
  int bars = 8;
  float peakDb = -9;
  std::vector<ScoreTrack> tracks;

  double SecondsPerBeat() const { return 60.0 / bpm; }
  double LoopSeconds() const { return bars * beatsPerBar * SecondsPerBeat(); }

  /// The score called `name` in a JSON object of scores; nothing (and a log line) when it is not sound.
  static std::optional<MusicScore> Parse(const nlohmann::json& scores, std::string_view name);
  static std::optional<MusicScore> Load(const std::filesystem::path& path, std::string_view name);
};

}  // namespace sound_build
