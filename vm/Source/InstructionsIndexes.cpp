// Elements of arrays and array-like objects at up to ten indexes: read into
// the array's slot, assigned from the value below the array, or referred to
// by a value object in the array's slot. The n indexes lie on top, the
// first the deepest, the array or object below them; the index slots go to
// the array or object as they are (a dynamic array reads each as an
// integer, an associative array takes its key, a value object any value).
// Kinds without elements, automation objects among them, are refused with
// 1151. A failure raises and pops nothing.
#include "vm/Source/InstructionSupport.h"
#include "vm/Source/Instructions.h"
#include "vm/Source/InterpreterErrors.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/model/CurrentObject.h"
#include "vm/variables/model/IVariable.h"
#include "vm/variables/model/VariableErrors.h"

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

// The element becomes the current object; the indexes and the array go.
// Every kind, dynamic arrays and value objects too, reaches its element
// through the slot's element access, whose element designates the array's
// own storage.
void OpIndexToCurrentObject(CExecContext* p) noexcept {
  uint8_t n = 0;
  bool bRead = false;
  IVariable* pElement = pIndexedElement(p, &n, &bRead);
  if (!pElement) {
    if (bRead) p->RaiseError(&p->m_clError);
    return;
  }
  p->PopN(uint32_t(n) + 1);
  const bool bDone = bVariableToCurrentObject(p, pElement);
  pElement->Release();
  if (!bDone) p->RaiseError(&p->m_clError);
}
