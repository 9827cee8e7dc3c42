/*
 * Creates COM objects, or asks existing ones for another interface, and wraps the resulting
 * pointer in a new CComObjectInstance. Creation goes through the table in gpCalls, after
 * bInitialise has started the object system; a query goes straight to the interface's own table
 * and needs no start here. Both paths read identifiers with bReadComIdentifier, and a failed call
 * releases the new wrapper before null is returned.
 */
#include "vm/native/calls/ComObjects.h"

#include <atomic>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/TextOrEmpty.h"
#include "vm/native/calls/NativeCallErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/signals/VmComObject.h"

namespace {

constexpr size_t kGuidDigits = 32;

int32_t NoObjectSystemInitialize() noexcept { return kComOk; }
int32_t NoObjectSystemCreate(const KGuid&, uint32_t, const KGuid&, void** ppInterface) noexcept {
  *ppInterface = nullptr;
  return kComClassNotRegistered;
}
const SComCalls kNoObjectSystem{NoObjectSystemInitialize, NoObjectSystemCreate};

std::atomic<const SComCalls*> gpCalls{&kNoObjectSystem};
// Independent of the table: while this is set, a table installed by SetComCalls is not asked to
// initialise until ResetComInitialisation clears it.
std::atomic<bool> gbInitialised{false};

bool bInitialise(CXError* pError) noexcept {
  if (gbInitialised.load()) return true;
  const int32_t nResult = gpCalls.load()->pfnInitialize();
  // kComFalse and kComChangedMode mean that COM is already initialised on the thread, so it can be
  // used. The second is a negative number, so a plain sign test would refuse it. Any other result
  // leaves the flag clear, and the next creation tries again.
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
    // Dashes are dropped wherever they stand, so the usual 36-character form with four dashes
    // shrinks to 32 digits. A null text yields no digits and is refused below.
    for (const char16_t* p = pszText; p && *p; ++p)
      if (*p != u'-') digits += *p;
  } catch (...) {
    // Running out of memory leaves an empty text, which fails the length test and ends in the same
    // error as a malformed identifier.
    digits.clear();
  }
  if (digits.size() == kGuidDigits && bIsGuidText(digits.c_str()) && TextToGuid(pGuid, digits.c_str())) return true;
  SetVmError(pError, kErrNotAGuid, pszOrEmpty(pszText));
  return false;
}

void SetCreationFailed(CXError* pError, int32_t nResult) noexcept {
  SetVmError(pError, kErrCreateInstanceFailed);
  if (pError) pError->SetSystemError(uint32_t(nResult));
}

CComObjectInstance* pQueryComInterface(const CComObjectInstance* pObject, const char16_t* pszInterfaceId,
                                       CXError* pError) noexcept {
  auto* pInterface = pObject ? static_cast<SComInterface*>(pObject->pInterface()) : nullptr;
  if (!pInterface) {
    SetVmError(pError, kErrNoInterfacePointer);
    return nullptr;
  }
  KGuid interfaceId{};
  if (!bReadComIdentifier(pszInterfaceId, &interfaceId, pError)) return nullptr;
  // The wrapper is made before the query, so a failed allocation cannot leave an interface
  // reference without an owner.
  CComObjectInstance* pMade = CComObjectInstance::pCreate();
  if (!pMade) return nullptr;
  void* pAnswer = nullptr;
  const int32_t nResult = pInterface->pTable->pfnQueryInterface(pInterface, &interfaceId, &pAnswer);
  // An answer without a pointer counts as a refusal even if the result reports success;
  // kComNoInterface then stands in as the system error.
  if (nResult < 0 || !pAnswer) {
    pMade->Release();
    SetCreationFailed(pError, nResult < 0 ? nResult : kComNoInterface);
    return nullptr;
  }
  pMade->Adopt(pAnswer);
  return pMade;
}

void SetComCalls(const SComCalls* pCalls) noexcept { gpCalls.store(pCalls ? pCalls : &kNoObjectSystem); }
void ResetComInitialisation() noexcept { gbInitialised.store(false); }

CComObjectInstance* pCreateComObject(const char16_t* pszClassId, const char16_t* pszInterfaceId, uint32_t nContext,
                                     CXError* pError) noexcept {
  if (!bInitialise(pError)) return nullptr;
  KGuid classId{};
  KGuid interfaceId{};
  // The class identifier is read first, so when both texts are bad the error carries the class
  // text.
  if (!bReadComIdentifier(pszClassId, &classId, pError) || !bReadComIdentifier(pszInterfaceId, &interfaceId, pError))
    return nullptr;
  CComObjectInstance* pObject = CComObjectInstance::pCreate();
  if (!pObject) return nullptr;
  void* pInterface = nullptr;
  const int32_t nResult = gpCalls.load()->pfnCreateInstance(classId, nContext, interfaceId, &pInterface);
  if (nResult < 0) {
    pObject->Release();
    SetCreationFailed(pError, nResult);
    return nullptr;
  }
  pObject->Adopt(pInterface);
  return pObject;
}
