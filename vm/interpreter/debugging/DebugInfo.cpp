// The language's diagnostic function: facts about the running code, the
// project and, through the hidden kinds, internal values of the machine.
// Every text answer is cut to the 255 characters of its buffer.
#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/MessageBox.h"
#include "platform/Threads.h"
#include "vm/interpreter/errors/CallStackText.h"
#include "vm/interpreter/debugging/DebugInfoText.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/types/state/VmServices.h"

namespace {

// Kinds of the function.
enum : uint32_t {
  kInfoElementName = 1,
  kInfoCodeName = 2,
  kInfoLine = 3,
  kInfoCallStack = 4,
  kInfoProjectName = 9,
  kInfoFalse = 14,
  kInfoTrue = 15,
  kInfoDebugger = 16,
  kInfoFalseToo = 4096,
  kInfoNothing = 4097,
  kInfoHidden = 0x1000000,
  kInfoMessageBox = 0x1000001,
  kInfoDebugOutput = 0x1000002,
  kInfoVersionLevel = 0x1000003,
};

// Hidden kinds, by the parameter.
enum : int32_t {
  kHiddenExceptionState = 1,
  kHiddenFrequency = 2,
  kHiddenCounter = 3,
  kHiddenTicks = 4,
  kHiddenEmptyWide = 7,
  kHiddenFalse = 8,
  kHiddenFalseToo = 9,
  kHiddenContext = 101,
  kHiddenThread = 103,
  kHiddenStack = 104,
  kHiddenFalseThird = 108,
  kHiddenDatabaseContext = 201,
};

// The code instance a number names: -1 the saved one, 0 the current one,
// n the n-th of the call chain.
const CRunningCode* pCodeNumber(const CExecContext& context, int32_t n) noexcept {
  if (n == -1) return context.m_pSavedInstance;
  if (n == 0) return context.m_pCodeInstance;
  int32_t i = 0;
  for (const SCallSave* pSave = context.m_pCallSave; pSave; pSave = pSave->pPrevious)
    if (++i == n) return pSave->pCode;
  return nullptr;
}

void SetText(CTypedValue* pResult, const std::u16string& text) noexcept { pResult->SetString(text.c_str()); }

bool bHiddenInfo(CExecContext& context, int32_t n, CTypedValue* pResult) noexcept {
  const SThreadRecord* pThread = context.m_pThread;
  switch (n) {
    case kHiddenExceptionState:
      pResult->SetInt32(pThread ? pThread->m_nExceptionState : 0);
      return true;
    case kHiddenFrequency:
      pResult->SetInt64(int64_t(platform::PerformanceFrequency()));
      return true;
    case kHiddenCounter:
      pResult->SetInt64(int64_t(platform::PerformanceCounter()));
      return true;
    case kHiddenTicks:
      pResult->SetInt64(int64_t(platform::TickCount()));
      return true;
    case kHiddenFalse:
    case kHiddenFalseToo:
    case kHiddenFalseThird:
      pResult->SetBoolean(0);
      return true;
    case kHiddenContext:
      SetText(pResult, DebugInfoText(u"%08X", unsigned(uintptr_t(&context))));
      return true;
    case kHiddenThread: {
      const std::u16string name = pThread ? pThread->m_name : std::u16string();
      SetText(pResult, DebugInfoText(u"%08X\t%s\t%08X\t%08X", unsigned(uintptr_t(pThread)), name.c_str(),
                                     unsigned(pThread ? pThread->m_nThreadId : 0),
                                     unsigned(platform::CurrentThreadId())));
      return true;
    }
    case kHiddenStack:
      SetText(pResult, DebugInfoText(u"%08X\t%08X", unsigned(uintptr_t(context.m_pStackTop)),
                                     unsigned(uintptr_t(context.m_pStackBase))));
      return true;
    case kHiddenDatabaseContext:
      SetText(pResult, DebugInfoText(u"%08X", unsigned(uintptr_t(context.m_pDatabaseContext))));
      return true;
    default:
      return true;  // kHiddenEmptyWide and the others: the empty text
  }
}

// The parameter read as an integer; 0 without one or when it reads as none.
int32_t nParameterNumber(const CTypedValue* pParameter) noexcept {
  if (!pParameter) return 0;
  CTypedValue number(*pParameter);
  int32_t n = 0;
  if (IsFailure(number.nConvert(kTypeInt32, 0, nullptr)) || IsFailure(number.nGetInt32(&n))) return 0;
  return n;
}

std::u16string ParameterText(const CTypedValue* pParameter) noexcept {
  if (!pParameter) return {};
  CTypedValue text(*pParameter);
  const char16_t* psz = nullptr;
  if (text.nConvert(16, 0, nullptr) != 0 || text.nGetTextW(&psz) != 0 || !psz) return {};
  return CutToDebugInfoBuffer(psz);
}

}  // namespace

int32_t CExecContext::bDebugInfo(uint32_t nKind, CTypedValue* pResult, const CTypedValue* pParameter) noexcept {
  pResult->SetString(u"");
  const int32_t n = nParameterNumber(pParameter);
  switch (nKind) {
    case kInfoElementName:
    case kInfoCodeName:
    case kInfoLine: {
      const CRunningCode* pCode = pCodeNumber(*this, n);
      if (!pCode) break;
      if (nKind == kInfoLine) {
        const uint16_t nLine = pCode->nCurrentLine();
        pResult->SetInt32(nLine == kNoLine ? -1 : int32_t(nLine));
      } else {
        SetText(pResult, CutToDebugInfoBuffer(nKind == kInfoElementName ? pCode->m_pBlock->elementName
                                                                        : pCode->m_pBlock->codeName));
      }
      break;
    }
    case kInfoCallStack: {
      char16_t* pszStack = nullptr;
      BuildCallStackText(this, &pszStack);
      pResult->SetString(pszStack ? pszStack : u"");
      HStrFree(&pszStack);
      break;
    }
    case kInfoProjectName:
      if (m_pProjectLink && m_pProjectLink->pszName) SetText(pResult, CutToDebugInfoBuffer(m_pProjectLink->pszName));
      break;
    case kInfoFalse:
    case kInfoFalseToo:
      pResult->SetBoolean(0);
      break;
    case kInfoTrue:
      pResult->SetBoolean(1);
      break;
    case kInfoDebugger:
      pResult->SetBoolean(pActiveDebuggerLink(m_pProjectLink) != nullptr);
      break;
    case kInfoNothing:
      return 0;
    case kInfoHidden:
      bHiddenInfo(*this, n, pResult);
      break;
    case kInfoMessageBox:
    case kInfoDebugOutput: {
      const std::u16string text = ParameterText(pParameter);
      if (nKind == kInfoMessageBox)
        platform::ShowMessageBox(0, text, u"dbgInfo", platform::kMessageBoxOk);
      else
        platform::OutputDebugStringW(text.c_str());
      if (pParameter) *pResult = *pParameter;
      break;
    }
    case kInfoVersionLevel: {
      // The level the launcher raised (it only grows): asked for with 0,
      // else whether it reaches the number.
      const uintptr_t nLevel = nGetVmService(kVmServiceVersion);
      if (n == 0)
        pResult->SetInt32(int32_t(nLevel));
      else
        pResult->SetBoolean(int64_t(nLevel) >= int64_t(n));
      break;
    }
    default:
      break;
  }
  return 1;
}
