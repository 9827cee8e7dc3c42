/*
 * Runs the operations of the language on one collection value, from counting and adding to
 * sorting, seeking and taking. A function asks call.collection for an interface, keeps it in an
 * SHeld until it returns, calls one operation on it and, bCollectionCount aside, lets bDone turn
 * the status into true or false. Where a second interface can do the same work, nAskWithFallback
 * tries both and the caller switches on its answer. Sorts first check the options word and then
 * pack what remains of it into an SSortRequest. Failures travel as false plus an entry in
 * call.pError, and the first error reported by a collection is kept over the general 1162.
 */
#include "vm/builtins/collections/CollectionFunctions.h"

#include <functional>
#include <string>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/strings/TextOrEmpty.h"
#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/pendingcalls/ProcedureCalls.h"

namespace {

// The order options word.
constexpr uint32_t kOrderKindMask = 0xF;
constexpr uint32_t kOrderAlternative = 0x8000;
// These bits reach the collection unchanged; the kind and kOrderAlternative are used up here and
// cut off.
constexpr uint32_t kOrderPassedBits = 0x019F0000;
// The narrower set for the unique sorts: it lacks 0x00880000 of kOrderPassedBits, so options
// 0x00880003 pass on 0x00880000 in a plain sort and 0 in a unique one.
constexpr uint32_t kOrderStepsPassedBits = 0x01170000;
enum : uint32_t {
  kOrderAscending = 0,
  // Kinds 0 and 1 sort alike in bCollectionOrder, but ArraySortSteps accepts only 0 of the two.
  kOrderAscendingToo = 1,
  kOrderDescending = 2,
  kOrderByMembers = 3,
  kOrderTextAndValue = 4,
  kOrderProcedure = 5,
  kOrderFourthForm = 6,
};

// An interface held for one call.
template <class Interface>
struct SHeld {
  // Null until a request fills it; the destructor then gives back exactly one reference.
  Interface* p = nullptr;
  SHeld() = default;
  // Copying is barred because two holders of one pointer would release it twice.
  SHeld(const SHeld&) = delete;
  SHeld& operator=(const SHeld&) = delete;
  ~SHeld() {
    if (p)
      p->Release();
  }
  // The request writes the pointer straight into p. Use a holder for one successful request only:
  // a second would overwrite p and the first reference would never be released.
  void** pSlot() { return reinterpret_cast<void**>(&p); }
};

// An error that is already set wins, since it says more than 1162 does. With a null pError nothing
// is recorded and the caller's false is the only sign.
void ReportNotOffered(const SCollectionCall& call) {
  if (call.pError && !call.pError->bIsError())
    call.pError->SetError(VmModuleInfo(), kErrCollectionNotOffered, call.collection.Description().c_str());
}

// Asks for an interface; false (1162 when nothing else was reported) when
// the collection does not serve it.
template <class Interface>
bool bAsk(const SCollectionCall& call, ECollectionInterface which, uint16_t nValueCode, SHeld<Interface>& held) {
  // After true the callers use held.p without a null test, so they must not touch it on any other
  // path.
  if (call.collection.nRequest(which, nValueCode, held.pSlot(), call.pError) == kRequestServed)
    return true;
  ReportNotOffered(call);
  return false;
}

// Asks for the first interface, then for the fallback with a private error
// object; a served fallback clears the frame's error. 1 the first served, 2
// the fallback, 0 none (1162 when nothing else was reported).
template <class First, class Second>
int nAskWithFallback(const SCollectionCall& call, ECollectionInterface first, ECollectionInterface second,
                     uint16_t nValueCode, SHeld<First>& held, SHeld<Second>& fallback) {
  // The first request reports into the frame's own error, so its reason is still there if the
  // fallback fails as well.
  if (call.collection.nRequest(first, nValueCode, held.pSlot(), call.pError) == kRequestServed)
    return 1;
  // A failing fallback writes its error here and it is dropped, which keeps the first interface's
  // error as the one the frame sees.
  CXError privateError;
  if (call.collection.nRequest(second, nValueCode, fallback.pSlot(), &privateError) == kRequestServed) {
    // The error left by the first request no longer applies once the fallback serves. Reset clears
    // whatever the object holds, so an error from before the call would go too.
    if (call.pError)
      call.pError->Reset();
    return 2;
  }
  ReportNotOffered(call);
  return 0;
}

// The answer of an operation: done, or a failure (1162 for an operation the
// collection does not offer, when nothing else was reported).
bool bDone(const SCollectionCall& call, uint32_t nStatus) {
  // Any status besides the three named here also gives false but adds no error: the operation
  // itself has to have reported it.
  if (nStatus == kCollectionDone)
    return true;
  if (nStatus == kCollectionNotSupported || nStatus == kCollectionNotHandled)
    ReportNotOffered(call);
  return false;
}

// Makes the procedure the name finds into a procedure value for the
// operation, which gets its callback record, and releases it afterwards;
// false when no procedure is made (the lookup's error) or the operation
// fails.
bool bWithNamedProcedure(const SCollectionCall& call, const char16_t* pszName,
                         const std::function<uint32_t(void* pProcedure)>& operation) {
  // The lookup reports through the frame's error, so a null result needs no further message here.
  CProcedureCall* pProcedure = pProcedureCallByName(call.pContext, pszOrEmpty(pszName), call.pError);
  if (!pProcedure)
    return false;
  // The collection hands the record back to the interpreter, which only reads it.
  const uint32_t nStatus = operation(const_cast<SCallbackProcedure*>(&pProcedure->Callback()));
  // The procedure lives only for the one operation, so neither the collection nor a request may
  // use the record after this point. The status is a plain number and can be judged after the
  // release.
  pProcedure->Release();
  return bDone(call, nStatus);
}

// Unlike ReportNotOffered this replaces an error that is already set.
void ReportOptions(const SCollectionCall& call, uint32_t nError) {
  if (call.pError)
    call.pError->SetError(VmModuleInfo(), nError, kOrderOptionsParameter);
}

}  // namespace

