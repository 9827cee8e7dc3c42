// The value of a combo's list part that is not among its rows yet: a list
// part with a source that is not filled keeps the value written to it and
// the displayed item of the record that stores it, found in the data file,
// until it is filled; then the value selects its row (the combo shows it).
#include "controls/lists/listbox/ListBox.h"
#include "common/values/TypeCodes.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"

namespace ls = listsource;

namespace {
constexpr uint32_t kFillForCachedValue = 17;
}  // namespace

bool CListBox::bValueNotInList() noexcept {
  return fillMode != kFillByProgram && fillMode != kFillVariable && !linkedFile.empty() && linkedFile[0] != u':' &&
         owningCombo && nGetControlType() == kControlType && !storedItem.empty() && nGetValidCurrentRow() < 0 &&
         !content_.bBound() && pFieldDatabaseContext();
}

void CListBox::DropCachedValue() noexcept {
  cachedStoredValue_ = CTypedValue();
  cachedDisplayedValue_ = CTypedValue();
}

// The record storing the value gives the cached values; false when the
// data file holds none.
bool CListBox::bCacheValueFromFile(const CTypedValue& value) noexcept {
  DropCachedValue();
  IListSource* source = pDataFileSource();
  if (!source) return false;
  const int32_t place = source->nSavePosition(linkedFile.c_str(), u"");
  const bool found = source->bSeekFirst(linkedFile.c_str(), storedItem.c_str(), value, ls::kSeekExact) &&
                     source->bFound(linkedFile.c_str()) &&
                     source->bReadItem(linkedFile.c_str(), storedItem.c_str(), &cachedStoredValue_) &&
                     source->bReadItem(linkedFile.c_str(), displayedItem.c_str(), &cachedDisplayedValue_);
  if (place >= 0) {
    source->bRestorePosition(place, ls::kRestoreKeep);
    source->FreePosition(place);
  }
  source->ClearError();
  if (!found) DropCachedValue();
  return found;
}

void CListBox::SetValueFromCombo(const CTypedValue& value, uint32_t) noexcept {
  CTypedValue copy(value);
  if (extraFirstRow && TextOf(&copy) == extraRowValue) {
    ApplyCachedValue();
    return SetCurrentAndSelect(0);
  }
  const char16_t* text = nullptr;
  const bool emptyText = copy.nGetTextW(&text) == 0 && (!text || !*text);
  if (value.bIsEmpty() || (value.m_nType & kTypeNullBit) || emptyText) {
    DropCachedValue();
    return SetCurrentAndSelect(-1);
  }
  if (bValueNotInList()) {
    if (!bCacheValueFromFile(value)) SetCurrentAndSelect(-1);
    return;
  }
  SetValue(value);
  EnsureCurrentVisible();
}

void CListBox::ApplyCachedValue() noexcept {
  if (!owningCombo || !bValueNotInList()) return;
  const CTypedValue cached = cachedStoredValue_;
  if (!nBoundOperation(kFillForCachedValue, pDataFileSource(), nullptr)) return;
  DropCachedValue();
  if (!cached.bIsEmpty()) SetValue(cached);
}
