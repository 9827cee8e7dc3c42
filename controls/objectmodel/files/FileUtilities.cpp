/*
 * Creates folder chains, claims unused temporary names and loads files through the platform layer,
 * holding no state between calls. bMakeTempFile makes sure the temporary folder is there, then
 * bMakeTempFileName tries names in it until one can be created. The small helpers answer existence
 * questions and find where a path's creatable part begins. System error codes steer the flow, so
 * each is read right after the call that set it.
 */
#include "controls/objectmodel/files/FileUtilities.h"

#include "common/containers/ByteBuffer.h"
#include "platform/Clock.h"
#include "platform/Directories.h"
#include "platform/Files.h"
#include "platform/LastError.h"

namespace {

constexpr size_t kMaxPath = 260;
constexpr uint32_t kErrorAlreadyExists = 183;
// Creating a folder that exists reports 183, while opening an existing file with create-new
// reports 80, so the two checks are not interchangeable.
constexpr uint32_t kErrorFileExists = 80;
constexpr uint32_t kUniqueNumbers = 0xFFFF;

bool bExists(const std::u16string& path) {
  return platform::GetFileAttributes(path) != platform::kInvalidFileAttributes;
}

bool bIsFolder(const std::u16string& path) {
  uint32_t attributes = platform::GetFileAttributes(path);
  return attributes != platform::kInvalidFileAttributes && (attributes & platform::kFileAttributeDirectory);
}

// Where the walk over the path's separators starts: after a drive
// ("X:\"), or after the server and share of a network path; npos when a
// network path names no share.
size_t FirstSeparator(const std::u16string& path) {
  // "\\srv\share\a" gives 11, the separator after the share; "X:\a\b" gives 4, since the one after
  // the colon is skipped.
  if (path.size() > 1 && path[0] == u'\\' && path[1] == u'\\') {
    size_t server = path.find(u'\\', 2);
    return server == std::u16string::npos ? server : path.find(u'\\', server + 1);
  }
  size_t first = path.find(u'\\', 1);
  if (first != std::u16string::npos && path[first - 1] == u':') first = path.find(u'\\', first + 1);
  return first;
}

bool bCreateOrExists(const std::u16string& path) {
  return bExists(path) || platform::CreateDirectory(path) || platform::GetLastError() == kErrorAlreadyExists;
}

}  // namespace

bool bCreateFolderPath(const std::u16string& given, uint32_t) noexcept {
  // Building strings can throw, and an exception leaving a noexcept function would end the
  // program.
  try {
    if (given.empty()) return false;
    std::u16string path = given.substr(0, kMaxPath);
    while (!path.empty() && (path.back() == u'\\' || path.back() == u'/')) path.pop_back();
    if (path.empty()) return false;
    bool network = path.size() > 1 && path[0] == u'\\' && path[1] == u'\\';
    size_t at = FirstSeparator(path);
    if (network && at == std::u16string::npos) return false;
    // Parents are made from the outside in. A plain file in a parent's place passes here, but
    // creating the level below it then fails.
    for (; at != std::u16string::npos; at = path.find(u'\\', at + 1))
      if (!bCreateOrExists(path.substr(0, at))) return false;
    if (platform::CreateDirectory(path)) return true;
    return platform::GetLastError() == kErrorAlreadyExists && bIsFolder(path);
  } catch (...) {
    return false;
  }
}

bool bMakeTempFileName(std::u16string* name, const std::u16string& folder) noexcept {
  try {
    std::u16string base = folder;
    if (!base.empty() && base.back() != u'\\') base.push_back(u'\\');
    uint32_t start = platform::TickCount() & kUniqueNumbers;
    for (uint32_t step = 0; step < kUniqueNumbers; ++step) {
      // The remainder plus one stays within 1 to 65535 and the loop meets each number once: from a
      // start of 65534 come cptFFFF.tmp, then cpt0001.tmp.
      uint32_t unique = (start + step) % kUniqueNumbers + 1;
      static const char16_t kHex[] = u"0123456789ABCDEF";
      std::u16string candidate = base + u"cpt";
      for (int shift = 12; shift >= 0; shift -= 4) candidate.push_back(kHex[(unique >> shift) & 15]);
      candidate += u".tmp";
      // Create-new tests and claims the name in one step, so two callers cannot get the same file.
      platform::FileHandle file =
          platform::OpenFile(candidate, platform::kFileAccessWrite, 0, platform::kCreateNew, platform::kFileAttributeNormal);
      if (file != platform::kInvalidFileHandle) {
        platform::CloseFile(file);
        *name = candidate;
        return true;
      }
      if (platform::GetLastError() != kErrorFileExists) return false;
    }
    return false;
  } catch (...) {
    return false;
  }
}

bool bMakeTempFile(std::u16string* name) noexcept {
  try {
    std::u16string folder = kTemporaryFolder;
    if (!bExists(folder) && !bCreateFolderPath(folder)) return false;
    return bMakeTempFileName(name, folder);
  } catch (...) {
    return false;
  }
}

bool bReadWholeFile(CByteBuffer* buffer, const std::u16string& path) noexcept {
  platform::FileHandle file = platform::OpenFile(path, platform::kFileAccessRead,
                                                 platform::kFileShareRead | platform::kFileShareWrite,
                                                 platform::kOpenExisting, 0);
  if (file == platform::kInvalidFileHandle) return false;
  uint64_t size = 0;
  // The limit is checked before the narrowing cast, which would turn 4 GiB into 0.
  bool done = platform::GetFileSize(file, &size) && size <= UINT32_MAX && buffer->bSetSize(uint32_t(size));
  uint32_t read = 0;
  // An empty file succeeds without a read; a short read fails, with the buffer already resized.
  if (done && size > 0) done = platform::ReadFile(file, buffer->pData(), uint32_t(size), &read) && read == size;
  platform::CloseFile(file);
  return done;
}