// Asks for kReadAny, where the seek, sum and fill functions ask for kRead. The count comes back
// directly and not as a status, so bDone has no part; *pCount is left untouched on failure.
bool bCollectionCount(const SCollectionCall& call, int32_t* pCount) noexcept {
  SHeld<ICollectionRead> read;
  if (!bAsk(call, ECollectionInterface::kReadAny, 0, read))
    return false;
  *pCount = read.p->nCount();
  return true;
}

bool bCollectionAdd(const SCollectionCall& call, const CStackEntry* pValue, CStackEntry* pResult) noexcept {
  SHeld<IListEdit> list;
  // Without a value there is nothing to merge, so the list interface is asked for directly and has
  // no fallback.
  if (!pValue)
    return bAsk(call, ECollectionInterface::kList, 0, list) &&
           bDone(call, list.p->nAdd(pResult, nullptr, call.pContext, call.pError));
  SHeld<ICollectionMerge> merge;
  // The value's code goes along with both requests, so the collection can decide by the kind of
  // value whether it serves them; the row functions send 0 instead.
  switch (nAskWithFallback(call, ECollectionInterface::kMerge, ECollectionInterface::kList, pValue->nCode(), merge,
                           list)) {
    case 1: return bDone(call, merge.p->nAppend(*pValue, pResult, call.pContext, call.pError));
    case 2: return bDone(call, list.p->nAddValue(*pValue, pResult, call.pContext, call.pError));
    default: return false;
  }
}

bool bCollectionAddRow(const SCollectionCall& call, const CStackEntry* pValues, uint32_t nValues,
                       CStackEntry* pResult) noexcept {
  SHeld<ITableEdit> table;
  SHeld<IListEdit> list;
  switch (nAskWithFallback(call, ECollectionInterface::kTable, ECollectionInterface::kList, 0, table, list)) {
    case 1:
      return bDone(call, nValues ? table.p->nAddRowValues(pValues, nValues, pResult, call.pContext, call.pError)
                                 : table.p->nAddRow(pResult, call.pContext, call.pError));
    // A list has no columns, so only the first value counts: the values 7, 8, 9 add the single
    // element 7. With nValues 0 the array is never read, and pValues may then be null.
    case 2:
      return bDone(call, nValues ? list.p->nAddValue(pValues[0], pResult, call.pContext, call.pError)
                                 : list.p->nAdd(pResult, nullptr, call.pContext, call.pError));
    default: return false;
  }
}

