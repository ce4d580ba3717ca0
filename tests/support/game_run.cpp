/*
 * Runs a body of game code in process under scripted input, and turns the trace it leaves into
 * values a test can compare. The running half repeats the game's start-up before the body; the
 * reading half needs only the trace string and picks events out of it with one pattern per event
 * kind. TextsWith and SpokenTexts build on TracedTexts and SpokenNames, so a change to either
 * pattern reaches them too.
 */
#include "tests/support/game_run.h"

#include <filesystem>
#include <regex>

#include "driver/driver.h"
#include "game/image/play.h"
#include "game/velta_main.h"
#include "lib/graphics/coords.h"
#include "lib/graphics/paint.h"
#include "lib/windows/commandbar.h"
#include "lib/windows/stack.h"
#include "platform/codepage.h"

namespace velta::testing {

platform::RunResult RunGamePiece(const std::vector<std::string>& args, const std::string& script,
                                 const std::function<void()>& body) {
  const platform::ProgramSpec program{"velta", [](platform::Host& host) { driver::Driver::InstallResident(host); },
                                      [&body] {
                                        StartGameModules();
                                        GraphMode();
                                        LoadPointerPictures();
                                        driver::Handle font = 0;
                                        Int16 result = 0;
                                        // A failed font load must not end the run, so paint errors
                                        // are off around it and the result is dropped. The handle
                                        // starts at 0, and SetDefaultFont takes whatever the load
                                        // left in it.
                                        WithPaintErrorsOff([&] {
                                          LoadFont(font, "VELTA.FON", result);
                                          PaintResult();
                                        });
                                        SetDefaultFont(font);
                                        OpenHelpLine();
                                        EnableField(kExitField);
                                        ShadowOn();
                                        body();
                                      }};
  return platform::RunInProcess(program, args, script);
}

GameDrive::GameDrive() {
  // copy_file throws when a source is missing or the target already exists, so a bad setup fails
  // here and not later in the test.
  for (const char* file : {"KvEga.Com", "KvCga.Com", "VELTA.FON"})
    std::filesystem::copy_file(std::filesystem::path(VELTA_SOURCE_DATA_DIR) / file, *this / file);
}

void GameDrive::WriteCp866(std::string_view name, std::string_view utf8) const { Write(name, FromUtf8(utf8)); }

namespace {

// A JSON string's text without its escapes (the trace escapes only \\, \" and
// control characters).
std::string Unescape(const std::string& json) {
  std::string out;
  // The backslash is dropped and the character after it taken as it stands: a\"b gives a"b. A
  // backslash at the very end has nothing to escape and is kept.
  for (std::size_t i = 0; i < json.size(); ++i) out += json[i] == '\\' && i + 1 < json.size() ? json[++i] : json[i];
  return out;
}

}  // namespace

std::vector<TracedText> TracedTexts(const std::string& trace) {
  // The fields must stand in exactly this order. The last group steps over escaped quotes, so a
  // quote inside a text does not end it early.
  static const std::regex line(R"re(\{"t":(\d+),"ev":"text","x":(-?\d+),"y":(-?\d+),"colour":\d+,"s":"((?:[^"\\]|\\.)*)"\})re");
  std::vector<TracedText> out;
  for (std::sregex_iterator i(trace.begin(), trace.end(), line), end; i != end; ++i)
    out.push_back({std::stol((*i)[1]), std::stoi((*i)[2]), std::stoi((*i)[3]), Unescape((*i)[4])});
  return out;
}

std::vector<TracedText> TextsWith(const std::string& trace, std::string_view part) {
  std::vector<TracedText> found;
  for (TracedText& e : TracedTexts(trace))
    if (e.s.find(part) != std::string::npos) found.push_back(std::move(e));
  return found;
}

std::vector<SpokenName> SpokenNames(const std::string& trace) {
  static const std::regex line(
      R"re(\{"t":(\d+),"ev":"speak","s":"((?:[^"\\]|\\.)*)"(?:,"say":"((?:[^"\\]|\\.)*)")?\})re");
  // Without a "say" field the third group is unmatched and reads as an empty string.
  std::vector<SpokenName> out;
  for (std::sregex_iterator i(trace.begin(), trace.end(), line), end; i != end; ++i)
    out.push_back({std::stol((*i)[1]), static_cast<std::size_t>(i->position()), Unescape((*i)[2]), Unescape((*i)[3])});
  return out;
}

std::vector<std::string> SpokenTexts(const std::string& trace) {
  std::vector<std::string> out;
  for (SpokenName& n : SpokenNames(trace)) out.push_back(std::move(n.s));
  return out;
}

std::string WithoutSpeech(const std::string& trace) {
  std::string out;
  for (std::size_t from = 0; from < trace.size();) {
    std::size_t end = trace.find('\n', from);
    // The end moves past the newline, so kept lines keep theirs; a last line without one runs to
    // the end of the trace.
    end = end == std::string::npos ? trace.size() : end + 1;
    const std::string_view line(trace.data() + from, end - from);
    if (line.find("\"ev\":\"speak\"") == std::string_view::npos) out += line;
    from = end;
  }
  return out;
}

int OpenWindowsBesidesHelpLine() {
  int n = 0;
  // The help line is told apart by address, and hidden windows on the stack do not count.
  for (int i = 0; i < StackDepth(); ++i)
    if (StackWindow(i) != &HelpLineWindow() && StackWindow(i)->visible) ++n;
  return n;
}

}  // namespace velta::testing
