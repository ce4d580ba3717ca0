// Runs a piece of the game in process, headless, with scripted input, as the
// game runs it after its start-up: for tests that drive the game's choices
// and read what it drew from the trace.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/run.h"
#include "tests/platform/temp_dir.h"

namespace velta::testing {

// Runs `body` after the game's module start-ups, graphics mode, the image
// game's pointer pictures, its text font "VELTA.FON" (the built-in font
// without it), the help line with the
// "Выход" field and shadows on; the exit procedures run afterwards.
platform::RunResult RunGamePiece(const std::vector<std::string>& args, const std::string& script,
                                 const std::function<void()>& body);

// A directory holding the adapter driver files and the game's font, copied
// from the shipped data, for a drive of a test (the current one needs them).
class GameDrive : public TempDir {
 public:
  GameDrive();
  // Writes `utf8` to `name` in code page 866.
  void WriteCp866(std::string_view name, std::string_view utf8) const;
};

struct TracedText {
  long t = 0;
  int x = 0;
  int y = 0;
  std::string s;  // UTF-8
};
// The texts written on the screen, in order.
std::vector<TracedText> TracedTexts(const std::string& trace);
// Those holding `part`.
std::vector<TracedText> TextsWith(const std::string& trace, std::string_view part);

// The names said aloud (runs with --speak), in order.
struct SpokenName {
  long t = 0;
  std::size_t at = 0;  // where its event stands in the trace
  std::string s;       // UTF-8, as shown
  std::string say;     // what was said in its place; empty: the name itself
};
std::vector<SpokenName> SpokenNames(const std::string& trace);
std::vector<std::string> SpokenTexts(const std::string& trace);  // the names alone
// The trace without its speech events.
std::string WithoutSpeech(const std::string& trace);

// The windows shown now, the help line not counted.
int OpenWindowsBesidesHelpLine();

}  // namespace velta::testing
