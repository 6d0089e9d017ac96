/*
 * Splits the input into lines, parses each by itself and checks what an accepted command must
 * carry. A refused line is skipped and the next one still gets its turn.
 */
#include <sstream>
#include <string>

#include "app/automation/script_parser.h"
#include "tests/fuzz/fuzz_targets.h"

namespace fuzz {

void ParseScriptLines(Bytes bytes) {
  std::istringstream script{std::string(Text(bytes))};
  std::string line;
  while (std::getline(script, line)) {
    JVT::Common::Expected<ScriptCommand> command = ScriptParser::Parse(line);
    if (!command) continue;
    // Pointer moves carry their coordinates; no command runs without its kind.
    using Kind = ScriptCommand::Kind;
    Require(command->kind != Kind::Move || command->from.isPoint, "a move has coordinates");
    Require(command->kind != Kind::Ads || !command->formats.empty(), "an ads command names its formats");
    // getline leaves a '\r' in place, so it counts as blank here. The npos test comes first, which
    // keeps the index below valid.
    Require(command->kind != Kind::Nothing || line.find_first_not_of(" \t\r\v\f") == std::string::npos ||
                line[line.find_first_not_of(" \t\r\v\f")] == '#',
            "only blank and comment lines do nothing");
  }
}

}  // namespace fuzz
