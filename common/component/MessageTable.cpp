#include "common/component/MessageTable.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "common/component/MessageTextCodec.h"
#include "common/text/Utf8.h"

namespace {

uint16_t ReadU16(const uint8_t* p) noexcept { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct SearchKey {
  uint32_t number;
  const uint8_t* table;
};

int CompareNumber(const void* key, const void* element) noexcept {
  const auto* k = static_cast<const SearchKey*>(key);
  uint32_t offset;
  std::memcpy(&offset, element, sizeof offset);
  return static_cast<int>(static_cast<uint16_t>(k->number)) - static_cast<int>(ReadU16(k->table + offset + 2));
}

}  // namespace

void CMessageTable::Build() const noexcept {
  built_ = true;
  try {
    // The walk also stops at a record that would not fit in the table.
    size_t offset = 0;
    while (offset + kMessageRecordHeader <= table_.size()) {
      uint16_t length = ReadU16(table_.data() + offset);
      if (length < kMessageRecordHeader || offset + length > table_.size()) break;
      offsets_.push_back(static_cast<uint32_t>(offset));
      offset += length;
    }
  } catch (...) {
    offsets_.clear();
  }
}

size_t CMessageTable::RecordCount() const noexcept {
  if (!built_) Build();
  return offsets_.size();
}

bool CMessageTable::Search(MessageLookup* request) const noexcept {
  if (!request) return false;
  if (!built_) Build();
  if (offsets_.empty()) return false;
  SearchKey key{request->number, table_.data()};
  const void* found = std::bsearch(&key, offsets_.data(), offsets_.size(), sizeof(uint32_t), CompareNumber);
  if (!found) return false;
  uint32_t offset;
  std::memcpy(&offset, found, sizeof offset);
  const uint8_t* record = table_.data() + offset;
  uint16_t stored = ReadU16(record + 5);
  if (kMessageRecordHeader + stored > ReadU16(record)) return false;  // text would leave its record
  request->text = record + kMessageRecordHeader;
  request->storedBytes = stored;
  request->charSize = (record[4] & kMessageWideText) ? 2 : 1;
  request->kind = record[4] & 3;
  return true;
}

int32_t CMessageTable::GetKind(uint32_t number) const noexcept {
  MessageLookup request;
  request.number = number;
  return Search(&request) ? static_cast<int32_t>(request.kind) : -1;
}

uint32_t CMessageTable::GetText(uint32_t number, char16_t* buffer, uint32_t bufferLength) const noexcept {
  if (!buffer || bufferLength == 0) return 0;
  MessageLookup request;
  request.number = number;
  if (!Search(&request)) return 0;
  try {
    std::vector<uint8_t> block(DecodeBlockSize(request.storedBytes));
    size_t written = 0;
    DecodeMessageText({request.text, request.storedBytes}, block, written);
    std::u16string text;
    if (request.charSize == 1) {
      text = Utf8ToUtf16({reinterpret_cast<const char*>(block.data()), written});
    } else {
      text.resize(written / 2);
      std::memcpy(text.data(), block.data(), text.size() * 2);
    }
    size_t copied = text.size() < bufferLength ? text.size() : bufferLength;
    std::memcpy(buffer, text.data(), copied * sizeof(char16_t));
    if (copied < bufferLength) {
      buffer[copied] = 0;
      return static_cast<uint32_t>(copied);
    }
    buffer[bufferLength - 1] = 0;
    return bufferLength - 1;
  } catch (...) {
    return 0;
  }
}
