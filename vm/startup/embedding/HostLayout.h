#pragma once
// The blocks a host program shares with the embedding API: its handle, its
// error block, its array of result records, the start block and the open
// block. They are packed little-endian and read and written byte-wise, as
// their fields are not aligned; pointers are 32-bit words.
#include <cstdint>
#include <cstring>

namespace embedding {

// The handle.
enum : uint32_t {
  kHandleVersion = 0,      // u16
  kHandleChannel = 2,      // written by the machine
  kHandleResults = 6,      // the host's result records
  kHandleErrorBlock = 10,  // the host's error block
  kHandleHostData = 14,
  kHandleResultCount = 22,  // written by the machine
  kHandleCapacity = 26,     // read only above kVersionWithoutCapacity
};
constexpr uint16_t kVersionWithoutCapacity = 15;

// The error block.
enum : uint32_t { kErrorCode = 0, kErrorMessage = 4, kErrorDisplayMode = 8, kErrorMessageAnsi = 12 };

// A result record: 58 bytes.
constexpr uint32_t kResultRecordSize = 58;
enum : uint32_t {
  kRecordKind = 0,     // u16
  kRecordValue32 = 2,  // value of kinds 1 and 2; length of kinds 5, 6, 8
  kRecordValue64 = 6,
  kRecordDouble = 14,
  kRecordWideText = 22,
  kRecordBuffer = 26,
  kRecordNullFlag = 30,
  kRecordAnsiText = 34,
  kRecordWrittenSize = 38,  // the bytes before the unwritten tail
};
// Kinds of result records and of pushed values.
enum : uint16_t {
  kKindNone = 0,
  kKindBoolean = 1,
  kKindInt32 = 2,
  kKindInt64 = 3,
  kKindDouble = 4,
  kKindAnsiText = 5,
  kKindBuffer = 6,
  kKindRaw31 = 7,
  kKindWideText = 8,
};

// The start block: the offsets of its fields.
enum KSEInitBlock : uint32_t {
  kInitVersion = 0,
  kInitSize = 4,
  kInitDisplayMode = 8,
  kInitFlags = 12,  // byte
  kInitWideFolder = 16,
  kInitAnsiFolder = 20,
};
constexpr uint32_t kInitBlockSize = 44;
enum : uint8_t { kInitAttach = 0x1, kInitOpenLog = 0x4, kInitOpenAudit = 0x10 };
constexpr uint32_t kLongestAnsiFolder = 261;

// The open block: the offsets of its fields.
enum KSEOpenBlock : uint32_t {
  kOpenWidePath = 4,
  kOpenAnsiPath = 8,
  kOpenModule = 12,
  kOpenResource = 16,
  kOpenOptions = 20,
  kOpenNumberOut = 24,
};
enum : uint32_t { kOpenBindElements = 0, kOpenAsLibraryProject = 1, kOpenOptionMask = 3 };

// Results of the exports.
enum : uint32_t {
  kApiOk = 0,
  kApiStartFailed = 1,
  kApiContainerFailed = 3,
  kApiCompileError = 5,
  kApiNotWrapped = 6,
  kApiValueRefused = 8,
  kApiFailed = 10,
  kApiErrorPending = 11,
  kApiProjectState = 13,
  kApiElementNotFound = 14,
  kApiNoContainer = 15,
  kApiNoDescription = 16,
  kApiNoAnalysis = 17,
  kApiProjectStartFailed = 18,
  kApiThreadRefused = 19,
  kApiLinkFailed = 20,
};

// Byte-wise access to host blocks.
inline uint32_t nReadU32(const void* block, uint32_t offset) noexcept {
  uint32_t value;
  std::memcpy(&value, static_cast<const uint8_t*>(block) + offset, sizeof value);
  return value;
}
inline uint16_t nReadU16(const void* block, uint32_t offset) noexcept {
  uint16_t value;
  std::memcpy(&value, static_cast<const uint8_t*>(block) + offset, sizeof value);
  return value;
}
template <class T>
inline void Write(void* block, uint32_t offset, T value) noexcept {
  std::memcpy(static_cast<uint8_t*>(block) + offset, &value, sizeof value);
}
inline void* pReadPointer(const void* block, uint32_t offset) noexcept {
  return reinterpret_cast<void*>(uintptr_t(nReadU32(block, offset)));
}
inline void WritePointer(void* block, uint32_t offset, const void* pointer) noexcept {
  Write(block, offset, uint32_t(reinterpret_cast<uintptr_t>(pointer)));
}

}  // namespace embedding
