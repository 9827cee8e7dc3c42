// The evaluation stack's memory and its push and pop operations. The stack
// is reserved once per context and committed page by page, so slots never
// move; the end stays 50 slots short of the committed memory so that
// handlers may push a few slots between two checks.
#include <sys/mman.h>
#include <new>
#include <unistd.h>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/slots/SlotLoader.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/code/conversions/OperandConversions.h"
#include "vm/variables/arrays/Array.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/values/ValueExports.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kEndMargin = 50;
constexpr uint32_t kReservationBytes = 204800;

uint32_t nPageSize() noexcept {
  static const uint32_t nSize = uint32_t(sysconf(_SC_PAGESIZE));
  return nSize;
}

// Rounds up by always adding a page: with 4096-byte pages 204800 / 4096 + 1 gives 51, although 50
// would hold the bytes exactly.
uint32_t nReservationPages() noexcept { return kReservationBytes / nPageSize() + 1; }

}  // namespace

bool CExecContext::bReserveStack() noexcept {
  // A second call keeps the existing stack, so slots already pushed survive it.
  if (m_pStackBase) return true;
  const uint32_t nPages = nReservationPages();
  // PROT_NONE claims the address range without making it usable; pages are opened later in place,
  // which is why pointers to slots stay valid while the stack grows.
  void* pMemory = mmap(nullptr, size_t(nPages) * nPageSize(), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pMemory == MAP_FAILED) return false;
  if (mprotect(pMemory, 2 * size_t(nPageSize()), PROT_READ | PROT_WRITE) != 0) {
    munmap(pMemory, size_t(nPages) * nPageSize());
    return false;
  }
  m_nStackPages = nPages;
  m_pStackBase = m_pStackTop = static_cast<CStackEntry*>(pMemory);
  m_nStackPagesLeft = nPages - 2;
  // The end is a soft limit 50 slots before the usable memory stops. Two pages must therefore hold
  // more than 50 slots, or the end would fall before the base.
  m_pStackEnd = m_pStackBase + (2 * nPageSize() / sizeof(CStackEntry) - kEndMargin);
  if (!m_pError) m_pError = &m_clError;
  return true;
}

// Only the memory goes: slots still on the stack are not cleared, so references they own must be
// released beforehand. The null base lets bReserveStack map a new stack later.
void CExecContext::ReleaseStack() noexcept {
  munmap(m_pStackBase, size_t(m_nStackPages) * nPageSize());
  m_pStackBase = m_pStackTop = m_pStackEnd = nullptr;
  m_nStackPagesLeft = 0;
}

// Answers 0 on success and 1 on failure; a request for no pages counts as failure. The counters
// and the end change only once mprotect has succeeded.
int CExecContext::nGrowStack(uint32_t n) noexcept {
  if (n == 0 || n > m_nStackPagesLeft) return 1;
  // Usable pages form one run from the base, so the next one starts right after them: with 51
  // reserved and 49 left, 2 are open and growth begins at page index 2.
  const uint32_t nCommitted = m_nStackPages - m_nStackPagesLeft;
  uint8_t* pStart = reinterpret_cast<uint8_t*>(m_pStackBase) + size_t(nCommitted) * nPageSize();
  if (mprotect(pStart, size_t(n) * nPageSize(), PROT_READ | PROT_WRITE) != 0) return 1;
  m_nStackPagesLeft -= n;
  const size_t nBytes = size_t(m_nStackPages - m_nStackPagesLeft) * nPageSize();
  m_pStackEnd = m_pStackBase + (nBytes / sizeof(CStackEntry) - kEndMargin);
  return 0;
}

bool CExecContext::bGrowForPush(CXError* pError) noexcept {
  if (m_nStackPagesLeft != 0 && nGrowStack(1) == 0) return true;
  if (pError) {
    SetVmError(pError, kErrStackExhausted);
    AddSourceLine(pError, u"VMstack", __LINE__);
  }
  return false;
}