bool bCollectionInsert(const SCollectionCall& call, int32_t nPosition, const CStackEntry* pValue) noexcept {
  SHeld<IListEdit> list;
  if (!pValue)
    return bAsk(call, ECollectionInterface::kList, 0, list) &&
           bDone(call, list.p->nInsert(nPosition, call.pContext, call.pError));
  SHeld<ICollectionMerge> merge;
  // The merging insert wants a slot for a result that this function does not hand on. The slot has
  // to be cleared with the context, which is why the cases below break to one common exit instead
  // of returning.
  CStackEntry ignored{};
  bool done = false;
  switch (nAskWithFallback(call, ECollectionInterface::kMerge, ECollectionInterface::kList, pValue->nCode(), merge,
                           list)) {
    case 1: done = bDone(call, merge.p->nInsert(*pValue, nPosition, &ignored, call.pContext, call.pError)); break;
    case 2: done = bDone(call, list.p->nInsertValue(*pValue, nPosition, call.pContext, call.pError)); break;
    default: break;
  }
  // Runs on the failure paths too; the entry started out empty, so clearing it there is harmless.
  ignored.Clear(call.pContext);
  return done;
}

bool bCollectionInsertRow(const SCollectionCall& call, int32_t nPosition, const CStackEntry* pValues,
                          uint32_t nValues) noexcept {
  SHeld<ITableEdit> table;
  SHeld<IListEdit> list;
  switch (nAskWithFallback(call, ECollectionInterface::kTable, ECollectionInterface::kList, 0, table, list)) {
    case 1:
      return bDone(call, nValues ? table.p->nInsertRowValues(pValues, nValues, nPosition, call.pContext, call.pError)
                                 : table.p->nInsertRow(nPosition, call.pContext, call.pError));
    case 2:
      // As in bCollectionAddRow, a list takes the first value only and the rest are ignored.
      return bDone(call, nValues ? list.p->nInsertValue(pValues[0], nPosition, call.pContext, call.pError)
                                 : list.p->nInsert(nPosition, call.pContext, call.pError));
    default: return false;
  }
}

bool bCollectionDelete(const SCollectionCall& call, int32_t nPosition) noexcept {
  SHeld<IListEdit> list;
  return bAsk(call, ECollectionInterface::kList, 0, list) &&
         bDone(call, list.p->nDelete(nPosition, call.pContext, call.pError));
}

bool bCollectionDeleteRow(const SCollectionCall& call, int32_t nPosition) noexcept {
  SHeld<ITableEdit> table;
  SHeld<IListEdit> list;
  switch (nAskWithFallback(call, ECollectionInterface::kTable, ECollectionInterface::kList, 0, table, list)) {
    case 1: return bDone(call, table.p->nDeleteRow(nPosition, call.pContext, call.pError));
    case 2: return bDone(call, list.p->nDelete(nPosition, call.pContext, call.pError));
    default: return false;
  }
}

bool bCollectionDeleteAll(const SCollectionCall& call) noexcept {
  SHeld<ICollectionEdit> edit;
  // The order matters: nCheck can refuse before anything is deleted. A zero from it returns false
  // at once, without passing through bDone, so no 1162 is added for a refusal.
  return bAsk(call, ECollectionInterface::kEdit, 0, edit) && edit.p->nCheck(call.pError) &&
         bDone(call, edit.p->nDeleteAll(call.pContext, call.pError));
}

bool bCollectionMove(const SCollectionCall& call, int32_t nFirst, int32_t nSecond, uint32_t nMode) noexcept {
  SHeld<IListEdit> list;
  return bAsk(call, ECollectionInterface::kList, 0, list) &&
         bDone(call, list.p->nSwapOrMove(nFirst, nSecond, nMode, call.pContext, call.pError));
}

