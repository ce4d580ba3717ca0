/*
 * Works on text files held whole in memory. Reset loads the bytes into data_, where the readers
 * move pos_ along by way of Peek; the writers add to out_, which reaches the drive at Close. A
 * nonzero result_ makes later reads, writes, opens and closes do nothing until IOResult clears it,
 * so a caller can run several steps and ask once.
 */
#include "platform/textfile.h"

#include <charconv>
#include <limits>
#include <system_error>

#include "platform/dos.h"
#include "platform/realtext.h"

namespace velta::platform {

namespace {

constexpr int kCtrlZ = 0x1A;

bool IsLineEnd(int c) { return c == '\r' || c == '\n'; }
bool IsBlank(int c) { return c == ' ' || c == '\t'; }

// [sign] digits, the whole token.
std::optional<LongInt> ParseIntegerToken(std::string_view token) {
  // from_chars takes no plus sign, so it is removed here. "+-5" would then pass as -5, hence the
  // second test.
  if (!token.empty() && token[0] == '+') {
    token.remove_prefix(1);
    if (!token.empty() && token[0] == '-') return std::nullopt;
  }
  LongInt value = 0;
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  // Text left over ("12a") and a value outside 32 bits (2147483648) both make the token no number,
  // as does an empty one.
  if (ec != std::errc() || end != token.data() + token.size()) return std::nullopt;
  return value;
}

#if defined(__cpp_lib_to_chars)
// The whole of `token` as a decimal real, or nullopt.
std::optional<double> RealFromChars(std::string_view token) {
  double value = 0;
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value,
                                   std::chars_format::general);
  if (ec != std::errc() || end != token.data() + token.size()) return std::nullopt;
  return value;
}
#else
// The browser build's library cannot read reals with from_chars.
std::optional<double> RealFromChars(std::string_view token) { return DecimalReal(token); }
#endif

// [sign] digits [. digits] [e [sign] digits], the whole token.
std::optional<double> ParseRealToken(std::string_view token) {
  if (!token.empty() && token[0] == '+') {
    token.remove_prefix(1);
    if (!token.empty() && token[0] == '-') return std::nullopt;
  }
  // from_chars would also take "inf", "nan" and ".5", so a digit must come right after the sign.
  // Only this test drops the minus; the conversion still gets it.
  std::string_view digits = token;
  if (!digits.empty() && digits[0] == '-') digits.remove_prefix(1);
  if (digits.empty() || digits[0] < '0' || digits[0] > '9') return std::nullopt;
  return RealFromChars(token);
}

}  // namespace

// The bytes are unsigned, so codes from 128 up stay positive and cannot be taken for the -1 of the
// end. A Ctrl-Z is not stepped over, so the end stays the end.
int TextFile::Peek() const {
  if (pos_ >= data_.size() || data_[pos_] == kCtrlZ) return -1;
  return data_[pos_];
}

void TextFile::Reset() {
  // An open file is closed first, which writes out pending output; if that fails, its result stops
  // the reopening. With a result already pending, Close does nothing and the file stays open as it
  // was.
  if (IsOpen()) Close();
  if (Failed()) return;
  int error = 0;
  auto bytes = dos_->ReadFile(path_, error);
  if (!bytes) {
    result_ = error;
    return;
  }
  data_ = std::move(*bytes);
  pos_ = 0;
  mode_ = Mode::Input;
}

// The file is created (or emptied) at once, so that a name that cannot be
// written fails here; what is written reaches it at Close. Both go through
// the drive (Dos::WriteFile), so that the new file of a replacement is
// written through its handle and never reopened by its name.
void TextFile::Rewrite() {
  if (IsOpen()) Close();
  if (Failed()) return;
  // The mode changes only after this succeeds, so a name that cannot be written leaves the file
  // closed.
  if (const int error = dos_->WriteFile(path_, {}); error != 0) {
    result_ = error;
    return;
  }
  mode_ = Mode::Output;
}

