#include "vm/native/calls/ComObjects.h"

#include <atomic>
#include <new>
#include <string>

#include "common/errors/CXError.h"
#include "vm/native/calls/NativeCallErrors.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

constexpr size_t kGuidDigits = 32;

int32_t NoObjectSystemInitialize() noexcept { return kComOk; }
int32_t NoObjectSystemCreate(const KGuid&, uint32_t, const KGuid&, void** ppInterface) noexcept {
  *ppInterface = nullptr;
  return kComClassNotRegistered;
}
const SComCalls kNoObjectSystem{NoObjectSystemInitialize, NoObjectSystemCreate};

std::atomic<const SComCalls*> gpCalls{&kNoObjectSystem};
std::atomic<bool> gbInitialised{false};

bool bInitialise(CXError* pError) noexcept {
  if (gbInitialised.load()) return true;
  const int32_t nResult = gpCalls.load()->pfnInitialize();
  if (nResult == kComOk || nResult == kComFalse || nResult == kComChangedMode) {
    gbInitialised.store(true);
    return true;
  }
  SetVmError(pError, kErrComInitFailed);
  if (pError) pError->SetSystemError(uint32_t(nResult));
  return false;
}

}  // namespace

bool bReadComIdentifier(const char16_t* pszText, KGuid* pGuid, CXError* pError) noexcept {
  std::u16string digits;
  try {
    for (const char16_t* p = pszText; p && *p; ++p)
      if (*p != u'-') digits += *p;
  } catch (...) {
    digits.clear();
  }
  if (digits.size() == kGuidDigits && bIsGuidText(digits.c_str()) && TextToGuid(pGuid, digits.c_str())) return true;
  SetVmError(pError, kErrNotAGuid, pszText ? pszText : u"");
  return false;
}

void SetCreationFailed(CXError* pError, int32_t nResult) noexcept {
  SetVmError(pError, kErrCreateInstanceFailed);
  if (pError) pError->SetSystemError(uint32_t(nResult));
}

void SetComCalls(const SComCalls* pCalls) noexcept { gpCalls.store(pCalls ? pCalls : &kNoObjectSystem); }
void ResetComInitialisation() noexcept { gbInitialised.store(false); }

void CComObjectHolder::Release() noexcept {
  if (--m_nRefs == 0) delete this;
}

CComObjectHolder* pCreateComObject(const char16_t* pszClassId, const char16_t* pszInterfaceId, uint32_t nContext,
                                   CXError* pError) noexcept {
  if (!bInitialise(pError)) return nullptr;
  KGuid classId{};
  KGuid interfaceId{};
  if (!bReadComIdentifier(pszClassId, &classId, pError) || !bReadComIdentifier(pszInterfaceId, &interfaceId, pError))
    return nullptr;
  auto* pHolder = new (std::nothrow) CComObjectHolder();
  if (!pHolder) return nullptr;
  const int32_t nResult = gpCalls.load()->pfnCreateInstance(classId, nContext, interfaceId, &pHolder->m_pInterface);
  if (nResult < 0) {
    delete pHolder;
    SetCreationFailed(pError, nResult);
    return nullptr;
  }
  pHolder->m_bCreated = true;
  return pHolder;
}
