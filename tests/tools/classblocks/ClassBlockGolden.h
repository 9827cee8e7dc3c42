#pragma once
// Class blocks written by hand, byte by byte, from the documented layout.
#include "tools/fixturekit/StoredFormats.h"

namespace golden {

using fixture::Bytes;

// Version 81 written by hand: class "A" (code 0x0102) with one member
// variable "x" of type 8 at offset 4; no end offsets, no layouts.
inline const Bytes kVersion81 = {
    0xC1, 0xA1, 0x51, 0x00, 0, 0, 0, 0, 0, 0, 0, 0,                          // tag, version, reserved
    0xC1, 0xA2, 0xFF, 0xCE, 0x88, 0xF1, 0x0E, 0, 0, 0, 'A', 0, 0xFE, 0xED, 0x98, 0xE1,  // header, "A"
    0x02, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                          // code id, reserved
    0xC1, 0xA3, 0, 0,                                                        // no bases
    0xC1, 0xA4, 1, 0, 0xFF, 0xCE, 0x88, 0xF1, 0x0E, 0, 0, 0, 'x', 0, 0xFE, 0xED, 0x98, 0xE1,
    4, 0, 0, 0, 0x02, 0x08, 0x00,                                            // V1, flags, type 8
    0xC1, 0xA6, 0, 0, 0xC1, 0xA5, 0, 0,                                      // no methods, constants
    0x1A, 0x1C,
};

// Version 95 written by hand: unnamed, instance size 12 in every stored
// variant, base parts 0, empty attributes, every list empty.
inline Bytes Version95() {
  Bytes b = {0xC1, 0xA1, 0x5F, 0x00, 0x5F, 0x00, 139, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const Bytes header = {0xC1, 0xA2, 119, 0, 0, 0, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  b.insert(b.end(), header.begin(), header.end());
  const Bytes sizesA = {75, 0, 0, 0, 12, 0, 0, 0, 12, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0,
                        0, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0, 12, 0, 0, 0};
  b.insert(b.end(), sizesA.begin(), sizesA.end());
  b.insert(b.end(), {111, 0, 0, 0});
  b.insert(b.end(), 32, 0);
  b.insert(b.end(), {4, 0, 0, 0, 0, 0, 0, 0});
  b.insert(b.end(), {0xC1, 0xA3, 0, 0, 0xC1, 0xA4, 0, 0, 0xC1, 0xA6, 0, 0, 0xC1, 0xA5, 0, 0, 0xC1, 0xA7, 0, 0});
  b.insert(b.end(), {0x1A, 0x1C});
  return b;
}

}  // namespace golden