bool bCollectionMoveRow(const SCollectionCall& call, int32_t nFirst, int32_t nSecond, uint32_t nMode) noexcept {
  SHeld<ITableEdit> table;
  SHeld<IListEdit> list;
  // The same positions and mode go to either interface: rows of a table, or elements when only a
  // list is served.
  switch (nAskWithFallback(call, ECollectionInterface::kTable, ECollectionInterface::kList, 0, table, list)) {
    case 1: return bDone(call, table.p->nSwapOrMoveRows(nFirst, nSecond, nMode, call.pContext, call.pError));
    case 2: return bDone(call, list.p->nSwapOrMove(nFirst, nSecond, nMode, call.pContext, call.pError));
    default: return false;
  }
}

bool bCollectionNotOffered(const SCollectionCall& call) noexcept {
  ReportNotOffered(call);
  return false;
}

// The column functions ask for the table interface alone. A list has no counterpart to a column,
// so there is no fallback and a plain list ends in failure.
bool bCollectionAddColumn(const SCollectionCall& call, const CStackEntry* pValues, uint32_t nValues) noexcept {
  SHeld<ITableEdit> table;
  return bAsk(call, ECollectionInterface::kTable, 0, table) &&
         bDone(call, nValues ? table.p->nAddColumnValues(pValues, nValues, call.pContext, call.pError)
                             : table.p->nAddColumn(call.pContext, call.pError));
}

bool bCollectionInsertColumn(const SCollectionCall& call, int32_t nPosition, const CStackEntry* pValues,
                             uint32_t nValues) noexcept {
  SHeld<ITableEdit> table;
  return bAsk(call, ECollectionInterface::kTable, 0, table) &&
         bDone(call, nValues ? table.p->nInsertColumnValues(pValues, nValues, nPosition, call.pContext, call.pError)
                             : table.p->nInsertColumn(nPosition, call.pContext, call.pError));
}

bool bCollectionDeleteColumn(const SCollectionCall& call, int32_t nPosition) noexcept {
  SHeld<ITableEdit> table;
  return bAsk(call, ECollectionInterface::kTable, 0, table) &&
         bDone(call, table.p->nDeleteColumn(nPosition, call.pContext, call.pError));
}

bool bCollectionMoveColumns(const SCollectionCall& call, int32_t nFirst, int32_t nSecond, uint32_t nMode) noexcept {
  SHeld<ITableEdit> table;
  return bAsk(call, ECollectionInterface::kTable, 0, table) &&
         bDone(call, table.p->nSwapOrMoveColumns(nFirst, nSecond, nMode, call.pContext, call.pError));
}

bool bCollectionShuffle(const SCollectionCall& call) noexcept {
  SHeld<ICollectionEdit> edit;
  return bAsk(call, ECollectionInterface::kEdit, 0, edit) && bDone(call, edit.p->nShuffle(call.pContext, call.pError));
}

bool bCollectionOrder(const SCollectionCall& call, uint32_t nOptions, int32_t nColumn) noexcept {
  const uint32_t kind = nOptions & kOrderKindMask;
  // Checked before the collection is asked, so wrong options are reported even for a collection
  // that could not sort at all. Kind 3, for example, needs a text and gives 2313 here.
  if (kind != kOrderAscending && kind != kOrderAscendingToo && kind != kOrderDescending) {
    ReportOptions(call, kErrOrderOptions);
    return false;
  }
  SHeld<ICollectionEdit> edit;
  if (!bAsk(call, ECollectionInterface::kEdit, 0, edit))
    return false;
  SSortRequest request;
  request.nColumn = nColumn;
  // Options 0x8002 give kind 2, so bAscending is false, no passed bits remain, and the bit 0x8000
  // picks nSortByKey below.
  request.bAscending = kind != kOrderDescending;
  request.nOptions = nOptions & kOrderPassedBits;
  return bDone(call, nOptions & kOrderAlternative ? edit.p->nSortByKey(request, call.pContext, call.pError)
                                                   : edit.p->nSortByColumn(request, call.pContext, call.pError));
}

