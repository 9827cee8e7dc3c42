#include "tests/component/support/MessageTableBuilder.h"

#include <algorithm>

#include "common/component/MessageTable.h"
#include "common/component/MessageTextCodec.h"
#include "common/text/Utf8.h"

namespace {

void PutU16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

std::vector<uint8_t> TextBytes(const MessageEntry& entry) {
  if (!entry.wide) {
    std::string utf8 = Utf16ToUtf8(entry.text);
    return {utf8.begin(), utf8.end()};
  }
  std::vector<uint8_t> bytes;
  for (char16_t c : entry.text) PutU16(bytes, c);
  return bytes;
}

}  // namespace

std::vector<uint8_t> BuildMessageTable(std::vector<MessageEntry> entries, uint32_t filler) {
  std::sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.number < b.number; });
  std::vector<uint8_t> table;
  for (const MessageEntry& entry : entries) {
    std::vector<uint8_t> text = TextBytes(entry);
    if (entry.number != 257) text = EncodeMessageText(text);
    PutU16(table, static_cast<uint32_t>(kMessageRecordHeader + text.size() + filler));
    PutU16(table, entry.number);
    table.push_back(static_cast<uint8_t>((entry.kind & 3) | (entry.wide ? kMessageWideText : 0)));
    PutU16(table, static_cast<uint32_t>(text.size()));
    table.insert(table.end(), text.begin(), text.end());
    table.insert(table.end(), filler, 0);
  }
  table.insert(table.end(), {0, 0});
  return table;
}
