/*
 * Completes, normalises and compares device paths, creates, moves and copies files and folders,
 * and reports file, disk and memory figures. Routines that take an error object send their
 * failures through Fail, which records the system error and the paths; the others answer with
 * false or -1 alone. Temporary names build on bGetTempFolder, which in turn builds on
 * bCreateDirectoryTree. Files opened here are closed again before the routine returns, so no
 * handle reaches a caller.
 */
#include "database/foundation/EngineFiles.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "common/errors/CXError.h"
#include "common/files/PathHelpers.h"  // bGetExeFolder
#include "common/streams/IXStream.h"
#include "database/component/DatabaseModule.h"
#include "database/foundation/EngineTime.h"
#include "database/foundation/TextFolding.h"
#include "platform/Directories.h"
#include "platform/DevicePaths.h"
#include "platform/Threads.h"
#include "platform/Files.h"
#include "platform/LastError.h"

namespace {

constexpr int32_t kInfoFirstPath = 1;
constexpr int32_t kInfoSecondPath = 2;
constexpr uint32_t kTempNameAttempts = 100;
// The two codes are not interchangeable here: 183 is tested after creating a folder, 80 after
// opening a file as new.
constexpr uint32_t kErrorAlreadyExists = 183;
constexpr uint32_t kErrorFileExists = 80;

const char16_t* TextOrEmpty(const char16_t* text) noexcept { return text ? text : u""; }

// The error with its inserts and the two paths as information items.
void Fail(CXError* error, uint32_t id, const char16_t* first, const char16_t* second) noexcept {
  if (!error) return;
  // Taken first, because filling the error object could itself change the thread's last error.
  const uint32_t system = platform::GetLastError();
  error->SetError(DatabaseModuleInfo(), id, TextOrEmpty(first), TextOrEmpty(second));
  if (system) error->SetSystemError(system);
  error->SetInfoItem(kInfoFirstPath, TextOrEmpty(first));
  // A null second path leaves item 2 unset, although the message still receives an empty insert
  // for it.
  if (second) error->SetInfoItem(kInfoSecondPath, second);
}

bool bNormalized(const char16_t* path, std::u16string* out) noexcept {
  return path && platform::NormalizeDevicePath(path, out);
}

}  // namespace

bool bCompletePath(char16_t out[kEnginePathChars], const char16_t* path, uint32_t, CXError* error) noexcept {
  std::u16string text = TextOrEmpty(path);
  char16_t folder[kEnginePathChars + 8] = {};
  // An empty or null path counts as relative and gives the program's folder with a trailing
  // backslash.
  const bool relative = text.empty() || (text[0] != u'\\' && text.find(u':') == std::u16string::npos);
  bool formed = !relative || bGetExeFolder(folder);
  if (formed && relative) text = std::u16string(folder) + u'\\' + text;
  // A "\..\" with no folder before it would leave the device root.
  for (size_t at; formed && (at = text.find(u"\\..\\")) != std::u16string::npos;) {
    // In "\a\b\..\c" the match is at 4 and the backslash before it at 2, so five characters go and
    // "\a\c" remains. A match at 0 has no folder to drop and is refused, which also keeps at - 1
    // from wrapping. Each pass shortens the text, so the loop ends.
    const size_t previous = at == 0 ? std::u16string::npos : text.rfind(u'\\', at - 1);
    if (previous == std::u16string::npos)
      formed = false;
    else
      text.erase(previous, at + 3 - previous);
  }
  for (size_t at; (at = text.find(u"\\.\\")) != std::u16string::npos;) text.erase(at, 2);
  // Strictly less than 261, so the terminator still fits in out.
  formed = formed && text.size() < kEnginePathChars;
  if (!formed) {
    out[0] = 0;
    Fail(error, kErrFullPath, TextOrEmpty(path), nullptr);
    return false;
  }
  nWideCopy(out, kEnginePathChars, text.c_str(), -1);
  return true;
}

bool bMakeFullPath(char16_t out[kEnginePathChars], const char16_t* path, uint32_t, CXError* error) noexcept {
  std::u16string full;
  if (!bNormalized(path, &full) || full.size() >= kEnginePathChars) {
    // On failure out becomes an empty text, so a caller that ignores the answer does not read an
    // uninitialised buffer.
    out[0] = 0;
    Fail(error, kErrFullPath, path, nullptr);
    return false;
  }
  nWideCopy(out, kEnginePathChars, full.c_str(), -1);
  return true;
}

bool bGetCanonicalLongPath(char16_t out[kEnginePathChars], const char16_t* path) noexcept {
  std::u16string longPath;
  // Unlike the two routines above, a failure here leaves out as it was.
  if (!path || !platform::GetLongDevicePath(path, &longPath) || longPath.size() >= kEnginePathChars) return false;
  nWideCopy(out, kEnginePathChars, longPath.c_str(), -1);
  return true;
}

