// The further item look-ups of a data file's data source: an item named
// with a table, one of the same name as another file's item, one that must
// be in use, the item taken when none is named; an item's array read as
// one text.
#include <string>

#include "common/values/CTypedValue.h"
#include "database/context/RecordObject.h"
#include "database/datasource/FileDataSource.h"
#include "database/datasource/FileDataSourceErrors.h"
#include "database/descriptions/FileDescription.h"
#include "database/descriptions/ItemDescription.h"
#include "database/records/SourceItem.h"

namespace {


// Whether the item's name folds to the folded text.
bool bNamed(const CSourceItem& item, const std::u16string& folded) {
  return ::FoldedName(item.pGetDescription()->Name()) == folded;
}

std::u16string NumberText(int32_t n) {
  const std::string digits = std::to_string(n);
  // Digits and the minus sign are plain ASCII, so widening each character gives the right text.
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

CSourceItem* CFileDataSource::pFindItemQualified(const std::u16string& name,
                                                 const std::u16string& table) const noexcept {
  // An empty table name matches this source; any other must equal its alias once folded, or the
  // item is not looked up at all.
  if (!table.empty() && ::FoldedName(table) != pszGetAliasFolded()) return nullptr;
  return pFindItem(name);
}

CSourceItem* CFileDataSource::pFindItemLike(const CItemDescription& item) const noexcept {
  const std::u16string folded = ::FoldedName(item.Name());
  // Walked from the end, so when several items fold to the same name the last one wins.
  for (auto at = m_items.rbegin(); at != m_items.rend(); ++at)
    if (bNamed(**at, folded)) return *at;
  return nullptr;
}

CSourceItem& CFileDataSource::pFindItemWithValue(const std::u16string& text) const {
  CSourceItem& item = pGetItemByNameOrNumber(text);
  // An unknown name or number has already raised its error in the look-up above, so this refuses
  // an item that exists but is not usable. The look-up has by then recorded it as the last item.
  if (!item.bIsUsable()) RaiseSourceError(kErrUnknownItem, 2, text, LogicalName());
  return item;
}

const CItemDescription* CFileDataSource::pGetItemDescriptionByName(const std::u16string& name) const noexcept {
  const CSourceItem* item = pFindItem(name);
  return item ? item->pGetDescription() : nullptr;
}

const CItemDescription* CFileDataSource::pGetItemDescriptionAt(uint32_t n) const noexcept {
  const CSourceItem* item = pGetItemAt(n);
  return item ? item->pGetDescription() : nullptr;
}

CSourceItem* CFileDataSource::pChooseDefaultItem() const noexcept {
  if (m_items.empty()) return nullptr;
  // The choice goes from best to weakest: the automatic identifier, the first key that is not
  // composite, the first item that is neither memo nor composite, and at last the first item. Only
  // a source with no items gives null.
  if (CSourceItem* identifier = pGetAutoIdItem()) return identifier;
  for (CSourceItem* item : m_items)
    if (item->pGetDescription()->bIsKey() && !item->pGetDescription()->bIsComposite()) return item;
  for (CSourceItem* item : m_items) {
    const CItemDescription& description = *item->pGetDescription();
    if (!description.bIsMemo() && !description.bIsComposite()) return item;
  }
  return m_items.front();
}

bool CFileDataSource::bHasCompositeKey(const std::u16string& name) const noexcept {
  const std::u16string folded = ::FoldedName(name);
  // A simple item of the same name does not count; the search goes on past it.
  for (const CSourceItem* item : m_items)
    if (item->pGetDescription()->bIsComposite() && bNamed(*item, folded)) return true;
  return false;
}

CSourceItem& CFileDataSource::CheckedItem(int32_t number) const {
  // Numbers start at 1 and ranks at 0, so number 3 reads m_items[2], and callers that hold a rank
  // pass n + 1. The test comes before the subtraction, so 0 and negative numbers end in the error
  // below.
  CSourceItem* item = number >= 1 ? pGetItemAt(uint32_t(number - 1)) : nullptr;
  if (!item) RaiseSourceError(kErrItemBeyondCount, 19, NumberText(number), LogicalName());
  return *item;
}

void CFileDataSource::ReadItemElement(CSourceItem& item, int32_t element, CTypedValue* out) {
  CXError error;
  if (item.bGetValue(*out, element, &error)) return;
  _CXErrorModule7 raised;
  // The read reports its failure in a local error, which is copied into the exception so that it
  // outlives this call.
  raised.Error().CopyFrom(error);
  throw raised;
}

void CFileDataSource::nGetItemArrayValue(int32_t number, int32_t element, const std::u16string& separator,
                                         CTypedValue* out) {
  CSourceItem& item = CheckedItem(number);
  const int32_t dimension = int32_t(item.pGetDescription()->nDimension());
  // Only element -1 of an item with several elements is joined. An item of dimension 1 is read
  // directly, with -1 handed on unchanged.
  if (element != -1 || dimension == 1) return ReadItemElement(item, element, out);
  std::u16string joined;
  for (int32_t at = 1; at <= dimension; ++at) {
    CTypedValue value;
    ReadItemElement(item, at, &value);
    // The separator, a tab when none is given, goes before each element but the first: three
    // elements a, b, c with ";" give "a;b;c".
    if (at > 1) joined += separator.empty() ? u"\t" : separator;
    joined += RecordValueText(value);
  }
  out->SetString(joined.c_str());
}