int CExecContext::nEnsureStackRoom(uint32_t n) noexcept {
  // The top may already stand past the end, inside the margin; that counts as no free slots
  // instead of wrapping to a huge unsigned number.
  const uint32_t nFree = m_pStackTop < m_pStackEnd ? uint32_t(m_pStackEnd - m_pStackTop) : 0;
  if (nFree > n) return 0;
  // The division rounds down and one page is added below. With 128 slots to a page, 20 free and
  // 300 wanted, 280 / 128 gives 2, so 3 pages are requested. Either that whole number is opened or
  // none.
  const uint32_t nPages = (n - nFree) / (nPageSize() / sizeof(CStackEntry));
  if (nPages + 1 <= m_nStackPagesLeft && nGrowStack(nPages + 1) == 0) return 0;
  SetVmError(&m_clError, kErrStackExhausted);
  AddSourceLine(&m_clError, u"VMstack", __LINE__);
  return 1;
}

// As in the other checked pushes of this kind, the slot is written first, relying on the margin,
// and the end is checked afterwards. A false answer therefore still leaves the new slot on the
// stack.
bool CExecContext::bPushInt32(int32_t n, CXError* pError) noexcept {
  (m_pStackTop++)->SetInt32(n);
  return bCheckStackEnd(pError);
}

bool CExecContext::bPushBoolean(int32_t b, CXError* pError) noexcept {
  (m_pStackTop++)->SetBoolean(b != 0);
  return bCheckStackEnd(pError);
}

bool CExecContext::bPushEmpty(CXError* pError) noexcept {
  (m_pStackTop++)->SetEmpty();
  return bCheckStackEnd(pError);
}

bool CExecContext::bPushString(const char16_t* pszText, CXError* pError) noexcept {
  CRefString text;
  if (pszText) text.nAssignWideZ(pszText);
  (m_pStackTop++)->SetString(text, 16);
  return bCheckStackEnd(pError);
}

bool CExecContext::bPushAnsiString(const char* pszText, CXError* pError) noexcept {
  CRefString text;
  if (pszText) text.nAssignAnsi(pszText, -1);
  (m_pStackTop++)->SetString(text, 19);
  return bCheckStackEnd(pError);
}

bool CExecContext::bPushSharedString(const CRefString& text, CXError* pError) noexcept {
  (m_pStackTop++)->SetString(text, 16);
  return bCheckStackEnd(pError);
}

bool CExecContext::bPushTypedValue(const CTypedValue& value, CXError* pError) noexcept {
  // A value that cannot be loaded is pushed as an empty slot and not reported, so the depth still
  // rises by one.
  if (!m_pStackTop->bFromTypedValue(value)) m_pStackTop->SetEmpty();
  ++m_pStackTop;
  return bCheckStackEnd(pError);
}

bool CExecContext::bPushRaw(const void* pStorage, uint16_t nTypeWord, CXError* pError) noexcept {
  // The top moves only after the load succeeds, so a failed load leaves the depth unchanged,
  // unlike a failed end check.
  if (!bLoadRaw(m_pStackTop, pStorage, nTypeWord, nullptr, pError)) return false;
  ++m_pStackTop;
  return bCheckStackEnd(pError);
}

bool CExecContext::bPushRawChecked(const void* pStorage, uint16_t nTypeWord) noexcept {
  return bPushRaw(pStorage, nTypeWord, &m_clError);
}

// The end is not checked and the answer is always true, so the caller must know that the margin
// still has room.
bool CExecContext::bPushStringUnchecked(const char16_t* pszText) noexcept {
  CRefString text;
  if (pszText) text.nAssignWideZ(pszText);
  (m_pStackTop++)->SetString(text, kTypeString);
  return true;
}

bool CExecContext::bPushSharedAnsiString(const CRefString& text, CXError* pError) noexcept {
  (m_pStackTop++)->SetString(text, kTypeAnsiString);
  return bCheckStackEnd(pError);
}

bool CExecContext::bPushDynamicObject(IDynamicObject* pObject, CXError* pError) noexcept {
  SetDynamicObject(m_pStackTop++, pObject);
  return bCheckStackEnd(pError);
}

