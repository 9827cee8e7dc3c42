// The value of a combo's list part that is not among its rows yet: a list
// part with a source that is not filled keeps the value written to it and
// the displayed item of the record that stores it, found in the data file,
// until it is filled; then the value selects its row (the combo shows it).
#include "controls/lists/listbox/ListBox.h"
#include "common/values/TypeCodes.h"
#include "controls/appearance/utilities/ValueReaders.h"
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

// The record storing the value gives its stored and displayed items;
// false when the data file holds none. The file keeps its place.
bool CListBox::bReadRecordStoring(const CTypedValue& value, CTypedValue* stored, CTypedValue* displayed) noexcept {
  IListSource* source = pDataFileSource();
  if (!source) return false;
  const int32_t place = source->nSavePosition(linkedFile.c_str(), u"");
  const bool found = source->bSeekFirst(linkedFile.c_str(), storedItem.c_str(), value, ls::kSeekExact) &&
                     source->bFound(linkedFile.c_str()) &&
                     source->bReadItem(linkedFile.c_str(), storedItem.c_str(), stored) &&
                     source->bReadItem(linkedFile.c_str(), displayedItem.c_str(), displayed);
  if (place >= 0) {
    source->bRestorePosition(place, ls::kRestoreKeep);
    source->FreePosition(place);
  }
  source->ClearError();
  return found;
}

bool CListBox::bCacheValueFromFile(const CTypedValue& value) noexcept {
  DropCachedValue();
  if (bReadRecordStoring(value, &cachedStoredValue_, &cachedDisplayedValue_)) return true;
  DropCachedValue();
  return false;
}

bool CListBox::bDisplayTextOfValue(const CTypedValue& value, std::u16string* out) noexcept {
  out->clear();
  CTypedValue copy(value);
  const std::u16string key = TextOf(&copy);
  if (value.bIsEmpty() || key.empty()) return false;
  if (fillMode == kFillByProgram || fillMode == kFillVariable || storedItem.empty()) {
    bool outOfRange = false;
    const int32_t row = nFindRowOfValue(value, &outOfRange);
    if (row < 0) return false;
    GetRowVisibleText(row, *out, 0, nullptr);
    return true;
  }
  if (bKeepsCachedValue() && bStoredValueIs(cachedStoredValue_, value)) {
    CTypedValue displayed(cachedDisplayedValue_);
    *out = TextOf(&displayed);
    return true;
  }
  const std::optional<std::u16string>* kept = pKeptDisplayText(value, key);
  if (!kept) return false;
  if (*kept) *out = **kept;
  return kept->has_value();
}

// The record storing the value is looked for once; the cache is emptied
// when it would grow past its limit.
const std::optional<std::u16string>* CListBox::pKeptDisplayText(const CTypedValue& value,
                                                                const std::u16string& key) noexcept {
  try {
    if (const auto found = displayValueCache_.find(key); found != displayValueCache_.end()) return &found->second;
    CTypedValue stored, displayed;
    std::optional<std::u16string> text;
    if (bReadRecordStoring(value, &stored, &displayed)) text = TextOf(&displayed);
    if (displayValueCache_.size() >= kDisplayValueCacheLimit) displayValueCache_.clear();
    return &displayValueCache_.emplace(key, std::move(text)).first->second;
  } catch (...) {
    return nullptr;
  }
}

void CListBox::SetValueFromCombo(const CTypedValue& value, uint32_t) noexcept {
  CTypedValue copy(value);
  if (extraFirstRow && TextOf(&copy) == extraRowValue) {
    ApplyCachedValue();
    return SetCurrentAndSelect(0);
  }
  if (value.bIsEmpty() || (value.m_nType & kTypeNullBit) || bIsValueEmpty(value)) {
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
