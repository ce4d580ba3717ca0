/*
 * Runs the editor inside the test process on one drive's folder and reads back the files it leaves
 * there. RunEditorProgram takes VeltaedProgram as it is; RunEditorPiece replaces its `main`, so a
 * test can call single functions with the screen already set up. Both hand the script to
 * RunInProcess; Keys and Type build its lines, each ending in a newline so that they can simply be
 * joined.
 */
#include "tests/editor/editor_run.h"

#include "editor/editor_main.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/stack.h"
#include "lib/graphics/paint.h"
#include "platform/codepage.h"
#include "platform/dos.h"
#include "platform/heap.h"
#include "platform/textfile.h"

namespace velta::testing {

platform::RunResult RunEditorProgram(const EditorDrive& drive, const std::string& script, bool mouse,
                                     std::vector<std::string> args) {
  if (!mouse) args.push_back("--no-mouse");
  args.push_back("--data-dir=" + drive.path());
  return platform::RunInProcess(VeltaedProgram(), args, script);
}

platform::RunResult RunEditorPiece(const EditorDrive& drive, const std::string& script,
                                   const std::function<void()>& body, std::vector<std::string> args) {
  platform::ProgramSpec program = VeltaedProgram();
  // Holding `body` by reference is enough, because RunInProcess is called before this function
  // returns.
  program.main = [&body] {
    StartEditorModules();
    GraphMode();
    OpenHelpLine();
    EnableField(kExitField);
    ShadowOn();
    body();
  };
  args.push_back("--no-mouse");
  args.push_back("--data-dir=" + drive.path());
  return platform::RunInProcess(program, args, script);
}

std::string ReadUtf8(const EditorDrive& drive, std::string_view name) { return ToUtf8(drive.Read(name)); }

GameReading ReadAsTheGame(const EditorDrive& drive, std::string_view name) {
  GameReading reading;
  platform::Dos dos(drive.path());
  platform::Heap heap(16u * 1024 * 1024);
  platform::TextFile file(dos);
  file.Assign(name);
  file.Reset();
  // A file that cannot be opened gives the default ReadError and an empty table.
  if (file.IOResult() != 0) return reading;
  reading.outcome = ReadFactsInto(file, reading.table, heap).outcome;
  file.Close();
  // The records stay with the caller; the heap is only this reading's.
  return reading;
}

std::string Keys(std::string_view name, int n) {
  std::string keys;
  for (int i = 0; i < n; ++i) keys += "key " + std::string(name) + "\n";
  return keys;
}

std::string Type(std::string_view utf8) { return "type " + std::string(utf8) + "\n"; }

}  // namespace velta::testing
