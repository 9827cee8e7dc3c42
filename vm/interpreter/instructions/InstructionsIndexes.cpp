// Elements of arrays and array-like objects at up to ten indexes: read into
// the array's slot, assigned from the value below the array, or referred to
// by a value object in the array's slot. The n indexes lie on top, the
// first the deepest, the array or object below them; the index slots go to
// the array or object as they are (a dynamic array reads each as an
// integer, an associative array takes its key, a value object any value).
// Kinds without elements, automation objects among them, are refused with
// 1151. A failure raises and pops nothing.
#include "vm/interpreter/stack/IndexSlots.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/types/sequences/EntryIntegers.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/model/CurrentObject.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint8_t kMaxIndexes = 10;
constexpr uint32_t kErrTooManyIndexes = 1151;

// The count operand; the first of the n index slots in *ppIndexes. False
// when the code must stop (the error raised). nBelow slots must lie under
// the indexes.
bool bReadIndexes(CExecContext* p, uint32_t nBelow, uint8_t* pnCount, const CStackEntry** ppIndexes) noexcept {
  const uint8_t n = ReadU8(p);
  *pnCount = n;
  if (n > kMaxIndexes) {
    SetVmError(&p->m_clError, kErrTooManyIndexes);
    if (!p->RaiseError(&p->m_clError)) return false;
  }
  if (!bStackHoldsOperands(p, uint64_t(n) + nBelow)) return false;
  *ppIndexes = p->m_pStackTop - n;
  return true;
}

// The element at the indexes on top, with one reference; null when the
// count is refused (the error raised, *pbRead false) or the slot gives no
// element (the error set, *pbRead true).
IVariable* pIndexedElement(CExecContext* p, uint8_t* pnCount, bool* pbRead) noexcept {
  const CStackEntry* pIndexes = nullptr;
  *pbRead = bReadIndexes(p, 1, pnCount, &pIndexes);
  if (!*pbRead) return nullptr;
  IVariable* pElement = Top(p, *pnCount).pGetArrayElement(*pnCount, pIndexes, p, &p->m_clError);
  if (!pElement && !p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrArrayNotDimensioned);
  return pElement;
}

}  // namespace

void OpIndexRead(CExecContext* p) noexcept {
  uint8_t n = 0;
  const CStackEntry* pIndexes = nullptr;
  if (!bReadIndexes(p, 1, &n, &pIndexes)) return;
  if (!Top(p, n).bReadArrayElement(n, pIndexes, p, &p->m_clError)) {
    p->RaiseFatal();
    return;
  }
  p->PopN(n);
}

// The value lies below the array; both go with the indexes.
void OpIndexAssign(CExecContext* p) noexcept {
  uint8_t n = 0;
  const CStackEntry* pIndexes = nullptr;
  if (!bReadIndexes(p, 2, &n, &pIndexes)) return;
  if (!Top(p, n).bSetArrayElement(Top(p, n + 1u), n, pIndexes, p, &p->m_clError)) {
    p->RaiseFatal();
    return;
  }
  p->PopN(uint32_t(n) + 2);
}

void OpIndexRef(CExecContext* p) noexcept {
  uint8_t n = 0;
  bool bRead = false;
  IVariable* pElement = pIndexedElement(p, &n, &bRead);
  if (!pElement) {
    if (bRead) p->RaiseFatal();
    return;
  }
  p->PopN(n);
  // The array's slot holds the element's one reference from now on.
  CStackEntry& slot = Top(p);
  slot.Clear(p);
  slot.SetRaw(kSlotValueObject, &pElement, sizeof pElement, 1);
}

namespace {

// The element at the indexes becomes the current object, which is released
// first; false with the error in the context.
//
// A dynamic array reads each index as an integer and gives the variable
// over the element's own storage, of the array's element type; structure
// data there is held through a counted reference on its block, which takes
// the bytes over should the array go while they are current. A value
// object fills the current object itself for the indexes. Any other slot
// goes through its element access.
//
// The element the slot gave is made current by pfnMake and released; a slot
// that gave neither an element nor an error has no element there (2301).
bool bMadeCurrent(CExecContext* p, IVariable* pElement, bool (*pfnMake)(CExecContext*, IVariable*) noexcept) noexcept {
  if (!pElement) {
    if (!p->m_clError.bIsError()) SetVmError(&p->m_clError, kErrArrayNotDimensioned);
    return false;
  }
  const bool bDone = pfnMake(p, pElement);
  pElement->Release();
  return bDone;
}

bool bDynamicElementToCurrent(CExecContext* p, const CStackEntry& slot, uint8_t n,
                              const CStackEntry* pIndexes) noexcept {
  int32_t anIndexes[UINT8_MAX];
  for (uint8_t i = 0; i < n; ++i)
    if (!bEntryToInt32(pIndexes[i], &anIndexes[i], p, &p->m_clError)) return false;
  return bMadeCurrent(p, slot.pGetArrayElement(n, anIndexes, p, &p->m_clError), bKeptElementToCurrentObject);
}

// The value object is given the indexes as its element operations take
// them: one index slot as itself, several as a list over them.
bool bValueObjectToCurrent(CExecContext* p, IVariable* pObject, uint8_t n, const CStackEntry* pIndexes) noexcept {
  ReleaseObjectHolder(p->m_CurrentObject, p);
  if (!pObject) {
    SetVmError(&p->m_clError, kErrArrayNotDimensioned);
    return false;
  }
  return OnIndexes(n, pIndexes, [&](const CStackEntry& indexes) {
    return pObject->bIndexToCurrentObject(&p->m_CurrentObject, indexes, p, &p->m_clError);
  });
}

bool bElementToCurrent(CExecContext* p, const CStackEntry& slot, uint8_t n, const CStackEntry* pIndexes) noexcept {
  switch (slot.nKind()) {
    case kVtDynamicArray: return bDynamicElementToCurrent(p, slot, n, pIndexes);
    case kSlotValueObject: return bValueObjectToCurrent(p, slot.pValueObjectOrNull(), n, pIndexes);
    default: return bMadeCurrent(p, slot.pGetArrayElement(n, pIndexes, p, &p->m_clError), bVariableToCurrentObject);
  }
}

}  // namespace

// The indexes and the array or object go once the element is current; a
// failure raises and pops nothing.
void OpIndexToCurrentObject(CExecContext* p) noexcept {
  uint8_t n = 0;
  const CStackEntry* pIndexes = nullptr;
  if (!bReadIndexes(p, 1, &n, &pIndexes)) return;
  if (!bElementToCurrent(p, Top(p, n), n, pIndexes)) {
    p->RaiseError(&p->m_clError);
    return;
  }
  p->PopN(uint32_t(n) + 1);
}
