// The open mode a file data source keeps beside its physical file's own:
// what it asked for, and whether the next open takes the file's.
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/localfile/PhysicalFile.h"
#include "database/records/RecordBuffer.h"
#include "database/records/SourceMemoItem.h"
#include "database/settings/FileSettings.h"

// Keeps two modes side by side: the one the physical file is open in, 0 when it is not open, and
// the one this source records in m_nOpenMode. m_bModeFollowsFile tells whether the recorded mode
// may be replaced by the file's on a later open. Opening, creating and changing mode act on the
// file first and record the mode only after that succeeded. bNegotiateOpenMode weighs a requested
// mode against both and changes only the recorded state, not the file.
uint32_t CFileDataSource::nPhysicalMode() const noexcept {
  const CPhysicalFile* file = pGetPhysicalFile();
  return file && file->bIsOpen() ? file->nAccessMode() : 0;
}

namespace {

// Whatever is not exactly kAccessRead opens for reading and writing.
uint32_t nAccessOf(uint32_t mode) noexcept { return mode == kAccessRead ? kAccessRead : kAccessReadWrite; }

}  // namespace

void CFileDataSource::Open(uint32_t mode, uint32_t options, const std::u16string& password) {
  const bool keepFile = (options & kOpenKeepFile) != 0;
  try {
    if (!keepFile) CloseForReopen(0);
    // A physical file already attached is used as it is. A password given by the caller goes
    // before the one in the settings.
    if (!pGetPhysicalFile()) OpenPhysicalFile(password.empty() ? Settings().Password() : password, mode, false);
    if (!password.empty()) SetPassword(password);
    if (!(options & kOpenWithoutFiles)) OpenFile(nAccessOf(mode), false);
  } catch (...) {
    // With kOpenKeepFile the file was not closed at the start, and a failure leaves it alone as
    // well.
    if (!keepFile) Close(0);
    throw;
  }
  const bool fromFile = (options & kOpenTakeFileMode) != 0;
  // The recorded mode stays only when the source has a mode of its own and this open would take
  // the file's.
  if (m_bModeFollowsFile || !fromFile) {
    m_nOpenMode = fromFile ? nPhysicalMode() : mode;
    m_bModeFollowsFile = fromFile;
  }
}

void CFileDataSource::CreateIfMissing(uint32_t mode, const std::u16string& password) {
  // The base class is named in the call because a plain CreateIfMissing would come back to this
  // override.
  MakeFile(mode, password, [&] { CDataSource::CreateIfMissing(mode, password); });
}

void CFileDataSource::Create(uint32_t mode, const std::u16string& password) {
  // The places saved on the old file name records that will not be there.
  Core().InvalidateSavedPositionsOfSource(*this);
  MakeFile(mode, password, [&] { CDataSource::Create(mode, password); });
  // No record of the old file is left to stand on.
  ForgetRecords();
  ClearMemoAddresses();
}

void CFileDataSource::ClearMemoAddresses() noexcept {
  if (!m_pRecordBuffer) return;
  for (const CSourceMemoItem* memo : m_memoItems) m_pRecordBuffer->ClearMemoAddress(*memo->pGetDescription());
}

void CFileDataSource::MakeFile(uint32_t mode, const std::u16string& password, const std::function<void()>& make) {
  try {
    // The physical file has to be attached before make runs.
    if (!pGetPhysicalFile()) OpenPhysicalFile(password.empty() ? Settings().Password() : password, mode, false);
    make();
  } catch (...) {
    Close(0);
    throw;
  }
  // A new file always leaves the source following it, so the next Open may record its own mode.
  m_nOpenMode = nPhysicalMode();
  m_bModeFollowsFile = true;
}

void CFileDataSource::ChangeOpenMode(uint32_t mode, bool keep) {
  try {
    OpenFile(nAccessOf(mode), false);
  } catch (...) {
    Close(0);
    throw;
  }
  // A source with its own mode keeps it when keep is true, although the file has just been
  // reopened in another.
  if (m_bModeFollowsFile || !keep) {
    m_nOpenMode = nPhysicalMode();
    m_bModeFollowsFile = keep;
  }
}

// Each early return of true leaves m_nOpenMode and m_bModeFollowsFile untouched; false is returned
// once the request has passed every test.
bool CFileDataSource::bNegotiateOpenMode(uint32_t requested, bool temporary) {
  const CPhysicalFile* file = pGetPhysicalFile();
  if (!file || !file->bIsDataStreamOpen() || m_nOpenMode == 0) return true;
  const uint32_t physical = nPhysicalMode();
  // False only for a temporary request on a source with its own mode, which must not alter that
  // mode.
  const bool adjust = m_bModeFollowsFile || !temporary;
  if (requested != 0 && requested != m_nOpenMode) {
    if (m_nOpenMode == kAccessReadWrite && requested == kAccessRead) {
      // A temporary step down to reading passes but stays unrecorded, so the source still counts
      // as read-write afterwards.
      if (!temporary) m_nOpenMode = kAccessRead;
    } else if (m_nOpenMode == kAccessRead && requested == kAccessReadWrite) {
      // Stepping up to read-write needs a physical file that is already read-write, since the file
      // is not reopened here.
      if (physical != kAccessReadWrite && adjust) return true;
      if (physical == kAccessReadWrite && adjust) m_nOpenMode = kAccessReadWrite;
    } else {
      return true;
    }
  }
  if (physical == kAccessRead && m_nOpenMode == kAccessReadWrite) {
    if ((requested != kAccessRead && requested != 0) || !m_bModeFollowsFile) return true;
    m_nOpenMode = requested;
  }
  // The flag can only go from true to false here: a lasting request ends the following, a
  // temporary one keeps it.
  if (m_bModeFollowsFile) m_bModeFollowsFile = temporary;
  return false;
}
