#pragma once
// The fixed blocks of a data file's header: the 24-byte header block (the
// version word, the structure generations and the sizes of the description
// area) and the 44-byte counters block (record counts by state, the last
// automatic identifier, the head of the free chain). Both are stored
// little-endian; decoding checks every value before it is used.
#include <cstdint>

class CBinaryStream;

inline constexpr uint32_t kDataFileType = 0x70001;
inline constexpr int64_t kFileBlockPosition = 20;
inline constexpr uint32_t kFileBlockSize = 70;
inline constexpr int64_t kHeaderBlockPosition = 90;
inline constexpr uint32_t kHeaderBlockSize = 24;
inline constexpr uint32_t kCountersBlockSize = 44;
inline constexpr uint32_t kIdentifierTrailerSize = 24;
inline constexpr uint32_t kReserveRoom = 1024;  // free bytes left after a new description block

inline constexpr uint32_t kMinorVersionWritten = 25;
inline constexpr uint32_t kLowestFeatureLevel = 5;
inline constexpr uint32_t kHighestFeatureLevel = 14;
inline constexpr uint32_t kLowestMinorVersion = 3;

inline constexpr int64_t kNoRecord = -1;

// Byte 66 of the file block: 0, or how far a running reindex is (1-100).
inline constexpr uint32_t kFileBlockReindexProgress = 66;
// The byte a reindexing process holds locked while the progress byte is
// set: below the record lock bytes, far past any data.
inline constexpr int64_t kReindexLockByte = (int64_t(1) << 60) - 1;
// The byte every open data file object holds shared, and a reindex by
// copy exclusive: just below the reindex lock byte.
inline constexpr int64_t kUseLockByte = kReindexLockByte - 1;
// The byte a writer holds for the whole of a record write.
inline constexpr int64_t kWriteTurnByte = kUseLockByte - 1;

// Byte 67 of the file block.
enum : uint8_t {
  kFileBlockLargeFile = 0x80,
  kFileBlockReplication = 0x40,
};

struct SHeaderBlock {
  uint32_t version = 0;  // feature level << 16 | minor version
  uint32_t generation = 0;
  uint32_t indexGeneration = 0;
  uint32_t memoGeneration = 0;
  uint32_t reserve = 0;  // bytes from the description block to the counters block
  uint32_t used = 0;     // bytes of the encoded description block
};

constexpr uint32_t nFeatureLevel(uint32_t version) noexcept { return version >> 16; }
constexpr uint32_t nMinorVersion(uint32_t version) noexcept { return version & 0xFFFF; }
constexpr uint32_t nVersionWord(uint32_t level) noexcept { return level << 16 | kMinorVersionWritten; }

void EncodeHeaderBlock(const SHeaderBlock& block, uint8_t bytes[kHeaderBlockSize]) noexcept;
SHeaderBlock DecodeHeaderBlock(const uint8_t bytes[kHeaderBlockSize]) noexcept;
// 0 when an engine of this version can read the file, else the internal
// error that refuses it.
uint32_t nCheckVersionWord(uint32_t version) noexcept;

// Sets up a stream in the cipher of the header block and the description
// block, keyed from the position of the header block; false when the
// stream cannot be set up.
bool bInitHeaderStream(CBinaryStream& stream, int64_t keyPosition);

struct SCounters {
  uint32_t writeCounter = 0;
  int64_t active = 0;
  int64_t deleted = 0;
  int64_t crossedOut = 0;
  int64_t lastAutoId = 0;
  int64_t firstFree = kNoRecord;
};

void EncodeCounters(const SCounters& counters, uint8_t bytes[kCountersBlockSize]) noexcept;
// False when a count is negative or the head of the free chain is neither
// -1 nor a record number.
bool bDecodeCounters(const uint8_t bytes[kCountersBlockSize], SCounters* counters) noexcept;

// Little-endian fields of the stored blocks.
uint32_t nLoad32(const uint8_t* bytes) noexcept;
int64_t nLoad64(const uint8_t* bytes) noexcept;
void Store32(uint8_t* bytes, uint32_t value) noexcept;
void Store64(uint8_t* bytes, int64_t value) noexcept;
