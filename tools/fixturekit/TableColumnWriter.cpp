#include "tools/fixturekit/TableColumnWriter.h"

namespace fixture {

Bytes TableColumnRecord(const TableColumnSpec& s) {
  const int32_t v = s.version;
  Bytes out;
  AppendU32(out, uint32_t(v));
  Append(out, StringRecord(s.name));
  AppendU32(out, s.identity);
  AppendU32(out, s.secondIdentity);
  AppendU32(out, uint32_t(s.width));
  Append(out, StringRecord(s.title));
  for (int32_t word : s.options) AppendU32(out, uint32_t(word));
  Append(out, StringRecord(s.boundItem));
  if (v < 602) return out;
  AppendU32(out, s.cellKind);
  Append(out, s.cellRecord);
  AppendU32(out, uint32_t(s.flagC));
  if (v >= 603) AppendU32(out, uint32_t(s.visibleAtStart));
  if (v >= 604) AppendU32(out, uint32_t(s.option12));
  AppendU32(out, uint32_t(s.property39));
  if (v >= 605) AppendU32(out, uint32_t(s.option10));
  AppendU32(out, uint32_t(s.property93));
  AppendU32(out, 0);
  const size_t tailAt = out.size();
  if (v >= 606) AppendU32(out, 0);
  if (v >= 607) AppendU32(out, 0);
  if (v >= 608) AppendU32(out, uint32_t(s.option19));
  if (v >= 609) AppendU32(out, uint32_t(s.optionFlag));
  if (v >= 610) out.push_back(0);
  if (v >= 611) AppendU32(out, uint32_t(s.property154));
  if (v >= 612) AppendU32(out, uint32_t(s.inverted));
  if (v >= 613) AppendU32(out, uint32_t(s.option24));
  if (v >= 614) Append(out, StringRecord(s.property181));
  Append(out, s.newerTail);
  if (v >= 606) {
    const uint32_t length = uint32_t(out.size() - tailAt);
    for (int i = 0; i < 4; ++i) out[tailAt + size_t(i)] = uint8_t(length >> (8 * i));
  }
  AppendU32(out, 0xABBAABBA);
  return out;
}

}  // namespace fixture
