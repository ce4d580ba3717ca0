/*
 * Turns one description of a command line into two texts: the wrapped plain text of --help and a
 * manual page in roff. CommonHelp fills the shared part of a ProgramHelp, the program may add its
 * own, and UsageText or ManPage then reads the result without changing it. Both walk the lists in
 * their stored order, so the order of the tables is the order on the page. The plain text holds
 * only the arguments and options and sends the reader to the manual page for the rest.
 */
#include "platform/help.h"

#include <sstream>

#include "platform/plaintext.h"

namespace velta::platform {

namespace {

constexpr std::size_t kTermWidth = 25;  // --help's left column, indent included
constexpr std::size_t kLineWidth = 79;

std::string OptionTerm(const OptionHelp& o) {
  // Tested first because front() below needs at least one character.
  if (o.value.empty()) return o.name;
  // A value in brackets carries its own equals sign: "--help" and "[=man]" give "--help[=man]",
  // while "--data-dir" and "DIR" need one put between them.
  if (o.value.front() == '[') return o.name + o.value;
  return o.name + "=" + o.value;
}

// Writes `text` wrapped to kLineWidth, the first line after `term` (indented
// by two), the others indented to the column.
void WriteTermAndText(std::ostream& out, const std::string& term, const std::string& text) {
  std::string line = "  " + term;
  // At least one space must part the term from its text. With the indent of two, a term of 22
  // characters makes 24 and still fits; one of 23 gets a line to itself and the text starts below
  // it.
  bool ownLine = line.size() + 1 > kTermWidth;
  if (ownLine) {
    out << line << "\n";
    line.clear();
  }
  line.resize(kTermWidth, ' ');
  std::istringstream words(text);
  std::string word;
  // The line already holds the padding, so its length cannot tell whether a word stands on it yet.
  bool empty = true;
  while (words >> word) {
    // The 1 is the space before the word, so a line may fill all 79 columns. A word longer than
    // the 54 columns of text is not split: it goes alone on a line and runs past the width, and
    // the flag keeps a blank line from being written before it.
    if (!empty && line.size() + 1 + word.size() > kLineWidth) {
      out << line << "\n";
      line.assign(kTermWidth, ' ');
      empty = true;
    }
    if (!empty) line += ' ';
    line += word;
    empty = false;
  }
  out << line << "\n";
}

// Roff text: backslashes doubled as \e, a line never starting with a
// control character, hyphens in option names and paths kept unbroken.
std::string Roff(std::string_view text) {
  std::string out;
  // Each character is escaped once into a new string, so the backslashes added here are not
  // doubled in their turn.
  for (char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  // The zero-width \& makes a text such as ".FON" print as it stands instead of being read as a
  // request. It goes in after the loop, which would have escaped its backslash.
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}


void WriteEntries(std::ostream& out, std::string_view section, const std::vector<HelpEntry>& entries,
                  std::string_view face) {
  // An empty list leaves out the heading too.
  if (entries.empty()) return;
  out << ".SH " << section << "\n";
  for (const HelpEntry& e : entries) {
    // The macro .TP takes the next line as the tag and the lines after it as the indented body, so
    // term and text must stay on separate lines.
    out << ".TP\n" << face << " " << Roff(e.term) << "\n" << Roff(e.text) << "\n";
  }
}

}  // namespace

const std::vector<OptionHelp>& CommonOptions() {
  // Built at the first call and shared from then on; CommonHelp copies it, so a program can change
  // its own list without touching this one.
  static const std::vector<OptionHelp> options = {
      {"--help", "[=man]", "show this text (with =man: as a manual page in roff) and exit"},
      {"--version", "", "show the version and exit"},
      {"--data-dir", "DIR",
       "the data directory, drive C:, read and written there alone (default: the current directory when it "
       "holds the data files, else the program's own data directory, under the user's data folder for an "
       "installed program)"},
      {"--drive", "L=DIR", "map drive letter L to DIR (A: and B: are floppies)"},
      {"--current-drive", "L", "the current drive at start (default C)"},
      {"--adapter", "NAME", "the video adapter found: vga, ega, mcga, cga, hercules"},
      {"--no-mouse", "", "run without a mouse driver"},
      {"--heap", "KB", "heap capacity in KB (default 16384)"},
      {"--scale", "N",
       "the window's size: N times 640x480 pixels, N from 1 to 16 (default 2); on a display too small for it "
       "the largest N that fits the display's usable area is taken, down to 1; the window may then be resized, "
       "the picture filling its largest 4:3 part"},
      {"--fullscreen", "", "start in full screen"},
      {"--headless", "", "run without a window"},
      {"--script", "FILE", "take the input from FILE, on the virtual clock"},
      {"--trace", "FILE", "write the trace of the run to FILE"},
      {"--snapshots", "DIR", "where the script's snap command writes PNG files"},
      {"--speak", "",
       "say aloud, in Russian, the name of each country or capital that the game reveals (after an answer, in the "
       "training and the review of the image game, at the end of a turn of the data game), through the sound "
       "card with libespeak-ng and its Russian voice (packages libespeak-ng1 and espeak-ng-data); without "
       "them, or without a sound device, one line says so and the game goes on silently. A trace gets a "
       "\"speak\" event for each name said"},
      {"--speak-wav", "DIR",
       "as --speak, but what would be heard is written to DIR as 001.wav, 002.wav ... instead of the sound "
       "card"},
  };
  return options;
}

ProgramHelp CommonHelp(std::string name) {
  // The description, keys and seeAlso stay empty here, and ManPage leaves out the sections of
  // those that are still empty.
  ProgramHelp h;
  h.name = std::move(name);
  h.summary = "a program of VELTA";
  h.synopsis = "[EGA|CGA] [MONO] [OPTION]...";
  h.arguments = {
      {"EGA", "use the EGA screen, 640x350 pixels in 16 colours (the default on a VGA or EGA adapter)"},
      {"CGA", "use the CGA screen, 640x200 pixels in two colours"},
      {"MONO", "the only or the second argument: a monochrome display"},
  };
  h.options = CommonOptions();
  h.files = {
      {"share/velta",
       "the shipped data: facts files (.FAK), map sets (.KAR), country coordinates (.KOR), pictures (.PCX, "
       ".Pcc, .Ega), fonts (.FON) and the adapter files KvEga.Com and KvCga.Com; an installed program never "
       "writes there"},
      {"$XDG_DATA_HOME/velta",
       "the user's data folder (~/.local/share/velta by default), laid over the shipped data as drive C. A "
       "file there hides the shipped file of the same name, and every file written goes there; the folder is "
       "made when first needed. Deleting a file there brings the shipped one back"},
      {"SPEECH.TXT",
       "in the data folder: how --speak says the names that the synthesiser would say wrongly, one NAME=TEXT "
       "a line (read only with --speak)"},
      {"$VYR*.Tmp", "screen images swapped out while memory is short, in the current directory of drive C:"},
  };
  h.environment = {
      {"XDG_DATA_HOME", "where the user's data folder lies (when set to an absolute path)"},
      {"HOME", "the home folder, for ~/.local/share/velta"},
      {"SDL_VIDEODRIVER", "how SDL shows the window (x11, wayland, ...)"},
      {"SDL_AUDIODRIVER", "how SDL plays the speech of --speak (pulseaudio, alsa, ...)"},
  };
  // These terms are written by hand and must follow RunStatus, SignalStatus and the run-time error
  // codes when those change: SIGTERM is 15, so 128 + 15 gives the 143 named below.
  h.exitStatus = {
      {"0", "a normal end"},
      {"1", "an end after a fatal message (not enough memory, a graphics or window error, a missing graphics "
            "driver, an unsupported adapter or mouse), or no window could be opened, or the display was lost"},
      {"2", "a malformed command line, or a data folder, script, trace or snapshot folder that cannot be used "
            "(a trace or snapshots aimed at a folder the program reads among them)"},
      {"3", "the script ended and the program did not end within 60 s of virtual time"},
      {"4", "a run that would have ended with 0, but its trace or a snapshot could not be written whole"},
      {"128+N", "ended by signal N: SIGHUP, SIGINT or SIGTERM (129, 130, 143), after the exit path"},
      {"N", "a run-time error N, such as 203 (heap overflow)"},
  };
  return h;
}

std::string UsageText(const ProgramHelp& h) {
  std::ostringstream out;
  out << "Usage: " << h.name << " " << h.synopsis << "\n";
  // The full stop is added here, which is why a summary is kept without one; ManPage prints it
  // bare.
  if (!h.summary.empty()) out << h.name << " - " << h.summary << ".\n";
  if (!h.arguments.empty()) {
    out << "\nArguments:\n";
    for (const HelpEntry& a : h.arguments) WriteTermAndText(out, a.term, a.text);
  }
  out << "\nOptions (anywhere on the command line):\n";
  for (const OptionHelp& o : h.options) WriteTermAndText(out, OptionTerm(o), o.text);
  out << "\nSee " << h.name << "(6) for the keys, the files and the exit statuses.\n";
  return out.str();
}

std::string ManPage(const ProgramHelp& h, std::string_view version, std::string_view date) {
  std::ostringstream out;
  // The quotes keep the date, the version with its prefix and the manual's name as one argument
  // each.
  out << ".TH " << AsciiUpper(std::string(h.name)) << " 6 \"" << date << "\" \"VELTA " << version << "\" \"Games\"\n";
  // Tools that index manual pages expect this form, the name, \- and the summary on one line.
  out << ".SH NAME\n" << h.name << " \\- " << Roff(h.summary) << "\n";
  out << ".SH SYNOPSIS\n.B " << h.name << "\n" << Roff(h.synopsis) << "\n";
  if (!h.description.empty()) {
    out << ".SH DESCRIPTION\n";
    for (std::size_t i = 0; i < h.description.size(); ++i) {
      // .SH already begins a paragraph, so .PP is needed only between two of them.
      if (i > 0) out << ".PP\n";
      out << Roff(h.description[i]) << "\n";
    }
  }
  WriteEntries(out, "ARGUMENTS", h.arguments, ".B");
  if (!h.options.empty()) {
    out << ".SH OPTIONS\nThe options may stand anywhere on the command line.\n";
    for (const OptionHelp& o : h.options) {
      out << ".TP\n";
      if (o.value.empty()) {
        out << ".B " << Roff(o.name) << "\n";
      } else if (o.value.front() == '[') {
        // .BR sets its arguments in bold and roman by turns and joins them without a space, giving
        // "--help[=man]"; the quotes hold the value together as one argument.
        out << ".BR " << Roff(o.name) << " \"" << Roff(o.value) << "\"\n";
      } else {
        // The equals sign belongs to the bold argument and the space after it only parts the
        // arguments, so the page shows "--data-dir=DIR" with DIR in italics.
        out << ".BI " << Roff(o.name) << "= " << Roff(o.value) << "\n";
      }
      out << Roff(o.text) << "\n";
    }
  }
  WriteEntries(out, "KEYS", h.keys, ".B");
  WriteEntries(out, "FILES", h.files, ".I");
  WriteEntries(out, "ENVIRONMENT", h.environment, ".B");
  WriteEntries(out, "EXIT STATUS", h.exitStatus, ".B");
  if (!h.seeAlso.empty()) {
    out << ".SH SEE ALSO\n";
    for (std::size_t i = 0; i < h.seeAlso.size(); ++i) {
      const std::string& ref = h.seeAlso[i];
      const auto paren = ref.find('(');
      // Each reference must hold its section in parentheses, since the split is made there:
      // "veltaed(6)" becomes "veltaed" in bold and "(6)" in roman. The comma is attached to the
      // second argument so that no space comes before it, and the last reference has none.
      out << ".BR " << Roff(ref.substr(0, paren)) << " " << ref.substr(paren) << (i + 1 < h.seeAlso.size() ? "," : "")
          << "\n";
    }
  }
  return out.str();
}

}  // namespace velta::platform