bool bSameFileName(const char16_t* a, const char16_t* b) noexcept {
  std::u16string first, second;
  // A path that cannot be normalised matches nothing, so two null paths are not the same file.
  if (!bNormalized(a, &first) || !bNormalized(b, &second)) return false;
  char16_t upperFirst[kEnginePathChars], upperSecond[kEnginePathChars];
  nMapString(kMapIgnoreCase, upperFirst, kEnginePathChars, first.c_str());
  nMapString(kMapIgnoreCase, upperSecond, kEnginePathChars, second.c_str());
  return std::u16string_view(upperFirst) == std::u16string_view(upperSecond);
}

bool bCreateDirectoryTree(const char16_t* folder, CXError* error) noexcept {
  std::u16string full;
  if (!bNormalized(folder, &full)) {
    Fail(error, kErrCreateFolder, folder, nullptr);
    return false;
  }
  // Creates parents before children by cutting the path at each backslash and at its end: "\a\b"
  // is tried as "\a", then as "\a\b". Starting at 1 skips the leading backslash, which would give
  // an empty name.
  for (size_t at = 1; at <= full.size(); ++at) {
    if (at != full.size() && full[at] != u'\\') continue;
    const std::u16string part = full.substr(0, at);
    const uint32_t attributes = platform::GetFileAttributes(part);
    if (attributes != platform::kInvalidFileAttributes && (attributes & platform::kFileAttributeDirectory)) continue;
    // Another process may create the folder between the attribute test and this call, so "already
    // exists" is not a failure.
    if (!platform::CreateDirectory(part) && platform::GetLastError() != kErrorAlreadyExists) {
      Fail(error, kErrCreateFolder, folder, nullptr);
      return false;
    }
  }
  return true;
}

bool bMoveFile(const char16_t* destination, const char16_t* source, CXError* error) noexcept {
  // The platform call takes source first, the reverse of this function's order; the error likewise
  // lists source as item 1 and destination as item 2.
  if (source && destination && platform::MoveFile(source, destination)) return true;
  Fail(error, kErrMoveFile, source, TextOrEmpty(destination));
  return false;
}

bool bCopyFile(const char16_t* destination, const char16_t* source, bool overwrite, CXError* error) noexcept {
  // The platform's flag means "fail if it exists", hence the negation of overwrite.
  if (source && destination && platform::CopyFile(source, destination, !overwrite)) return true;
  Fail(error, kErrCopyFile, source, TextOrEmpty(destination));
  return false;
}

bool bGetTempFolder(std::u16string* out, CXError* error) noexcept {
  constexpr char16_t kTempFolder[] = u"\\Temp";
  if (!bCreateDirectoryTree(kTempFolder, error)) return false;
  *out = std::u16string(kTempFolder) + u'\\';
  return true;
}

bool bCreateTempFileName(std::u16string* out, const char16_t* folder, const char16_t* prefix,
                         CXError* error) noexcept {
  std::u16string base;
  if (folder && *folder) {
    base = folder;
    if (base.back() != u'\\') base += u'\\';
  } else if (!bGetTempFolder(&base, error)) {
    // bGetTempFolder has already filled the error, so Fail is not called a second time.
    return false;
  }
  const std::u16string start = std::u16string(TextOrEmpty(prefix)).substr(0, 3);
  // Each process walks the names from its own place: processes sharing the
  // folder would otherwise all try the same names in the same order.
  static uint32_t counter = (platform::CurrentProcessId() * 2654435761u) >> 16;
  for (uint32_t attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    char number[16];
    // Both terms grow, so successive attempts lie 7920 apart, and the mask keeps four hex digits.
    // If the counter stands at 16, the first name uses 17 (0011) and the second 18 + 7919 = 7937
    // (1F01).
    std::snprintf(number, sizeof number, "%04X", (++counter + attempt * 7919u) & 0xFFFF);
    std::u16string name = base + start;
    for (const char* p = number; *p; ++p) name += char16_t(*p);
    name += u".tmp";
    // Create-new makes the test and the claim one step: two processes cannot both obtain the same
    // name. The empty file is left in place to hold the name for the caller.
    const platform::FileHandle file =
        platform::OpenFile(name, platform::kFileAccessWrite, 0, platform::kCreateNew, platform::kFileAttributeNormal);
    if (file != platform::kInvalidFileHandle) {
      platform::CloseFile(file);
      *out = name;
      return true;
    }
    // Another name helps only when this one is taken; any other failure, such as a missing folder,
    // ends the search at once.
    if (platform::GetLastError() != kErrorFileExists) break;
  }
  Fail(error, kErrTempFileName, base.c_str(), nullptr);
  return false;
}

int64_t nGetFileSize(const char16_t* path) noexcept {
  if (!path) return -1;
  const platform::FileHandle file =
      platform::OpenFile(path, platform::kFileAccessRead, platform::kFileShareRead | platform::kFileShareWrite,
                         platform::kOpenExisting, 0);
  if (file == platform::kInvalidFileHandle) return -1;
  uint64_t size = 0;
  const bool known = platform::GetFileSize(file, &size);
  platform::CloseFile(file);
  // A file that opens but whose size cannot be read also gives -1.
  return known ? int64_t(size) : -1;
}

