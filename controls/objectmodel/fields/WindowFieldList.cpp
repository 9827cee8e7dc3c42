#include "controls/objectmodel/fields/WindowFieldList.h"

#include <algorithm>
#include <cstdint>

#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/FieldNesting.h"
#include "platform/gdi/Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/ui/Input.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

CWindowFieldList* pFieldList(CField* window) noexcept { return dynamic_cast<CWindowFieldList*>(window); }

CWindowFieldList::CWindowFieldList() = default;

CWindowFieldList::~CWindowFieldList() { ClearFields(); }

bool CWindowFieldList::bContains(const CField* field) const noexcept {
  return std::find(fields_.begin(), fields_.end(), field) != fields_.end();
}

int32_t CWindowFieldList::nLargestTabIndex() const noexcept {
  int32_t largest = -1;
  for (const CField* field : fields_)
    if (field->bTabStop) largest = std::max(largest, field->nTabIndex);
  return largest;
}

int32_t CWindowFieldList::nNextTabIndex() const noexcept {
  const int32_t largest = nLargestTabIndex();
  return largest == INT32_MAX ? largest : largest + 1;
}

int32_t CWindowFieldList::nLargestOrder() const noexcept {
  int32_t largest = 0;
  for (const CField* field : fields_) largest = std::max(largest, field->nOrder);
  return largest;
}

void CWindowFieldList::AddField(CField* field, uint32_t flags) noexcept {
  if (!field) return;
  if (field->bTabStop && field->nTabIndex != CField::kLoading) {
    if (field->nTabIndex == CField::kNoTabIndex) field->nTabIndex = nNextTabIndex();
    else
      for (CField* other : fields_)
        if (other->bTabStop && other->nTabIndex >= field->nTabIndex && other->nTabIndex < INT32_MAX)
          ++other->nTabIndex;
  }
  fields_.push_back(field);
  field->SetContainerList(this);
  field->nAddReference();
  if (field->nOrder != CField::kLoading) {
    const int32_t count = int32_t(fields_.size());
    if (field->nOrder > count) field->nOrder = count;
    if (field->nOrder > 0) {
      for (CField* other : fields_)
        if (other != field && other->nOrder >= field->nOrder && other->nOrder < INT32_MAX) ++other->nOrder;
      order_.insert(order_.begin() + std::min<size_t>(order_.size(), size_t(field->nOrder - 1)), field);
    } else {
      field->nOrder = std::min(nLargestOrder(), INT32_MAX - 1) + 1;
      RefreshOrderAndOverlaps(false);
    }
  }
  OwnerLearns(field);
  if (flags & kAddRegister) bRegisterField(field);
}

bool CWindowFieldList::bRemoveField(CField* field, uint32_t flags) noexcept {
  auto at = std::find(fields_.begin(), fields_.end(), field);
  if (at == fields_.end()) return false;
  UnregisterWithSubFields(field);
  if (field->bTabStop && field->nTabIndex != CField::kLoading)
    for (CField* other : fields_)
      if (other->bTabStop && other->nTabIndex > field->nTabIndex) --other->nTabIndex;
  const bool atOwnSlot = field->nOrder > 0 && pFieldAtOrder(uint32_t(field->nOrder - 1)) == field;
  if (!(flags & kRemoveKeepOrder) || atOwnSlot) {
    for (CField* other : fields_)
      if (other != field && other->nOrder >= field->nOrder) --other->nOrder;
    order_.erase(std::remove(order_.begin(), order_.end(), field), order_.end());
  }
  field->SetContainerList(nullptr);
  if (!(flags & kRemoveKeepOwner)) OwnerForgets(field);
  fields_.erase(at);
  ReleaseField(field);
  return true;
}

// The list's reference goes, and with it the overlaps that would keep the
// field alive through its neighbours.
void CWindowFieldList::ReleaseField(CField* field) noexcept {
  field->ForgetOverlaps();
  field->nReleaseReference();
}

void CWindowFieldList::ClearFields() noexcept {
  if (pEnclosingList())
    for (CField* field : fields_) pEnclosingList()->UnregisterWithSubFields(field);
  std::vector<CField*> fields;
  fields.swap(fields_);
  order_.clear();
  elements_.Clear();
  names_.Clear();
  for (CField* field : fields) field->SetContainerList(nullptr);
  for (CField* field : fields) {
    OwnerForgets(field);
    field->Detach();
    field->nReleaseReference();
  }
}

