#include "database/localfile/EngineHeaderBlock.h"

#include <algorithm>
#include <cstring>

#include "common/text/CodePages.h"

namespace {

constexpr uint32_t kNameBytes = kEngineHeaderNameChars + 1;
constexpr uint8_t kFlagMarked = 0x80;
constexpr uint8_t kFlagEnciphered = 0x40;
constexpr uint8_t kFlagKind2051 = 0x20;
constexpr uint8_t kFlagKind2052 = 0x10;

void EncodeName(const std::u16string& name, uint8_t* out) {
  std::memset(out, 0, kNameBytes);
  const size_t n = std::min<size_t>(name.size(), kEngineHeaderNameChars);
  for (size_t i = 0; i < n && name[i]; ++i)
    if (!bWideCharTo1252(name[i], &out[i])) out[i] = '?';
}

std::u16string DecodeName(const uint8_t* bytes) {
  std::u16string name;
  for (uint32_t i = 0; i < kEngineHeaderNameChars && bytes[i]; ++i) name += nAnsi1252ToWideChar(bytes[i]);
  return name;
}

}  // namespace

void EncodeEngineHeaderBlock(const SEngineHeaderBlock& block, uint8_t bytes[kEngineHeaderBlockSize]) {
  EncodeName(block.name1, bytes);
  EncodeName(block.name2, bytes + kNameBytes);
  bytes[kEngineHeaderStateOffset] = block.state;
  uint8_t flags = block.marked ? kFlagMarked : 0;
  if (block.enciphered) {
    flags |= kFlagEnciphered;
    if (block.cipherKind == kCipherKind2051) flags |= kFlagKind2051;
    if (block.cipherKind == kCipherKind2052) flags |= kFlagKind2052;
  }
  bytes[67] = flags;
  bytes[68] = block.cipherMode;
  bytes[69] = block.packMode;
}

SEngineHeaderBlock DecodeEngineHeaderBlock(const uint8_t bytes[kEngineHeaderBlockSize]) {
  SEngineHeaderBlock block;
  block.name1 = DecodeName(bytes);
  block.name2 = DecodeName(bytes + kNameBytes);
  block.state = bytes[kEngineHeaderStateOffset];
  const uint8_t flags = bytes[67];
  block.marked = (flags & kFlagMarked) != 0;
  block.enciphered = (flags & kFlagEnciphered) != 0;
  if (block.enciphered && (flags & kFlagKind2051)) block.cipherKind = kCipherKind2051;
  else if (block.enciphered && (flags & kFlagKind2052)) block.cipherKind = kCipherKind2052;
  block.cipherMode = bytes[68];
  block.packMode = bytes[69];
  return block;
}
