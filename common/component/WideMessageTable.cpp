#include "common/component/WideMessageTable.h"

#include <algorithm>
#include <string_view>

#include "common/component/MessageTable.h"
#include "common/component/MessageTextCodec.h"

namespace {

// Marker records that open and close the block.
constexpr uint16_t kStartMarkerNumber = 257;
constexpr uint16_t kStopMarkerNumber = 65535;
constexpr std::string_view kStartMarker = "KELVARA RES BLOC UTF16 START ";
constexpr std::string_view kStopMarker = "KELVARA RES BLOC UTF16 STOP";

void PutU16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

void AppendRecord(std::vector<uint8_t>& out, uint32_t number, uint8_t flags, std::span<const uint8_t> stored) {
  PutU16(out, uint32_t(kMessageRecordHeader + stored.size()));
  PutU16(out, number);
  out.push_back(flags);
  PutU16(out, uint32_t(stored.size()));
  out.insert(out.end(), stored.begin(), stored.end());
}

std::span<const uint8_t> Bytes(std::string_view marker) {
  return {reinterpret_cast<const uint8_t*>(marker.data()), marker.size()};
}

}  // namespace

std::vector<uint8_t> BuildWideMessageTable(std::span<const WideMessageText> texts) {
  std::vector<uint8_t> table;
  AppendRecord(table, kStartMarkerNumber, 0, Bytes(kStartMarker));
  // The records go in ascending order of the 16-bit numbers they store,
  // which the table's search compares, whatever order the texts are listed
  // in.
  std::vector<WideMessageText> sorted(texts.begin(), texts.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const WideMessageText& a, const WideMessageText& b) {
    return uint16_t(a.number) < uint16_t(b.number);
  });
  for (const WideMessageText& message : sorted) {
    std::vector<uint8_t> bytes;
    for (char16_t unit : message.text) PutU16(bytes, unit);
    AppendRecord(table, message.number, kMessageWideText, EncodeMessageText(bytes));
  }
  AppendRecord(table, kStopMarkerNumber, 0, Bytes(kStopMarker));
  PutU16(table, 0);
  return table;
}
