// Closing a file data source and taking its file again: the close gives
// the physical file back to the engine core and keeps the source, with
// its items, description and record, in the core's table; the operations
// that need the file take it again by the logical name.
#include "database/component/EngineManager.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/engine/core/EngineCore.h"
#include "database/localfile/LocalFile.h"
#include "database/records/RecordBuffer.h"
#include "database/settings/FileSettings.h"

namespace {

// The caller's use of a physical file given back on every path.
class CPhysicalFileUse {
 public:
  CPhysicalFileUse(CEngineManager& manager, CPhysicalFile* file) : m_manager(manager), m_file(file) {}
  ~CPhysicalFileUse() { m_manager.ReleasePhysicalFile(m_file); }
  CPhysicalFileUse(const CPhysicalFileUse&) = delete;
  CPhysicalFileUse& operator=(const CPhysicalFileUse&) = delete;

 private:
  CEngineManager& m_manager;
  CPhysicalFile* m_file;
};

}  // namespace

void CFileDataSource::Close(uint32_t option) {
  CPhysicalFile* file = pGetPhysicalFile();
  if (!file) return;
  ResetAfterClose(option, file);
  GiveBackPhysicalFile();
}

uint32_t CFileDataSource::ResetAfterClose(uint32_t option, CPhysicalFile* file) {
  if (!file || option == 0) return 0;
  RemoveFilter(true);
  for (SKeyState& key : m_keys) {
    CItemSearchState* search = key.search;
    key.EndSearch();
    key.Cursor() = CKeyCursor();
    key.SetPositioned(false);
    key = SKeyState();
    key.search = search;
  }
  m_searchActive = false;
  SetOut(true);
  SetFound(false);
  return nFileRequestA(1);
}

void CFileDataSource::GiveBackPhysicalFile() {
  CPhysicalFile* file = pGetPhysicalFile();
  m_nClosedFileKind = nGetPhysicalKind();
  ReleaseFileBoundState();
  // The extra use keeps the file while the source lets it go; the core
  // takes it back and the file closes when no user is left.
  Core().Manager().AddRefSharedFile(file);
  if (CLocalFile* local = pLocal()) local->AttachDataSource(this, false);
  DetachPhysicalFile();
  m_bModeFollowsFile = true;
  Core().ReleaseFileNameUse(file, LogicalName());
}

void CFileDataSource::ReleaseFileBoundState() noexcept {
  ReleaseLocks();
  if (m_pRecordBuffer) m_pRecordBuffer->ForgetMemos();
  if (m_pReadImage) m_pReadImage->ForgetMemos();
  SetOverrideBuffer(nullptr);
  ReleaseConflictVersions();
  m_fullTextSearch.reset();
}

void CFileDataSource::OpenPhysicalFile(const std::u16string& password, uint32_t mode, bool openFiles) {
  const uint32_t used = mode ? mode : m_nOpenMode ? m_nOpenMode : kAccessReadWrite;
  CPhysicalFile* file = Core().pGetPhysicalFileForName(LogicalName(), true, nullptr, password, used, true);
  CPhysicalFileUse use(Core().Manager(), file);
  ReplacePhysicalFile(file);
  if (!openFiles) return;
  OpenFile(used == kAccessRead ? kAccessRead : kAccessReadWrite, false);
  if (const uint32_t physical = nPhysicalMode()) m_nOpenMode = physical;
}

void CFileDataSource::OpenFileLazily(uint32_t mode) {
  if (!pGetPhysicalFile()) OpenPhysicalFile(Settings().Password(), mode, true);
}

void CFileDataSource::OpenPhysicalFileIfClosed() {
  if (!pGetPhysicalFile()) OpenPhysicalFile(Settings().Password(), 0, false);
}

void CFileDataSource::AttachChangedDescription(CPhysicalFile* file) {
  // The description before stays the source's until the caller sets the
  // new one.
  const CFileDescription* before = pGetDescription();
  pResetForFile(file, nGetOpenFlags());
  CreateFileItems(*file);
  RebindRecordBuffers(before, file->pGetDescription());
}

void CFileDataSource::ReplacePhysicalFile(CPhysicalFile* file) {
  if (file == pGetPhysicalFile()) return;
  if (pGetPhysicalFile()) GiveBackPhysicalFile();
  if (!m_pRecordBuffer || !pGetDescription() || !file->pGetDescription()) {
    AttachPhysicalFile(file, nGetOpenFlags());
  } else if (file->pGetDescription() != pGetDescription()) {
    AttachChangedDescription(file);
  } else {
    CDataSource::AttachPhysicalFile(file, nGetOpenFlags());
    if (CLocalFile* local = pLocal()) local->AttachDataSource(this, true);
  }
  SetDescription(file->pGetDescription());
  if (const uint32_t physical = nPhysicalMode()) m_nOpenMode = physical;
}
