// Saved positions of the files by handle: a file's position on one key
// (or on every key) saved under a new handle, restored by it (the handle
// freed unless the restore keeps it), the file's last saved one restored,
// and a handle freed.
#include "database/context/DatabaseContext.h"

#include <limits>

#include "database/context/ContextErrors.h"
#include "database/context/ContextOptions.h"
#include "database/context/RecordCall.h"
#include "database/datasource/FileDataSource.h"
#include "database/engine/EngineErrors.h"
#include "database/foundation/EngineError.h"

namespace {

constexpr uint32_t kSaveModes = 0x3;
constexpr uint32_t kRestoreModes = 0xF;
constexpr uint32_t kRestoreKeepsHandle = 0x2;
constexpr uint32_t kFirstScale = 1040, kLastScale = 1042;

void CheckScale(uint32_t scale, uint32_t location) {
  if (scale < kFirstScale || scale > kLastScale) RefuseOption(location);
}

}  // namespace

CSavedPosition& CDatabaseContext::SavedPosition(uint32_t table, int32_t handle) {
  return m_core.pHandleObject(table, handle);
}

void CDatabaseContext::FreeSavedPlace(CSavedPosition& saved) {
  // Copies share the place: its last handle gives the bookmark back.
  if (saved.copyCount != 0 || !saved.source || !saved.position) return;
  if (auto* source = dynamic_cast<CFileDataSource*>(saved.source)) source->FreePosition(*saved.position);
}

std::shared_ptr<CSavedPosition> CDatabaseContext::pSaveSourcePosition(CFileDataSource& source,
                                                                      const std::u16string& key,
                                                                      uint32_t mode) const {
  auto saved = std::make_shared<CSavedPosition>();
  saved->source = &source;
  saved->position = source.pSaveMarkedPosition(key.empty() ? nullptr : key.c_str(), mode);
  saved->newRecord = m_newRecords.count(&source) != 0;
  return saved;
}

void CDatabaseContext::RestoreNewRecordMark(const CSavedPosition& saved) {
  if (saved.newRecord) m_newRecords.insert(saved.source);
  else m_newRecords.erase(saved.source);
}

bool CDatabaseContext::SavePosition(int32_t* out, const std::u16string& name, const std::u16string& key,
                                    uint32_t mode) {
  if (out) *out = -1;
  return bRecordCall(
      name, kNeedRead, [&] { CheckedOptions(mode, kSaveModes, 40); },
      [&](CFileDataSource& source) {
        const int32_t handle = m_core.nAddHandle(kPositionTable, pSaveSourcePosition(source, key, mode));
        m_lastSavedPositions[&source] = handle;
        if (out) *out = handle;
        return true;
      },
      kKeepsBuffer);
}

bool CDatabaseContext::bRestoreSaved(int32_t handle, bool keep) {
  CSavedPosition& saved = SavedPosition(kPositionTable, handle);
  CDataSource* opened = saved.source;
  CFileDataSource& source = FileSource(opened);
  const SStatusOnExit recordOnExit{*this, source};
  const std::shared_ptr<CFilePosition> position = saved.position;
  source.RestorePosition(position.get());
  RestoreNewRecordMark(saved);
  if (!keep) {
    FreeSavedPlace(saved);
    ForgetPosition(handle);
  }
  m_core.SetCurrentDataSource(opened);
  return true;
}

void CDatabaseContext::ForgetPosition(int32_t handle) noexcept {
  for (auto last = m_lastSavedPositions.begin(); last != m_lastSavedPositions.end(); ++last) {
    if (last->second != handle) continue;
    m_lastSavedPositions.erase(last);
    break;
  }
  m_core.RemoveHandle(kPositionTable, handle);
}

bool CDatabaseContext::RestorePosition(int32_t handle, uint32_t mode) {
  FramedCall call;
  return bRunFramed(call, [&] {
    CheckedOptions(mode, kRestoreModes, 41);
    return bRestoreSaved(handle, (mode & kRestoreKeepsHandle) != 0);
  });
}

bool CDatabaseContext::RestoreLastPosition(const std::u16string& name) {
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    CDataSource* opened = pGetOperationSource(name, kNeedRead, false, u"");
    const auto last = m_lastSavedPositions.find(opened);
    // A handle left by a closed source at the same place names another.
    if (last == m_lastSavedPositions.end() || SavedPosition(kPositionTable, last->second).source != opened)
      RaiseCoreError(kErrPositionHandle, 42);
    return bRestoreSaved(last->second, false);
  });
}

bool CDatabaseContext::FreePosition(int32_t handle) {
  FramedCall call;
  return bRunFramed(call, [&] {
    FreeSavedPlace(SavedPosition(kPositionTable, handle));
    ForgetPosition(handle);
    return true;
  });
}

bool CDatabaseContext::DoGetPositionFraction(int32_t* out, const std::u16string& name, const std::u16string& key,
                                             uint32_t scale, uint32_t extra) {
  if (out) *out = -1;
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    CheckScale(scale, 43);
    CDataSource* opened = pGetOperationSource(name, kNeedRead, false, u"");
    opened->nGetPositionFraction(out, key.c_str(), scale, extra);
    m_core.SetCurrentDataSource(opened);
    return true;
  });
}

bool CDatabaseContext::DoSetPositionFraction(const std::u16string& name, const std::u16string& key,
                                             int32_t fraction, uint32_t scale, uint32_t) {
  const auto check = [&] {
    if (fraction < 1 || fraction > 1000) throw _CXErrorModule7(kErrFractionRange, fraction, 1, 1000);
    CheckScale(scale, 44);
  };
  bool placed = false;
  const bool done = bRecordCall(name, kNeedRead, check, [&](CFileDataSource& source) {
    placed = source.bSetPosition(key.c_str(), uint32_t(fraction), scale, 0);
    return true;
  });
  return done && placed;
}
