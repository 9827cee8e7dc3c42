/*
 * Implements the script built-ins that work on collections: add, insert, delete, move, order,
 * seek, sum, convert to and from text, queue, and visit elements. A handler reads its arguments
 * from the stack slots, then passes a lambda to OnArray or OnQueue, which wraps the variable in a
 * matching collection object and runs the lambda on it. The lambda calls one of the shared
 * collection operations, which get the library's error object, and stores a result when there is
 * one. Two tables at the end tie function numbers to names and to argument patterns with their
 * handlers, and CollectionFamily() hands both out.
 */
#include "vm/builtins/collections/CollectionFamily.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "vm/interpreter/collections/ArrayServices.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/native/NativeObjectCalls.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/collections/ArrayReferences.h"
#include "vm/builtins/collections/ArrayTexts.h"
#include "vm/builtins/collections/CollectionFunctions.h"
#include "vm/builtins/support/ProcedureValueCalls.h"
#include "vm/builtins/text/WordProcedureCaller.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ArraySearch.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/collections/CollectionMember.h"
#include "vm/variables/collections/MapAdapter.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Accepts a null variable so that callers can ask for a type before knowing whether the argument
// named a variable at all. The null it then returns has to be tested or passed on as "no type".
const CValueType* pTypeOf(IVariable* pVariable) noexcept {
  return pVariable ? pVariable->pGetValueTypeRecord() : nullptr;
}

// The object a variable of the type code (its reference bit aside) holds
// by address (no reference taken: the variable holds it), or null.
template <class Object>
Object* pHeldObject(IVariable* pVariable, uint16_t nCode) noexcept {
  // Masking with 0xfeff drops bit 0x100, the reference bit, and keeps all others, so a variable
  // matches whether or not it is a reference. Every other bit of the code must equal nCode
  // exactly.
  const CValueType* pType = pTypeOf(pVariable);
  void* pData = pVariable ? pVariable->pGetData() : nullptr;
  if (!pType || (pType->nCode() & 0xfeff) != nCode || !pData)
    return nullptr;
  // The variable's data is a block of bytes that contains the object's address. Copying the bytes
  // out avoids reading them through a pointer of the wrong type. The address itself may be null,
  // so a null result can mean either a wrong type or a variable of the right type that holds
  // nothing yet.
  Object* pObject = nullptr;
  std::memcpy(&pObject, pData, sizeof pObject);
  return pObject;
}

// The array of the variable passed by reference at the position, or null
// (a fixed array's elements lie in the variable's own bytes: no address).
CArray* pArrayArgument(void** arguments, uint32_t nPosition) noexcept {
  // Yields a borrowed pointer for dynamic arrays. Code that runs program procedures while using
  // the array has to take its own reference first, as CallForEachElement does.
  return pHeldObject<CArray>(pVariableArgument(arguments, nPosition), kVtDynamicArray);
}

// The instance the variable holds when it is usable; null for any other
// value.
CInstance* pUsableInstance(IVariable* pVariable) noexcept {
  // An unusable instance raises no error in the caller's error object. The helpers built on this
  // one answer false for it, and the next form of collection is tried.
  CInstance* pInstance = pVariable ? pVariable->pGetObject() : nullptr;
  return pInstance && CInstance::nCheckValid(pInstance, 0, nullptr, nullptr) == kInstanceUsable ? pInstance
                                                                                                : nullptr;
}

// Runs a function on the collection made of a usable instance, the
// instance held for the call.
template <class Collection, class Function, class... Arguments>
void RunOnInstance(CInstance* pInstance, CExecContext* pContext, CXError* pError, Function&& function,
                   Arguments&&... arguments) {
  // The guard is declared before the collection, so it is destroyed after it: the instance stays
  // held until the collection made from it is gone. Swapping the two lines would let the
  // collection outlive that hold.
  const CInstanceGuard guard(pInstance);
  Collection collection(std::forward<Arguments>(arguments)...);
  function(SCollectionCall{collection, pContext, pError});
}

// Runs a function on an object of another component as the collection its
// class makes of it; false when the variable holds none.
template <class Function>
bool bOnComponentObject(IVariable* pVariable, CExecContext* pContext, CXError* pError, Function&& function) {
  // Both steps can fail quietly: the variable holds no usable instance, or the instance has no
  // native calls. Nothing has run by then, so false tells the caller that it may still try another
  // form.
  CInstance* pInstance = pUsableInstance(pVariable);
  INativeClassCalls* pCalls = pInstance ? pNativeCallsOf(pInstance) : nullptr;
  if (!pCalls)
    return false;
  RunOnInstance<CComponentObjectCollection>(pInstance, pContext, pError, function, *pCalls, pInstance,
                                            ArrayValueDescription(pTypeOf(pVariable)));
  return true;
}

// Runs a function on a class instance whose class has collection members
// as the collection its default member makes of it; false for any other
// variable.
template <class Function>
bool bOnCollectionInstance(IVariable* pVariable, CExecContext* pContext, CXError* pError, Function&& function) {
  // The test for collection members comes before any collection is built, so an ordinary class
  // instance leaves here with false and the function not run.
  CInstance* pInstance = pUsableInstance(pVariable);
  if (!pInstance || !pCollectionMembersOf(pInstance))
    return false;
  RunOnInstance<CInstanceCollection>(pInstance, pContext, pError, function, pInstance, pContext,
                                     ArrayValueDescription(pTypeOf(pVariable)));
  return true;
}

// The value object the argument at the position is (Object.Member gives
// one), else null.
IVariable* pValueObjectArgument(void** arguments, uint32_t nPosition) noexcept {
  // Reads the raw stack slot, not the variable behind it, because an Object.Member argument
  // arrives as a value object in the slot. A null argument array or a null slot gives null, which
  // bOnMemberReference answers with false.
  const auto* slot = arguments ? static_cast<const CStackEntry*>(arguments[nPosition]) : nullptr;
  return slot ? slot->pValueObjectOrNull() : nullptr;
}

// Runs a function on a collection member of an instance named by the
// program (Object.Member) as that member's collection; false for any other
// variable.
template <class Function>
bool bOnMemberReference(IVariable* pVariable, CExecContext* pContext, CXError* pError, Function&& function) {
  // The kind test is what makes the static_cast below valid, so it has to stay in front of it.
  if (!pVariable || pVariable->nGetKind() != kVariableKindMemberRef)
    return false;
  auto* pReference = static_cast<CCollectionMemberRef*>(pVariable);
  CInstance* pInstance = pReference->pInstance();
  if (!pInstance || CInstance::nCheckValid(pInstance, 0, nullptr, nullptr) != kInstanceUsable)
    return false;
  // Builds the same collection type as bOnCollectionInstance does, but with the member named by
  // the program as an extra argument in place of the default member.
  RunOnInstance<CInstanceCollection>(pInstance, pContext, pError, function, pInstance, pContext,
                                     ArrayValueDescription(pTypeOf(pVariable)), pReference->pMember());
  return true;
}

