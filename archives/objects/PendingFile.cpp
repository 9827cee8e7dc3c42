/*
 * Creates the temporary file, then either gives it the destination's name or discards it. The
 * methods share m_temporary: bOpen sets it once the file exists, bCommit clears it on success, and
 * the destructor deletes the file it still names.
 */
#include "archives/objects/PendingFile.h"

#include <string>

#include "archives/objects/ArchiveBase.h"
#include "platform/Files.h"

namespace archives {

namespace {

constexpr int kNameAttempts = 100;

}  // namespace

CPendingFile::~CPendingFile() {
  if (m_temporary.empty()) return;
  m_stream.Close();
  platform::DeleteFile(m_temporary);
}

bool CPendingFile::bOpen(bool readAccess) {
  const uint32_t access = GENERIC_WRITE | (readAccess ? GENERIC_READ : 0);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::u16string name = m_target + u".~";
    for (const char digit : std::to_string(attempt)) name += char16_t(digit);
    if (m_stream.bOpen(name.c_str(), access, 0, CREATE_NEW, 0, nullptr)) {
      m_temporary = name;
      return true;
    }
    // CREATE_NEW fails on a name already taken, and then the next number is tried. If no file has
    // the name, creation failed for another reason and further names would not help.
    if (platform::GetFileAttributes(name) == platform::kInvalidFileAttributes) return false;
  }
  return false;
}

bool CPendingFile::bCommit(bool replaceReadOnly) {
  if (m_temporary.empty() || !m_stream.Close()) return false;
  const uint32_t attributes = platform::GetFileAttributes(m_target);
  if (attributes != platform::kInvalidFileAttributes) {
    if (attributes & kAttributeFolder) return false;
    if (attributes & kAttributeReadOnly) {
      if (!replaceReadOnly) return false;
      platform::SetFileAttributes(m_target, attributes & ~kAttributeReadOnly);
    }
    // In one step where the host can; else the old file goes first.
    if (platform::SwapFiles(m_temporary, m_target)) {
      // After the swap the temporary name holds the old destination.
      platform::DeleteFile(m_temporary);
      m_temporary.clear();
      return true;
    }
    if (!platform::DeleteFile(m_target)) return false;
  }
  if (!platform::MoveFile(m_temporary, m_target)) return false;
  m_temporary.clear();
  return true;
}

}  // namespace archives
