#include "vm/types/componenttypes/DeclaredCodes.h"

#include <array>

namespace {

using CodeTable = std::array<uint16_t, 256>;

constexpr CodeTable MakeTable(bool wide) {
  CodeTable table{};
  for (uint16_t i = 0; i < 256; ++i) table[i] = i;
  for (uint16_t code : {21, 22, 23, 33, 51, 52, 60, 87, 90, 107, 108, 109, 132, 147}) table[code] = 0;
  for (uint16_t code : {32, 62, 74, 93, 96, 119, 140}) table[code] = 50;
  table[73] = table[75] = 31;
  table[86] = 80;
  table[94] = 78;
  table[97] = 38;
  table[99] = 77;
  table[104] = 9;
  for (uint16_t code : {121, 126, 130}) table[code] = wide ? 16 : 19;
  for (uint16_t code : {122, 127, 131}) table[code] = wide ? 110 : 18;
  return table;
}

constexpr CodeTable kNarrow = MakeTable(false), kWide = MakeTable(true);

}  // namespace

uint16_t nMapDeclaredCode(uint16_t nCode, bool bWide) noexcept {
  const CodeTable& table = bWide ? kWide : kNarrow;
  return uint16_t((nCode & 0xFE00) | (table[nCode & 0xFF] & 0xFF));
}
