// A list bound to a language variable: the variable found by its name, its
// elements (or its rows of members) walked first to last, the owner's
// filter procedure run on each, and a row made from every element kept.
#include <algorithm>

#include "common/strings/CRefString.h"
#include "controls/lists/content/ListContent.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"

// Both ":name" and "@:name" give "name", while "name", ":" and "@:" give the empty text. The
// length test comes first so that source[start] exists when it is read.
std::u16string CListContent::VariableNameOf(const std::u16string& source) noexcept {
  const size_t start = !source.empty() && source.front() == u'@' ? 1 : 0;
  if (source.size() <= start + 1 || source[start] != u':') return u"";
  return source.substr(start + 1);
}

bool CListContent::bBindVariable(const std::u16string& name, uint32_t* error) noexcept {
  variableName_ = name;
  // Without a code context the name is merely kept, so true does not prove that the variable is
  // bound.
  if (!sink_->bHasCodeContext()) return true;
  IListVariable* variable = sink_->pFindVariable(name, error);
  if (!variable) {
    // An error code set by the sink stays; the general one goes in when the code is still zero.
    if (error && !*error) *error = kErrVariableNotFound;
    return false;
  }
  constexpr int32_t kReserveAbove = 1024;
  if (const int32_t size = variable->nSize(); size > kReserveAbove) sink_->ReserveItems(size);
  // The flag is true while the fill runs and then takes the fill's result, so a failed fill leaves
  // the list unbound.
  variableBound_ = true;
  twoLevel_ = false;
  variableBound_ =
      sink_->bAsksMemberRows() ? bFillFromTwoLevelVariable(variable, error) : bFillFromVariable(variable, error);
  variable->Release();
  return variableBound_;
}

bool CListContent::bFillFromVariable(IListVariable* variable, uint32_t* error) noexcept {
  IListElementCursor* cursor = variable->pNewElementCursor();
  if (!cursor) {
    if (error) *error = kErrVariableNotIterable;
    return false;
  }
  return bWalkRows(variable, cursor, error);
}

IListElementCursor* CListContent::OpenVariableView(CVariableView* view, IListVariable* variable) noexcept {
  *view = CVariableView();
  view->cursor = variable->pNewRowCursor(&view->members, &view->rows);
  return view->cursor;
}

bool CListContent::bFillFromTwoLevelVariable(IListVariable* variable, uint32_t* error) noexcept {
  CVariableView view;
  if (!OpenVariableView(&view, variable)) {
    if (error) *error = kErrVariableNotIterable;
    return false;
  }
  if (!view.rows && sink_->bRequiresMemberRows()) {
    // bWalkRows has not taken over the cursor yet, so this early return has to delete it.
    view.cursor->Delete();
    if (error) *error = kErrNoMemberRows;
    return false;
  }
  // Without rows of members the view walks the elements themselves.
  twoLevel_ = view.rows != 0;
  return bWalkRows(variable, view.cursor, error);
}

// The fill over a walk (the content holds it until the fill ends).
bool CListContent::bWalkRows(IListVariable* variable, IListElementCursor* cursor, uint32_t* error) noexcept {
  // A cursor left from an earlier walk is deleted first. From here on elementCursor_ owns the new
  // one, and EndWalk deletes it whether the fill starts or not.
  EndWalk();
  elementCursor_ = cursor;
  if (!sink_->bBeginFill(variable, error)) {
    EndWalk();
    return false;
  }
  treeFill_ = {};
  treeFill_.running = sink_->bFillsTree();
  int32_t result = kElementFailed;
  bool ok = bReadFirstRow(0, &result, error);
  while (ok && result == kElementDelivered && !treeFill_.full) ok = bReadNextRow(0, &result, error);
  sink_->EndFill();
  EndTreeFill();
  EndWalk();
  // Reaching the end of the elements is a success, and so is a full tree, which stops the loop
  // with the result still kElementDelivered.
  return ok && result != kElementFailed;
}

void CListContent::EndWalk() noexcept {
  if (elementCursor_) elementCursor_->Delete();
  elementCursor_ = nullptr;
}

// The next element the filter keeps: kElementDelivered with *element.
int32_t CListContent::nTakeElement(bool first, IListElement** element, uint32_t* error) noexcept {
  *element = nullptr;
  if (!elementCursor_) return kElementFailed;
  const int32_t answer = first ? elementCursor_->nFirst(element) : elementCursor_->nNext(element);
  if (answer != kElementDelivered) return answer;
  if (!filterProcedure_) return kElementDelivered;
  const int32_t filtered = nFilterElement(elementCursor_, nullptr, element, error);
  if (filtered == 0) return kElementDelivered;
  // When the procedure's answer is neither keep nor skip, the element is still held and has to be
  // released here.
  if (*element) (*element)->Release();
  *element = nullptr;
  return filtered == 1 ? kElementsEnded : kElementFailed;
}

