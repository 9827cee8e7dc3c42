#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes message tables the way the build tools do, for test libraries.
struct MessageEntry {
  uint16_t number;
  uint8_t kind;
  bool wide;           // stored as UTF-16, else UTF-8
  std::u16string text;
};

// Records sorted by number, texts scrambled (all but the marker record 257),
// `filler` bytes after each text, closed by a record of length 0.
std::vector<uint8_t> BuildMessageTable(std::vector<MessageEntry> entries, uint32_t filler = 1);
