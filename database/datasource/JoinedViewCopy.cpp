// A second cursor on a view of two sources: the copy holds the copies of
// both sources and shares the rows already filled.
#include <new>

#include "database/datasource/JoinedViewDataSource.h"
#include "database/engine/core/EngineCore.h"
#include "database/foundation/CloneMap.h"

CJoinedViewDataSource* CJoinedViewDataSource::pNewEmptyCopy(CEngineCore& core) const {
  return new CJoinedViewDataSource(core, LogicalName(), Settings(), nGetKind());
}

CJoinedViewDataSource* CMergedViewDataSource::pNewEmptyCopy(CEngineCore& core) const {
  return new CMergedViewDataSource(core, LogicalName(), Settings(), m_nOperation);
}

CFileDataSource* CJoinedViewDataSource::pDuplicate(CCloneMap& map) {
  void* known = nullptr;
  if (map.bFind(this, &known)) return static_cast<CFileDataSource*>(known);
  void* core = &Core();
  map.bFind(&Core(), &core);
  CJoinedViewDataSource* copy = pNewEmptyCopy(*static_cast<CEngineCore*>(core));
  copy->AddReference();
  try {
    copy->CopyJoinedViewFrom(*this, map);
  } catch (...) {
    copy->ReleaseReference();
    return nullptr;
  }
  return copy;
}

void CJoinedViewDataSource::CopyJoinedViewFrom(CJoinedViewDataSource& other, CCloneMap& map) {
  CopyQueryFrom(other, map);
  if (!other.m_pFirstSource || !other.m_pSecondSource) return;
  auto* first = dynamic_cast<CFileDataSource*>(pCopyOfSource(other.m_pFirstSource, map));
  auto* second = dynamic_cast<CFileDataSource*>(pCopyOfSource(other.m_pSecondSource, map));
  if (!first || !second) throw std::bad_alloc();
  // The current source stays the copy of the other's current one.
  CDataSource* current = pGetSource();
  SetSources(*first, *second);
  if (current) SetSource(current);
  m_pFirstKeyItem = other.m_pFirstKeyItem;
  m_pSecondKeyItem = other.m_pSecondKeyItem;
  m_nSecondLockState = other.m_nSecondLockState;
}
