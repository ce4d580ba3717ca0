// Text files with the run-time library's semantics: line reads with a length
// limit that drop the rest of the line, number reads that skip blanks and
// line ends, Ctrl-Z ends the file, CR LF and bare LF line ends, I/O result
// codes (2/3/5 from DOS, 100 read past end, 101 disk write error, 103 file
// not open, 104 not open for input, 105 not open for output, 106 invalid
// numeric format).
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace velta::platform {

class Dos;

namespace IoError {
inline constexpr int kReadPastEnd = 100;
inline constexpr int kDiskWrite = 101;
inline constexpr int kNotOpen = 103;
inline constexpr int kNotInput = 104;
inline constexpr int kNotOutput = 105;
inline constexpr int kInvalidNumber = 106;
}  // namespace IoError

// One text file variable. Every operation sets the result that IOResult
// reads (and clears), as with I/O checking off; an operation after a failed
// one is skipped until IOResult has been read.
class TextFile {
 public:
  explicit TextFile(Dos& dos) : dos_(&dos) {}

  void Assign(std::string_view dosPath) { path_ = std::string(dosPath); }
  void Reset();     // open for reading
  void Rewrite();   // create or truncate, open for writing
  void Close();

  // Reads up to `limit` characters of the current line and moves past the
  // line end, dropping what did not fit (ReadLn into a string[limit]).
  std::string ReadLine(std::size_t limit = 255);
  // Read of a string without ReadLn: up to `limit` characters, stops before
  // the line end.
  std::string Read(std::size_t limit = 255);
  void SkipLine();  // ReadLn without a variable
  // Reads an integer: skips blanks, tabs and line ends; 106 when what
  // follows is not a number, 100 when the file ends first.
  LongInt ReadInteger();
  double ReadReal();
  bool Eof();       // also true at a Ctrl-Z
  bool Eoln();
  bool SeekEof();   // skips blanks and line ends first

  void Write(std::string_view bytes);
  void WriteLine(std::string_view bytes);  // followed by CR LF

  bool IsOpen() const { return mode_ != Mode::Closed; }
  // The result of the last operation, cleared by reading it.
  int IOResult();

 private:
  enum class Mode { Closed, Input, Output };
  bool Failed() const { return result_ != 0; }
  int Peek() const;  // -1 at end (or Ctrl-Z)
  // Whether a read (write) may go ahead; sets the result when the file is
  // not open for it.
  bool CanRead();
  bool CanWrite();
  // Skips blanks and line ends and takes the characters up to the next
  // blank or line end; 100 at the end of the file.
  std::optional<std::string> NextToken();

  Dos* dos_;
  std::string path_;
  Mode mode_ = Mode::Closed;
  std::vector<Byte> data_;
  std::size_t pos_ = 0;
  std::vector<Byte> out_;
  int result_ = 0;
};

}  // namespace velta::platform
