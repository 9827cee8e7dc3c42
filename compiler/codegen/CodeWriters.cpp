#include "compiler/codegen/CodeWriters.h"

#include "common/bytebuffer/GrowBuffer.h"

namespace {

int32_t nAppendLittleEndian(CGrowBuffer& code, uint32_t value, uint32_t size) noexcept {
  uint8_t bytes[4];
  for (uint32_t i = 0; i < size; ++i) bytes[i] = uint8_t(value >> (8 * i));
  try {
    return code.bAppend(bytes, size) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

}  // namespace

int32_t EmitByte(CGrowBuffer& code, uint8_t value) noexcept { return nAppendLittleEndian(code, value, 1); }
int32_t EmitWord(CGrowBuffer& code, uint16_t value) noexcept { return nAppendLittleEndian(code, value, 2); }
int32_t EmitDword(CGrowBuffer& code, uint32_t value) noexcept { return nAppendLittleEndian(code, value, 4); }

int32_t EmitQword(CGrowBuffer& code, uint32_t first, uint32_t second) noexcept {
  uint8_t bytes[8];
  for (uint32_t i = 0; i < 4; ++i) {
    bytes[i] = uint8_t(first >> (8 * i));
    bytes[4 + i] = uint8_t(second >> (8 * i));
  }
  try {
    return code.bAppend(bytes, sizeof bytes) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