// Runs a collection function on the array argument: an associative array,
// an object of another component and a class instance with collection
// members answer through their own interfaces
// (the function gets no array), any other variable as the array it holds,
// if any.
template <class Function>
void OnArray(SBuiltinCall* call, CComponentBase* library, void** arguments, Function&& function,
             uint32_t nPosition = 0) {
  CXError* pError = pCallError(library);
  IVariable* pVariable = pVariableArgument(arguments, nPosition);
  // Associative arrays are recognised first by their own type code. The function gets a null array
  // along with the collection, so a handler that needs a real CArray must test for null.
  if (auto* pMap = pHeldObject<CAssociativeArray>(pVariable, kVtArray)) {
    CAssociativeCollection collection(pMap);
    function(SCollectionCall{collection, call->pContext, pError}, nullptr);
    return;
  }
  // Adapts the two-argument function to the one-argument form the three helpers expect, and fixes
  // the array at null for all of them.
  const auto onCollection = [&](const SCollectionCall& c) { function(c, static_cast<CArray*>(nullptr)); };
  // The || stops at the first helper that answers true. A helper runs the function only when it
  // answers true, so the function runs exactly once for a call to OnArray, here or in one of the
  // other branches. A new helper must keep that rule, or a handler could add or delete twice.
  if (bOnMemberReference(pValueObjectArgument(arguments, nPosition), call->pContext, pError, onCollection) ||
      bOnCollectionInstance(pVariable, call->pContext, pError, onCollection) ||
      bOnComponentObject(pVariable, call->pContext, pError, onCollection))
    return;
  // The last resort has no test of its own: a variable that is missing, holds no array or has
  // another type arrives here with a null pArray, and the function still runs on a collection made
  // from that null. Handlers that use pArray directly have to deal with the null themselves.
  CArray* pArray = pHeldObject<CArray>(pVariable, kVtDynamicArray);
  CArrayCollection collection(pArray, ArrayValueDescription(pTypeOf(pVariable)));
  function(SCollectionCall{collection, call->pContext, pError}, pArray);
}

// Runs a queue function on the collection argument: a queue or a stack, or
// any other value, which serves none of the queue's requests.
template <class Function>
void OnQueue(CComponentBase* library, void** arguments, Function&& function, CExecContext* pContext) {
  CXError* pError = pCallError(library);
  IVariable* pVariable = pVariableArgument(arguments, 0);
  const CValueType* pType = pTypeOf(pVariable);
  // Compares the low byte alone, so the flag bits in the upper byte play no part in choosing the
  // queue branch.
  if (pType && (pType->nCode() & 0xff) == kSequenceValueCode) {
    CSequenceCollection collection(pHeldObject<CSequenceContainer>(pVariable, kSequenceValueCode));
    function(SCollectionCall{collection, pContext, pError});
    return;
  }
  // Queue functions try component objects here but not member references or class instances with
  // collection members; those go on to the array collection below.
  if (bOnComponentObject(pVariable, pContext, pError, function))
    return;
  CArrayCollection collection(pArrayArgument(arguments, 0), ArrayValueDescription(pType));
  function(SCollectionCall{collection, pContext, pError});
}

// Moves the value into the call's result entry. A result that already owns something is cleared
// first, since moving over it would lose what it owns; this matters where a default result was set
// earlier, as in QueryThroughReference. The caller still clears its own entry afterwards.
void SetEntryResult(const SBuiltinCall& call, CStackEntry& value) noexcept {
  CStackEntry& result = ResultEntry(call);
  if (result.m_nOwns)
    result.Clear(call.pContext);
  result.Move(value);
}

// When the count cannot be had, no result is stored here; the error object passed to the operation
// is the channel for the reason.
void CountElements(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) {
    int32_t count = 0;
    if (bCollectionCount(c, &count))
      SetIntResult(*call, count);
  });
}

void AddElement(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  // The value to add is looked up before the collection is chosen. A call without one passes null,
  // which keeps "no value given" distinct from an empty value.
  const CStackEntry* pValue = nFurtherArgumentCount(*call, 1) ? &FurtherArgument(*call, 1, 0) : nullptr;
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) {
    CStackEntry index{};
    if (bCollectionAdd(c, pValue, &index))
      SetEntryResult(*call, index);
    // Runs after success and failure alike. On success the answer has already been moved into the
    // result, so the clear has to come after SetEntryResult; on failure it releases whatever the
    // operation may have left in the entry.
    index.Clear(call->pContext);
  });
}

// Deletes an associative array's element through its editor: the one
// with the key, or without a key the current element of the loop walking
// the array (3206 outside such a loop). The result is the number removed.
void DeleteAssociativeElement(SBuiltinCall* call, CComponentBase* library, CAssociativeArray* pMap,
                              const CStackEntry& key) {
  // The editor obtained here is released once, after the deletion, whether or not the deletion
  // worked. An early return added between the two lines would leak that reference.
  IAssociativeEditor* pEditor = pMap->pGetAssociativeEditor();
  int32_t nRemoved = 0;
  if (pEditor->nDeleteKey(key, call->pContext, pCallError(library), &nRemoved) == kCollectionDone)
    SetIntResult(*call, nRemoved);
  pEditor->Release();
}

void DeleteElement(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  if (auto* pMap = pHeldObject<CAssociativeArray>(pVariableArgument(arguments, 0), kVtArray)) {
    CStackEntry key{};
    // Syntax 0 has a plain integer as key: the argument 7 becomes an entry holding 7. In the other
    // syntax the key is the first further argument; if there is none, the still empty entry is
    // passed, which stands for "no key" and selects the current element of the loop.
    if (call->nSyntax == 0) key.SetInt32(nIntArgument(arguments, 1));
    const CStackEntry& given =
        call->nSyntax != 0 && nFurtherArgumentCount(*call, 1) ? FurtherArgument(*call, 1, 0) : key;
    DeleteAssociativeElement(call, library, pMap, given);
    // The reference named given may point at this entry, so it can be cleared only once the
    // deletion is over.
    key.Clear(call->pContext);
    return;
  }
  // Past this point the collection is not an associative array. The only form left for it is
  // syntax 0 with an integer position; the lambda reports the other form as not offered.
  if (call->nSyntax != 0) {
    // Only an associative array takes a key or no position.
    OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) { bCollectionNotOffered(c); });
    return;
  }
  const int32_t position = nIntArgument(arguments, 1);
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) {
    // Success is answered with 1, since one position is removed, whereas the associative branch
    // answers with the number its editor reports.
    if (bCollectionDelete(c, position))
      SetIntResult(*call, 1);
  });
}

