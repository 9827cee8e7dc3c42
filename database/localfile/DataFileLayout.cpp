#include "database/localfile/DataFileLayout.h"

#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "common/security/StreamCipher.h"
#include "database/localfile/LocalFileErrors.h"

uint32_t nLoad32(const uint8_t* bytes) noexcept {
  uint32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

int64_t nLoad64(const uint8_t* bytes) noexcept {
  int64_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

void Store32(uint8_t* bytes, uint32_t value) noexcept { std::memcpy(bytes, &value, sizeof value); }
void Store64(uint8_t* bytes, int64_t value) noexcept { std::memcpy(bytes, &value, sizeof value); }

void EncodeHeaderBlock(const SHeaderBlock& block, uint8_t bytes[kHeaderBlockSize]) noexcept {
  const uint32_t words[6] = {block.version,        block.generation, block.indexGeneration,
                             block.memoGeneration, block.reserve,    block.used};
  for (uint32_t i = 0; i < 6; ++i) Store32(bytes + 4 * i, words[i]);
}

SHeaderBlock DecodeHeaderBlock(const uint8_t bytes[kHeaderBlockSize]) noexcept {
  SHeaderBlock block;
  block.version = nLoad32(bytes);
  block.generation = nLoad32(bytes + 4);
  block.indexGeneration = nLoad32(bytes + 8);
  block.memoGeneration = nLoad32(bytes + 12);
  block.reserve = nLoad32(bytes + 16);
  block.used = nLoad32(bytes + 20);
  return block;
}

uint32_t nCheckVersionWord(uint32_t version) noexcept {
  if (nFeatureLevel(version) > kHighestFeatureLevel) return kErrFeatureLevelNewer;
  if (nFeatureLevel(version) < kLowestFeatureLevel || nMinorVersion(version) < kLowestMinorVersion) {
    return kErrFeatureLevelOlder;
  }
  return 0;
}

void EncodeCounters(const SCounters& counters, uint8_t bytes[kCountersBlockSize]) noexcept {
  Store32(bytes, counters.writeCounter);
  Store64(bytes + 4, counters.active);
  Store64(bytes + 12, counters.deleted);
  Store64(bytes + 20, counters.crossedOut);
  Store64(bytes + 28, counters.lastAutoId);
  Store64(bytes + 36, counters.firstFree);
}

bool bDecodeCounters(const uint8_t bytes[kCountersBlockSize], SCounters* counters) noexcept {
  SCounters read;
  read.writeCounter = nLoad32(bytes);
  read.active = nLoad64(bytes + 4);
  read.deleted = nLoad64(bytes + 12);
  read.crossedOut = nLoad64(bytes + 20);
  read.lastAutoId = nLoad64(bytes + 28);
  read.firstFree = nLoad64(bytes + 36);
  if (read.active < 0 || read.deleted < 0 || read.crossedOut < 0 || read.lastAutoId < 0) return false;
  if (read.firstFree != kNoRecord && read.firstFree < 1) return false;
  *counters = read;
  return true;
}

namespace {

// The header key: a key text with four bytes set from the header position,
// derived to the 16 bytes of the header cipher.
constexpr char kHeaderKeyText[] = "Local tables keep their own description; this text keys it, 2026!!";
static_assert(sizeof kHeaderKeyText == 67);
constexpr uint32_t kKeyOffsetA = 0x2F41;
constexpr uint32_t kKeyOffsetB = 0x71C3;

void HeaderKey(int64_t position, uint8_t key[CBinaryStream::kKeySize]) noexcept {
  uint8_t text[sizeof kHeaderKeyText];
  std::memcpy(text, kHeaderKeyText, sizeof text);
  text[3] = uint8_t((uint64_t(position) + kKeyOffsetA) | 1);
  text[14] = uint8_t((uint64_t(position) + kKeyOffsetB) | 1);
  text[5] = 0x5A;
  text[10] = 0xA7;
  CStreamCipher cipher;
  cipher.DeriveKeyFromBytes(text, sizeof text, key);
}

}  // namespace

bool bInitHeaderStream(CBinaryStream& stream, int64_t keyPosition) {
  uint8_t key[CBinaryStream::kKeySize];
  HeaderKey(keyPosition, key);
  return stream.Init(1, 0, 0, CBinaryStream::kDefaultGrowthStep, key);
}