// The handle components keep for a dynamic array is the array object.
void* CExecContext::pNewArrayData(int32_t nKind) noexcept {
  auto* pArray = new (std::nothrow) CArray(kArrayInstantiated);
  if (!pArray) return nullptr;
  pArray->AddRef();  // the caller's
  // Kinds other than 1 and 2 get growth mode 0.
  pArray->SetGrowthMode(nKind == 1 ? uint32_t(kArrayGrowByOne) : nKind == 2 ? uint32_t(kArrayGrowToIndex) : 0u);
  return pArray;
}

bool CExecContext::bPushArrayData(void* pData, CXError* pError) noexcept {
  (m_pStackTop++)->SetDynamicArray(pData);
  return bCheckStackEnd(pError);
}

bool CExecContext::bPopToTypedValue(CTypedValue* pOut, const CValueType* pExpected) noexcept {
  // An empty stack answers false without setting an error. Past this point the top slot is popped
  // whether or not the conversion succeeds.
  if (m_pStackTop <= m_pStackBase) return false;
  CStackEntry& top = m_pStackTop[-1];
  bool bDone;
  if (!pExpected || top.bMatchesType(*pExpected)) {
    bDone = top.bToTypedValue(pOut, kToTypedValueTakesLists, this, &m_clError);
  } else {
    CStackEntry converted{};
    bDone = bConvertSlotToType(top, &converted, *pExpected, this, &m_clError) &&
            converted.bToTypedValue(pOut, kToTypedValueTakesLists, this, &m_clError);
    // Runs after a failure too, since the local slot may own something by then.
    if (converted.m_nOwns) converted.Clear(this);
  }
  Pop();
  return bDone;
}

// Answers 0 for true, 1 for false, 2 for null and 3 when the value has no boolean form. The depth
// is not checked, so a slot must be present; it is popped for each of these answers.
int CExecContext::nPopCondition() noexcept {
  CStackEntry& top = *--m_pStackTop;
  if (top.bIsNull()) return 2;
  int32_t nTruth = 0;
  const uint16_t nKind = top.nKind();
  // These two kinds are read directly as an integer, and anything but zero is true: -5 answers 0.
  if (nKind == 1 || nKind == 8) {
    nTruth = top.Get<int32_t>();
  } else {
    int32_t nBoolean = 0;
    // Conversion answers from 100 up are failures; lower ones leave a usable result.
    if (nConversion(top.pValue(), nKind, &nBoolean, 1) >= 100) {
      if (top.m_nOwns) top.Clear(this);
      return 3;
    }
    nTruth = nBoolean;
  }
  if (top.m_nOwns) top.Clear(this);
  return nTruth ? 0 : 1;
}

namespace {

bool bInt32Of(const CStackEntry& slot, int32_t* pnOut, CXError* pError) noexcept {
  if (slot.nKind() == 8) {
    *pnOut = slot.Get<int32_t>();
    return true;
  }
  if (nConversion(slot.pValue(), slot.nKind(), pnOut, 8) < 100) return true;
  ReportConversionFailure(pError, slot.nKind(), 8);
  return false;
}

}  // namespace

// Reads without popping. Position 0 is the top slot: with three slots, 2 is the lowest and 3 is
// refused.
bool CExecContext::bGetInt32At(uint32_t n, int32_t* pnOut) noexcept {
  // An argument the stack does not hold reads as no value.
  if (n >= nStackDepth()) {
    ReportConversionFailure(&m_clError, 0, 8);
    return false;
  }
  const CStackEntry& slot = m_pStackTop[-1 - int32_t(n)];
  if (slot.nKind() != kSlotValueObject) return bInt32Of(slot, pnOut, &m_clError);
  // A value object answers the integer of the value it stands for.
  CStackEntry value;
  if (!bValueOfValueObject(slot, &value, this, &m_clError)) {
    // An error already set by the value object is kept; the general conversion error fills in only
    // when there is none.
    if (!m_clError.bIsError()) ReportConversionFailure(&m_clError, kSlotValueObject, 8);
    return false;
  }
  const bool bDone = bInt32Of(value, pnOut, &m_clError);
  // The value is a local copy, cleared whether or not it gave an integer.
  value.Clear(this);
  return bDone;
}