// Stores no result; a failure shows only through the error object the operation receives.
void DeleteAllElements(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) { bCollectionDeleteAll(c); });
}

// Exchanges two lines of a fixed array's bytes. References to structures
// of the lines follow them, as when the lines of other arrays move; false
// (error set) when no memory is left for that.
bool bExchangeLines(uint8_t* pA, uint8_t* pB, size_t nBytes, bool bStructures, CXError* pError) noexcept {
  // Without structures nobody refers to the bytes by address through CStructRef, so a plain swap
  // is enough and needs no memory.
  if (!bStructures) {
    std::swap_ranges(pA, pA + nBytes, pB);
    return true;
  }
  // Room for one whole line is needed before anything is touched, so a failed allocation leaves
  // both lines as they were. The size is raised to at least 1 so that an empty line still gets a
  // valid buffer.
  std::unique_ptr<uint8_t[]> pHeld(new (std::nothrow) uint8_t[nBytes ? nBytes : 1]);
  if (!pHeld) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
  // Each copy is followed at once by Repoint for the bytes just copied. References go from A to
  // the buffer, then from B to A, then from the buffer to B. Without the stop in the buffer,
  // references to A and B would both point into one line after the first step, and the second
  // could no longer tell them apart.
  std::memcpy(pHeld.get(), pA, nBytes);
  CStructRef::Repoint(pA, nBytes, pHeld.get());
  std::memcpy(pA, pB, nBytes);
  CStructRef::Repoint(pB, nBytes, pA);
  std::memcpy(pB, pHeld.get(), nBytes);
  CStructRef::Repoint(pHeld.get(), nBytes, pB);
  return true;
}

// Reverses the lines of a fixed array in the variable's own bytes: each
// line of the first half exchanges its bytes with its mirror's.
void ReverseFixedArray(IVariable& variable, CXError* pError) noexcept {
  // The type record is used without a null test because ReverseElements has already checked it
  // before calling. Any new caller has to do the same.
  const CValueType* pType = variable.pGetValueTypeRecord();
  const auto* pDescription = static_cast<const CArrayDescription*>(pType->pDescription());
  auto* pBytes = static_cast<uint8_t*>(variable.pGetData());
  if (!pDescription || !pBytes || pDescription->nDimensions() == 0) return;
  const size_t nLines = size_t(pDescription->nSize(0));
  // A line is everything below one index of the first dimension. For 5 lines of 3 elements with 4
  // bytes each, nLineBytes grows from 4 to 12. With one dimension the loop does not run and a line
  // is a single element.
  size_t nLineBytes = pDescription->nElementSize();
  for (uint32_t dimension = 1; dimension < pDescription->nDimensions(); ++dimension)
    nLineBytes *= size_t(pDescription->nSize(dimension));
  // Only the element type decides whether references need to follow the bytes; the reference bit
  // is masked out as in pHeldObject.
  const bool bStructures = (pDescription->ElementType().nCode() & 0xfeff) == kVtStructure;
  // last is one past the upper line, so no subtraction happens for an empty array: 0 + 1 < 0 is
  // false. With 5 lines of 12 bytes the offsets exchanged are 0 and 48, then 12 and 36; then first
  // is 2 and last is 3, and the loop ends. A failed exchange stops the loop and leaves the earlier
  // pairs exchanged.
  for (size_t first = 0, last = nLines; first + 1 < last; ++first, --last) {
    if (!bExchangeLines(pBytes + first * nLineBytes, pBytes + (last - 1) * nLineBytes, nLineBytes, bStructures, pError))
      return;
  }
}

// Exchanges each element of the first half (the middle one of an odd count
// with itself) with its mirror; a variable that holds no array is left
// alone.
void ReverseElements(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  IVariable* pVariable = pVariableArgument(arguments, 0);
  const CValueType* pType = pTypeOf(pVariable);
  // Has to come before OnArray: a fixed array keeps its elements in the variable itself, so
  // looking for a held dynamic array would find none and nothing would be reversed.
  if (pType && (pType->nCode() & 0xfeff) == kVtFixedArray) return ReverseFixedArray(*pVariable, pCallError(library));
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray* pArray) {
    int32_t count = 0;
    // Associative arrays, instances and component objects arrive with a null array and are left
    // unchanged too, with no error set here.
    if (!pArray || !bCollectionCount(c, &count)) return;
    // Positions are 1-based. For a count of 5 the swaps are 1 with 5 and 2 with 4, and the loop
    // ends when both indexes reach 3. The first swap that fails ends the loop, with the earlier
    // ones kept.
    for (int32_t first = 1, last = count; first < last; ++first, --last) {
      if (!bCollectionMove(c, first, last, kCollectionSwap)) return;
    }
  });
}

// Passes the whole task to the shared operation, so each form of collection answers for itself
// whether and how it can be shuffled.
void ShuffleElements(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) { bCollectionShuffle(c); });
}

// The separator text at the position when the call gave it, else the
// default.
std::u16string SeparatorArgument(const SBuiltinCall& call, void** arguments, uint32_t position,
                                 std::u16string_view fallback) {
  // Testing the argument count first avoids reading a stack slot the call did not fill. A text
  // without a character pointer also counts as not given. The returned string is an own copy, so
  // it does not depend on the argument staying alive.
  const CRefString* text = call.nArgCount > position ? pTextArgument(arguments, position) : nullptr;
  return std::u16string(text && text->pszGet() ? std::u16string_view(text->pszGet()) : fallback);
}

// Array, line separator, column separator.
void ArrayAsText(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  // The program gives the line separator first, while ArrayToText takes the column separator
  // first. Both are strings, so the compiler would not notice if the two were exchanged.
  const std::u16string lines = SeparatorArgument(*call, arguments, 1, kDefaultLineSeparator);
  const std::u16string columns = SeparatorArgument(*call, arguments, 2, kDefaultColumnSeparator);
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray* pArray) {
    std::u16string text;
    // A collection other than a dynamic array comes with a null pArray and is refused by
    // ArrayToText as no array. No text result is stored after a failure.
    if (!ArrayToText(pArray, columns, lines, &text, c.pContext, c.pError))
      return;
    CRefString result;
    result.nAssignWide(text.data(), int32_t(text.size()));
    SetTextResult(*call, result);
  });
}

