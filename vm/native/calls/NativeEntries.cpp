// The entry operations of native calls: each builds the description the
// built-in function names (or takes the one it is given), runs the call
// and hands the result over.
#include <memory>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/native/calls/NativeCall.h"
#include "vm/native/calls/NativeCallErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/nativefunctions/NativeFunction.h"
#include "vm/variables/signals/VmComObject.h"

namespace {

// Releases a temporary description at the end of the call.
struct SDescriptionRelease {
  void operator()(CApiDescription* p) const noexcept { p->Release(); }
};
using CTemporaryDescription = std::unique_ptr<CApiDescription, SDescriptionRelease>;

CStackEntry* pArgument(const SNativeCallHost& host, int32_t nPosition) {
  return nPosition <= host.nArguments ? &host.pArguments[nPosition - 1] : nullptr;
}

bool bTextArgument(const SNativeCallHost& host, int32_t nPosition, CRefString* pOut) {
  CStackEntry* pSlot = pArgument(host, nPosition);
  return pSlot && pSlot->nDereference(0, host.pContext, host.pError) != 0 &&
         bGetString(*pSlot, pOut, 0, nullptr, host.pError);
}

bool bIntegerArgument(const SNativeCallHost& host, int32_t nPosition, int32_t* pnOut) {
  CStackEntry* pSlot = pArgument(host, nPosition);
  return pSlot && pSlot->nDereference(0, host.pContext, host.pError) != 0 &&
         bConvertToInt32(*pSlot, pnOut, 0, host.pError);
}

CTemporaryDescription NewDescription(const CRefString& library) {
  return CTemporaryDescription(CApiDescription::pCreate(nDefaultOptions(), library, 0));
}

bool bRun(const SNativeCallHost& host, const CApiDescription* pDescription, void* pObject, int32_t nFirst,
          bool bHandOver, CTypedValue* pOut) {
  const uint32_t nKind = const_cast<CApiDescription*>(pDescription)->CallKind();
  CNativeCall call(pDescription, pObject, host, nFirst, nKind);
  const bool bDone = call.bExecute(bHandOver);
  pOut->Assign(call.Result());
  return bDone;
}

bool bHandOverOption(const CApiDescription* pDescription) {
  return (const_cast<CApiDescription*>(pDescription)->Options() & kOptionHandOverThreads) != 0;
}

bool bNoDescription(CTypedValue* pOut) {
  pOut->SetInt32(0);
  return false;
}

// A "COMObjet" without interface: error 1166 and the integer 0.
bool bHasInterface(const SNativeCallHost& host, const CComObjectInstance* pObject, CTypedValue* pOut) {
  if (pObject && pObject->pInterface()) return true;
  SetVmError(host.pError, kErrNoInterfacePointer);
  return bNoDescription(pOut);
}

}  // namespace

bool CallLibraryFunctionByName(const SNativeCallHost& host, CTypedValue* pOut) noexcept {
  CRefString library;
  CRefString name;
  if (!bTextArgument(host, 1, &library) || !bTextArgument(host, 2, &name)) return bNoDescription(pOut);
  CTemporaryDescription description = NewDescription(library);
  if (!description) return bNoDescription(pOut);
  description->SetDesignation(name.pszGet(), -1, 0);
  return bRun(host, description.get(), nullptr, 3, bHandOverOption(description.get()), pOut);
}

bool CallLibraryFunctionByOrdinal(const SNativeCallHost& host, CTypedValue* pOut) noexcept {
  CRefString library;
  int32_t nOrdinal = 0;
  if (!bTextArgument(host, 1, &library) || !bIntegerArgument(host, 2, &nOrdinal)) return bNoDescription(pOut);
  CTemporaryDescription description = NewDescription(library);
  if (!description) return bNoDescription(pOut);
  description->SetDesignation(nullptr, nOrdinal, 0);
  return bRun(host, description.get(), nullptr, 3, bHandOverOption(description.get()), pOut);
}

bool CallFunctionAtAddress(const SNativeCallHost& host, CTypedValue* pOut) noexcept {
  int32_t nAddress = 0;
  if (!bIntegerArgument(host, 1, &nAddress)) return bNoDescription(pOut);
  CTemporaryDescription description = NewDescription(CRefString());
  if (!description) return bNoDescription(pOut);
  description->SetDesignation(nullptr, -1, uintptr_t(uint32_t(nAddress)));
  return bRun(host, description.get(), nullptr, 2, bHandOverOption(description.get()), pOut);
}

bool CallInterfaceMethod(const SNativeCallHost& host, CTypedValue* pOut) noexcept {
  int32_t nPointer = 0;
  int32_t nMethod = 0;
  if (!bIntegerArgument(host, 1, &nPointer) || !bIntegerArgument(host, 2, &nMethod)) return bNoDescription(pOut);
  CTemporaryDescription description = NewDescription(CRefString());
  if (!description) return bNoDescription(pOut);
  description->SetDesignation(nullptr, nMethod, 0);
  void* pObject = reinterpret_cast<void*>(uintptr_t(uint32_t(nPointer)));
  return bRun(host, description.get(), pObject, 3, bHandOverOption(description.get()), pOut);
}

bool CallProcedureOnObject(const SNativeCallHost& host, void* pObject, const CApiDescription* pDescription,
                           CTypedValue* pOut) noexcept {
  return bRun(host, pDescription, pObject, 3, bHandOverOption(pDescription), pOut);
}

bool CallDescribedProcedure(const SNativeCallHost& host, const CApiDescription* pDescription,
                            CTypedValue* pOut) noexcept {
  return bRun(host, pDescription, nullptr, 2, bHandOverOption(pDescription), pOut);
}

bool CallDescriptionElement(const SNativeCallHost& host, const CApiDescription* pDescription,
                            CTypedValue* pOut) noexcept {
  return bRun(host, pDescription, nullptr, 1, false, pOut);
}

bool CallComObjectMethod(const SNativeCallHost& host, const CComObjectInstance* pObject, CTypedValue* pOut) noexcept {
  int32_t nMethod = 0;
  if (!bHasInterface(host, pObject, pOut) || !bIntegerArgument(host, 2, &nMethod)) return bNoDescription(pOut);
  CTemporaryDescription description = NewDescription(CRefString());
  if (!description) return bNoDescription(pOut);
  description->SetDesignation(nullptr, nMethod, 0);
  return bRun(host, description.get(), pObject->pInterface(), 3, bHandOverOption(description.get()), pOut);
}

bool CallComObjectProcedure(const SNativeCallHost& host, const CComObjectInstance* pObject,
                            const CApiDescription* pDescription, CTypedValue* pOut) noexcept {
  if (!bHasInterface(host, pObject, pOut)) return false;
  return CallProcedureOnObject(host, pObject->pInterface(), pDescription, pOut);
}
