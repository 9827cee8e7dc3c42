// The overlap lists of a field: the overlapping fields drawn before it
// (kept sorted by order number) and after it (in insertion order), each
// holding one reference, and leaving them so that both sides of every link
// let go.
#include <algorithm>

#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/WindowFieldList.h"

namespace {

bool bErase(std::vector<CField*>& list, const CField* field) {
  auto at = std::find(list.begin(), list.end(), field);
  if (at == list.end()) return false;
  list.erase(at);
  return true;
}

}  // namespace

int32_t nCompareOrder(const CField* a, const CField* b) noexcept {
  return a->nOrder == b->nOrder ? 0 : a->nOrder < b->nOrder ? -1 : 1;
}

void CField::AddOverlap(CField* other) noexcept {
  if (!other || other == this || other->nOrder == nOrder) return;
  if (other->nLevel() >= nLevel()) {
    if (bIsInListAbove(other)) return;
    lstAbove.push_back(other);
  } else {
    if (std::find(lstBelow.begin(), lstBelow.end(), other) != lstBelow.end()) return;
    auto at = std::find_if(lstBelow.begin(), lstBelow.end(), [&](const CField* f) { return f->nOrder > other->nOrder; });
    lstBelow.insert(at, other);
  }
  other->nAddReference();
}

bool CField::bIsInListAbove(const CField* other) const noexcept {
  return std::find(lstAbove.begin(), lstAbove.end(), other) != lstAbove.end();
}

bool CField::bIsLinkedWith(const CField* other) const noexcept {
  return bIsInListAbove(other) || std::find(lstBelow.begin(), lstBelow.end(), other) != lstBelow.end();
}

bool CField::bRemoveOverlap(CField* other, bool fromAbove) noexcept {
  if (!bErase(fromAbove ? lstAbove : lstBelow, other)) return false;
  other->nReleaseReference();
  return true;
}

void CField::ReleaseOverlapLists() noexcept {
  std::vector<CField*> released;
  released.swap(lstBelow);
  released.insert(released.end(), lstAbove.begin(), lstAbove.end());
  lstAbove.clear();
  for (CField* field : released) field->nReleaseReference();
}

namespace {

// Takes this field out of the opposite lists of its neighbours that the
// predicate selects; each such neighbour's reference on it goes.
template <class Select>
void LeaveNeighbours(CField* self, const std::vector<CField*>& below, const std::vector<CField*>& above, Select select) {
  self->nAddReference();
  std::vector<CField*> neighbours(below);
  for (CField* field : neighbours)
    if (select(field)) field->bRemoveOverlap(self, true);
  neighbours = above;
  for (CField* field : neighbours)
    if (select(field)) field->bRemoveOverlap(self, false);
  self->nReleaseReference();
}

}  // namespace

void CField::LeaveAllOverlaps() noexcept {
  LeaveNeighbours(this, lstBelow, lstAbove, [](CField*) { return true; });
}

void CField::LeaveForeignOverlaps() noexcept {
  CWindowFieldList* own = pContainer;
  LeaveNeighbours(this, lstBelow, lstAbove, [own](CField* field) { return field->pContainer != own; });
  for (bool fromAbove : {false, true}) {
    std::vector<CField*> members(fromAbove ? lstAbove : lstBelow);
    for (CField* field : members)
      if (field->pContainer != own) bRemoveOverlap(field, fromAbove);
  }
}

void CField::ForgetOverlaps() noexcept {
  LeaveAllOverlaps();
  ReleaseOverlapLists();
}

void CField::SetFieldOrderNumber(int32_t number) noexcept {
  nOrder = number;
  RecomputeOverlaps(1);
}

void CField::RecomputeOverlaps(int32_t mode) noexcept {
  ForgetOverlaps();
  if (!pContainer) return;
  pContainer->RebuildOrderArray();
  for (uint32_t i = 0; i < pContainer->nCount(); ++i) {
    CField* other = pContainer->pFieldAt(i);
    if (other == this || !CWindowFieldList::bFieldsOverlap(this, other, false)) continue;
    AddOverlap(other);
    other->AddOverlap(this);
  }
  if (hWnd() && (mode & 1)) {
    InvalidateField(nullptr, 0);
    for (CField* above : std::vector<CField*>(lstAbove)) above->InvalidateField(nullptr, 0);
  }
}