void TextFile::Close() {
  if (Failed()) return;
  if (mode_ == Mode::Closed) {
    result_ = IoError::kNotOpen;
    return;
  }
  // Whatever code the drive gives, the result here is 101. The file counts as closed even then,
  // and the unwritten bytes are dropped.
  if (mode_ == Mode::Output && dos_->WriteFile(path_, out_) != 0) result_ = IoError::kDiskWrite;
  mode_ = Mode::Closed;
  data_.clear();
  out_.clear();
  pos_ = 0;
}

bool TextFile::CanRead() {
  if (Failed()) return false;
  if (mode_ == Mode::Input) return true;
  result_ = mode_ == Mode::Closed ? IoError::kNotOpen : IoError::kNotInput;
  return false;
}

bool TextFile::CanWrite() {
  if (Failed()) return false;
  if (mode_ == Mode::Output) return true;
  result_ = mode_ == Mode::Closed ? IoError::kNotOpen : IoError::kNotOutput;
  return false;
}

// Stops in front of a line end without taking it, so a further Read there gives an empty string.
// With limit 3 on "abcde", it returns "abc" and the next read starts at 'd'; ReadLine drops the
// "de".
std::string TextFile::Read(std::size_t limit) {
  std::string text;
  if (!CanRead()) return text;
  for (int c = Peek(); c >= 0 && !IsLineEnd(c) && text.size() < limit; c = Peek()) {
    text += static_cast<char>(c);
    ++pos_;
  }
  return text;
}

void TextFile::SkipLine() {
  if (!CanRead()) return;
  for (int c = Peek(); c >= 0 && !IsLineEnd(c); c = Peek()) ++pos_;
  // Either character may be absent, so CR LF, a bare LF and a bare CR each end one line.
  if (Peek() == '\r') ++pos_;
  if (Peek() == '\n') ++pos_;
}

std::string TextFile::ReadLine(std::size_t limit) {
  std::string text = Read(limit);
  SkipLine();
  return text;
}

// Callers check CanRead first, as nothing here does. The -1 of the end is neither blank nor line
// end, so the skipping stops there. The separator after the token is left in place for Eoln or
// SkipLine to see.
std::optional<std::string> TextFile::NextToken() {
  while (IsBlank(Peek()) || IsLineEnd(Peek())) ++pos_;
  if (Peek() < 0) {
    result_ = IoError::kReadPastEnd;
    return std::nullopt;
  }
  std::string token;
  for (int c = Peek(); c >= 0 && !IsBlank(c) && !IsLineEnd(c); c = Peek()) {
    token += static_cast<char>(c);
    ++pos_;
  }
  return token;
}

LongInt TextFile::ReadInteger() {
  if (!CanRead()) return 0;
  auto token = NextToken();
  if (!token) return 0;
  auto value = ParseIntegerToken(*token);
  if (!value) {
    // The bad token has been taken already, so once the result is read, the next read goes on
    // behind it.
    result_ = IoError::kInvalidNumber;
    return 0;
  }
  return *value;
}

double TextFile::ReadReal() {
  if (!CanRead()) return 0;
  auto token = NextToken();
  if (!token) return 0;
  auto value = ParseRealToken(*token);
  if (!value) {
    result_ = IoError::kInvalidNumber;
    return 0;
  }
  return *value;
}

// A file that cannot be read counts as ended, so a loop that runs until Eof also stops after an
// error.
bool TextFile::Eof() {
  if (!CanRead()) return true;
  return Peek() < 0;
}

bool TextFile::Eoln() {
  if (!CanRead()) return true;
  return Peek() < 0 || IsLineEnd(Peek());
}

// Unlike Eof, this moves the position: when only blanks and empty lines remain, it skips them and
// answers true.
bool TextFile::SeekEof() {
  if (!CanRead()) return true;
  while (IsBlank(Peek()) || IsLineEnd(Peek())) ++pos_;
  return Peek() < 0;
}

// Only fills the buffer; a full disk shows up at Close, not here.
void TextFile::Write(std::string_view bytes) {
  if (!CanWrite()) return;
  out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void TextFile::WriteLine(std::string_view bytes) {
  if (!CanWrite()) return;
  out_.insert(out_.end(), bytes.begin(), bytes.end());
  out_.push_back('\r');
  out_.push_back('\n');
}

int TextFile::IOResult() {
  int result = result_;
  result_ = 0;
  return result;
}

}  // namespace velta::platform
