#include "vm/types/dictionary/NamesBlock.h"

#include <cstring>

#include "common/binarystream/BinaryStream.h"

namespace {

constexpr uint8_t kFrontMarker[8] = {'K', 'P', 'N', 'A', 'M', 'E', 'S', 0x01};
constexpr uint8_t kBackMarker[8] = {'K', 'P', 'N', 'A', 'M', 'E', 'N', 'D'};
constexpr uint32_t kFrame = 8 + 4;  // front marker and payload length

uint32_t LoadU32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

bool bOpenNamesBlock(const uint8_t* sealed, uint32_t size, CBinaryStream& opened) {
  if (!sealed || size < kFrame + 8 || std::memcmp(sealed, kFrontMarker, 8) != 0) return false;
  uint32_t length = LoadU32(sealed + 8);
  if (length != size - kFrame - 8 || std::memcmp(sealed + kFrame + length, kBackMarker, 8) != 0) return false;
  if (!opened.Init(0, 0, 0, 0, nullptr) || !opened.WriteBytes(sealed + kFrame, length)) return false;
  opened.MarkEnciphered();
  return opened.nRewind() == length;
}

bool bSealNamesBlock(const uint8_t* block, uint32_t size, std::vector<uint8_t>& sealed) {
  CBinaryStream stream;
  if (!stream.Init(1, 0, 0, 0, nullptr) || !stream.WriteBytes(block, size) || !stream.Encode()) return false;
  sealed.assign(kFrontMarker, kFrontMarker + 8);
  for (int shift = 0; shift < 32; shift += 8) sealed.push_back(uint8_t(stream.nSize() >> shift));
  sealed.insert(sealed.end(), stream.pData(), stream.pData() + stream.nSize());
  sealed.insert(sealed.end(), kBackMarker, kBackMarker + 8);
  return true;
}

uint32_t nNamesBlockCount(const uint8_t* block, uint32_t size) {
  if (size < 4) return 0;
  uint32_t count = LoadU32(block);
  return count <= (size - 4) / 4 ? count : 0;
}

bool bReadNamesBlockItems(const uint8_t* block, uint32_t size, uint32_t index, std::vector<SNamesBlockItem>& items) {
  items.clear();
  uint32_t count = nNamesBlockCount(block, size);
  if (index < 1 || index > count) return false;
  uint32_t data = 4 + 4 * count;
  uint64_t at = uint64_t(data) + LoadU32(block + 4 * index);
  while (at < size && block[at] != 0) {
    uint8_t columnByte = block[at];
    SNamesBlockItem item{254, 254, 254, nullptr, 0};
    uint32_t head = columnByte == 255 ? 2 : 4;
    if (columnByte != 255) {
      if (columnByte > 3 || at + 3 > size) break;
      item.column = uint8_t(columnByte - 1);
      item.exactColumn = uint8_t(block[at + 1] - 1);
      item.foldedColumn = uint8_t(block[at + 2] - 1);
      if (item.exactColumn > 2 || item.foldedColumn > 2) break;
    }
    uint64_t text = at + head, end = text;
    while (end + 1 < size && (block[end] | block[end + 1]) != 0) end += 2;
    if (end + 1 >= size) break;  // unterminated text
    item.text = block + text;
    item.length = uint32_t((end - text) / 2);
    items.push_back(item);
    at = end + 2;
  }
  return true;
}
