/*
 * Decodes and checks the directory that locates the resources appended to a program file. The
 * trailer is checked first, because its count and offset fix where the entries lie and how far
 * their data may reach. Both readers work on bytes already in memory and write their result only
 * after every check has passed, so a refused file leaves the caller's data unchanged.
 */
#include "launcher/resources/ResourceDirectory.h"

#include <cstring>
#include <strings.h>

#include "common/bytebuffer/LittleEndian.h"

namespace launcher {

namespace {

enum TrailerOffset : uint32_t { kTrailerMarker = 0, kTrailerVersion = 8, kTrailerCount = 12, kTrailerDirectory = 16 };
enum EntryOffset : uint32_t { kEntryType = 0, kEntryName = 16, kEntryOffset = 20, kEntrySize = 28 };

ResourceEntry EntryAt(const uint8_t* bytes) {
  ResourceEntry entry;
  const char* type = reinterpret_cast<const char*>(bytes + kEntryType);
  // A type of the full 16 characters has no zero after it, so the length is capped at the field.
  entry.type.assign(type, strnlen(type, kResourceTypeChars));
  entry.name = LoadU32(bytes + kEntryName);
  entry.offset = LoadU64(bytes + kEntryOffset);
  entry.size = LoadU32(bytes + kEntrySize);
  return entry;
}

}  // namespace

bool bReadResourceTrailer(const uint8_t* bytes, size_t size, uint64_t fileSize, ResourceTrailer* trailer) {
  if (!bytes || size < kResourceTrailerSize || fileSize < kResourceTrailerSize) return false;
  // The trailer is taken from the end of the buffer, so the same check serves a bare 24-byte tail
  // and a whole directory with its trailer.
  const uint8_t* t = bytes + size - kResourceTrailerSize;
  if (std::memcmp(t + kTrailerMarker, kResourceMarker, sizeof kResourceMarker) != 0) return false;
  if (LoadU32(t + kTrailerVersion) != kResourceLayoutVersion) return false;
  const uint32_t count = LoadU32(t + kTrailerCount);
  const uint64_t directory = LoadU64(t + kTrailerDirectory);
  if (count > kMaxResourceEntries) return false;
  const uint64_t trailerStart = fileSize - kResourceTrailerSize;
  // In a file of 1000 bytes the trailer starts at 976, so 3 entries require the directory at 976 -
  // 96 = 880. The first test keeps the subtraction from wrapping.
  if (directory > trailerStart || trailerStart - directory != uint64_t(count) * kResourceEntrySize) return false;
  trailer->entryCount = count;
  trailer->directoryOffset = directory;
  return true;
}

bool bReadResourceDirectory(const uint8_t* bytes, size_t size, uint64_t fileSize, std::vector<ResourceEntry>* entries) {
  ResourceTrailer trailer;
  if (!bReadResourceTrailer(bytes, size, fileSize, &trailer)) return false;
  const size_t directorySize = size_t(trailer.entryCount) * kResourceEntrySize;
  // An exact size is required because entry 0 is read from the first byte of the buffer.
  if (size != directorySize + kResourceTrailerSize) return false;
  std::vector<ResourceEntry> read;
  read.reserve(trailer.entryCount);
  for (uint32_t i = 0; i < trailer.entryCount; ++i) {
    ResourceEntry entry = EntryAt(bytes + size_t(i) * kResourceEntrySize);
    // Data must end at or before the directory; subtracting avoids overflow in offset + size.
    if (entry.offset > trailer.directoryOffset || trailer.directoryOffset - entry.offset < entry.size) return false;
    read.push_back(std::move(entry));
  }
  *entries = std::move(read);
  return true;
}

// The result points into `entries` and is valid only while that vector is unchanged; null when
// nothing matches.
const ResourceEntry* FindResourceEntry(const std::vector<ResourceEntry>& entries, std::string_view type,
                                       uint32_t name) {
  for (const ResourceEntry& entry : entries) {
    // Equal lengths are required first, so a mere prefix never matches and the comparison stays
    // inside `type`, which need not be zero-terminated.
    if (entry.name == name && entry.type.size() == type.size() &&
        strncasecmp(entry.type.data(), type.data(), type.size()) == 0)
      return &entry;
  }
  return nullptr;
}

}  // namespace launcher