bool CWindowFieldList::bRegisterField(CField* field) noexcept { return bRegisterFieldAs(field, field->pszGetName()); }

// A name met twice keeps its first holder unless the newcomer is preferred
// (bPreferOver); a refused duplicate is no error. The name then goes to the
// enclosing containers too.
bool CWindowFieldList::bRegisterFieldAs(CField* field, const char16_t* name) noexcept {
  if (!field || !name || !*name) return false;
  CField* old = static_cast<CField*>(elements_.pFind(name));
  if (old && !bPreferOver(field, old)) return false;
  if (old) elements_.bRemoveName(name);
  if (!elements_.bAddName(name, field)) return false;
  CField* holder = static_cast<CField*>(names_.pFind(name));
  if (!holder) names_.bAddName(name, field);
  else if (holder != field && bPreferOver(field, holder)) {
    names_.bRemoveName(name);
    names_.bAddName(name, field);
  }
  return RegisterInEnclosing(field, name);
}

bool CWindowFieldList::RegisterInEnclosing(CField* field, const char16_t* name) noexcept {
  CWindowFieldList* enclosing = pEnclosingList();
  if (!enclosing || enclosing == this) return true;
  CField* owner = pOwnerField();
  if (owner && owner->bIsNamed(name)) return true;
  enclosing->bRegisterFieldAs(field, name);
  return true;
}

CWindowFieldList* CWindowFieldList::pEnclosingList() noexcept {
  CField* owner = pOwnerField();
  return owner ? owner->pContainer : nullptr;
}

// The container a field lies in belongs to this one's owner and the old
// one's does not; or the same for the fields that hold them; or both lie
// under the same owner and only the old one is a stand-alone column.
bool CWindowFieldList::bPreferOver(CField* field, CField* old) noexcept {
  CField* owner = pOwnerField();
  CField* ownerOfNew = field->pContainer ? field->pContainer->pOwnerField() : nullptr;
  CField* ownerOfOld = old->pContainer ? old->pContainer->pOwnerField() : nullptr;
  if (owner && ownerOfNew == owner && ownerOfOld != owner) return true;
  if (owner && field->pContainerField == owner && old->pContainerField != owner) return true;
  constexpr uint32_t kColumnKind = 56;
  return ownerOfNew && ownerOfNew == ownerOfOld && old->nGetControlType() == kColumnKind &&
         field->nGetControlType() != kColumnKind;
}

void CWindowFieldList::UnregisterField(CField* field) noexcept { UnregisterFieldAs(field, field->pszGetName()); }

// Here, then in every container that encloses this one.
void CWindowFieldList::UnregisterFieldAs(CField* field, const char16_t* name) noexcept {
  if (!name) return;
  CWindowFieldList* list = this;
  for (int depth = 0; list && depth < kDeepestNesting; ++depth) {
    if (list->names_.pFind(name) == field) list->names_.bRemoveName(name);
    if (list->elements_.pFind(name) == field) list->elements_.bRemoveName(name);
    CWindowFieldList* enclosing = list->pEnclosingList();
    list = enclosing == list ? nullptr : enclosing;
  }
}

// A field that leaves takes its own name and those of the fields it holds
// out of the maps.
void CWindowFieldList::UnregisterWithSubFields(CField* field) noexcept {
  UnregisterField(field);
  std::vector<CField*> subFields;
  try {
    field->CollectSubFields(subFields);
  } catch (...) {
  }
  for (CField* sub : subFields) UnregisterField(sub);
}

CField* CWindowFieldList::pFindField(const char16_t* name) noexcept {
  if (!name || !*name) return nullptr;
  return static_cast<CField*>(names_.pFind(name));
}

CField* CWindowFieldList::pFindElement(const char16_t* name, uint32_t kind) noexcept {
  constexpr uint32_t kAnyElement = 1, kAnyElement2 = 4;
  if (!name || !*name) return nullptr;
  if (kind == kAnyElement || kind == kAnyElement2) return static_cast<CField*>(elements_.pFind(name));
  if (CField* field = pFindField(name)) return field;
  return static_cast<CField*>(elements_.pFind(name));
}

// ---- Tab order -----------------------------------------------------------------