// The further arguments from the declared count on (contiguous on the
// stack), and their number.
struct SFurther {
  CStackEntry* pValues = nullptr;
  uint32_t nCount = 0;
};
// The argument called declared is the number of fixed arguments in front of the open list. For a
// call with a collection, a position and three values, declared is 2 and the result has nCount 3
// with pValues at the first of them. With no values the pointer stays null, so nCount must be
// tested before reading through it.
SFurther Further(const SBuiltinCall& call, uint32_t declared) noexcept {
  SFurther further;
  further.nCount = nFurtherArgumentCount(call, declared);
  if (further.nCount)
    further.pValues = &FurtherArgument(call, declared, 0);
  return further;
}

// The values point into the call's stack arguments and are lent to the operation for the duration
// of the call. The number of values goes along, so the collection can compare it with its own
// columns.
void AddRow(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const SFurther values = Further(*call, 1);
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) {
    CStackEntry index{};
    if (bCollectionAddRow(c, values.pValues, values.nCount, &index))
      SetEntryResult(*call, index);
    index.Clear(call->pContext);
  });
}

// Only the first further argument is handed over, with no count: more values in the call are not
// looked at. A call without a value passes null, as AddElement does.
void InsertElement(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const int32_t position = nIntArgument(arguments, 1);
  const SFurther value = Further(*call, 2);
  OnArray(call, library, arguments,
          [&](const SCollectionCall& c, CArray*) { bCollectionInsert(c, position, value.nCount ? value.pValues : nullptr); });
}

// Unlike InsertElement this passes all the values and their number. A call with no values reaches
// the operation as null and 0.
void InsertRow(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const int32_t position = nIntArgument(arguments, 1);
  const SFurther values = Further(*call, 2);
  OnArray(call, library, arguments,
          [&](const SCollectionCall& c, CArray*) { bCollectionInsertRow(c, position, values.pValues, values.nCount); });
}

void DeleteRow(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const int32_t position = nIntArgument(arguments, 1);
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) { bCollectionDeleteRow(c, position); });
}

// Syntax 0 of the move functions ends after the two positions, so argument 3 does not exist there
// and the mode is 0. This relies on the order of the syntax rows, where the "ii" row stands before
// the "iii" row for each move function; exchanging them would make this read a missing argument.
uint32_t nModeArgument(const SBuiltinCall& call, void** arguments) noexcept {
  return call.nSyntax >= 1 ? uint32_t(nIntArgument(arguments, 3)) : 0;
}

// The positions and the mode are passed on as given. No range is checked here, so a position such
// as 0 or one past the end is left to the collection operation.
void MoveElement(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const int32_t first = nIntArgument(arguments, 1), second = nIntArgument(arguments, 2);
  const uint32_t mode = nModeArgument(*call, arguments);
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) { bCollectionMove(c, first, second, mode); });
}

// Reads its arguments exactly as MoveElement does and differs only in the operation, which works
// on rows.
void MoveRow(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const int32_t first = nIntArgument(arguments, 1), second = nIntArgument(arguments, 2);
  const uint32_t mode = nModeArgument(*call, arguments);
  OnArray(call, library, arguments,
          [&](const SCollectionCall& c, CArray*) { bCollectionMoveRow(c, first, second, mode); });
}

// Uses the row move with the swap mode fixed, so this function has no mode argument of its own.
void SwapRows(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const int32_t first = nIntArgument(arguments, 1), second = nIntArgument(arguments, 2);
  OnArray(call, library, arguments,
          [&](const SCollectionCall& c, CArray*) { bCollectionMoveRow(c, first, second, kCollectionSwap); });
}

// Further arguments start at 1 because the collection is the only fixed one. The operation yields
// no position, so unlike AddRow there is no result entry to clear.
void AddColumn(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const SFurther values = Further(*call, 1);
  OnArray(call, library, arguments,
          [&](const SCollectionCall& c, CArray*) { bCollectionAddColumn(c, values.pValues, values.nCount); });
}

// The position takes argument 1, so the column's values are counted from 2 on. Passing 1 to
// Further would make the position itself the first value.
void InsertColumn(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const int32_t position = nIntArgument(arguments, 1);
  const SFurther values = Further(*call, 2);
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) {
    bCollectionInsertColumn(c, position, values.pValues, values.nCount);
  });
}

void DeleteColumn(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const int32_t position = nIntArgument(arguments, 1);
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) { bCollectionDeleteColumn(c, position); });
}

// The column counterpart of MoveRow, with the same rule for the mode: argument 3 when the call
// uses the longer syntax, otherwise 0.
void MoveColumns(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const int32_t first = nIntArgument(arguments, 1), second = nIntArgument(arguments, 2);
  const uint32_t mode = nModeArgument(*call, arguments);
  OnArray(call, library, arguments,
          [&](const SCollectionCall& c, CArray*) { bCollectionMoveColumns(c, first, second, mode); });
}

// The template flag separates two function numbers that share this code; it is passed on to the
// queue operation unchanged. A call without a value puts an empty entry, where AddElement would
// pass null.
template <bool bSecondForm>
void PutValue(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CStackEntry empty{};
  const CStackEntry& value = nFurtherArgumentCount(*call, 1) ? FurtherArgument(*call, 1, 0) : empty;
  OnQueue(library, arguments, [&](const SCollectionCall& c) { bCollectionPut(c, value, bSecondForm); },
          call->pContext);
}

// Collection [, target variable [, option word (0) [, longest wait (-1)]]]:
// false without asking the collection when the target is no variable.
template <bool bSecondForm>
void TakeValue(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  CVariable* pTarget = nullptr;
  // With one argument pTarget stays null and the take goes ahead without a target. With two or
  // more, a second argument that is not a CVariable ends the call before anything is removed from
  // the queue, so no value is taken that could not be delivered.
  if (call->nArgCount >= 2) {
    pTarget = dynamic_cast<CVariable*>(pVariableArgument(arguments, 1));
    if (!pTarget) {
      SetTruthResult(*call, false);
      return;
    }
  }
  const int32_t option = nOptionalIntArgument(*call, arguments, 2, 0);
  const int32_t wait = nOptionalIntArgument(*call, arguments, 3, -1);
  // Starts as false so that a take that fails or is not offered still gives the program a definite
  // answer: the result is stored after OnQueue whatever happened inside.
  bool taken = false;
  OnQueue(library, arguments,
          [&](const SCollectionCall& c) { bCollectionTake(c, pTarget, option, wait, bSecondForm, &taken); },
          call->pContext);
  SetTruthResult(*call, taken);
}

