#include "vm/native/calls/NativeCall.h"

#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "platform/LastError.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/native/calls/LibraryHandle.h"
#include "vm/native/calls/NativeCallErrors.h"
#include "vm/native/calls/NativeInvoke.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/nativefunctions/NativeFunction.h"

namespace {

constexpr uint16_t kTypeMask = 0xfeff;
// The information bit that says a native call left a system error.
constexpr int32_t kInfoNativeSystemError = 2;
// The longest function name looked up, in 8-bit characters.
constexpr size_t kMaxExportName = 255;

CApiDescription& Mutable(const CApiDescription* p) { return *const_cast<CApiDescription*>(p); }

ENativeResult ResultKind(uint16_t nType) {
  switch (nType) {
    case kNativeInt64: return ENativeResult::kDoubleWord;
    case kNativeReal32: return ENativeResult::kReal32;
    case kNativeReal64: return ENativeResult::kReal64;
    default: return ENativeResult::kWord;
  }
}

// Code page 1252 text of a name for the export lookup; characters outside
// it become "?".
std::string ExportName(const char16_t* pszName) {
  std::string name;
  for (const char16_t* p = pszName; p && *p && name.size() < kMaxExportName; ++p)
    name += *p < 0x100 ? char(*p) : '?';
  return name;
}

void SetRawValue(CTypedValue* pValue, uint16_t nCode, const void* pData) {
  pValue->SetType(nCode);
  pValue->nSetRaw(pData);
  pValue->ClearMarkerBits();
}

}  // namespace

void SetAnsiString(CTypedValue* pValue, const char* pszText) noexcept {
  pValue->SetType(kTypeAnsiString);
  pValue->nSetTextA(pszText ? pszText : "", pszText ? uint32_t(std::strlen(pszText)) : 0);
  pValue->ClearMarkerBits();
}

void SetObjectRef(CTypedValue* pValue, void* pCountedObject) noexcept {
  SetRawValue(pValue, kTypeElementRef, &pCountedObject);
}

CNativeCall::CNativeCall(const CApiDescription* pDescription, void* pObject, const SNativeCallHost& host,
                         int32_t nFirstPosition, uint32_t nKind) noexcept
    : m_pDescription(pDescription),
      m_pObject(pObject),
      m_nKind(nKind),
      m_arguments{host.pArguments, host.nArguments, nFirstPosition},
      m_pContext(host.pContext),
      m_pError(host.pError) {}

void* CNativeCall::pResolveFunction(CLibraryHandle& library) noexcept {
  CApiDescription& description = Mutable(m_pDescription);
  void* pfn = nullptr;
  if (description.nNumber() != -1) {
    // An ordinal is looked up as an ordinal, never by its decimal text.
    pfn = platform::GetModuleExport(library.hModule(),
                                    reinterpret_cast<const char*>(uintptr_t(description.nNumber() & 0xffff)));
  } else {
    try {
      pfn = platform::GetModuleExport(library.hModule(), ExportName(description.FunctionName().pszGet()).c_str());
    } catch (...) {
      pfn = nullptr;
    }
  }
  if (!pfn) {
    const uint32_t nSystem = platform::GetLastError();
    SetVmError(m_pError, kErrFunctionNotFound, description.FunctionName().pszGet(), description.ModuleName().pszGet());
    if (m_pError) m_pError->SetSystemError(nSystem);
  }
  return pfn;
}

bool CNativeCall::bResolve(CLibraryHandle& library) noexcept {
  CApiDescription& description = Mutable(m_pDescription);
  if (description.nAddress() != 0) {
    m_pFunction = reinterpret_cast<void*>(description.nAddress());
    return true;
  }
  if (m_pObject && m_nKind != kNativeCallLibraryOnly) {
    const int32_t nMethod = description.nNumber();
    void* const* pTable = *static_cast<void* const* const*>(m_pObject);
    if (nMethod < 0 || !pTable) {
      SetVmError(m_pError, kErrMethodTableFault, nMethod);
      return false;
    }
    m_pFunction = pTable[nMethod];
    return true;
  }
  if (!library.bOpen(description.ModuleName().pszGet(), m_pError)) return false;
  m_pFunction = pResolveFunction(library);
  return m_pFunction != nullptr;
}