namespace {

// The text names the comparison procedure of the sort.
bool bSortWithProcedure(const SCollectionCall& call, ICollectionEdit& edit, SSortRequest& request,
                        bool bUnique) noexcept {
  // Here the text is a procedure name and not a sort criterion. The lambda holds request by
  // reference and fills in pProcedure just before the sort, while the procedure is still held.
  return bWithNamedProcedure(call, request.pszText, [&](void* pProcedure) {
    request.pProcedure = pProcedure;
    return bUnique ? edit.nSortWithProcedureUnique(request, call.pContext, call.pError)
                   : edit.nSortWithProcedure(request, call.pContext, call.pError);
  });
}

// The sorts named by a text: by member criteria, by members, with a
// comparison procedure or the fourth form; the unique forms keep one of
// equal rows.
bool bSortByText(const SCollectionCall& call, uint32_t nOptions, const char16_t* pszText, bool bUnique) noexcept {
  const uint32_t kind = nOptions & kOrderKindMask;
  // The alternative bit has no meaning for sorts by text, so 0x8003 is refused with 2314 although
  // its kind is 3.
  if ((nOptions & kOrderAlternative) || (kind != kOrderByMembers && kind != kOrderTextAndValue &&
                                         kind != kOrderProcedure && kind != kOrderFourthForm)) {
    ReportOptions(call, kErrOrderFourthForm);
    return false;
  }
  SHeld<ICollectionEdit> edit;
  if (!bAsk(call, ECollectionInterface::kEdit, 0, edit))
    return false;
  SSortRequest request;
  request.nOptions = nOptions & (bUnique ? kOrderStepsPassedBits : kOrderPassedBits);
  request.pszText = pszText;
  ICollectionEdit& e = *edit.p;
  // The kind constants and the methods are named differently: kOrderByMembers (3) runs the
  // criteria sort and kOrderTextAndValue (4) the members sort. Go by the kind numbers when
  // changing a case.
  switch (kind) {
    case kOrderByMembers:
      return bDone(call, bUnique ? e.nSortByCriteriaUnique(request, call.pContext, call.pError)
                                 : e.nSortByCriteria(request, call.pContext, call.pError));
    case kOrderTextAndValue:
      return bDone(call, bUnique ? e.nSortByMembersUnique(request, call.pContext, call.pError)
                                 : e.nSortByMembers(request, call.pContext, call.pError));
    case kOrderProcedure: return bSortWithProcedure(call, e, request, bUnique);
    // Only kind 6 can arrive here, because the test at the top has turned away every other kind
    // without a case. A new kind has to be added in both places.
    default:
      return bDone(call, bUnique ? e.nSortSlot11(request, call.pContext, call.pError)
                                 : e.nSortSlot6(request, call.pContext, call.pError));
  }
}

}  // namespace

bool bCollectionOrderByText(const SCollectionCall& call, uint32_t nOptions, const char16_t* pszText) noexcept {
  return bSortByText(call, nOptions, pszText, false);
}

bool ArraySortSteps(const SCollectionCall& call, uint32_t nOptions, int32_t nColumn) noexcept {
  const uint32_t kind = nOptions & kOrderKindMask;
  // Descending (2) is refused, as are kinds 4 and 5, which are served only through
  // ArraySortStepsByText.
  if (kind != kOrderAscending && kind != kOrderByMembers && kind != kOrderFourthForm) {
    ReportOptions(call, kErrOrderOptions);
    return false;
  }
  SHeld<ICollectionEdit> edit;
  if (!bAsk(call, ECollectionInterface::kEdit, 0, edit))
    return false;
  SSortRequest request;
  request.nColumn = nColumn;
  request.nOptions = nOptions & kOrderStepsPassedBits;
  if (kind == kOrderAscending)
    return bDone(call, edit.p->nSortByColumnUnique(request, call.pContext, call.pError));
  // Column 3 becomes the text "3" and -1 becomes "-1". std::to_string yields only ASCII digits and
  // a minus sign, so widening char by char is enough.
  const std::u16string column = [&] {
    const std::string digits = std::to_string(nColumn);
    return std::u16string(digits.begin(), digits.end());
  }();
  // The request only points into column, so the string must stay alive and unchanged until the
  // sort has returned.
  request.pszText = column.c_str();
  return bDone(call, kind == kOrderByMembers ? edit.p->nSortByCriteriaUnique(request, call.pContext, call.pError)
                                             : edit.p->nSortSlot11(request, call.pContext, call.pError));
}