// Options 1 and column 1 unless given.
void OrderElements(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  // Relies on the syntax rows standing in order of length. Syntax 0 gives options 1 and column 1,
  // syntax 1 reads the options, syntax 2 both. The row that takes a text comes after them and has
  // its own handler, so its text is not read as a column number here.
  const uint32_t options = call->nSyntax >= 1 ? uint32_t(nIntArgument(arguments, 1)) : 1;
  const int32_t column = call->nSyntax >= 2 ? nIntArgument(arguments, 2) : 1;
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) { bCollectionOrder(c, options, column); });
}

// Both arguments are part of the one pattern this handler serves, so they are read without a test
// of the syntax. A missing text is treated as an empty one.
void OrderByText(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const uint32_t options = uint32_t(nIntArgument(arguments, 1));
  const CRefString* pText = pTextArgument(arguments, 2);
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) {
    bCollectionOrderByText(c, options, pszOrEmpty(pText));
  });
}

// Works like OrderElements but calls the stepwise sort, and the options default to 0 here where
// OrderElements uses 1. The column defaults to 1 in both.
void OrderSteps(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const uint32_t options = call->nSyntax >= 1 ? uint32_t(nIntArgument(arguments, 1)) : 0;
  const int32_t column = call->nSyntax >= 2 ? nIntArgument(arguments, 2) : 1;
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) { ArraySortSteps(c, options, column); });
}

// The stepwise sort with the order described by a text; the options are part of the pattern and so
// have no default.
void OrderStepsByText(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const uint32_t options = uint32_t(nIntArgument(arguments, 1));
  const CRefString* pText = pTextArgument(arguments, 2);
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) {
    ArraySortStepsByText(c, options, pszOrEmpty(pText));
  });
}

void SeekValues(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  // The mode and the searched values, as the collection reads them.
  const SFurther searched = Further(*call, 1);
  // The answer is kept as an entry, not as an integer, because the kind of value that identifies
  // the found element is left to the collection.
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) {
    CStackEntry index{};
    if (bCollectionSeek(c, searched.pValues, searched.nCount, &index))
      SetEntryResult(*call, index);
    index.Clear(call->pContext);
  });
}

// Collection, procedure name, search kind (its low four bits) [, integer
// (0), searched values].
constexpr uint32_t kSearchKindMask = 0xF;
void SeekWithProcedure(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CRefString* pName = pTextArgument(arguments, 1);
  SProcedureSeek request;
  // Bits above the low four are dropped without an error: a kind argument of 0x13 is handled as 3.
  request.nKind = uint32_t(nIntArgument(arguments, 2)) & kSearchKindMask;
  request.nValue = nOptionalIntArgument(*call, arguments, 3, 0);
  // In syntax 0 the call ends after the kind, so there are no searched values and the integer is
  // 0. In syntax 1 four fixed arguments come first (collection, name, kind, integer), hence the 4.
  const SFurther searched = call->nSyntax >= 1 ? Further(*call, 4) : SFurther{};
  request.pValues = searched.pValues;
  request.nValues = searched.nCount;
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) {
    CStackEntry index{};
    if (bCollectionSeekWithProcedure(c, pszOrEmpty(pName), request, &index))
      SetEntryResult(*call, index);
    index.Clear(call->pContext);
  });
}

// The list is the one further argument; none, or more than one, is no list.
void FillFromList(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const SFurther values = Further(*call, 1);
  CStackEntry none{};
  // With two values in the call the list is the empty entry, not the first value, and the
  // operation still runs so that the collection can respond to it.
  const CStackEntry& list = values.nCount == 1 ? values.pValues[0] : none;
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) { bCollectionFillFromList(c, list); });
}

// The kind argument would select the value; no value offers it.
void ValueByKind(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  OnArray(call, library, arguments, [](const SCollectionCall& c, CArray*) { bCollectionNotOffered(c); });
}

// One body serves both the sum and the average, chosen by the template flag. The column is -1 when
// the call names none; because -1 is a default of its own, it differs from an explicit column 1.
template <bool bAverage>
void SumElements(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const int32_t column = call->nSyntax >= 1 ? nIntArgument(arguments, 1) : -1;
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray*) {
    CStackEntry sum{};
    if (bCollectionSum(c, column, bAverage, &sum))
      SetEntryResult(*call, sum);
    sum.Clear(call->pContext);
  });
}

// Where the arguments of a fill from text stand.
struct STextFillPositions {
  // The order of these fields matters because the callers fill them by position in braces: text,
  // array, line separator, column separator.
  uint32_t text, array, lines, columns;
};

void FillArrayFromText(SBuiltinCall* call, CComponentBase* library, void** arguments,
                       const STextFillPositions& at) {
  // The text is copied before the array is touched, so the view that TextToArray reads stays valid
  // whatever happens to the argument while the array is resized and filled. With default
  // separators, "a", tab, "b", line break, "c" gives two lines, the wider one with two columns.
  const CRefString* pText = pTextArgument(arguments, at.text);
  const std::u16string text(pszOrEmpty(pText));
  const std::u16string lines = SeparatorArgument(*call, arguments, at.lines, kDefaultLineSeparator);
  const std::u16string columns = SeparatorArgument(*call, arguments, at.columns, kDefaultColumnSeparator);
  OnArray(
      call, library, arguments,
      [&](const SCollectionCall& c, CArray* pArray) { TextToArray(text, pArray, columns, lines, c.pContext, c.pError); },
      at.array);
}

// Array, text, line separator, column separator.
void TextIntoArray(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  // With two arguments both separator positions, 2 and 3, lie past the end of the call, so both
  // defaults apply. A third argument replaces the line separator alone.
  FillArrayFromText(call, library, arguments, {1, 0, 2, 3});
}

// Text, array, column separator, line separator: the form older code uses.
void TextFirstIntoArray(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  // Here the third argument is the column separator, the reverse of TextIntoArray: a call with
  // text, array and ";" splits columns at ";" and keeps the default line separator. The array is
  // argument 1, which is why FillArrayFromText passes its position on to OnArray.
  FillArrayFromText(call, library, arguments, {0, 1, 3, 2});
}

