/*
 * Copies, clones, compares and resets positions. The source is a bare pointer that no method here
 * releases, so it must outlive the positions that share it. CopyPosition is the base of the
 * cloning and resolving copies, which then replace only the source.
 */
#include "database/records/RecordPosition.h"

#include "database/descriptions/FileDescription.h"
#include "database/foundation/CloneMap.h"

void CRecordPosition::SetRecordNumber(int64_t number) noexcept {
  m_cursor.recordNumber = number;
  m_changed = true;
}

// File names are compared in folded form, and two positions without a source are not the same.
bool CRecordPosition::bSamePosition(const CRecordPosition& other) noexcept {
  m_changed = true;
  return m_source && other.m_source && m_source->nGetPhysicalKind() == other.m_source->nGetPhysicalKind() &&
         FoldedName(m_source->FileName()) == FoldedName(other.m_source->FileName()) && llGetRecordNumber() == other.llGetRecordNumber();
}

// The resolved mark is not copied; only CopyResolve sets it.
void CRecordPosition::CopyPosition(const CRecordPosition& other) {
  m_source = other.m_source;
  m_cursor = other.m_cursor;
  m_positioned = other.m_positioned;
  m_keyNumber = other.m_keyNumber;
  m_changed = other.m_changed;
}

void CRecordPosition::ClonePositionFrom(const CRecordPosition& source, CCloneMap& map) {
  CopyPosition(source);
  if (!source.m_source) return;
  void* known = nullptr;
  // Positions that shared a source must share its clone, so the map is asked first and told of
  // each new clone.
  if (map.bFind(source.m_source, &known)) {
    m_source = static_cast<IPositionSource*>(known);
    return;
  }
  m_source = source.m_source->pCloneSource(map);
  map.Add(source.m_source, m_source);
}

void CRecordPosition::CopyResolve(
    const CRecordPosition& other,
    const std::function<IPositionSource*(uint32_t kind, IPositionSource* object)>& resolve) {
  CopyPosition(other);
  m_resolved = true;
  if (m_source) m_source = resolve(kReferenceDataSource, m_source);
}

void CRecordPosition::EnumerateReferences(const std::function<void(uint32_t kind, uintptr_t value)>& report) const {
  if (m_source) report(kReferenceDataSource, reinterpret_cast<uintptr_t>(m_source));
  if (m_keyNumber >= 0) report(kReferenceKeyNumber, uintptr_t(m_keyNumber));
}

// The key number and the changed and resolved marks stay as they were.
void CRecordPosition::ResetPosition() noexcept {
  m_source = nullptr;
  m_cursor.Invalidate();
  m_positioned = false;
}