CField* pFirstInTabOrderOf(const std::vector<CField*>& fields) noexcept {
  CField* best = nullptr;
  for (CField* field : fields) {
    if (!field->bCanTakeFocus() || field->nTabIndex == CField::kNoTabIndex) continue;
    if (field->nTabIndex == 0) return field;
    if (!best || field->nTabIndex < best->nTabIndex) best = field;
  }
  return best;
}

CField* CWindowFieldList::pFirstInTabOrder() noexcept { return pFirstInTabOrderOf(fields_); }

CField* CWindowFieldList::pLastInTabOrder() noexcept {
  CField* best = nullptr;
  for (CField* field : fields_)
    if (field->bCanTakeFocus() && field->nTabIndex > -1 && (!best || field->nTabIndex > best->nTabIndex))
      best = field;
  return best;
}

CField* CWindowFieldList::pNextInTabOrder(int32_t index) noexcept {
  CField* best = nullptr;
  for (CField* field : fields_) {
    if (!field->bCanTakeFocus() || field->nTabIndex <= index) continue;
    if (field->nTabIndex == index + 1) return field;
    if (!best || field->nTabIndex < best->nTabIndex) best = field;
  }
  return best;
}

CField* CWindowFieldList::pPrevInTabOrder(int32_t index) noexcept {
  CField* best = nullptr;
  for (CField* field : fields_) {
    if (!field->bCanTakeFocus() || field->nTabIndex >= index || field->nTabIndex < 0) continue;
    if (field->nTabIndex == index - 1) return field;
    if (!best || field->nTabIndex > best->nTabIndex) best = field;
  }
  return best;
}

CField* CWindowFieldList::pFocusAfter(CField* field) noexcept {
  if (field && !bContains(field) && field->pContainerField && bContains(field->pContainerField))
    field = field->pContainerField;
  if (!field || !bContains(field)) return pFirstInTabOrder();
  CField* next = pNextInTabOrder(field->nTabIndex);
  return next ? next : pFirstInTabOrder();
}

CField* CWindowFieldList::pFocusBefore(CField* field) noexcept {
  if (field && !bContains(field) && field->pContainerField && bContains(field->pContainerField))
    field = field->pContainerField;
  if (!field || !bContains(field)) return pLastInTabOrder();
  CField* previous = pPrevInTabOrder(field->nTabIndex);
  return previous ? previous : pLastInTabOrder();
}

namespace {
void GiveFocus(CField* target, CField* fallback) {
  if (target && target->hWnd()) target->bSetFocus(CField::kReasonMovedOn, nullptr);
  else if (!target && fallback && fallback->pWindow && fallback->pWindow->hWnd())
    ui::SetFocus(fallback->pWindow->hWnd());
}
}  // namespace

void CWindowFieldList::SetFocusToField(CField* field) noexcept { GiveFocus(pFocusAfter(field), field); }

void CWindowFieldList::SetFocusBack(CField* field) noexcept { GiveFocus(pFocusBefore(field), field); }

// ---- Display order -------------------------------------------------------------

void CWindowFieldList::SetOrderNumber(CField* field, int32_t number) noexcept {
  const int32_t count = int32_t(fields_.size());
  number = std::clamp(number, 1, count + 1);
  const int32_t current = std::min(field->nOrder, count);
  if (number == current) return;
  for (CField* other : fields_) {
    if (other == field) continue;
    if (number > current && other->nOrder >= current && other->nOrder <= number) --other->nOrder;
    else if (number < current && other->nOrder >= number && other->nOrder <= current) ++other->nOrder;
  }
  field->nOrder = number > count ? count : number;
  RefreshOrderAndOverlaps(false);
  ApplyZOrder(field);
}

void CWindowFieldList::CompactOrderNumbers() noexcept {
  if (int32_t(fields_.size()) >= nLargestOrder()) return;
  std::vector<CField*> sorted = fields_;
  std::stable_sort(sorted.begin(), sorted.end(), [](const CField* a, const CField* b) { return a->nOrder < b->nOrder; });
  for (size_t i = 0; i < sorted.size(); ++i) sorted[i]->nOrder = int32_t(i + 1);
}