// The text comes first, so OnArray is told to look for the array at position 1. As in
// FillArrayFromText, the view given to WordsToArray reads from an own copy of the text.
void WordsIntoArray(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CRefString* pText = pTextArgument(arguments, 0);
  const std::u16string text(pszOrEmpty(pText));
  OnArray(
      call, library, arguments,
      [&](const SCollectionCall& c, CArray* pArray) { WordsToArray(text, pArray, c.pContext, c.pError); }, 1);
}

// Inserts the value where the array's remembered order puts it and answers
// its 1-based position; -1 when the array has no order to place it by.
void InsertSorted(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const SFurther value = Further(*call, 1);
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray* pArray) {
    // This handler reads the array directly, so the null that OnArray passes for other collections
    // has to be refused before the dimension test uses the pointer.
    if (!pArray) {
      SetVmError(c.pError, kErrArrayNotDimensioned);
      return;
    }
    if (pArray->nDimensions() != 1) {
      SetVmError(c.pError, kErrArrayOneDimension);
      return;
    }
    // Without a value nothing is inserted and no result is stored. The array checks come first, so
    // an unsuitable array is reported even then.
    if (!value.nCount)
      return;
    // The search gets an error object of its own. A failure to find a place therefore reaches the
    // program as the result -1 and not as an error of the call.
    CXError unplaced;
    const int32_t before = nInsertPosition(*pArray, value.pValues[0], c.pContext, &unplaced);
    if (before < 0) {
      SetIntResult(*call, -1);
      return;
    }
    // nInsertPosition counts from 0 while bCollectionInsert and the program count from 1. If the
    // value belongs before index 2, it is inserted at position 3 and 3 is the answer. A failed
    // insertion stores no position.
    if (bCollectionInsert(c, before + 1, value.pValues))
      SetIntResult(*call, before + 1);
  });
}

// Variable, query [, second index]: the answer of the array or associative
// array the variable holds; the empty text for any other variable.
void QueryThroughReference(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  // Set before the query so that each failing path already has its answer. When the query
  // succeeds, SetEntryResult replaces this text and releases what it owns.
  SetEmptyTextResult(*call);
  const int32_t second = nOptionalIntArgument(*call, arguments, 2, kArrayFirstDimension);
  CStackEntry answer{};
  if (ElementOfComposite(pVariableArgument(arguments, 0), nIntArgument(arguments, 1), second, &answer, call->pContext))
    SetEntryResult(*call, answer);
  answer.Clear(call->pContext);
}

// Source variable, target variable [, start (1) [, count (-1: to the end)]].
void FillFromReference(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  // Both variables are passed as they are, without OnArray, so CopyArrayInto judges for itself
  // what they hold. It also receives the raw start and count: a call with two arguments passes 1
  // and -1.
  CopyArrayInto(pVariableArgument(arguments, 0), pVariableArgument(arguments, 1),
                nOptionalIntArgument(*call, arguments, 2, 1), nOptionalIntArgument(*call, arguments, 3, -1),
                call->pContext, pCallError(library));
}

// Calls the procedure with each element and the integer, in order, while
// the calls succeed and the context runs.
void CallForElements(CArray& array, const std::u16string& name, int32_t value, CExecContext* pContext,
                     CXError* pError) {
  // The element count is read again on each turn, so a procedure that shortens or lengthens the
  // array changes how far the walk goes. The index runs over all elements as one sequence starting
  // at 0, whatever the number of dimensions.
  for (uint32_t i = 0; i < array.nElementCount(); ++i) {
    CStackEntry pair[2]{};
    // A failed read may leave something in the first entry, so both are cleared before the walk
    // ends; the error is already in pError.
    if (!array.bGetElementValue(i, &pair[0], pContext, pError)) {
      for (CStackEntry& entry : pair) entry.Clear(pContext);
      return;
    }
    pair[1].SetInt32(value);
    if (!bCallProcedureWithValues(pContext, name, pair, 2, pError)) return;
  }
}

// Calls the named procedure with each element of the array and the
// integer, in order, while the calls succeed and the context runs. An
// associative array offers no visit of its elements (1162 naming it).
void CallForEachElement(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CRefString* pName = pTextArgument(arguments, 1);
  const std::u16string name(pszOrEmpty(pName));
  const int32_t value = nOptionalIntArgument(*call, arguments, 2, 0);
  // Worked out before OnArray because inside the lambda an associative array and a variable
  // without an array both show up as a null pArray, yet they need different errors.
  const bool bAssociative = pHeldObject<CAssociativeArray>(pVariableArgument(arguments, 0), kVtArray) != nullptr;
  OnArray(call, library, arguments, [&](const SCollectionCall& c, CArray* pArray) {
    CExecContext* pContext = c.pContext;
    // The procedure is looked up before the array is examined: with an unknown name and an
    // unusable array, the lookup's outcome decides. It also means that an empty array does not
    // hide a wrong name.
    if (!pFindCallableProcedure(pContext, name, c.pError)) return;
    if (bAssociative) {
      bCollectionNotOffered(c);
      return;
    }
    if (!pArray) {
      SetVmError(c.pError, kErrArrayNotDimensioned);
      return;
    }
    // Arrays of fixed size are refused before the reference is taken, so this return has nothing
    // to release.
    if (pArray->nKind() == kArrayFixedSize) {
      SetVmError(c.pError, kErrArrayKindRefused);
      return;
    }
    // The procedure may drop the variable's hold on the array: the walk keeps
    // its own.
    pArray->AddRef();
    CallForElements(*pArray, name, value, pContext, c.pError);
    // Pairs with the AddRef above. If the procedure made the variable drop the array, this may be
    // the last reference, so pArray must not be used after this line.
    pArray->Release(pContext);
  });
}

