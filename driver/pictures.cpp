// Pictures: grabbed from the target surface, drawn back with clipping, a
// transparent mask colour and the paint mode, read from and written to PCX
// files through the DOS services.
#include <algorithm>
#include <cstring>

#include "driver/driver.h"
#include "driver/driver_state.h"

namespace velta::driver {

// The rectangle must be non-empty and lie inside the current window and the
// surface (PictureOutside).
void Driver::GetPicture(Handle& p, Int16 x1, Int16 x2, Int16 y1, Int16 y2, bool& ok) {
  State& s = *s_;
  ok = false;
  const Rect r{x1, x2, y1, y2};
  const Rect device = Shifted(r, s.Current().x, s.Current().y);
  const Rect inside = Intersect(device, s.WindowArea());
  if (r.Empty() || inside.x1 != device.x1 || inside.x2 != device.x2 || inside.y1 != device.y1 ||
      inside.y2 != device.y2) {
    p = 0;
    s.Fail(PaintError::PictureOutside);
    return;
  }
  auto memory = s.Request(s.ImageSize(r.Width(), r.Height()) + kImageHeaderSize);
  if (!memory) {
    p = 0;
    s.Fail(PaintError::NoPictureMemory);
    return;
  }
  Picture pic;
  pic.width = r.Width();
  pic.height = r.Height();
  pic.colours = s.mode.colours;
  pic.pixels.resize(static_cast<std::size_t>(pic.width) * pic.height);
  pic.memory = *memory;
  for (int row = 0; row < pic.height; ++row) {
    std::memcpy(pic.pixels.data() + static_cast<std::size_t>(row) * pic.width,
                s.target->Row(device.y2 - row) + device.x1, static_cast<std::size_t>(pic.width));
  }
  p = s.NewHandle();
  s.pictures.emplace(p, std::move(pic));
  ok = true;
}

// Pixel values beyond the screen's colours (a picture of another mode) keep
// only the bits of the screen's planes.
void Driver::PutPicture(Handle& p, Int16 x, Int16 y) {
  State& s = *s_;
  auto it = s.pictures.find(p);
  if (it == s.pictures.end()) {
    s.Fail(PaintError::PutPictureUndefined);
    return;
  }
  const Picture& pic = it->second;
  const int left = s.DeviceX(x), bottom = s.DeviceY(y);
  const Rect device{left, left + pic.width - 1, bottom, bottom + pic.height - 1};
  const Rect area = Intersect(device, s.Clip());
  if (area.Empty()) return;
  const bool copyRows = s.paintMode == PaintMode::Replace && s.FullMask() && !pic.maskColour && pic.colours == s.mode.colours;
  const Byte planes = static_cast<Byte>(s.MaxColour());
  const auto n = static_cast<std::size_t>(area.Width());
  for (int yy = area.y2; yy >= area.y1; --yy) {
    const Byte* in = pic.pixels.data() + static_cast<std::size_t>(device.y2 - yy) * pic.width + (area.x1 - left);
    if (copyRows) {
      std::memcpy(s.target->Row(yy) + area.x1, in, n);
      continue;
    }
    const Driver::State::PaintRule rule = s.Rule();
    Byte* out = s.target->Row(yy) + area.x1;
    for (std::size_t i = 0; i < n; ++i) {
      if (pic.maskColour && in[i] == *pic.maskColour) continue;
      out[i] = rule.Apply(out[i], static_cast<Byte>(in[i] & planes));
    }
  }
  s.Touch();
}

void Driver::DisposePicture(Handle& p) {
  State& s = *s_;
  auto it = s.pictures.find(p);
  if (it == s.pictures.end()) return;
  s.Give(it->second.memory);
  s.Give(it->second.maskMemory);
  s.pictures.erase(it);
  p = 0;
}

namespace {

// The longest picture file worth reading for a heap of `capacity` bytes:
// a picture costs at least a bit a pixel there, and its file at most two
// bytes a pixel (8-bit pixels, run-length coded at worst) besides the
// header, the palette and the padding of its lines.
std::size_t LargestPictureFile(std::size_t capacity) {
  constexpr std::size_t kHeaderAndPalette = 128 + 769;
  constexpr std::size_t kLinePadding = 8 * 0x7FFF;
  return kHeaderAndPalette + kLinePadding + 2 * 8 * capacity;
}

}  // namespace

// Result 0: loaded; else the code of the error: the file could not be read
// (PictureLoadIo), is not a picture (BadPictureFile) or has impossible
// dimensions (BadPictureBlock); negated for memory (NoLoadedPictureMemory),
// also for a file too long for any picture the heap could hold.
void Driver::LoadPicture(Handle& p, std::string_view fileName, Int16& result) {
  State& s = *s_;
  p = 0;
  // A fault of memory gives the negative code as the result, any other the code.
  auto fail = [&](PaintError code) {
    result = static_cast<Int16>(code == PaintError::NoLoadedPictureMemory ? -Code(code) : Code(code));
    s.Fail(code);
  };
  int dosError = 0;
  auto file = s.host.dos.ReadFile(fileName, dosError, LargestPictureFile(s.host.heap.Capacity()));
  if (!file && dosError == platform::DosError::kInsufficientMemory) return fail(PaintError::NoLoadedPictureMemory);
  if (!file) return fail(PaintError::PictureLoadIo);
  auto image = ReadPcx(*file);
  if (!image) return fail(PaintError::BadPictureFile);
  if (image->width <= 0 || image->height <= 0 || image->width > 0x7FFF || image->height > 0x7FFF ||
      image->pixels.size() != static_cast<std::size_t>(image->width) * image->height) {
    return fail(PaintError::BadPictureBlock);
  }
  auto memory = s.Request(s.ImageSize(image->width, image->height) + kImageHeaderSize);
  if (!memory) return fail(PaintError::NoLoadedPictureMemory);
  Picture pic;
  pic.width = image->width;
  pic.height = image->height;
  pic.colours = s.mode.colours;
  pic.pixels = MapToScreen(*image, s.mode.colours, s.mode.palette);
  pic.pixels.resize(static_cast<std::size_t>(pic.width) * pic.height, 0);
  pic.memory = *memory;
  p = s.NewHandle();
  s.pictures.emplace(p, std::move(pic));
  result = 0;
}

void Driver::ComputePictureMask(Handle& p, Word colour) {
  State& s = *s_;
  auto it = s.pictures.find(p);
  if (it == s.pictures.end()) {
    s.Fail(PaintError::MaskPictureUndefined);
    return;
  }
  Picture& pic = it->second;
  if (pic.maskMemory.block == 0) {
    const auto bytes = static_cast<std::uint32_t>((static_cast<std::uint64_t>(pic.width) * pic.height + 7) / 8);
    auto memory = s.Request(bytes);
    if (!memory) {
      s.Fail(PaintError::NoMaskMemory);
      return;
    }
    pic.maskMemory = *memory;
  }
  pic.maskColour = static_cast<Byte>(colour);
}

// Result 0: written; 67 when the picture is unknown or the file cannot be written.
void Driver::SavePicture(Handle& p, std::string_view fileName, Int16& result) {
  State& s = *s_;
  auto it = s.pictures.find(p);
  if (it == s.pictures.end()) {
    result = Code(PaintError::PictureSaveIo);
    s.Fail(PaintError::PictureSaveIo);
    return;
  }
  const Picture& pic = it->second;
  const std::vector<Byte> bytes = pic.colours == 2 ? WritePcx2(pic.width, pic.height, pic.pixels)
                                                   : WritePcx16(pic.width, pic.height, pic.pixels, s.mode.palette);
  if (s.host.dos.WriteFile(fileName, bytes) != 0) {
    result = Code(PaintError::PictureSaveIo);
    s.Fail(PaintError::PictureSaveIo);
    return;
  }
  result = 0;
}

Int16 Driver::PictureWidth(Handle& p) const {
  auto it = s_->pictures.find(p);
  return it == s_->pictures.end() ? 0 : static_cast<Int16>(it->second.width);
}

Int16 Driver::PictureHeight(Handle& p) const {
  auto it = s_->pictures.find(p);
  return it == s_->pictures.end() ? 0 : static_cast<Int16>(it->second.height);
}

}  // namespace velta::driver