bool CNativeCall::bInvoke(const CArgumentLayout& layout) noexcept {
  if (m_pError) m_pError->Reset();
  platform::SetLastError(0);
  const uint16_t nType = Mutable(m_pDescription).ResultType().nCode() & kTypeMask;
  SNativeResult result;
  if (!bInvokeNative(m_pFunction, layout.pWords(), layout.nWords(), ResultKind(nType), 0, nullptr, &result)) {
    if (m_pObject && m_nKind != kNativeCallLibraryOnly)
      SetVmError(m_pError, kErrMethodCallFault, Mutable(m_pDescription).nNumber());
    else
      SetVmError(m_pError, kErrNativeFunctionFault, Mutable(m_pDescription).FunctionName().pszGet(),
                 Mutable(m_pDescription).ModuleName().pszGet());
    return false;
  }
  m_nLow = result.nLow;
  m_nHigh = result.nHigh;
  return true;
}

void CNativeCall::ReportLastSystemError(uint32_t nCode) noexcept {
  if (!m_pError) return;
  m_pError->SetError(VmModuleInfo(), 0, int32_t(nCode));
  m_pError->SetSystemError(nCode);
  int32_t nInfo = 0;
  m_pError->bGetInfoItem(EIT_XINFO, &nInfo);
  nInfo |= kInfoNativeSystemError;
  m_pError->SetInfoItem(EIT_XINFO, &nInfo);
}

void CNativeCall::ConvertResult() noexcept {
  const uint16_t nType = Mutable(m_pDescription).ResultType().nCode() & kTypeMask;
  switch (nType) {
    case kNativeBoolean: m_result.SetBoolean(m_nLow != 0); break;
    case kNativeInt64: m_result.SetInt64(int64_t(uint64_t(m_nHigh) << 32 | m_nLow)); break;
    case kNativeReal32: SetRawValue(&m_result, kNativeReal32, &m_nLow); break;
    case kNativeReal64: {
      const uint32_t words[2] = {m_nLow, m_nHigh};
      SetRawValue(&m_result, kNativeReal64, words);
      break;
    }
    case kNativeWideInt32: SetRawValue(&m_result, kNativeWideInt32, &m_nLow); break;
    case kNativeString: case kNativeWideText:
      m_result.SetString(pszOrEmpty(reinterpret_cast<const char16_t*>(uintptr_t(m_nLow))));
      break;
    case kNativeChar: {
      const uint8_t nByte = uint8_t(m_nLow);
      SetRawValue(&m_result, kNativeChar, &nByte);
      break;
    }
    case kNativeAnsiString: SetAnsiString(&m_result, reinterpret_cast<const char*>(uintptr_t(m_nLow))); break;
    case kNativeWord80: case kNativeWideChar: {
      const uint16_t nHalf = uint16_t(m_nLow);
      SetRawValue(&m_result, kNativeWideChar, &nHalf);
      break;
    }
    default: m_result.SetInt32(int32_t(m_nLow)); m_result.ClearMarkerBits(); break;
  }
}

bool CNativeCall::bExecute(bool bHandOverThreads) noexcept {
  (void)bHandOverThreads;  // language threads give up their turn in the interpreter's own calls
  CApiDescription& description = Mutable(m_pDescription);
  CLibraryHandle library((description.Options() & kOptionFreeLibraryAfterCall) != 0);
  m_result.SetInt32(0);
  m_result.ClearMarkerBits();
  if (!bResolve(library)) return false;
  const uint16_t nType = description.ResultType().nCode() & kTypeMask;
  if (nType == kNativeStructure) {
    // Structure results are not passed by this machine yet.
    SetVmError(m_pError, kErrArgumentNotPassable, 0, int32_t(nType));
    return false;
  }
  CArgumentLayout layout;
  void* pThis = m_nKind == kNativeCallMethodNoThis || m_nKind == kNativeCallLibraryOnly ? nullptr : m_pObject;
  if (!layout.bLayOut(m_pDescription, m_arguments, pThis, nullptr, m_pContext, m_pError)) return false;
  if (!bInvoke(layout)) return false;
  if (const uint32_t nSystem = platform::GetLastError()) ReportLastSystemError(nSystem);
  ConvertResult();
  return true;
}
