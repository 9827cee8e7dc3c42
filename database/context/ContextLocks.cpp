// The locks of the context's files: the whole file or one record locked in
// the lock mode of the options and given back, the reads that lock what
// they read, and the automatic lock mode under which every reading
// operation without a lock option locks in mode 2. The local data files
// keep no transaction locks and answer no server table requests: those
// calls succeed without doing anything.
#include "database/context/ContextOptions.h"
#include "database/context/DatabaseContext.h"
#include "database/context/RecordCall.h"
#include "database/datasource/FileDataSource.h"

namespace {

constexpr uint32_t kLockOptionBits = 0x38;  // 0x08 mode 1, 0x10 mode 2, 0x20 mode 3
constexpr uint32_t kAutomaticLockOption = 0x10;
constexpr uint32_t kUnlockedFileState = 5;

// The lock operations take 0x80 as 0x10 and no bit but 0x08, 0x10, 0x20
// and bit 31.
uint32_t nLockMode(uint32_t options, uint32_t location) {
  if (options & kOmittedOptions) options = (options & ~kOmittedOptions) | kAutomaticLockOption;
  if (options & 0x7FFFFFC7u) RefuseOption(location);
  return nLockModeOf(options);
}

}  // namespace

uint32_t CDatabaseContext::nReadLockMode(uint32_t options, bool automatic) const noexcept {
  if (automatic && m_bAutoLockMode && !(options & kLockOptionBits)) options |= kAutomaticLockOption;
  return nLockModeOf(options);
}

bool CDatabaseContext::LockRecordRead(CFileDataSource& source, uint32_t mode, bool found) {
  if (found && mode != 0) source.bLockRecord(source.wGetCurrentRecordNumber(), mode);
  return found;
}

bool CDatabaseContext::LockFile(const std::u16string& name, uint32_t options) {
  uint32_t mode = 0;
  return bRecordCall(
      name, kNeedRead, [&] { mode = nLockMode(options, 10); },
      [&](CFileDataSource& source) { return source.LockFile(mode, 0) == 0; }, kKeepsBuffer);
}

bool CDatabaseContext::UnlockFile(const std::u16string& name) {
  return bRecordCall(
      name, kNeedRead,
      [&](CFileDataSource& source) {
        source.UnlockFile(0);
        source.SetFileState(kUnlockedFileState);
        return true;
      },
      kKeepsBuffer);
}

// A retry after a conflict locks the record that was current at the first
// attempt.
bool CDatabaseContext::LockRecord(const std::u16string& name, int64_t record, uint32_t options) {
  uint32_t mode = 0;
  const auto check = [&] {
    mode = nLockMode(options, 11);
    CheckRecordNumber(record);
  };
  return bRecordCall(
      name, kNeedRead, check,
      [&](CFileDataSource& source) {
        record = nTargetRecord(source, record);
        return source.bLockRecord(record, mode);
      },
      kKeepsBuffer);
}

bool CDatabaseContext::UnlockRecord(const std::u16string& name, int64_t record) {
  return bRecordCall(
      name, kNeedRead, [&] { CheckRecordNumber(record); },
      [&](CFileDataSource& source) {
        record = nTargetRecord(source, record);
        source.UnlockRecord(record);
        return true;
      },
      kKeepsBuffer);
}

bool CDatabaseContext::FreeTransactionLocks(const std::u16string& name) {
  return bRecordCall(
      name, kNeedReadWrite,
      [&](CFileDataSource& source) {
        source.FreeTransactionLocks();
        return true;
      },
      kKeepsBuffer);
}

bool CDatabaseContext::TableRequest1096(const std::u16string& name) {
  return bRecordCall(
      name, kNeedRead,
      [&](CFileDataSource& source) {
        source.TableRequest1096();
        return true;
      },
      kKeepsBuffer);
}

// Unlike the other lock calls, it leaves the current file as it was.
bool CDatabaseContext::TableRequest1097(const std::u16string& name) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    FileSource(pGetOperationSource(name, kNeedRead, false, u"")).TableRequest1097();
    return true;
  });
}

bool CDatabaseContext::EnableAutoLock() noexcept {
  m_bAutoLockMode = true;
  return true;
}

bool CDatabaseContext::SetTriggersEnabled(uint32_t* out, uint32_t state) {
  return bRunFramed({}, [&] {
    if (out) *out = m_bTriggersEnabled ? 1 : 0;
    m_bTriggersEnabled = state != 0;
    return true;
  });
}

// The language's write switch is the trigger switch the record writes consult.
bool CDatabaseContext::SwapWriteSwitch(uint32_t* out, uint32_t flag) { return SetTriggersEnabled(out, flag); }

bool CDatabaseContext::DisableAutoLock() {
  m_bAutoLockMode = false;
  return CloseFiles(u"*");
}