bool CListContent::bAddElementRow(IListElement* element, uint32_t* error, int32_t handle) noexcept {
  if (!element) return false;
  CRowValueArray values(sink_->nRowValueCount());
  if (!values.bUsable()) return false;
  // Under the default bFillFromElement, values without a matching column keep this empty text:
  // with three values and two columns the third stays empty.
  for (int32_t c = 0; c < values.nCount(); ++c) ClearToEmptyText(values.pAt(c));
  if (!sink_->bFillFromElement(values, *element, error)) return false;
  if (sink_->bFillsTree()) return bAddElementNode(sink_->MakeItemData(values));
  const int32_t item = sink_->nAppendElementItem(sink_->MakeItemData(values), handle);
  if (item < 0) return false;
  sink_->AfterAdd(item, *element);
  return true;
}

// Runs the procedure on *element and steps along the cursor until an element is not skipped,
// releasing the skipped ones. Returns 0 with a kept element in *element, 2 for another answer, or
// the cursor's own result when it delivers no further element.
int32_t CListContent::nFilterElement(IListElementCursor* first, IListElementCursor* second, IListElement** element,
                                     uint32_t* error) noexcept {
  constexpr int32_t kKeep = 1, kSkip = 0;
  if (!filterProcedure_) return 0;
  IListElementCursor* cursor = first ? first : second;
  int32_t answer = kSkip;
  while (*element) {
    // The procedure is not passed the element, so it is set as the current one just for the length
    // of the call.
    currentElement_ = *element;
    answer = nRunFilterProcedure(error);
    currentElement_ = nullptr;
    if (answer != kSkip) break;
    (*element)->Release();
    *element = nullptr;
    const int32_t step = cursor ? cursor->nNext(element) : kElementFailed;
    if (step != kElementDelivered) return step;
  }
  return answer == kKeep ? 0 : 2;
}

// A memory list keeps the record just read as an item of its own.
void CListContent::AppendCurrentRecordItem() noexcept {
  // The saved position goes to the sink along with the item and is not freed here.
  std::u16string item;
  if (bMemoryMode() && bCurrentItemData(&item))
    sink_->AppendItem(item, source_->nSavePosition(file_.c_str(), pszKeyItem().c_str()));
}

// An empty file is no failure: the result is true, with kElementsEnded in *result. For a variable,
// false means that an element could not be read or added. With kNoDelivery the read happens and
// empty_ is set, but no row is made.
bool CListContent::bReadFirstRow(uint32_t flags, int32_t* result, uint32_t* error) noexcept {
  if (!bVariableSource()) {
    const bool read = bReadFirst() && bSkipRejected(false, error);
    *result = read ? kElementDelivered : kElementsEnded;
    empty_ = !read;
    if (read && !(flags & kNoDelivery)) AppendCurrentRecordItem();
    return true;
  }
  IListElement* element = nullptr;
  *result = nTakeElement(true, &element, error);
  empty_ = *result != kElementDelivered;
  if (*result != kElementDelivered) return *result != kElementFailed;
  const bool added = (flags & kNoDelivery) || bAddElementRow(element, error, element->nIndex());
  element->Release();
  if (!added) *result = kElementFailed;
  return added;
}

// Answers in the same way as bReadFirstRow but leaves empty_ alone, since the first read has
// settled it.
bool CListContent::bReadNextRow(uint32_t flags, int32_t* result, uint32_t* error) noexcept {
  if (!bVariableSource()) {
    const bool read = bReadRowAfter(-1);
    *result = read ? kElementDelivered : kElementsEnded;
    if (read && !(flags & kNoDelivery)) AppendCurrentRecordItem();
    return true;
  }
  IListElement* element = nullptr;
  *result = nTakeElement(false, &element, error);
  if (*result != kElementDelivered) return *result != kElementFailed;
  const bool added = (flags & kNoDelivery) || bAddElementRow(element, error, element->nIndex());
  element->Release();
  if (!added) *result = kElementFailed;
  return added;
}

// The row sink's defaults for variable sources.

bool IListRowSink::bFillFromElement(CRowValueArray& values, IListElement& element, uint32_t*) noexcept {
  // Taking the smaller count keeps the loop within both the row's values and the element's
  // columns.
  const int32_t columns = std::min(values.nCount(), element.nColumns());
  for (int32_t c = 0; c < columns; ++c)
    if (!element.bGetValue(c, values.pAt(c))) return false;
  return true;
}

// The item data is the first value alone; a null value, or one that gives no text, makes an empty
// item rather than a failure.
std::u16string IListRowSink::MakeItemData(const CRowValueArray& values) noexcept {
  const CTypedValue* first = values.pAt(0);
  CRefString text;
  if (!first || first->bIsNull() || first->nGetRefString(&text) != 0 || !text.pszGet()) return u"";
  return text.pszGet();
}
