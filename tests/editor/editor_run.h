// Runs the editor, or a piece of it, in process, headless, with scripted
// input, over a data drive of the test's own; and the facts files of the
// tests, written and read in code page 866.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/data/countrytable.h"
#include "platform/run.h"
#include "tests/support/game_run.h"

namespace velta::testing {

// A drive holding the adapter driver files and the game's font (the game
// plays what the editor wrote on it).
using EditorDrive = GameDrive;

// The whole editor with `script`, without a mouse unless `mouse`.
platform::RunResult RunEditorProgram(const EditorDrive& drive, const std::string& script, bool mouse = false,
                                     std::vector<std::string> args = {});

// Runs `body` after the editor's module start-ups, graphics mode and the
// help line; the exit procedures run afterwards.
platform::RunResult RunEditorPiece(const EditorDrive& drive, const std::string& script,
                                   const std::function<void()>& body, std::vector<std::string> args = {});

// The file `name` of the drive in UTF-8.
std::string ReadUtf8(const EditorDrive& drive, std::string_view name);

// What the game's reader makes of the file `name` of the drive: the outcome
// and, when it loaded, the table.
struct GameReading {
  FactsOutcome outcome = FactsOutcome::ReadError;
  CountryTable table;
};
GameReading ReadAsTheGame(const EditorDrive& drive, std::string_view name);

// A script's keys: `n` times the key NAME.
std::string Keys(std::string_view name, int n = 1);
// The line `type TEXT`.
std::string Type(std::string_view utf8);

}  // namespace velta::testing