bool bGetDiskFreeSpace(const char16_t* path, uint64_t* available, CXError* error) noexcept {
  *available = 0;
  platform::HostPath host;
  std::error_code failure;
  if (path && platform::ResolveDevicePath(path, &host)) {
    // The space query needs an existing path, so the probe climbs to the nearest existing parent;
    // this lets callers ask about a file not yet created.
    std::filesystem::path probe = host.path;
    while (!probe.empty() && !std::filesystem::exists(probe, failure)) probe = probe.parent_path();
    // A successful query clears the error code, so a failure left by the climb does not count.
    const std::filesystem::space_info space = std::filesystem::space(probe, failure);
    if (!failure) {
      *available = space.available;
      return true;
    }
  }
  Fail(error, kErrDiskFreeSpace, path, nullptr);
  return false;
}

namespace {

// The system's memory figures in bytes from its own list, which gives them
// whole: the 32-bit form of sysinfo can give them cut to 32 bits (as an
// emulator of 32-bit programs does on a machine of more than 4 GB).
bool bReadMemoryList(uint64_t* total, uint64_t* free) noexcept {
  FILE* list = std::fopen("/proc/meminfo", "r");
  if (!list) return false;
  unsigned long long kilobytes = 0;
  char field[64];
  uint64_t memTotal = 0, memFree = 0, buffers = 0;
  // The unit is not a conversion and does not count, so lines without "kB" still give 2 and the
  // scan goes on past them.
  while (std::fscanf(list, "%63s %llu kB", field, &kilobytes) == 2) {
    const std::string_view name(field);
    if (name == "MemTotal:") memTotal = kilobytes * 1024;
    else if (name == "MemFree:") memFree = kilobytes * 1024;
    else if (name == "Buffers:") buffers = kilobytes * 1024;
  }
  std::fclose(list);
  // Without a total the list is unusable; the outputs stay untouched and GetMemoryStatus turns to
  // sysinfo.
  if (memTotal == 0) return false;
  *total = memTotal;
  *free = memFree + buffers;
  return true;
}

}  // namespace

void GetMemoryStatus(SMemoryStatus* out) noexcept {
  // A 32-bit process has at most a few gigabytes of address space, of which
  // the engine takes no more than 1.5 GB for one buffer.
  constexpr uint64_t kAddressSpaceShare = uint64_t(3) << 29;
  struct sysinfo info {};
  uint64_t free = 0;
  if (!bReadMemoryList(&out->physicalTotal, &free) && sysinfo(&info) == 0) {
    // The figures are widened to 64 bits before the multiplication by mem_unit, which could
    // overflow 32 bits. If both sources fail, free stays 0.
    free = (uint64_t(info.freeram) + info.bufferram) * info.mem_unit;
    out->physicalTotal = uint64_t(info.totalram) * info.mem_unit;
  }
  out->physicalFree = free;
  // The cap of 1,610,612,736 bytes applies to 32-bit builds; with 64-bit pointers available equals
  // physicalFree.
  out->available = std::min(free, sizeof(void*) == 4 ? kAddressSpaceShare : free);
}

bool bIsFileSignature(const uint8_t bytes[5]) noexcept {
  // The third and fourth bytes may hold anything; they are not part of the test.
  return (bytes[0] == '*' || bytes[0] == 'R') && (bytes[1] == '0' || bytes[1] == '1') && bytes[4] == '!';
}

bool bTestFileSignature(const char16_t* path) noexcept {
  if (!path) return false;
  const platform::FileHandle file =
      platform::OpenFile(path, platform::kFileAccessRead, platform::kFileShareRead | platform::kFileShareWrite,
                         platform::kOpenExisting, FILE_FLAG_RANDOM_ACCESS);
  if (file == platform::kInvalidFileHandle) return false;
  uint8_t bytes[5] = {};
  uint32_t read = 0;
  // A file shorter than five bytes is no match, even if its first bytes fit.
  const bool ok = platform::ReadFile(file, bytes, sizeof bytes, &read) && read == sizeof bytes;
  platform::CloseFile(file);
  return ok && bIsFileSignature(bytes);
}

int64_t nGetFileTime(const char16_t* path) noexcept {
  if (!path) return -1;
  const platform::FileHandle file =
      platform::OpenFile(path, platform::kFileAccessRead, platform::kFileShareRead | platform::kFileShareWrite,
                         platform::kOpenExisting, 0);
  if (file == platform::kInvalidFileHandle) return -1;
  uint64_t lastWrite = 0;
  const bool ok = platform::GetFileTimes(file, nullptr, nullptr, &lastWrite);
  platform::CloseFile(file);
  // Times before 1970 answer -1, the same as a failure, so a result of 0 or more is a real time.
  if (!ok || lastWrite < platform::kFileTimeUnixEpoch) return -1;
  return int64_t(nFileTimeToUnixTime(lastWrite));
}