// Element numbers of the rows.
enum : uint16_t {
  // These numbers link the name table to the syntax table, so a changed value has to suit both.
  // They are not sorted. Several functions have a second number ending in Too that leads to the
  // same handler, sometimes with fewer syntaxes: kDeleteElementToo has the integer position form
  // but no open list, and kTextArrayToo takes the array first and never the text first.
  kAddElement = 102,
  kSeek = 103,
  kInsertElement = 105,
  kDeleteElement = 106,
  kDeleteAll = 107,
  kOrder = 108,
  kAddRow = 143,
  kMoveElement = 144,
  kMoveRow = 145,
  kInsertRow = 146,
  kCountElements = 147,
  kDeleteRow = 148,
  kArrayText = 180,
  kTextArray = 181,
  kInsertSorted = 182,
  kArrayTextToo = 184,
  kTextArrayToo = 185,
  kWordsArray = 288,
  kAddElementToo = 191,
  kAddRowToo = 192,
  kAddColumn = 193,
  kInsertElementToo = 194,
  kInsertRowToo = 195,
  kInsertColumn = 196,
  kDeleteElementToo = 197,
  kDeleteRowToo = 198,
  kDeleteColumn = 199,
  kDeleteAllToo = 200,
  kMoveElementToo = 201,
  kMoveRowToo = 202,
  kMoveColumns = 203,
  kOrderToo = 204,
  kSeekToo = 205,
  kFillFromList = 210,
  kOrderSteps = 255,
  kSeekWithProcedure = 277,
  kSeekWithProcedureToo = 278,
  kAverage = 279,
  kSum = 280,
  kValueByKind = 256,
  kValueByKindToo = 257,
  kValueByKindThird = 258,
  kSwapRows = 306,
  kSwapRowsToo = 307,
  kShuffle = 322,
  kReverse = 301,
  kQueryByReference = 91,
  kFillByReference = 104,
  kForEachElement = 131,
  kForEachElementToo = 222,
  kPutSecond = 206,
  kTakeSecond = 207,
  kTake = 208,
  kPut = 209,
};

// Each row gives a number its French and its English name. Where a plain name already belongs to
// another number, the row's own number is added at the end, as in CollectionAdd191 beside
// CollectionAdd, which keeps the names distinct.
const SBuiltinNameRow kNames[] = {
    {kAddElement, u"CollectionAjoute", u"CollectionAdd"},
    {kSeek, u"CollectionCherche", u"CollectionSeek"},
    {kInsertElement, u"CollectionInsère", u"CollectionInsert"},
    {kDeleteElement, u"CollectionSupprime", u"CollectionDelete"},
    {kDeleteAll, u"CollectionVide", u"CollectionClear"},
    {kOrder, u"CollectionOrdonne", u"CollectionOrder"},
    {kAddRow, u"CollectionAjouteLigne", u"CollectionAddRow"},
    {kMoveElement, u"CollectionDéplace", u"CollectionMove"},
    {kMoveRow, u"CollectionDéplaceLigne", u"CollectionMoveRow"},
    {kInsertRow, u"CollectionInsèreLigne", u"CollectionInsertRow"},
    {kCountElements, u"CollectionCompte", u"CollectionCount"},
    {kDeleteRow, u"CollectionSupprimeLigne", u"CollectionDeleteRow"},
    {kArrayText, u"CollectionVersTexte", u"CollectionToText"},
    {kTextArray, u"TexteVersCollection", u"TextToCollection"},
    {kWordsArray, u"TexteMotsVersCollection", u"TextWordsToCollection"},
    {kInsertSorted, u"CollectionInsèreTriée", u"CollectionInsertSorted"},
    {kArrayTextToo, u"CollectionVersTexte184", u"CollectionToText184"},
    {kTextArrayToo, u"TexteVersCollection185", u"TextToCollection185"},
    {kAddElementToo, u"CollectionAjoute191", u"CollectionAdd191"},
    {kAddRowToo, u"CollectionAjouteLigne192", u"CollectionAddRow192"},
    {kAddColumn, u"CollectionAjouteColonne", u"CollectionAddColumn"},
    {kInsertElementToo, u"CollectionInsère194", u"CollectionInsert194"},
    {kInsertRowToo, u"CollectionInsèreLigne195", u"CollectionInsertRow195"},
    {kInsertColumn, u"CollectionInsèreColonne", u"CollectionInsertColumn"},
    {kDeleteElementToo, u"CollectionSupprime197", u"CollectionDelete197"},
    {kDeleteRowToo, u"CollectionSupprimeLigne198", u"CollectionDeleteRow198"},
    {kDeleteColumn, u"CollectionSupprimeColonne", u"CollectionDeleteColumn"},
    {kDeleteAllToo, u"CollectionVide200", u"CollectionClear200"},
    {kMoveElementToo, u"CollectionDéplace201", u"CollectionMove201"},
    {kMoveRowToo, u"CollectionDéplaceLigne202", u"CollectionMoveRow202"},
    {kMoveColumns, u"CollectionDéplaceColonne", u"CollectionMoveColumn"},
    {kOrderToo, u"CollectionOrdonne204", u"CollectionOrder204"},
    {kSeekToo, u"CollectionCherche205", u"CollectionSeek205"},
    {kOrderSteps, u"CollectionOrdonneParÉtapes", u"CollectionOrderSteps"},
    {kAverage, u"CollectionMoyenne", u"CollectionAverage"},
    {kSum, u"CollectionSomme", u"CollectionSum"},
    {kSwapRows, u"CollectionÉchange", u"CollectionSwap"},
    {kSwapRowsToo, u"CollectionÉchange307", u"CollectionSwap307"},
    {kShuffle, u"CollectionMélange", u"CollectionShuffle"},
    {kReverse, u"CollectionInverse", u"CollectionReverse"},
    {kQueryByReference, u"CollectionInfo", u"CollectionInfo"},
    {kFillByReference, u"CollectionCopieDans", u"CollectionCopyInto"},
    {kForEachElement, u"CollectionPourChaque", u"CollectionForEach"},
    {kForEachElementToo, u"CollectionPourChaque222", u"CollectionForEach222"},
    {kPutSecond, u"CollectionEmpile206", u"CollectionPut206"},
    {kTakeSecond, u"CollectionDépile207", u"CollectionTake207"},
    {kTake, u"CollectionDépile", u"CollectionTake"},
    {kPut, u"CollectionEmpile", u"CollectionPut"},
};

