#pragma once
// The resources of a launcher program (the application record, the library
// list, the folder and download texts) are appended after its executable
// image, followed by a directory and a trailer that locate each of them:
//
//   ... image and appended blocks ... | resource bytes | directory | trailer
//   directory entry (32 bytes): u8[16] type (ASCII, zero-padded), u32 name,
//                               u64 offset from the start of the file, u32 size
//   trailer (24 bytes): u8[8] "KVEXERES", u32 layout version (1),
//                       u32 entry count, u64 offset of the directory
//
// Every entry lies before the directory, which ends where the trailer starts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace launcher {

inline constexpr char kResourceMarker[8] = {'K', 'V', 'E', 'X', 'E', 'R', 'E', 'S'};
inline constexpr uint32_t kResourceLayoutVersion = 1;
inline constexpr uint32_t kResourceTrailerSize = 24;
inline constexpr uint32_t kResourceEntrySize = 32;
inline constexpr uint32_t kResourceTypeChars = 16;
inline constexpr uint32_t kMaxResourceEntries = 256;

// Resource types and names of a launcher.
inline constexpr char kResourceInfoExe[] = "INFOEXE";
inline constexpr char kResourceFramework[] = "FRAMEWORK";
inline constexpr char kResourceFilePath[] = "FILEPATH";
enum ResourceName : uint32_t {
  kResourceFilePathFolder = 109,
  kResourceInfoExeRecord = 124,
  kResourceInfoExeLibraryList = 125,
  kResourceDownloadStatus = 132,
  kResourceQuestionTooOld = 133,
  kResourceQuestionMissing = 134,
};

struct ResourceEntry {
  std::string type;
  uint32_t name = 0;
  uint64_t offset = 0;
  uint32_t size = 0;
};

// What the trailer says: where the directory starts and how many entries it
// holds. False when the bytes are not a trailer of a file of `fileSize`
// bytes (marker, version, count above kMaxResourceEntries, or a directory
// that does not end where the trailer starts).
struct ResourceTrailer {
  uint32_t entryCount = 0;
  uint64_t directoryOffset = 0;
};
bool bReadResourceTrailer(const uint8_t* bytes, size_t size, uint64_t fileSize, ResourceTrailer* trailer);

// The bytes from the directory's start to the end of the file (directory and
// trailer) of a file of `fileSize` bytes; false when the trailer is refused
// or an entry reaches past the directory's start.
bool bReadResourceDirectory(const uint8_t* bytes, size_t size, uint64_t fileSize, std::vector<ResourceEntry>* entries);

// The first entry of that type (compared ignoring ASCII case) and name.
const ResourceEntry* FindResourceEntry(const std::vector<ResourceEntry>& entries, std::string_view type,
                                       uint32_t name);

}  // namespace launcher