void CWindowFieldList::FillOrderNumbers() noexcept {
  const int32_t count = int32_t(fields_.size());
  for (CField* field : fields_) {
    if (field->nOrder != 0) continue;
    for (int32_t number = count; number >= 1; --number) {
      auto used = [&](const CField* other) { return other->nOrder == number; };
      if (std::none_of(fields_.begin(), fields_.end(), used)) {
        field->nOrder = number;
        break;
      }
    }
  }
}

void CWindowFieldList::RebuildOrderArray() noexcept {
  order_.assign(fields_.size(), nullptr);
  for (CField* field : fields_)
    if (field->nOrder >= 1 && size_t(field->nOrder) <= order_.size()) order_[size_t(field->nOrder - 1)] = field;
  AfterOrderRebuilt();
}

void CWindowFieldList::RefreshOrderAndOverlaps(bool fill) noexcept {
  for (CField* field : fields_) field->ForgetOverlaps();
  if (fill) FillOrderNumbers();
  RebuildOrderArray();
  for (size_t i = 0; i < order_.size(); ++i)
    for (size_t j = i + 1; j < order_.size(); ++j)
      if (bFieldsOverlap(order_[i], order_[j], fill)) {
        order_[i]->AddOverlap(order_[j]);
        order_[j]->AddOverlap(order_[i]);
      }
}

void CWindowFieldList::AddCoveringField(CField* field) noexcept {
  constexpr uint16_t kAnchoring = 0x000F;
  bool first = true;
  for (CField* other : std::vector<CField*>(fields_)) {
    if (other == field) continue;
    const ui::Rect rect = other->DescribedRect();
    if (!(other->nAnchorFlags() & kAnchoring) && (rect.right < 0 || rect.bottom < 0)) continue;
    const bool linked = field->bIsLinkedWith(other);
    if (first && linked) return;
    first = false;
    if (linked) continue;
    field->AddOverlap(other);
    other->AddOverlap(field);
  }
}

bool CWindowFieldList::bFieldsOverlap(const CField* a, const CField* b, bool useDescribed) noexcept {
  if (!a || !b || a == b) return false;
  const ui::Rect ra = useDescribed ? a->DescribedRect() : a->CurrentRect();
  const ui::Rect rb = useDescribed ? b->DescribedRect() : b->CurrentRect();
  return ra.left < rb.right && rb.left < ra.right && ra.top < rb.bottom && rb.top < ra.bottom;
}

