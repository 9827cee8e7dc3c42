// Bookmarks, kept in the core's second handle table: places that can be
// copied under a second handle and outlive their data source (they then
// hold none), restored without making their file current; and what saved
// positions and bookmarks tell about themselves.
#include <algorithm>

#include "database/context/ContextOptions.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/FileDataSource.h"

namespace {

constexpr uint32_t kRestoreModes = 0xF;
constexpr uint32_t kRestoreKeepsHandle = 0x2;

// The name into the buffer of the size in characters, its end included.
void CopyBounded(char16_t* buffer, uint32_t size, const std::u16string& name) noexcept {
  if (!buffer || size == 0) return;
  const size_t length = std::min<size_t>(name.size(), size - 1);
  name.copy(buffer, length);
  buffer[length] = 0;
}

// The order of two places: their data source compares two of its own
// places; others go by their record numbers.
int32_t nCompareSaved(const CSavedPosition& first, const CSavedPosition& second) {
  auto* source = dynamic_cast<CFileDataSource*>(first.source);
  if (source && first.source == second.source && first.position && second.position)
    return source->nComparePositions(*first.position, *second.position);
  return nCompareSavedRecords(first.position.get(), second.position.get());
}

}  // namespace

bool CDatabaseContext::SaveBookmark(int32_t* out, const std::u16string& name, const std::u16string& key) {
  if (out) *out = -1;
  FramedCall call;
  call.fileName = pszErrorFileName(name, nullptr);
  return bRunFramed(call, [&] {
    CFileDataSource& source = FileSource(pGetOperationSource(name, kNeedRead, false, u""));
    const int32_t handle = m_core.nAddHandle(kBookmarkTable, pSaveSourcePosition(source, key));
    if (out) *out = handle;
    return true;
  });
}

bool CDatabaseContext::CopyBookmark(int32_t* out, int32_t handle) {
  if (out) *out = -1;
  return bRunFramed({}, [&] {
    CSavedPosition& bookmark = SavedPosition(kBookmarkTable, handle);
    if (!bookmark.source) return true;
    const int32_t copy = m_core.nAddHandle(kBookmarkTable, m_core.pSharedHandleObject(kBookmarkTable, handle));
    ++bookmark.copyCount;
    if (out) *out = copy;
    return true;
  });
}

bool CDatabaseContext::RestoreBookmark(int32_t handle, uint32_t mode) {
  return bRunFramed({}, [&] {
    CheckedOptions(mode, kRestoreModes, 45);
    const std::shared_ptr<CSavedPosition> bookmark = m_core.pSharedHandleObject(kBookmarkTable, handle);
    CDataSource* opened = bookmark->source;
    const std::shared_ptr<CFilePosition> position = bookmark->position;
    const bool keep = (mode & kRestoreKeepsHandle) != 0;
    // The last handle of the place gives its bookmark back once restored.
    const bool last = !keep && bookmark->copyCount == 0;
    if (!keep) m_core.RemoveHandle(kBookmarkTable, handle);
    if (!opened) {
      UpdateStatus(nullptr);
      return true;
    }
    CFileDataSource& source = FileSource(opened);
    const SStatusOnExit recordOnExit{*this, source};
    source.RestorePosition(position.get());
    RestoreNewRecordMark(*bookmark);
    if (last) FreeSavedPlace(*bookmark);
    return true;
  });
}

bool CDatabaseContext::FreeBookmark(int32_t handle) {
  return bRunFramed({}, [&] {
    FreeSavedPlace(SavedPosition(kBookmarkTable, handle));
    m_core.RemoveHandle(kBookmarkTable, handle);
    return true;
  });
}

bool CDatabaseContext::bSavedRecord(int64_t* out, uint32_t table, int32_t handle) {
  if (out) *out = -1;
  return bRunFramed({}, [&] {
    const CSavedPosition& saved = SavedPosition(table, handle);
    if (out) *out = saved.position ? saved.position->recordNumber : -1;
    return true;
  });
}

bool CDatabaseContext::bSavedFileName(char16_t* buffer, uint32_t size, uint32_t table, int32_t handle) {
  if (buffer && size) buffer[0] = 0;
  return bRunFramed({}, [&] {
    const CSavedPosition& saved = SavedPosition(table, handle);
    CopyBounded(buffer, size, saved.source ? saved.source->LogicalName() : std::u16string());
    return true;
  });
}

int32_t CDatabaseContext::nCompareSavedPositions(uint32_t table, int32_t first, int32_t second) {
  return int32_t(nRunFramed({}, [&] {
    return uintptr_t(uint32_t(nCompareSaved(SavedPosition(table, first), SavedPosition(table, second))));
  }));
}

bool CDatabaseContext::bBookmarkHasSource(int32_t handle) noexcept {
  try {
    return SavedPosition(kBookmarkTable, handle).source != nullptr;
  } catch (...) {
    return false;
  }
}
