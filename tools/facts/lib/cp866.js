'use strict';
// Code page 866: ASCII below 80h, the Cyrillic letters above, and the few
// other characters that the facts files use.

const EXTRA = new Map([
  ['Ё', 0xf0], ['ё', 0xf1], ['Є', 0xf2], ['є', 0xf3], ['Ї', 0xf4], ['ї', 0xf5],
  ['Ў', 0xf6], ['ў', 0xf7], ['°', 0xf8], ['·', 0xfa], ['№', 0xfc], ['¤', 0xfd],
]);

function byteOf(ch) {
  const c = ch.codePointAt(0);
  if (c >= 0x20 && c < 0x7f) return c;
  if (c >= 0x410 && c <= 0x42f) return 0x80 + (c - 0x410);  // А … Я
  if (c >= 0x430 && c <= 0x43f) return 0xa0 + (c - 0x430);  // а … п
  if (c >= 0x440 && c <= 0x44f) return 0xe0 + (c - 0x440);  // р … я
  return EXTRA.has(ch) ? EXTRA.get(ch) : -1;
}

function encodable(text) {
  return [...text].every((ch) => byteOf(ch) >= 0);
}

function encode(text) {
  const out = [];
  for (const ch of text) {
    const b = byteOf(ch);
    if (b < 0) throw new Error(`not in code page 866: ${JSON.stringify(ch)} in ${JSON.stringify(text)}`);
    out.push(b);
  }
  return Buffer.from(out);
}

// The text of code page 866 bytes (the inverse of encode).
function decode(bytes) {
  const chars = new Map();
  for (const c of [0x0a, 0x0d]) chars.set(c, String.fromCharCode(c));
  for (let c = 0x20; c < 0x7f; c++) chars.set(c, String.fromCharCode(c));
  for (let c = 0; c < 32; c++) chars.set(0x80 + c, String.fromCharCode(0x410 + c));
  for (let c = 0; c < 16; c++) chars.set(0xa0 + c, String.fromCharCode(0x430 + c));
  for (let c = 0; c < 16; c++) chars.set(0xe0 + c, String.fromCharCode(0x440 + c));
  for (const [ch, b] of EXTRA) chars.set(b, ch);
  return [...bytes].map((b) => {
    if (!chars.has(b)) throw new Error(`byte ${b} is not a character of the facts files`);
    return chars.get(b);
  }).join('');
}

module.exports = { encode, encodable, decode };
