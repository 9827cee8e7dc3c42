#pragma once
// The stored message table of a library whose texts are written in its code:
// UTF-16 records between the block's start and stop markers.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct WideMessageText {
  uint32_t number;
  std::u16string_view text;
};

// The table's bytes (CMessageTable reads them), the texts put in ascending
// number order, as the table's search needs.
std::vector<uint8_t> BuildWideMessageTable(std::span<const WideMessageText> texts);
