#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace platform {

// What the host file system does not keep for the device: the stored
// attributes (read-only, hidden, system, archive) and a creation time set by
// the application, held in an extended attribute of the host entry so they
// move, and disappear, with it.
struct StoredMetadata {
  uint32_t attributes = 0;
  uint64_t creationTime = 0;  // 0: the host's birth time applies
};

inline constexpr uint32_t kStoredAttributes = 0x01 | 0x02 | 0x04 | 0x20;

StoredMetadata ReadStoredMetadata(const std::string& hostPath);
// Fails with the device error set (50 when the host cannot keep it).
bool WriteStoredMetadata(const std::string& hostPath, const StoredMetadata& metadata);

uint64_t FileTimeFromHost(const struct statx_timestamp& time);
struct timespec HostTimeFromFileTime(uint64_t fileTime);

// What the device reports of a host entry.
struct EntryInfo {
  uint32_t attributes = 0;
  uint64_t creationTime = 0;
  uint64_t lastAccessTime = 0;
  uint64_t lastWriteTime = 0;
  uint64_t size = 0;
};

// Follows symbolic links. Errors from errno.
bool QueryEntryInfo(const std::string& hostPath, EntryInfo* info);

}  // namespace platform
