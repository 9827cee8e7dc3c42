// The core's two handle tables: the saved positions and the bookmarks of
// its data sources.
#include <set>

#include "database/datasource/FileDataSource.h"
#include "database/engine/EngineErrors.h"
#include "database/engine/core/EngineCore.h"

namespace {
constexpr uint32_t kErrBadHandle = 72314;
}

// Only the lowest bit of the table number counts, here and in the other methods that take one, so
// the index stays within the two tables.
int32_t CEngineCore::nAddHandle(uint32_t table, std::shared_ptr<CSavedPosition> object) {
  std::lock_guard<std::mutex> locked(m_handleLock);
  return m_handleTables[table & 1].nAdd(std::move(object));
}

// The lock covers only the lookup, and the reference keeps nothing alive. Where the object must
// outlast the removal of its handle, pSharedHandleObject gives a share in it.
CSavedPosition& CEngineCore::pHandleObject(uint32_t table, int32_t handle) {
  CSavedPosition* object = nullptr;
  {
    std::lock_guard<std::mutex> locked(m_handleLock);
    object = m_handleTables[table & 1].pFind(handle);
  }
  if (!object) RaiseCoreError(kErrBadHandle, 1);
  return *object;
}

std::shared_ptr<CSavedPosition> CEngineCore::pSharedHandleObject(uint32_t table, int32_t handle) {
  std::shared_ptr<CSavedPosition> object;
  {
    std::lock_guard<std::mutex> locked(m_handleLock);
    object = m_handleTables[table & 1].pShared(handle);
  }
  if (!object) RaiseCoreError(kErrBadHandle, 1);
  return object;
}

void CEngineCore::RemoveHandle(uint32_t table, int32_t handle) noexcept {
  std::lock_guard<std::mutex> locked(m_handleLock);
  m_handleTables[table & 1].Remove(handle);
}

// Ends the link between a source and its places: its saved positions lose their handles, while its
// bookmarks keep theirs but no longer have a source.
void CEngineCore::DropHandlesOfSource(CDataSource* source) noexcept {
  std::vector<std::shared_ptr<CFilePosition>> places;
  {
    std::lock_guard<std::mutex> locked(m_handleLock);
    try {
      // The places are gathered before any slot is freed, because RemoveIf may let go of the last
      // other reference to them.
      for (CHandleTable& table : m_handleTables)
        table.ForEach([&](CSavedPosition& saved) {
          if (saved.source == source && saved.position) places.push_back(saved.position);
        });
    } catch (...) {
    }
    m_handleTables[kPositionTable].RemoveIf([&](const CSavedPosition& saved) { return saved.source == source; });
    try {
      m_handleTables[kBookmarkTable].ForEach([&](CSavedPosition& saved) {
        if (saved.source != source) return;
        saved.source = nullptr;
        if (saved.position) saved.position->Detach();
      });
    } catch (...) {
    }
  }
  // A provider's bookmarks of the places go back while the source still
  // has its file; a failure to give one back loses nothing.
  auto* file = dynamic_cast<CFileDataSource*>(source);
  // This runs after the lock is released. For a source that is not a CFileDataSource the cast
  // gives null and nothing is handed back.
  for (const std::shared_ptr<CFilePosition>& place : places) {
    try {
      if (file) file->FreePosition(*place);
    } catch (...) {
    }
  }
}

void CEngineCore::ClearHandleTable(uint32_t table) noexcept {
  std::lock_guard<std::mutex> locked(m_handleLock);
  m_handleTables[table & 1].Clear();
}

namespace {
// Follows a record added to or taken out of the file. Removing record 5 moves position 7 to 6 and
// marks position 5 as out. Inserting at 5 moves position 5 to 6, but a position marked out there
// stays at 5 and loses the mark.
void ShiftPosition(CFilePosition& position, int64_t record, bool inserted) noexcept {
  if (position.recordNumber > record) {
    position.recordNumber += inserted ? 1 : -1;
  } else if (position.recordNumber == record) {
    if (!inserted)
      position.out = true;
    else if (!position.out)
      ++position.recordNumber;
    else
      position.out = false;
  }
}
}  // namespace

void CEngineCore::ShiftSavedPositions(uint32_t table, const CPhysicalFile* file, int64_t record,
                                      bool inserted) noexcept {
  std::lock_guard<std::mutex> locked(m_handleLock);
  // Several handles can share one position; the set makes sure it is shifted only once, since a
  // second shift would put it one record off.
  std::set<const CFilePosition*> shifted;
  try {
    m_handleTables[table & 1].ForEach([&](CSavedPosition& saved) {
      // The physical file is compared, not the source, so the places of all sources on that file
      // move together. Bookmarks without a source are passed over.
      if (!saved.source || !saved.position || saved.source->pGetPhysicalFile() != file) return;
      if (shifted.insert(saved.position.get()).second) ShiftPosition(*saved.position, record, inserted);
    });
  } catch (...) {
  }
}

// Both tables are gone through; the handles stay in use and only their positions are invalidated.
void CEngineCore::InvalidateSavedPositionsOfSource(const CDataSource& source) noexcept {
  std::lock_guard<std::mutex> locked(m_handleLock);
  try {
    for (CHandleTable& table : m_handleTables)
      table.ForEach([&](CSavedPosition& saved) {
        if (saved.source == &source && saved.position) saved.position->Invalidate();
      });
  } catch (...) {
  }
}

size_t CEngineCore::nHandleCapacity(uint32_t table) const noexcept {
  std::lock_guard<std::mutex> locked(m_handleLock);
  return m_handleTables[table & 1].nCapacity();
}
