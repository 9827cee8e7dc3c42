// The names block comes from a component library's file: any bytes, sealed
// or already opened, must be read without going past them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "vm/types/dictionary/NamesBlock.h"

namespace {

void WalkOpened(const uint8_t* block, uint32_t size) {
  const uint32_t count = nNamesBlockCount(block, size);
  std::vector<SNamesBlockItem> items;
  for (uint32_t index = 1; index <= count && index <= 4096; ++index) {
    items.clear();
    if (!bReadNamesBlockItems(block, size, index, items)) continue;
    for (const SNamesBlockItem& item : items) {
      volatile uint8_t sink = 0;
      for (uint32_t i = 0; i < item.length * 2; ++i) sink ^= item.text[i];
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  WalkOpened(data, uint32_t(size));
  CBinaryStream opened;
  if (bOpenNamesBlock(data, uint32_t(size), opened))
    WalkOpened(static_cast<const uint8_t*>(opened.pData()), opened.nSize());
  return 0;
}
