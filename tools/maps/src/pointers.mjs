// The two pointer pictures of the image game, in the 16 EGA colours, colour 0
// transparent. Both are white where it matters most, the one colour that
// stays solid when the picture is dithered onto the 640×200 screen.

const WHITE = 15;
const DARK_BLUE = 1;
const LIGHT_RED = 12;

// The arrow, 16 × 16: it is put with its lower-left corner 2 pixels up and
// right of a country's first point and points back down-left at it. Its tip
// is 4 pixels further in, so that it stays clear of the 5 × 5 dot.
export function ArrowPixels() {
  const size = 16;
  const body = (x, y) => {
    // x, y: pixel centre, origin lower left.
    const inHead = x >= 4 && y >= 4 && x + y <= 4 + 11 + 0.5;
    const t = Math.max(0, Math.min(1, ((x - 7) + (y - 7)) / 14));
    const px = 7 + 7 * t;
    const py = 7 + 7 * t;
    const inShaft = Math.hypot(x - px, y - py) <= 1.25;
    return inHead || inShaft;
  };
  const grid = [];
  for (let row = 0; row < size; ++row) {
    const y = size - 1 - row + 0.5;
    for (let col = 0; col < size; ++col) grid.push(body(col + 0.5, y) ? WHITE : 0);
  }
  const pixels = grid.slice();
  for (let row = 0; row < size; ++row)
    for (let col = 0; col < size; ++col) {
      if (grid[row * size + col]) continue;
      let touches = false;
      for (let dy = -1; dy <= 1; ++dy)
        for (let dx = -1; dx <= 1; ++dx) {
          const r = row + dy;
          const c = col + dx;
          if (r >= 0 && r < size && c >= 0 && c < size && grid[r * size + c]) touches = true;
        }
      if (touches) pixels[row * size + col] = DARK_BLUE;
    }
  return { width: size, height: size, pixels };
}

// The dot, 5 × 5: a white ring around a light red centre.
export function DotPixels() {
  const art = ['.WWW.', 'WRRRW', 'WRRRW', 'WRRRW', '.WWW.'];
  const colour = { '.': 0, W: WHITE, R: LIGHT_RED };
  return { width: 5, height: 5, pixels: art.flatMap((line) => [...line].map((ch) => colour[ch])) };
}
