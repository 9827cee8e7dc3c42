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

CDatabaseContext::SSavedPosition& CDatabaseContext::SavedPosition(int32_t handle) {
  const auto found = m_positions.find(handle);
  // A handle whose file was closed names nothing more.
  if (found == m_positions.end() || !m_core.bIsOpenDataSource(found->second.source) ||
      FileSource(found->second.source).nGetSerial() != found->second.serial)
    RaiseCoreError(kErrPositionHandle, 40);
  return found->second;
}

bool CDatabaseContext::SavePosition(int32_t* out, const std::u16string& name, const std::u16string& key,
                                    uint32_t mode) {
  if (out) *out = -1;
  return bRecordCall(name, kNeedRead, [&] { CheckedOptions(mode, kSaveModes, 40); }, [&](CFileDataSource& source) {
    if (m_nextPositionHandle == std::numeric_limits<int32_t>::max()) RaiseCoreError(kErrPositionHandle, 41);
    std::shared_ptr<CFilePosition> position = source.pSavePosition(key.empty() ? nullptr : key.c_str());
    const int32_t handle = m_nextPositionHandle++;
    m_positions[handle] = {&source, source.nGetSerial(), std::move(position)};
    m_lastSavedPositions[&source] = handle;
    if (out) *out = handle;
    return true;
  });
}

bool CDatabaseContext::bRestoreSaved(int32_t handle, bool keep) {
  SSavedPosition& saved = SavedPosition(handle);
  CDataSource* opened = saved.source;
  CFileDataSource& source = FileSource(opened);
  struct SRecordOnExit {
    CDatabaseContext& context;
    CFileDataSource& source;
    ~SRecordOnExit() { context.RecordState(source); }
  } recordOnExit{*this, source};
  const std::shared_ptr<CFilePosition> position = saved.position;
  source.RestorePosition(position.get());
  if (!keep) ForgetPosition(handle);
  m_core.SetCurrentDataSource(opened);
  return true;
}

void CDatabaseContext::ForgetPosition(int32_t handle) noexcept {
  const auto found = m_positions.find(handle);
  if (found == m_positions.end()) return;
  const auto last = m_lastSavedPositions.find(found->second.source);
  if (last != m_lastSavedPositions.end() && last->second == handle) m_lastSavedPositions.erase(last);
  m_positions.erase(found);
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
    if (last == m_lastSavedPositions.end()) RaiseCoreError(kErrPositionHandle, 42);
    return bRestoreSaved(last->second, false);
  });
}

bool CDatabaseContext::FreePosition(int32_t handle) {
  FramedCall call;
  return bRunFramed(call, [&] {
    SavedPosition(handle);
    ForgetPosition(handle);
    return true;
  });
}

bool CDatabaseContext::GetPositionFraction(int32_t* out, const std::u16string& name, const std::u16string& key,
                                           uint32_t scale) {
  if (out) *out = -1;
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    CheckScale(scale, 43);
    CDataSource* opened = pGetOperationSource(name, kNeedRead, false, u"");
    const int32_t place = FileSource(opened).nGetCurrentPosition(key.c_str(), scale);
    if (out) *out = place;
    m_core.SetCurrentDataSource(opened);
    return true;
  });
}

bool CDatabaseContext::SetPositionFraction(const std::u16string& name, const std::u16string& key, int32_t fraction,
                                           uint32_t scale) {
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
