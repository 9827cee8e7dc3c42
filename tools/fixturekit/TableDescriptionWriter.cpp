#include "tools/fixturekit/TableDescriptionWriter.h"

namespace fixture {

namespace {

Bytes CalculationRecord(const TablePartSpec& spec) {
  Bytes body;
  AppendU32(body, 3);
  for (const std::u16string& caption : spec.captions) {
    AppendU32(body, uint32_t(spec.entryVersion));
    Append(body, StringRecord(caption));
    AppendU32(body, 4);
  }
  Bytes out;
  AppendU32(out, uint32_t(spec.calculationVersion));
  AppendU32(out, uint32_t(body.size() + 4));
  Append(out, body);
  return out;
}

}  // namespace

Bytes TablePart(const TablePartSpec& s) {
  const int32_t v = s.version;
  Bytes out;
  for (int32_t word : {v, s.selectionMode, s.addRow, s.fillColumn, s.kept}) AppendU32(out, uint32_t(word));
  const std::pair<int32_t, int32_t> early[] = {
      {606, s.reread}, {607, s.enterKey}, {608, s.tableMenu}, {609, s.headerHeight}, {610, s.writeOnLeave}};
  for (auto [from, word] : early)
    if (v >= from) AppendU32(out, uint32_t(word));
  if (v >= 612)
    for (int32_t word : {s.alwaysInput, s.listInput, s.secondInput, s.inputState, s.lineCount, 0})
      AppendU32(out, uint32_t(word));
  AppendU32(out, uint32_t(s.columns.size()));
  for (const TableColumnEntry& column : s.columns) {
    AppendU32(out, uint32_t(column.type));
    Append(out, StringRecord(column.name));
    Append(out, column.record);
  }
  if (v < 615) return out;
  const size_t blockAt = out.size();
  AppendU32(out, 0);
  if (v >= 616) {
    AppendU32(out, uint32_t(s.calculation));
    AppendU32(out, uint32_t(s.band));
    if (s.calculation) Append(out, CalculationRecord(s));
  }
  if (v >= 617) AppendU32(out, uint32_t(s.sortMenu));
  if (v >= 618 && !s.calculation) Append(out, CalculationRecord(s));
  const std::pair<int32_t, int32_t> later[] = {{619, s.rowResize}, {620, s.horizontal}, {622, 903}, {622, 0},
                                               {623, s.resize},    {624, s.saveState},  {625, s.scroll},
                                               {626, 0},           {626, 0},            {627, 0},
                                               {627, 0},           {628, 1},            {629, 0},
                                               {630, 0},           {631, s.extension}};
  for (auto [from, word] : later)
    if (v >= from) AppendU32(out, uint32_t(word));
  if (v >= 631 && s.extension) {
    AppendU32(out, 7);
    for (uint32_t word : {12u, 0xDEADBEEFu, 0x12345678u}) AppendU32(out, word);
  }
  if (v >= 633) {
    AppendU32(out, uint32_t(s.textOption));
    Append(out, StringRecord(s.optionText));
  }
  if (v >= 634) AppendU32(out, 0);
  if (v >= 635) Append(out, s.colourTable);
  Append(out, s.newerItems);
  const uint32_t length = uint32_t(out.size() - blockAt);
  for (int i = 0; i < 4; ++i) out[blockAt + size_t(i)] = uint8_t(length >> (8 * i));
  return out;
}

}  // namespace fixture
