// What the content model reads of its source's descriptions: the file's
// kind, text items, the active filter and its value, the default key, the
// error text; the change of count strategy; the notice of every held row.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/text/TextCompare.h"
#include "common/values/TypeCodes.h"
#include "controls/lists/content/ListContent.h"
#include "platform/ui/Queue.h"

namespace ui = platform::ui;

namespace {

constexpr int32_t kPropertySourceKind = 12, kPropertyFilterLower = 103, kPropertyFilterUpper = 104;
constexpr int32_t kTextItemKinds[] = {2, 10, 14, 15};
constexpr uint32_t kIgnoreCaseAndAccents = 3;

// Source kinds whose running count stops when the engine can count them.
bool bCountsByEngineLater(int32_t kind) { return kind == 55 || kind == 57 || (kind >= 60 && kind <= 76); }

// Two bounds of a filter hold the same value.
bool bSameValue(const CTypedValue& first, const CTypedValue& second) {
  // Empty bounds do not count as a shared value, even when both are empty.
  if (first.nLowType() != second.nLowType() || first.bIsEmpty()) return false;
  CTypedValue a(first), b(second);
  const char16_t *textA = nullptr, *textB = nullptr;
  if (a.nGetTextW(&textA) == 0 && b.nGetTextW(&textB) == 0)
    return std::u16string_view(textA ? textA : u"") == std::u16string_view(textB ? textB : u"");
  uint32_t size = 0;
  a.nGetRawSize(&size);
  // The first value's size serves for both, since the types are equal, and the limit keeps the
  // comparison within kTypedValueDataSize bytes.
  return std::memcmp(a.pData(), b.pData(), std::min(size, kTypedValueDataSize)) == 0;
}

}  // namespace

// Gives 0 when the list is unbound, when the property cannot be read, or when its type is neither
// Boolean nor one of the two 32-bit integers.
int32_t CListContent::nGetSourceKind() noexcept {
  if (!bound_ || file_.empty()) return 0;
  CTypedValue value;
  if (!source_->bFileProperty(file_.c_str(), kPropertySourceKind, &value)) return 0;
  const uint8_t type = value.nLowType();
  int32_t kind = 0;
  if (type == kTypeBoolean || type == kTypeUInt32 || type == kTypeInt32) value.nGetInt32(&kind);
  return kind;
}

bool CListContent::bIsTextItem(const std::u16string& item) noexcept {
  if (!bound_) return false;
  const int32_t kind = source_->nItemKind(file_.c_str(), item.c_str());
  for (int32_t text : kTextItemKinds)
    if (kind == text) return true;
  return false;
}

bool CListContent::bGetFilterText(std::u16string* text) noexcept {
  if (!bound_ || file_.empty() || !source_->bFilterActive(file_.c_str())) return false;
  const char16_t* filter = source_->pszFilterText(file_.c_str());
  if (!filter || !*filter) return false;
  *text = filter;
  return true;
}

// Succeeds only for a filter on a single value. Bounds such as those SetPrefixFilter makes from
// the text "ab" differ and give false. *text may already be set by then, so the result has to be
// checked before using it.
bool CListContent::bGetFilterValue(std::u16string* text, CTypedValue* value) noexcept {
  if (!bGetFilterText(text)) return false;
  CTypedValue lower, upper;
  if (!source_->bFileProperty(file_.c_str(), kPropertyFilterLower, &lower) ||
      !source_->bFileProperty(file_.c_str(), kPropertyFilterUpper, &upper))
    return false;
  if (!bSameValue(lower, upper)) return false;
  *value = lower;
  return true;
}

// A filter on another key than the browse key counts as reordering; names that differ just in case
// or accents count as the same key.
bool CListContent::bFilterReordersRows() noexcept {
  const std::u16string browseKey = pszKeyItem();
  std::u16string filterKey;
  return bound_ && !browseKey.empty() && source_->bFilterKeyItem(file_.c_str(), &filterKey) &&
         nCompareText(filterKey.c_str(), browseKey.c_str(), kIgnoreCaseAndAccents) != 0;
}

void CListContent::AppendBrowseKeyValue(std::vector<CTypedValue>* keys) noexcept {
  // emplace_back can throw, and an exception leaving this noexcept method would end the program.
  try {
    CTypedValue& value = keys->emplace_back();
    source_->bReadItem(file_.c_str(), pszKeyItem().c_str(), &value);
  } catch (...) {
    // A short list of values leaves the rows in the order read.
  }
}

// Changes state as well as testing it: the text of an active filter becomes keyItem_ before the
// comparison. The default key comes from the sink, or from the source if the sink names none.
bool CListContent::bKeyChanged(std::u16string* defaultKey) noexcept {
  if (!bound_) return false;
  std::u16string filter;
  if (bGetFilterText(&filter)) keyItem_ = filter;
  *defaultKey = sink_->DefaultBrowseItem();
  if (defaultKey->empty()) {
    const char16_t* key = source_->pszDefaultKeyItem(file_.c_str());
    *defaultKey = key ? key : u"";
  }
  return nCompareText(keyItem_.c_str(), defaultKey->c_str(), kIgnoreCaseAndAccents) != 0;
}

const char16_t* CListContent::pszErrorText() noexcept {
  const char16_t* text = source_ ? source_->pszErrorText() : nullptr;
  return text ? text : u"";
}

// True when counting has just gone from iteration to another way, so the old strategy is noted
// before UpdateCountStrategy changes it. If a background count is still running for one of the
// kinds above, it is stopped and its result thrown away.
bool CListContent::bSourceChanged() noexcept {
  if (!bound_) return false;
  const bool byIteration = countByIteration_;
  UpdateCountStrategy();
  if (!byIteration || countByIteration_) return false;
  if (bCountsByEngineLater(nGetSourceKind()) && backgroundRunning_) {
    if (timerWindow_) ui::PostMessage(timerWindow_, kMsgFillEnded, 0, 0);
    FreeBackgroundCursor();
    StopBackground();
    backgroundRunning_ = false;
    rowsCounted_ = 0;
    cachedCount_ = -1;
    sink_->BackgroundStepped(true);
  }
  return true;
}

// A pinned row may lie outside the window, so pins are announced separately; a pinned row inside
// it is announced again.
void CListContent::NotifyAllRows(uint32_t flags, uint32_t) noexcept {
  for (size_t index = 0; index < rows_.size(); ++index) sink_->RowChanged(firstRow_ + int32_t(index), flags);
  for (const CRowPin* pin : {&currentPin_, &lastPositionPin_})
    if (pin->row != -1) sink_->RowChanged(pin->row, flags);
  for (const CRowPin& pin : pins_)
    if (pin.row != -1) sink_->RowChanged(pin.row, flags);
}
