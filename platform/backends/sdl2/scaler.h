// Nearest-neighbour scaling of composed frames into the 4:3 box of an
// output of 32-bit pixels, by bands of rows: only the frame rows that
// changed since the last frame are scaled again. Output row oy of the box
// shows frame row (oy − box.y) · frameHeight / box.h, and output column ox
// frame column (ox − box.x) · frameWidth / box.w, as OutputToFrame maps the
// pointer back. No SDL here.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/backends/shared/geometry.h"

namespace velta::platform::sdl2 {

using backends::AspectBox;
using backends::Box;
using backends::FramePoint;
using backends::OutputToFrame;

// Frame rows first … last; empty when first > last.
struct RowBand {
  int first = 0;
  int last = -1;
  bool Empty() const { return first > last; }
};

// The rows in which two frames of width × height pixels (composed, or
// colour indices) differ, as one band from the first to the last of them.
RowBand ChangedRows(const std::uint32_t* a, const std::uint32_t* b, int width, int height);
RowBand ChangedRows(const std::uint8_t* a, const std::uint8_t* b, int width, int height);

// The smallest band holding both.
RowBand Joined(RowBand a, RowBand b);

// Output rows top … bottom − 1.
struct OutputRows {
  int top = 0;
  int bottom = 0;
};

class BoxScaler {
 public:
  // Scales the frame rows of `band` (frameWidth × frameHeight pixels, top
  // row first) into `box` of the output (`pitch` pixels a row) and returns
  // the output rows written. Pre: the box lies inside the output.
  OutputRows Scale(const std::uint32_t* frame, int frameWidth, int frameHeight, RowBand band, const Box& box,
                   std::uint32_t* output, int pitch);

 private:
  // Output row `out` (boxWidth pixels) of frame row `in`.
  void ScaleRow(const std::uint32_t* in, int frameWidth, int boxWidth, std::uint32_t* out) const;

  std::vector<int> columns_;  // frame column of each output column of the box
  int columnsFor_ = -1, boxWidthFor_ = -1;
};

}  // namespace velta::platform::sdl2