bool ArraySortStepsByText(const SCollectionCall& call, uint32_t nOptions, const char16_t* pszText) noexcept {
  return bSortByText(call, nOptions, pszText, true);
}

bool bCollectionSeek(const SCollectionCall& call, CStackEntry* pArguments, uint32_t nArguments,
                     CStackEntry* pResult) noexcept {
  SHeld<ICollectionRead> read;
  if (!bAsk(call, ECollectionInterface::kRead, 0, read))
    return false;
  return bDone(call, read.p->nSeek(pArguments, nArguments, pResult, call.pContext, call.pError));
}

// The request is taken by value, so the procedure pointer is written into a private copy and the
// caller's request never holds a pointer to a released procedure.
bool bCollectionSeekWithProcedure(const SCollectionCall& call, const char16_t* pszProcedure, SProcedureSeek request,
                                  CStackEntry* pResult) noexcept {
  SHeld<ICollectionRead> read;
  // The interface comes first: a collection that cannot seek fails before the procedure name is
  // looked up.
  return bAsk(call, ECollectionInterface::kRead, 0, read) &&
         bWithNamedProcedure(call, pszProcedure, [&](void* pProcedure) {
           request.pProcedure = pProcedure;
           return read.p->nSeekWithProcedure(request, pResult, call.pContext, call.pError);
         });
}

bool bCollectionFillFromList(const SCollectionCall& call, const CStackEntry& list) noexcept {
  SHeld<ICollectionRead> read;
  return bAsk(call, ECollectionInterface::kRead, 0, read) &&
         bDone(call, read.p->nAssignList(list, call.pContext, call.pError));
}

bool bCollectionSum(const SCollectionCall& call, int32_t nColumn, bool bAverage, CStackEntry* pResult) noexcept {
  SHeld<ICollectionRead> read;
  int32_t rows = 0;
  if (!bAsk(call, ECollectionInterface::kRead, 0, read) ||
      !bDone(call, read.p->nSumColumn(nColumn, pResult, &rows, call.pContext, call.pError)))
    return false;
  // The sum already stands in pResult. It also stays there for an average over no rows, which
  // avoids a division by zero.
  if (!bAverage || rows <= 0)
    return true;
  CTypedValue sum, count, average;
  count.SetInt32(rows);
  // The sum has to be read out before pResult is cleared. Values 2, 3 and 7 give sum 12 and rows
  // 3, so average becomes 4. If the conversion or division fails, pResult is not replaced.
  if (!pResult->bToTypedValue(&sum, 0, call.pContext, call.pError) || sum.nDivide(count, &average) != 0)
    return false;
  // Frees what the sum occupies before the average overwrites the entry.
  pResult->Clear(call.pContext);
  return pResult->bFromTypedValue(average, call.pError);
}

// Whether the value lands in a queue or a stack is up to the collection behind kQueue; this
// function only chooses between the two forms of put.
bool bCollectionPut(const SCollectionCall& call, const CStackEntry& value, bool bSecondForm) noexcept {
  SHeld<IQueueEdit> queue;
  if (!bAsk(call, ECollectionInterface::kQueue, 0, queue)) return false;
  return bDone(call, bSecondForm ? queue.p->nPutSecond(value, call.pContext, call.pError)
                                 : queue.p->nPut(value, call.pContext, call.pError));
}

bool bCollectionTake(const SCollectionCall& call, CVariable* pTarget, int32_t nOption, int32_t nCount,
                     bool bSecondForm, bool* pbTaken) noexcept {
  *pbTaken = false;
  // *pbTaken is already false by now, so it is defined even when the request is refused. The
  // return value tells only whether the operation worked; a caller must read *pbTaken to learn
  // whether a value was there.
  SHeld<IQueueEdit> queue;
  if (!bAsk(call, ECollectionInterface::kQueue, 0, queue)) return false;
  return bDone(call, bSecondForm
                         ? queue.p->nTakeSecond(pTarget, nOption, nCount, pbTaken, call.pContext, call.pError)
                         : queue.p->nTake(pTarget, nOption, nCount, pbTaken, call.pContext, call.pError));
}
