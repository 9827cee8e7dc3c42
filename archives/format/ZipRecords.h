#pragma once
// The records of the zip format as this engine reads and writes them:
// signatures, fixed sizes, version and flag values, the engine's result
// codes, and the in-memory form of one directory entry.
#include <cstdint>
#include <string>

namespace zip {

inline constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
inline constexpr uint32_t kCentralHeaderSignature = 0x02014B50;
inline constexpr uint32_t kEndRecordSignature = 0x06054B50;
inline constexpr uint32_t kZip64EndRecordSignature = 0x06064B50;
inline constexpr uint32_t kZip64LocatorSignature = 0x07064B50;
inline constexpr uint32_t kSplitMarker = 0x08074B50;

inline constexpr uint32_t kLocalHeaderSize = 30;
inline constexpr uint32_t kCentralHeaderSize = 46;
inline constexpr uint32_t kEndRecordSize = 22;
inline constexpr uint32_t kZip64EndRecordSize = 56;
inline constexpr uint32_t kZip64LocatorSize = 20;
inline constexpr uint32_t kLocalZip64BlockSize = 20;
inline constexpr uint32_t kCentralZip64BlockSize = 28;
inline constexpr uint32_t kEncryptionHeaderSize = 12;
inline constexpr uint32_t kDescriptorSize = 12;
inline constexpr uint16_t kZip64BlockTag = 0x0001;
inline constexpr uint32_t kAllOnes32 = 0xFFFFFFFFu;

inline constexpr uint16_t kVersionDefault = 20;
inline constexpr uint16_t kVersionZip64 = 45;

inline constexpr uint16_t kFlagEncrypted = 0x0001;
inline constexpr uint16_t kFlagLevelMaximum = 0x0002;
inline constexpr uint16_t kFlagLevelFast = 0x0004;
inline constexpr uint16_t kFlagLevelFastest = 0x0006;
inline constexpr uint16_t kFlagDescriptor = 0x0008;
inline constexpr uint16_t kFlagUtf8 = 0x0800;

inline constexpr uint8_t kHostUnix = 3;  // high byte of "version made by"

inline constexpr uint16_t kMethodStored = 0;
inline constexpr uint16_t kMethodDeflate = 8;

inline constexpr uint64_t kMaxEntriesWithoutZip64 = 65535;
inline constexpr uint32_t kMaxNameChars = 260;
inline constexpr uint32_t kMaxExtraBytes = 262;
inline constexpr uint32_t kMaxStoredNameBytes = 263;
inline constexpr uint32_t kMaxStoredCommentBytes = 1027;
inline constexpr uint32_t kEndSearchSpan = 65535;
inline constexpr uint32_t kEndSearchBuffer = 1028;

// Volumes of a split archive.
inline constexpr uint64_t kMinVolumeSize = 307200;
inline constexpr uint32_t kMaxVolumes = 100;

// Results of the engine's operations.
enum ZipResult : int32_t {
  kZipOk = 0,
  kZipFormat = 3,          // no end record, damaged directory, mismatching local header
  kZipNoCurrentEntry = 4,
  kZipIo = 5,              // positioning, reading, writing, entry not found, temporary copy
  kZipCrc = 13,            // CRC mismatch; descriptor not written
  kZipWrongPassword = 14,
  kZipSpanned = 101,       // a spanned archive cannot be written
  kZipTooManyEntries = 107,
  kZipTooLargeToMove = 108,
};

// One entry of the central directory as the engine keeps it.
struct CZipEntry {
  std::u16string name;       // with "/" separators
  std::string storedName;    // the name's bytes as stored (written back unchanged)
  std::u16string comment;
  std::string extra;         // the central extra field as read
  uint64_t localHeaderOffset = 0;
  uint64_t splitOffset = 0;
  int32_t second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
  uint16_t versionMadeBy = kVersionDefault;
  uint16_t versionNeeded = kVersionDefault;
  uint16_t flags = 0;
  uint16_t method = kMethodDeflate;
  uint32_t dosDateTime = 0;
  uint32_t crc = 0;
  uint64_t compressedSize = 0;  // an encrypted entry's includes its 12-byte header
  uint64_t uncompressedSize = 0;
  uint16_t nameLength = 0;      // as stored
  uint16_t extraLength = 0;
  uint16_t commentLength = 0;
  uint32_t diskNumberStart = 0;
  uint32_t splitDisk = 0;
  uint16_t internalAttributes = 0;
  uint32_t externalAttributes = 0;
  bool encrypted = false;
  bool utf8Name = false;      // flag bit 11, or a Unix host's name that is valid UTF-8
  bool zip64Local = false;      // the local header carries the Zip64 block (fixed when the entry starts)
  std::u16string password;      // while the entry is written
  uint8_t encryptionHeader[kEncryptionHeaderSize] = {};
};

}  // namespace zip
