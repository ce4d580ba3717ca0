#include "lib/windows/swap.h"

#include <algorithm>
#include <vector>

#include "platform/plaintext.h"
#include "lib/graphics/input.h"
#include "lib/graphics/paint.h"
#include "lib/windows/frames.h"
#include "platform/dos.h"
#include "platform/host.h"

namespace velta {

using driver::Handle;
using platform::TheHost;

namespace {

struct SwapState {
  bool diskSwapAllowed = false;
};

SwapState swapping;

constexpr std::string_view kTemporaryPattern = "$VYR*.TMP";
constexpr int kLargestTemporaryNumber = 9999;
// Names tried after the chosen one when another program takes it first.
constexpr int kNameAttempts = 16;

// What every swap operation does around its work: the pointer hidden and
// the current WindowVar kept.
struct SwapFrame {
  bool pointerWasShown;
  WindowVar* remembered;
};

SwapFrame BeginSwap() {
  SwapFrame f{PointerShown(), nullptr};
  if (f.pointerWasShown) HidePointer();
  f.remembered = RememberWindowVar();
  return f;
}

void EndSwap(const SwapFrame& f) {
  SelectWindowVar(f.remembered);
  if (f.pointerWasShown) ShowPointer();
}

// The names of the temporary files of this program in the current
// directory (directories and other names left alone).
std::vector<std::string> TemporaryFiles() {
  std::vector<std::string> names;
  const auto& dos = TheHost().dos;
  platform::SearchRec rec;
  for (int e = dos.FindFirst(kTemporaryPattern, platform::DosAttr::kAnyFile, rec); e == 0; e = dos.FindNext(rec)) {
    if ((rec.attr & (platform::DosAttr::kDirectory | platform::DosAttr::kVolumeId)) != 0) continue;
    if (TemporaryFileNumber(rec.name)) names.push_back(rec.name);
  }
  return names;
}

void RemoveLeftoverFiles() {
  for (const std::string& name : TemporaryFiles()) TheHost().dos.Erase(name);
}

int LargestTemporaryNumber() {
  int n = 0;
  const auto& dos = TheHost().dos;
  platform::SearchRec rec;
  for (int e = dos.FindFirst(kTemporaryPattern, platform::DosAttr::kAnyFile, rec); e == 0; e = dos.FindNext(rec)) {
    n = std::max(n, TemporaryFileNumber(rec.name).value_or(0));
  }
  return n;
}

std::string TemporaryName(int n) { return "$VYR" + std::to_string(n) + ".Tmp"; }

// Takes the next temporary name by creating the file exclusively: an
// existing file or link of that name is never followed or overwritten, and
// the file is written and read through the handle made then.
std::optional<std::string> CreateTemporaryFile() {
  const int first = LargestTemporaryNumber() + 1;
  for (int n = first; n <= kLargestTemporaryNumber && n < first + kNameAttempts; ++n) {
    std::string name = TemporaryName(n);
    const int error = TheHost().dos.CreateTemporary(name);
    if (error == platform::DosError::kNone) return name;
    if (error != platform::DosError::kFileExists) return std::nullopt;
  }
  return std::nullopt;
}

// Erases a file the record still names (kept after a failed read) and
// forgets the name.
void ForgetFile(std::string& name) {
  if (name.empty()) return;
  TheHost().dos.Erase(name);
  name.clear();
}

// Bytes a saved image of the rectangle is estimated to take.
double SizeEstimate(const Rect& r) {
  return static_cast<double>(GetPlanes()) * (static_cast<double>(r.x2) - r.x1) * (static_cast<double>(r.y2) - r.y1) /
         8.0;
}

double LargestFreeBlock() { return static_cast<double>(TheHost().heap.MaxAvail()); }

// Grabs the rectangle of the screen and writes it to a new temporary file,
// whose name goes into `file`. Error checking must be off. False when the
// grab or the write failed; no file is left behind then.
bool SaveToFile(const Rect& r, std::string& file) {
  SetFullScreen();
  Handle picture = 0;
  bool ok = false;
  GetPicture(picture, r.x1, r.x2, r.y1, r.y2, ok);
  if (!ok) return false;
  ForgetFile(file);
  bool written = false;
  if (auto name = CreateTemporaryFile()) {
    Int16 result = 0;
    SavePicture(picture, *name, result);
    written = result == 0;
    if (written) {
      file = *name;
    } else {
      TheHost().dos.Erase(*name);
    }
  }
  DisposePicture(picture);
  return written;
}

// Reads the picture of `file` and draws it at the rectangle's lower-left
// corner on the screen; the file is erased and forgotten once the image is
// back. Nothing is drawn when memory is short or the read fails.
bool LoadFromFile(const Rect& r, std::string& file) {
  if (LargestFreeBlock() < SizeEstimate(r)) return false;
  SetFullScreen();
  const bool active = SuspendPaintErrors();
  Handle picture = 0;
  Int16 result = 0;
  LoadPicture(picture, file, result);
  const bool loaded = result == 0 && picture != 0;
  if (loaded) {
    const Byte mode = GetPaintMode();
    SetPaintMode(PaintMode::Replace);
    PutPicture(picture, r.x1, r.y1);
    SetPaintMode(mode);
    DisposePicture(picture);
    ForgetFile(file);
  }
  ResumePaintErrors(active);
  return loaded;
}

void SaveContentsInMemory(WindowRecord& w) {
  SelectWindowVar(w.frame);
  bool ok = false;
  SaveWindow(ok);
  w.contentsSaved = ok;
  w.contentsInFile = false;
}

void SaveBackgroundInMemory(WindowRecord& w) {
  SelectWindowVar(w.frame);
  bool ok = false;
  SaveBackground(ok);
  w.backgroundSaved = ok;
  w.backgroundInFile = false;
}

}  // namespace

std::optional<int> TemporaryFileNumber(std::string_view name) {
  constexpr std::string_view kPrefix = "$VYR";
  constexpr std::string_view kSuffix = ".TMP";
  if (name.size() <= kPrefix.size() + kSuffix.size()) return std::nullopt;
  for (std::size_t i = 0; i < kPrefix.size(); ++i)
    if (platform::AsciiUpper(name[i]) != kPrefix[i]) return std::nullopt;
  const std::string_view tail = name.substr(name.size() - kSuffix.size());
  for (std::size_t i = 0; i < kSuffix.size(); ++i)
    if (platform::AsciiUpper(tail[i]) != kSuffix[i]) return std::nullopt;
  const std::string_view digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  if (digits.empty() || digits.size() > 4) return std::nullopt;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::string NextTemporaryFileName() { return TemporaryName(LargestTemporaryNumber() + 1); }

bool CurrentDriveIsFixedDisk() {
  const auto& dos = TheHost().dos;
  if (dos.GetDiskFree(0).sectorsPerCluster == 0xFFFF) return false;
  const auto media = dos.MediaByte(0);
  return media && *media == 0xF8;
}

void InitImageSwapping() {
  swapping = SwapState{};
  const Byte major = static_cast<Byte>(TheHost().dos.Version() & 0xFF);
  swapping.diskSwapAllowed = CurrentDriveIsFixedDisk() && major > 2;
  if (swapping.diskSwapAllowed) RemoveLeftoverFiles();
}

bool DiskSwapAllowed() { return swapping.diskSwapAllowed; }

void SwapOutContents(WindowRecord& w) {
  if (w.frame == nullptr) return;
  if (w.contentsSaved) DiscardContents(w);
  const SwapFrame frame = BeginSwap();
  const bool active = SuspendPaintErrors();
  const double e = SizeEstimate(w.rect);
  const double m = LargestFreeBlock();
  if (swapping.diskSwapAllowed && e <= m && e > m / 2 && SaveToFile(w.rect, w.contentsFile)) {
    w.contentsSaved = true;
    w.contentsInFile = true;
  } else {
    SaveContentsInMemory(w);
  }
  ResumePaintErrors(active);
  EndSwap(frame);
}

bool SwapInContents(WindowRecord& w) {
  if (!w.contentsSaved || w.frame == nullptr) return false;
  const SwapFrame frame = BeginSwap();
  bool drawn = false;
  if (w.contentsInFile) {
    drawn = LoadFromFile(w.rect, w.contentsFile);
  } else {
    SelectWindowVar(w.frame);
    drawn = w.frame->savedWindow != 0;
    RestoreWindow();
  }
  w.contentsSaved = false;
  w.contentsInFile = false;
  EndSwap(frame);
  return drawn;
}

void SwapOutBackground(WindowRecord& w) {
  if (w.frame == nullptr) return;
  if (w.backgroundSaved) DiscardBackground(w);
  const SwapFrame frame = BeginSwap();
  const double e = SizeEstimate(w.rect);
  const double m = LargestFreeBlock();
  bool inFile = false;
  if (swapping.diskSwapAllowed && e >= m / 2 && e <= m) {
    const bool active = SuspendPaintErrors();
    inFile = SaveToFile(w.rect, w.backgroundFile);
    ResumePaintErrors(active);
  }
  if (inFile) {
    w.backgroundSaved = true;
    w.backgroundInFile = true;
  } else {
    SaveBackgroundInMemory(w);
  }
  EndSwap(frame);
}

bool SwapInBackground(WindowRecord& w) {
  if (!w.backgroundSaved || w.frame == nullptr) return false;
  const SwapFrame frame = BeginSwap();
  bool drawn = false;
  if (w.backgroundInFile) {
    drawn = LoadFromFile(w.rect, w.backgroundFile);
  } else {
    SelectWindowVar(w.frame);
    drawn = w.frame->savedBackground != 0;
    RestoreBackground();
  }
  w.backgroundSaved = false;
  w.backgroundInFile = false;
  EndSwap(frame);
  return drawn;
}

void DiscardBackground(WindowRecord& w) {
  if (!w.backgroundSaved) {
    ForgetFile(w.backgroundFile);
    return;
  }
  const SwapFrame frame = BeginSwap();
  if (w.backgroundInFile) {
    ForgetFile(w.backgroundFile);
  } else if (w.frame != nullptr) {
    SelectWindowVar(w.frame);
    DisposeBackground();
  }
  w.backgroundSaved = false;
  w.backgroundInFile = false;
  w.backgroundFile.clear();
  EndSwap(frame);
}

void DiscardContents(WindowRecord& w) {
  if (!w.contentsSaved) {
    ForgetFile(w.contentsFile);
    return;
  }
  const SwapFrame frame = BeginSwap();
  if (w.contentsInFile) {
    ForgetFile(w.contentsFile);
  } else if (w.frame != nullptr && w.frame->savedWindow != 0) {
    DisposePicture(w.frame->savedWindow);
  }
  w.contentsSaved = false;
  w.contentsInFile = false;
  w.contentsFile.clear();
  EndSwap(frame);
}

}  // namespace velta
