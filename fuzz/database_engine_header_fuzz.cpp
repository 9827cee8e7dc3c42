// Any 70 bytes as the block behind an engine file's common header: decoded,
// encoded again and decoded to the same block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "database/localfile/EngineHeaderBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t bytes[kEngineHeaderBlockSize] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  const SEngineHeaderBlock block = DecodeEngineHeaderBlock(bytes);
  uint8_t again[kEngineHeaderBlockSize];
  EncodeEngineHeaderBlock(block, again);
  if (!(DecodeEngineHeaderBlock(again) == block)) std::abort();
  return 0;
}
