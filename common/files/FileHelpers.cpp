/*
 * Asks the platform layer about files and turns its answers into booleans, error objects and
 * calendar fields. Failures travel through the platform's last error, which the reporting
 * functions read before they touch the error object. The finder holds one search handle: bFirst
 * opens it, bNext moves it on, and the entry last read stays in the public fields, with bAccept
 * deciding whether it is shown.
 */
#include "common/files/FileHelpers.h"

#include <cstring>

#include "common/errors/ModuleMessages.h"
#include "platform/Clock.h"
#include "platform/FileFind.h"
#include "platform/Files.h"
#include "platform/LastError.h"

namespace {

constexpr uint32_t kMsgAttributes = 28130;

}  // namespace

bool bPathExists(const char16_t* path) {
  return path && platform::GetFileAttributes(path) != platform::kInvalidFileAttributes;
}

bool bFileExists(const char16_t* path) {
  if (!path) return false;
  uint32_t attributes = platform::GetFileAttributes(path);
  return attributes != platform::kInvalidFileAttributes && !(attributes & platform::kFileAttributeDirectory);
}

bool bGetFileAttributes(const char16_t* path, uint32_t* attributes, uint32_t* lastError, CXError* error) {
  char16_t absolute[kPathBuffer] = {};
  const char16_t* target = path ? path : u"";
  // The original path is kept when the absolute form does not fit: a program folder and path of
  // 259 characters together answer 261, which is over 260.
  if (*target && nMakeAbsolutePath(target, absolute) <= kPathChars) target = absolute;
  uint32_t value = platform::GetFileAttributes(target);
  // Read at once, because a later platform call could replace it; lastError receives it on success
  // as well.
  uint32_t code = platform::GetLastError();
  if (attributes) *attributes = value;
  if (lastError) *lastError = code;
  bool ok = value != platform::kInvalidFileAttributes;
  if (ok || !error) return ok;
  error->Reset();
  error->nLevel = kErrorLevelError;
  error->SetSystemError(code);
  error->SetModule(VmModuleInfo(), true);
  error->SetResourceError(VmModuleInfo(), kMsgAttributes, static_cast<uintptr_t>(value), target);
  error->SetInfoItem(EIT_SRCFILE, target);
  return false;
}

bool bBeginSystemError(bool success, CXError* error) {
  if (!error) return false;
  // Taken before Reset, which could disturb it. On success the object is still cleared, and false
  // then means that nothing is to be reported.
  uint32_t code = platform::GetLastError();
  error->Reset();
  if (success) return false;
  error->nLevel = kErrorLevelError;
  error->SetSystemError(code);
  return true;
}

bool bFileTimeToLocalDateTime(uint64_t fileTime, SLocalDateTime* out) {
  platform::SystemTime time;
  uint64_t utc = 0;
  if (!out || !platform::FileTimeToSystemTime(fileTime, &time) || !platform::SystemTimeToFileTime(time, &utc))
    return false;
  // The zone's standard or daylight bias in force at that moment.
  if (!platform::FileTimeToSystemTime(platform::UtcToLocalFileTime(utc), &time)) return false;
  *out = {time.year, time.month, time.day, time.hour, time.minute, time.second, time.milliseconds};
  return true;
}

bool CFileFinder::bAccept() {
  if ((m_attributes & m_required) != m_required || (m_attributes & m_excluded) != 0) return false;
  // Comparing 2 and 3 units takes in the terminator, so only the exact names are refused and ".x"
  // passes.
  return std::char_traits<char16_t>::compare(m_name, u".", 2) != 0 &&
         std::char_traits<char16_t>::compare(m_name, u"..", 3) != 0;
}

namespace {

void TakeEntry(CFileFinder& finder, const platform::FindData& data) {
  size_t n = data.name.size() < kPathChars ? data.name.size() : kPathChars;
  std::memcpy(finder.m_name, data.name.data(), n * sizeof(char16_t));
  finder.m_name[n] = 0;
  finder.m_attributes = data.attributes;
  finder.m_sizeLow = static_cast<uint32_t>(data.size);
  finder.m_sizeHigh = static_cast<uint32_t>(data.size >> 32);
  if (!bFileTimeToLocalDateTime(data.lastWriteTime, &finder.m_lastWrite)) finder.m_lastWrite = {};
}

}  // namespace

bool CFileFinder::bFirst(const char16_t* pattern) {
  Close();
  // Both masks are cleared here, so a caller sets them after bFirst and they apply from the next
  // bNext on.
  m_required = m_excluded = 0;
  platform::FindData data;
  m_handle = platform::FindFirstFile(pattern ? pattern : u"", &data);
  if (m_handle == platform::kInvalidFindHandle) return false;
  TakeEntry(*this, data);
  return bAccept() || bNext();
}

bool CFileFinder::bNext() {
  platform::FindData data;
  while (m_handle != platform::kInvalidFindHandle) {
    if (!platform::FindNextFile(m_handle, &data)) {
      // Closing at the end makes a further bNext answer false without a platform call.
      Close();
      return false;
    }
    TakeEntry(*this, data);
    if (bAccept()) return true;
  }
  return false;
}

void CFileFinder::Close() {
  if (m_handle != platform::kInvalidFindHandle) platform::CloseFind(m_handle);
  // The handle is invalidated so that a second Close, such as the destructor's, does nothing.
  m_handle = platform::kInvalidFindHandle;
}