// "[16458]": a variable passed by reference (its stack slot).
const SBuiltinSyntaxRow kSyntaxes[] = {
    {kAddElement, "v:[16458]*", &AddElement},
    {kSeek, "v:[16458]*", &SeekValues},
    {kInsertElement, "-:[16458]i*", &InsertElement},
    {kDeleteElement, "i:[16458]i", &DeleteElement},
    {kDeleteElement, "i:[16458]*", &DeleteElement},
    {kDeleteAll, "-:[16458]", &DeleteAllElements},
    {kOrder, "-:[16458]", &OrderElements},
    {kOrder, "-:[16458]i", &OrderElements},
    {kOrder, "-:[16458]ii", &OrderElements},
    {kOrder, "-:[16458]it", &OrderByText},
    {kAddRow, "v:[16458]*", &AddRow},
    {kMoveElement, "-:[16458]ii", &MoveElement},
    {kMoveElement, "-:[16458]iii", &MoveElement},
    {kMoveRow, "-:[16458]ii", &MoveRow},
    {kMoveRow, "-:[16458]iii", &MoveRow},
    {kInsertRow, "-:[16458]i*", &InsertRow},
    {kCountElements, "i:[16458]", &CountElements},
    {kDeleteRow, "-:[16458]i", &DeleteRow},
    {kArrayText, "t:[16458]", &ArrayAsText},
    {kArrayText, "t:[16458]t", &ArrayAsText},
    {kArrayText, "t:[16458]tt", &ArrayAsText},
    {kTextArray, "-:t[16458]", &TextFirstIntoArray},
    {kTextArray, "-:t[16458]t", &TextFirstIntoArray},
    {kTextArray, "-:t[16458]tt", &TextFirstIntoArray},
    {kTextArray, "-:[16458]t", &TextIntoArray},
    {kTextArray, "-:[16458]tt", &TextIntoArray},
    {kTextArray, "-:[16458]ttt", &TextIntoArray},
    {kArrayTextToo, "t:[16458]", &ArrayAsText},
    {kArrayTextToo, "t:[16458]t", &ArrayAsText},
    {kArrayTextToo, "t:[16458]tt", &ArrayAsText},
    {kTextArrayToo, "-:[16458]t", &TextIntoArray},
    {kTextArrayToo, "-:[16458]tt", &TextIntoArray},
    {kTextArrayToo, "-:[16458]ttt", &TextIntoArray},
    {kWordsArray, "-:t[16458]", &WordsIntoArray},
    {kWordsArray, "-:tt", &CallProcedureForEachWord},
    {kInsertSorted, "i:[16458]*", &InsertSorted},
    {kAddElementToo, "v:[16458]*", &AddElement},
    {kAddRowToo, "v:[16458]*", &AddRow},
    {kAddColumn, "v:[16458]*", &AddColumn},
    {kInsertElementToo, "-:[16458]i*", &InsertElement},
    {kInsertRowToo, "-:[16458]i*", &InsertRow},
    {kInsertColumn, "-:[16458]i*", &InsertColumn},
    {kDeleteElementToo, "i:[16458]i", &DeleteElement},
    {kDeleteRowToo, "-:[16458]i", &DeleteRow},
    {kDeleteColumn, "-:[16458]i", &DeleteColumn},
    {kDeleteAllToo, "-:[16458]", &DeleteAllElements},
    {kMoveElementToo, "-:[16458]ii", &MoveElement},
    {kMoveElementToo, "-:[16458]iii", &MoveElement},
    {kMoveRowToo, "-:[16458]ii", &MoveRow},
    {kMoveRowToo, "-:[16458]iii", &MoveRow},
    {kMoveColumns, "-:[16458]ii", &MoveColumns},
    {kMoveColumns, "-:[16458]iii", &MoveColumns},
    {kOrderToo, "-:[16458]", &OrderElements},
    {kOrderToo, "-:[16458]i", &OrderElements},
    {kOrderToo, "-:[16458]ii", &OrderElements},
    {kOrderToo, "-:[16458]it", &OrderByText},
    {kSeekToo, "v:[16458]*", &SeekValues},
    {kFillFromList, "-:[16458]*", &FillFromList},
    {kOrderSteps, "-:[16458]", &OrderSteps},
    {kOrderSteps, "-:[16458]i", &OrderSteps},
    {kOrderSteps, "-:[16458]ii", &OrderSteps},
    {kOrderSteps, "-:[16458]it", &OrderStepsByText},
    {kSeekWithProcedure, "v:[16458]ti", &SeekWithProcedure},
    {kSeekWithProcedure, "v:[16458]tii*", &SeekWithProcedure},
    {kSeekWithProcedureToo, "v:[16458]ti", &SeekWithProcedure},
    {kSeekWithProcedureToo, "v:[16458]tii*", &SeekWithProcedure},
    {kAverage, "v:[16458]", &SumElements<true>},
    {kAverage, "v:[16458]i", &SumElements<true>},
    {kSum, "v:[16458]", &SumElements<false>},
    {kSum, "v:[16458]i", &SumElements<false>},
    {kValueByKind, "v:[16458]i", &ValueByKind},
    {kValueByKindToo, "v:[16458]i", &ValueByKind},
    {kValueByKindThird, "v:[16458]i", &ValueByKind},
    {kSwapRows, "-:[16458]ii", &SwapRows},
    {kSwapRowsToo, "-:[16458]ii", &SwapRows},
    {kShuffle, "-:[16458]", &ShuffleElements},
    {kReverse, "-:[16458]", &ReverseElements},
    {kQueryByReference, "v:[16458]i", &QueryThroughReference},
    {kQueryByReference, "v:[16458]ii", &QueryThroughReference},
    {kFillByReference, "-:[16458][16458]", &FillFromReference},
    {kFillByReference, "-:[16458][16458]i", &FillFromReference},
    {kFillByReference, "-:[16458][16458]ii", &FillFromReference},
    {kForEachElement, "-:[16458]t", &CallForEachElement},
    {kForEachElement, "-:[16458]ti", &CallForEachElement},
    {kForEachElementToo, "-:[16458]t", &CallForEachElement},
    {kForEachElementToo, "-:[16458]ti", &CallForEachElement},
    {kPutSecond, "-:[16458]*", &PutValue<true>},
    {kPut, "-:[16458]*", &PutValue<false>},
    {kTakeSecond, "b:[16458]", &TakeValue<true>},
    {kTakeSecond, "b:[16458][16458]", &TakeValue<true>},
    {kTakeSecond, "b:[16458][16458]i", &TakeValue<true>},
    {kTakeSecond, "b:[16458][16458]ii", &TakeValue<true>},
    {kTake, "b:[16458]", &TakeValue<false>},
    {kTake, "b:[16458][16458]", &TakeValue<false>},
    {kTake, "b:[16458][16458]i", &TakeValue<false>},
    {kTake, "b:[16458][16458]ii", &TakeValue<false>},
};

}  // namespace

// Both tables have static storage, so what is returned here stays usable for the whole run.
// Handlers read nSyntax as the place of a row among the rows with its number, starting at 0; for
// kOrder, 2 is the row with options and column. A new row placed before existing ones of the same
// number would therefore shift which arguments their handlers read.
SBuiltinFamily CollectionFamily() noexcept { return {kNames, kSyntaxes}; }
