/*
 * Turns one named score from a JSON file into notes placed in beats from the start of the loop.
 * Load reads the file and hands it to Parse, which settles tempo, metre and chords first, because
 * the number of chords fixes the loop length that the tracks must fit. A track is then a melody of
 * note names, a one-bar pattern of chord degrees repeated over the chords, or held triads. When a
 * check fails, the problem is logged and no score is returned, not even the tracks already read.
 */
#include "tools/sound_build/music_score.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/engine/core/log.h"

namespace sound_build {
namespace {

// One word of a melody or pattern, split at its slash: "E5/0.5" becomes "E5" and 0.5. The text "r"
// is a rest.
struct Token {
  std::string what;
  double beats = 0;
};

struct Chord {
  int root = 0;  // pitch class, C = 0
  bool minor = false;
};

void Complain(std::string_view score, const std::string& problem) {
  engine::Log::Error("Sounds: music score \"" + std::string(score) + "\": " + problem);
}

// Reads a letter and an optional sharp or flat, and reports in `used` how many characters that
// took so the caller can go on from there. On failure `used` is left alone.
std::optional<int> PitchClass(std::string_view text, size_t& used) {
  static constexpr int kNatural[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (text.empty() || text[0] < 'A' || text[0] > 'G') return std::nullopt;
  int pitch = kNatural[text[0] - 'A'];
  used = 1;
  if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
    pitch += text[1] == '#' ? 1 : -1;
    used = 2;
  }
  // Keeps the result from 0 to 11: "Cb" goes from -1 to 11, and "B#" from 12 to 0.
  return (pitch + 12) % 12;
}

std::optional<Chord> ParseChord(std::string_view text) {
  size_t used = 0;
  auto root = PitchClass(text, used);
  if (!root) return std::nullopt;
  std::string_view rest = text.substr(used);
  // Only plain major and minor chords pass; "C7" is refused.
  if (rest != "" && rest != "m") return std::nullopt;
  return Chord{*root, rest == "m"};
}

std::optional<int> ParseNoteName(std::string_view text) {
  size_t used = 0;
  auto pitch = PitchClass(text, used);
  int octave = 0;
  auto [end, error] = std::from_chars(text.data() + used, text.data() + text.size(), octave);
  // The octave must be a whole number reaching to the end of the text, so "E", "E5x" and "H4" all
  // fail here.
  if (!pitch || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // "E5" gives 12 * 6 + 4 = 76, in the numbering where C4 is 60.
  return 12 * (octave + 1) + *pitch;
}

// Semitones above the root. Degrees 8, 10 and 12 are 1, 3 and 5 an octave higher, so 10 is 16 over
// a major chord and 15 over a minor one.
std::optional<int> ChordTone(std::string_view degree, const Chord& chord) {
  int third = chord.minor ? 3 : 4;
  if (degree == "1") return 0;
  if (degree == "3") return third;
  if (degree == "5") return 7;
  if (degree == "8") return 12;
  if (degree == "10") return 12 + third;
  if (degree == "12") return 19;
  return std::nullopt;
}

std::optional<std::vector<Token>> Tokens(std::string_view score, const std::string& text) {
  std::vector<Token> tokens;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) {
    auto slash = word.find('/');
    // Stays 0 when the slash is missing or the number is malformed, so the one test below catches
    // both.
    double beats = 0;
    if (slash != std::string::npos) {
      auto [end, error] = std::from_chars(word.data() + slash + 1, word.data() + word.size(), beats);
      if (error != std::errc() || end != word.data() + word.size()) beats = 0;
    }
    // Written as a negation so that a length of "nan" is refused too.
    if (!(beats > 0)) {
      Complain(score, "\"" + word + "\" needs a length in beats, like \"E5/0.5\"");
      return std::nullopt;
    }
    tokens.push_back({word.substr(0, slash), beats});
  }
  return tokens;
}

// Velocity follows the metre: the bar's first beat leads, off-beats are lighter.
float Accent(double beat, int beatsPerBar) {
  // In a bar of four, beat 4 gives 1, beat 5 gives 0.85 and beat 5.5 gives 0.7. The small margins
  // absorb rounding from adding up fractional lengths.
  double inBar = std::fmod(beat, beatsPerBar);
  if (inBar < 1e-6) return 1.0f;
  if (std::abs(inBar - std::round(inBar)) < 1e-6) return 0.85f;
  return 0.7f;
}

double Total(const std::vector<Token>& tokens) {
  double beats = 0;
  for (const auto& token : tokens) beats += token.beats;
  return beats;
}

}  // namespace

std::optional<MusicScore> MusicScore::Parse(const nlohmann::json& scores, std::string_view name) {
  // Anything but an object at the top level counts as not found.
  auto found = scores.is_object() ? scores.find(std::string(name)) : scores.end();
  if (found == scores.end() || !found->is_object()) {
    Complain(name, "not found");
    return std::nullopt;
  }
  const auto& json = *found;
  MusicScore score;
  score.name = name;
  // A missing tempo becomes 0, which the check after the chords rejects.
  score.bpm = json.value("bpm", 0.0);
  score.beatsPerBar = json.value("beatsPerBar", 4);
  score.peakDb = json.value("peakDb", -9.0f);
  std::vector<Chord> chords;
  for (const auto& chord : json.value("chords", nlohmann::json::array())) {
    // The type is tested first, because get would throw on a chord that is not a string.
    auto parsed = chord.is_string() ? ParseChord(chord.get<std::string>()) : std::nullopt;
    if (!parsed) {
      Complain(name, "chord " + chord.dump() + " is not a chord name like \"C\", \"Am\" or \"Bb\"");
      return std::nullopt;
    }
    chords.push_back(*parsed);
  }
  // Each chord lasts one bar, so a score without chords has no length and is refused.
  score.bars = static_cast<int>(chords.size());
  if (!(score.bpm > 0) || score.beatsPerBar <= 0 || score.bars == 0) {
    Complain(name, "needs a tempo, a metre and one chord per bar");
    return std::nullopt;
  }
  // Eight chords in a metre of four make 32 beats.
  double loopBeats = score.bars * score.beatsPerBar;

  for (const auto& trackJson : json.value("tracks", nlohmann::json::array())) {
    auto instrument = Instruments::FromName(trackJson.value("instrument", ""));
    if (!instrument) {
      Complain(name, "track " + trackJson.dump() + " has no known instrument");
      return std::nullopt;
    }
    ScoreTrack track{*instrument, trackJson.value("gain", 1.0f), {}};
    // Octave 4 gives 60, matching the note names. Patterns and held chords build on it; a melody
    // names its own octaves.
    int octaveBase = 12 * (trackJson.value("octave", 4) + 1);
    // When a track has several of these keys, melody wins over pattern, and pattern over hold.
    if (trackJson.contains("melody")) {
      auto tokens = Tokens(name, trackJson.value("melody", ""));
      if (!tokens) return std::nullopt;
      // A melody has to fill the loop exactly, rests included; the margin only allows for rounding
      // in the sum.
      if (std::abs(Total(*tokens) - loopBeats) > 1e-6) {
        Complain(name, "the melody lasts " + std::to_string(Total(*tokens)) + " beats, the loop " +
                           std::to_string(loopBeats));
        return std::nullopt;
      }
      double beat = 0;
      for (const auto& token : *tokens) {
        // A rest adds no note, but its length still moves the beat on.
        if (token.what != "r") {
          auto note = ParseNoteName(token.what);
          if (!note) {
            Complain(name, "\"" + token.what + "\" is not a note name like \"E5\" or \"Bb4\"");
            return std::nullopt;
          }
          track.notes.push_back({beat, token.beats, *note, Accent(beat, score.beatsPerBar)});
        }
        beat += token.beats;
      }
    } else if (trackJson.contains("pattern")) {
      auto tokens = Tokens(name, trackJson.value("pattern", ""));
      if (!tokens) return std::nullopt;
      if (std::abs(Total(*tokens) - score.beatsPerBar) > 1e-6) {
        Complain(name, "a pattern must fill one bar of " + std::to_string(score.beatsPerBar) + " beats");
        return std::nullopt;
      }
      for (int bar = 0; bar < score.bars; ++bar) {
        // Each bar starts from its own number, so rounding inside a pattern does not build up over
        // the loop.
        double beat = bar * score.beatsPerBar;
        for (const auto& token : *tokens) {
          if (token.what != "r") {
            auto tone = ChordTone(token.what, chords[bar]);
            if (!tone) {
              Complain(name, "\"" + token.what + "\" is not a chord tone (1, 3, 5, 8, 10, 12)");
              return std::nullopt;
            }
            // In octave 4 over "Am", degree 3 gives 60 + 9 + 3 = 72.
            int note = octaveBase + chords[bar].root + *tone;
            track.notes.push_back({beat, token.beats, note, Accent(beat, score.beatsPerBar)});
          }
          beat += token.beats;
        }
      }
    } else if (trackJson.value("hold", false)) {
      for (int bar = 0; bar < score.bars; ++bar) {
        // These three degrees are known to ChordTone, so its result can be used without a test.
        // Held notes last the whole bar at one fixed velocity, without the accents.
        for (std::string_view degree : {"1", "3", "5"}) {
          int note = octaveBase + chords[bar].root + *ChordTone(degree, chords[bar]);
          track.notes.push_back({static_cast<double>(bar * score.beatsPerBar),
                                 static_cast<double>(score.beatsPerBar), note, 0.8f});
        }
      }
    } else {
      Complain(name, "track " + trackJson.dump() + " has no melody, pattern or hold");
      return std::nullopt;
    }
    score.tracks.push_back(std::move(track));
  }
  return score;
}

std::optional<MusicScore> MusicScore::Load(const std::filesystem::path& path, std::string_view name) {
  std::ifstream file(path);
  // With exceptions off, a parse error gives a discarded value. A file that did not open reads as
  // empty text and ends the same way, hence the shared message.
  auto json = nlohmann::json::parse(file, nullptr, false);
  if (json.is_discarded()) {
    engine::Log::Error("Sounds: " + path.string() + " is missing or not JSON");
    return std::nullopt;
  }
  return Parse(json, name);
}

}  // namespace sound_build