void CWindowFieldList::PaintFieldsInOrder(ui::Hdc dc, int32_t dx, int32_t dy) noexcept {
  for (CField* field : order_) {
    if (!field || !field->bIsVisibleInPlane()) continue;
    const ui::Rect rect = field->CurrentRect();
    const int32_t saved = platform::gdi::SaveDc(dc);
    platform::gdi::IntersectClipRect(dc, rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
    const ui::Point origin{field->nX + dx, field->nY + dy};
    field->PaintInto(dc, CField::kPaintSelf | CField::kPaintChildren, &origin);
    platform::gdi::RestoreDc(dc, saved);
  }
}

// ---- Walks, z order and flags ------------------------------------------------

void CWindowFieldList::CollectFields(std::vector<CField*>& list) noexcept {
  for (CField* field : fields_) {
    list.push_back(field);
    field->CollectSubFields(list);
  }
}

bool CWindowFieldList::bContainsDeep(const CField* field) noexcept {
  if (bContains(field)) return true;
  std::vector<CField*> all;
  CollectFields(all);
  return std::find(all.begin(), all.end(), field) != all.end();
}

uint32_t CWindowFieldList::nCountVisible() noexcept {
  uint32_t count = uint32_t(fields_.size());
  for (CField* field : fields_) count += field->nGetElementCount();
  return count;
}

ILanguageObject* CWindowFieldList::pFieldAtIndex(uint32_t index) noexcept {
  for (CField* field : fields_) {
    if (index == 0) return field;
    --index;
    const uint32_t elements = field->nGetElementCount();
    if (index < elements) return field->pSubElementAt(index);
    index -= elements;
  }
  return nullptr;
}

void CWindowFieldList::MoveInList(CField* field, uint32_t position) noexcept {
  auto at = std::find(fields_.begin(), fields_.end(), field);
  if (at == fields_.end()) return;
  fields_.erase(at);
  fields_.insert(fields_.begin() + std::min<size_t>(position, fields_.size()), field);
}

void CWindowFieldList::SetFieldsModified(uint32_t flag) noexcept {
  for (CField* field : fields_) field->SetModified((flag & 1) != 0);
}

bool CWindowFieldList::bAnyFieldModified() const noexcept {
  return std::any_of(fields_.begin(), fields_.end(),
                     [](const CField* field) { return field->bIsModified(); });
}

void CWindowFieldList::UpdateStyles() noexcept {
  std::vector<CField*> all;
  CollectFields(all);
  for (CField* field : all) field->ApplyWindowStyle();
}

std::vector<CField*> CWindowFieldList::ZOrderSorted() const {
  std::vector<CField*> sorted = fields_;
  std::stable_sort(sorted.begin(), sorted.end(), [](CField* a, CField* b) {
    if (a->bIsAlwaysInFront() != b->bIsAlwaysInFront()) return a->bIsAlwaysInFront();
    return a->nOrder > b->nOrder;
  });
  return sorted;
}

namespace {
constexpr uint32_t kZOrderOnly = ui::SWP_NOACTIVATE | ui::SWP_NOMOVE | ui::SWP_NOSIZE;
void PlaceBelow(CField* field, ui::Hwnd above) {
  if (field->hWnd()) ui::SetWindowPosition(field->hWnd(), above ? above : ui::HWND_TOP, 0, 0, 0, 0, kZOrderOnly);
}
}  // namespace

void CWindowFieldList::PlaceInZOrder(CField* field) noexcept {
  if (!field || !field->hWnd()) return;
  if (field->bIsAlwaysInFront()) return PlaceBelow(field, 0);
  const std::vector<CField*> sorted = ZOrderSorted();
  auto at = std::find(sorted.begin(), sorted.end(), field);
  PlaceBelow(field, at == sorted.begin() || at == sorted.end() ? 0 : (*(at - 1))->hWnd());
}

void CWindowFieldList::ApplyZOrder(CField* field) noexcept {
  const int32_t count = int32_t(fields_.size());
  if (field && !field->bIsAlwaysInFront() && field->nOrder >= 1 && field->nOrder <= count) {
    CField* next = field->nOrder < count ? pFieldAtOrder(uint32_t(field->nOrder)) : nullptr;
    PlaceBelow(field, next ? next->hWnd() : 0);
  }
  const std::vector<CField*> sorted = ZOrderSorted();
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
    if ((*it)->bIsAlwaysInFront()) PlaceBelow(*it, 0);
}

int32_t CWindowFieldList::ExcludeFieldsFromClip(ui::Hdc dc, int32_t dx, int32_t dy) noexcept {
  const int32_t saved = platform::gdi::SaveDc(dc);
  for (CField* field : fields_) {
    const uint32_t background = field->nBackgroundColour();
    if (!field->bIsVisibleInPlane() || background == kNoColour || background == kNoColourAlt) continue;
    const ui::Rect rect = field->CurrentRect();
    platform::gdi::ExcludeClipRect(dc, rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy);
  }
  return saved;
}

bool CWindowFieldList::ValidateFields(void* context) noexcept {
  for (CField* field : ZOrderSorted()) {
    if (field->hWnd()) continue;
    std::u16string refusal, description;
    if (field->bCheckAgainst(context, &refusal, &description)) continue;
    SetPendingError(kErrFieldRefused, field->pszGetName(), description.c_str(), refusal.c_str());
    return false;
  }
  return true;
}

// A negative position takes the field out of the tab order.
void CWindowFieldList::MoveInTabOrder(CField* field, int32_t position) noexcept {
  if (!field || !bContains(field)) return;
  if (field->nTabIndex >= 0)
    for (CField* other : fields_)
      if (other != field && other->bTabStop && other->nTabIndex > field->nTabIndex) --other->nTabIndex;
  field->nTabIndex = CField::kNoTabIndex;
  if (position < 0 || !field->bTabStop) return;
  int32_t stops = 0;
  for (CField* other : fields_)
    if (other != field && other->bTabStop && other->nTabIndex >= 0) ++stops;
  position = std::min(position, stops);
  for (CField* other : fields_)
    if (other != field && other->bTabStop && other->nTabIndex >= position && other->nTabIndex < INT32_MAX)
      ++other->nTabIndex;
  field->nTabIndex = position;
}
