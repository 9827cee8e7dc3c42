/*
 * Combines the host's own file data with a small extended attribute to answer what the device
 * reports of an entry. Reading fills gaps in the stored record from statx; writing replaces the
 * whole record, so a caller changing one field has to read the other first. Times are converted
 * between host seconds and nanoseconds and device ticks of 100 ns.
 */
#include "platform/FileMetadata.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "platform/FileSystemCalls.h"
#include "platform/Files.h"
#include "platform/LastError.h"

namespace platform {

namespace {

constexpr char kMetadataName[] = "user.kelscript.metadata";
constexpr size_t kMetadataSize = 12;  // attributes u32 LE, creation time u64 LE

void PutLittleEndian(uint8_t* out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Runs from the highest byte down, undoing PutLittleEndian: bytes 02 01 give 0x01, then 0x0102.
uint64_t GetLittleEndian(const uint8_t* in, int bytes) {
  uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | in[i];
  return value;
}

}  // namespace

StoredMetadata ReadStoredMetadata(const std::string& hostPath) {
  uint8_t bytes[kMetadataSize];
  StoredMetadata metadata;
  // Another length, or the -1 of a missing attribute, leaves the defaults in place.
  if (CurrentFileSystemCalls().getAttribute(hostPath.c_str(), kMetadataName, bytes, sizeof bytes) ==
      static_cast<ssize_t>(kMetadataSize)) {
    metadata.attributes = static_cast<uint32_t>(GetLittleEndian(bytes, 4)) & kStoredAttributes;
    metadata.creationTime = GetLittleEndian(bytes + 4, 8);
  }
  return metadata;
}

bool WriteStoredMetadata(const std::string& hostPath, const StoredMetadata& metadata) {
  uint8_t bytes[kMetadataSize];
  PutLittleEndian(bytes, metadata.attributes, 4);
  PutLittleEndian(bytes + 4, metadata.creationTime, 8);
  if (CurrentFileSystemCalls().setAttribute(hostPath.c_str(), kMetadataName, bytes, sizeof bytes) == 0) return true;
  SetLastError(errno == ENOTSUP ? kErrorNotSupported : ErrorFromErrno(errno));
  return false;
}

// Times before 1970 work by unsigned wrap-around: -1 s plus 500,000,000 ns is -5,000,000 ticks,
// which the addition subtracts.
uint64_t FileTimeFromHost(const struct statx_timestamp& time) {
  return kFileTimeUnixEpoch + static_cast<uint64_t>(time.tv_sec * 10000000 + time.tv_nsec / 100);
}

struct timespec HostTimeFromFileTime(uint64_t fileTime) {
  int64_t ticks = static_cast<int64_t>(fileTime - kFileTimeUnixEpoch);
  struct timespec time {};
  time.tv_sec = static_cast<time_t>(ticks / 10000000);
  time.tv_nsec = static_cast<long>(ticks % 10000000) * 100;
  // Division truncates toward zero, so -5,000,000 ticks give 0 s and -500,000,000 ns; borrowing a
  // second yields -1 s and 500,000,000 ns, as timespec needs.
  if (time.tv_nsec < 0) {
    time.tv_sec -= 1;
    time.tv_nsec += 1000000000;
  }
  return time;
}

bool QueryEntryInfo(const std::string& hostPath, EntryInfo* info) {
  struct statx host;
  if (CurrentFileSystemCalls().stat(AT_FDCWD, hostPath.c_str(), 0, &host) != 0) return false;
  StoredMetadata metadata = ReadStoredMetadata(hostPath);
  uint32_t attributes = metadata.attributes;
  if (S_ISDIR(host.stx_mode)) attributes |= kFileAttributeDirectory;
  if (!(host.stx_mode & S_IWUSR)) attributes |= kFileAttributeReadOnly;
  info->attributes = attributes ? attributes : kFileAttributeNormal;
  info->lastAccessTime = FileTimeFromHost(host.stx_atime);
  info->lastWriteTime = FileTimeFromHost(host.stx_mtime);
  // Needs lastWriteTime set above: it is the last resort when no time is stored and the host gave
  // no birth time.
  info->creationTime = metadata.creationTime  ? metadata.creationTime
                       : (host.stx_mask & STATX_BTIME) ? FileTimeFromHost(host.stx_btime)
                                                        : info->lastWriteTime;
  info->size = S_ISDIR(host.stx_mode) ? 0 : host.stx_size;
  return true;
}

}  // namespace platform
