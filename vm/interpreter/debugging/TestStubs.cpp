// The stub table of an automated test run, and the context's question to
// it before a language function is called.
#include "vm/interpreter/debugging/TestStubs.h"

#include <new>

#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/errors/InterpreterErrors.h"

namespace {
// The place the new-feature error names for a stub kind this engine does
// not know.
constexpr uint32_t kPlaceUnknownStubKind = 70;
}  // namespace

CTestStubTable::~CTestStubTable() {
  // Gives back the reference bAdd took on each value; no context is at hand here, hence the null.
  for (STestStub& stub : m_stubs) stub.value.Clear(nullptr);
}

// The first match wins: a second stub added for the same function is never found, nor switched by
// SetActive. The pointer holds only until the next bAdd, which may move the records.
STestStub* CTestStubTable::pFind(uint32_t nComponent, uint32_t nElement) noexcept {
  for (STestStub& stub : m_stubs)
    if (stub.nComponent == nComponent && stub.nElement == nElement) return &stub;
  return nullptr;
}

bool CTestStubTable::bAdd(uint32_t nComponent, uint32_t nElement, int32_t nKind, const CStackEntry& value) noexcept {
  try {
    m_stubs.emplace_back();
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The record is filled only after the append succeeded, so a false leaves the table as it was
  // and no reference taken.
  STestStub& stub = m_stubs.back();
  stub.nComponent = nComponent;
  stub.nElement = nElement;
  stub.nKind = nKind;
  stub.value.Duplicate(value);
  return true;
}

void CTestStubTable::SetActive(uint32_t nComponent, uint32_t nElement, bool bActive) noexcept {
  if (STestStub* pStub = pFind(nComponent, nElement)) pStub->bActive = bActive;
}

const STestStub* CTestStubTable::pStubFor(uint32_t nComponent, uint32_t nElement) noexcept {
  return pFind(nComponent, nElement);
}

// Answers 0 when the function is to be called as usual, 1 when the stub replaced the call and the
// stack is already adjusted, 2 when an error was reported; nothing is popped here in that last
// case.
int CExecContext::nTestStubCall(uint32_t nComponent, uint32_t nElement, uint32_t nArgCount,
                                bool bResultWanted) noexcept {
  const STestStub* pStub = m_pTestRun ? m_pTestRun->pStubFor(nComponent, nElement) : nullptr;
  // Inactive stubs are found too, so the flag is tested here. The numbers are compared again
  // because another ITestRun may choose its record differently.
  if (!pStub || !pStub->bActive || pStub->nComponent != nComponent || pStub->nElement != nElement) return 0;
  switch (pStub->nKind) {
    case kStubNoResult:
      if (bResultWanted) {
        ReportFunctionGaveNoValue(this, nComponent, nElement);
        return 2;
      }
      PopN(nArgCount + 1);
      return 1;
    case kStubValue:
    case kStubValueOnce:
      if (bResultWanted) {
        // The result slot lies just below the arguments: with 2 arguments it is m_pStackTop[-3].
        // The cast comes before the minus, since negating the unsigned count would wrap to a huge
        // index.
        CStackEntry& result = m_pStackTop[-int32_t(nArgCount) - 1];
        result.Clear(this);
        result.Duplicate(pStub->value);
      }
      // With 2 arguments, a wanted result pops 2 entries and leaves the result on top; otherwise
      // its slot goes too, 3 in all.
      PopN(bResultWanted ? nArgCount : nArgCount + 1);
      return 1;
    default:
      ReportNewFeature(&m_clError, nRunningCodeVersion(this), kPlaceUnknownStubKind);
      return 2;
  }
}
