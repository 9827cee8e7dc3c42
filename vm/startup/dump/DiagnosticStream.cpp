/*
 * Gathers dumps of the running machine in memory and writes them out together as one report file.
 * Taking a snapshot builds the whole dump in a local string first, so the stream's lock is held
 * only while the bytes are copied in. Writing the report keeps that lock during the file output,
 * and a snapshot finished meanwhile waits to be appended.
 */
#include "vm/startup/dump/DiagnosticStream.h"

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/startup/dump/DumpStream.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/types/values/OperatorErrors.h"

namespace {

constexpr char16_t kReportExtension[] = u"kdiag";

// Shifting fixes the byte order whatever the host's own is: 0x01020304 goes out as 04 03 02 01. A
// short write counts as a failure.
bool bWriteWord(platform::FileHandle file, uint32_t value) noexcept {
  const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
  uint32_t written = 0;
  return platform::WriteFile(file, bytes, sizeof bytes, &written) && written == sizeof bytes;
}

}  // namespace

bool CDiagnosticStream::bAppend(const void* pBytes, uint32_t nLength) noexcept {
  std::lock_guard<std::mutex> lock(m_lock);
  try {
    m_snapshots.emplace_back(static_cast<const char*>(pBytes), nLength);
    return true;
  } catch (...) {
    return false;
  }
}

uint32_t CDiagnosticStream::nCount() const noexcept {
  std::lock_guard<std::mutex> lock(m_lock);
  return uint32_t(m_snapshots.size());
}

bool CDiagnosticStream::bWrite(platform::FileHandle file) const noexcept {
  std::lock_guard<std::mutex> lock(m_lock);
  // The size is read directly because nCount() would take the same non-recursive lock again. An
  // empty stream still gives a report, of one zero word.
  if (!bWriteWord(file, uint32_t(m_snapshots.size()))) return false;
  for (const std::string& snapshot : m_snapshots) {
    uint32_t written = 0;
    if (!bWriteWord(file, uint32_t(snapshot.size())) ||
        (!snapshot.empty() && !platform::WriteFile(file, snapshot.data(), uint32_t(snapshot.size()), &written)))
      return false;
  }
  return true;
}

bool CVM::bTakeSnapshot(CExecContext* context, CXError* error) noexcept {
  CRefString snapshot;
  if (!bDumpToBuffer(snapshot, context, nullptr)) {
    // The dump leaves its failure in the machine's own error, so it is copied to the caller's.
    if (error) error->CopyFrom(Error());
    return false;
  }
  if (diagnostics.bAppend(snapshot.pBytes(), snapshot.nByteLength())) return true;
  SetVmErrorNumber(error, kErrNoMemory);
  return false;
}

bool CVM::bWriteDiagnosticReport(const char16_t* pattern, CXError* error) noexcept {
  char16_t path[kFileNameBuffer];
  BuildLogFileName(path, pattern, kReportExtension);
  const platform::FileHandle file =
      platform::OpenFile(path, platform::kFileAccessWrite, platform::kFileShareRead, platform::kCreateAlways, 0);
  bool written = file != platform::kInvalidFileHandle && diagnostics.bWrite(file);
  // A failed close also fails the report.
  if (file != platform::kInvalidFileHandle && !platform::CloseFile(file)) written = false;
  if (!written && error) NoteSystemError(*error);
  return written;
}
