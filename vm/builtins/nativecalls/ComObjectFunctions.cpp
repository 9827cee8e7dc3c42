#include "vm/builtins/nativecalls/ComObjectFunctions.h"

#include "common/errors/CXError.h"
#include "common/strings/TextOrEmpty.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/nativecalls/NativeCallHost.h"
#include "vm/native/calls/ComObjects.h"
#include "vm/variables/signals/VmComObject.h"

namespace {

// The result holds the object, which gives its own count to it; without
// an object it is the null object.
void PutResult(const SBuiltinCall& call, CComObjectInstance* object) noexcept {
  CStackEntry& result = ResultEntry(call);
  if (result.m_nOwns) result.Clear(call.pContext);
  if (!object) return result.SetObject(nullptr);
  object->PutInSlot(&result);
  object->Release();
}

using ComObjectEntry = bool (*)(const SNativeCallHost& host, const CComObjectInstance* object,
                                const CApiDescription* description, CTypedValue* out) noexcept;

bool MethodByNumber(const SNativeCallHost& host, const CComObjectInstance* object, const CApiDescription*,
                    CTypedValue* out) noexcept {
  return CallComObjectMethod(host, object, out);
}

const CComObjectInstance* pComObjectArgument(const SBuiltinCall& call, void** arguments) noexcept {
  return CComObjectInstance::pFromElement(pObjectArgument(call, arguments, 0));
}

// Calls the engine's entry on the interface of the object: its result is
// stored when the call was made, and the integer 0 when there is no
// interface; a call that failed otherwise stores nothing.
void RunOnComObject(SBuiltinCall& call, CComponentBase* library, const CComObjectInstance* object,
                    const CApiDescription* description, ComObjectEntry entry) noexcept {
  CTypedValue result;
  const bool done = entry(NativeCallHost(call, library), object, description, &result);
  if (done || !object || !object->pInterface()) call.pContext->SetStackValue(call.nArgCount, &result, kTypeVariant);
  MarkNonFatal(library);
}

// The method's result holds the object, which gives its own count to it;
// without an object it is the null object.
void PutMethodResult(SAccessRecord* access, CComObjectInstance* object) noexcept {
  IObjectBase* result = object;
  access->pContext->SetAccessValue(access, &result, kTypeTypeValue);
  if (object) object->Release();
}

}  // namespace

void CreateComObject(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const auto context = uint32_t(nOptionalIntArgument(*call, arguments, 2, int32_t(kComAllServers)));
  CXError* error = pCallError(library);
  if (error) error->Reset();
  CComObjectInstance* object =
      pCreateComObject(pszOrEmpty(pTextArgument(arguments, 0)), pszOrEmpty(pTextArgument(arguments, 1)), context, error);
  PutResult(*call, object);
  MarkNonFatal(library);
}

void NullComObject(SBuiltinCall* call, CComponentBase*, void**) { PutResult(*call, nullptr); }

void CallComObjectMethodByNumber(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  RunOnComObject(*call, library, pComObjectArgument(*call, arguments), nullptr, &MethodByNumber);
}

// An object with an interface and a second argument that is no "API"
// description: the second argument is refused.
void CallComObjectDescribedMethod(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const CComObjectInstance* object = pComObjectArgument(*call, arguments);
  const CApiDescription* description = pDescriptionArgument(*call, arguments, 1);
  if (!description && object && object->pInterface()) {
    SetHeldError(library, kErrBadArgument, 2);
    MarkNonFatal(library);
    return;
  }
  RunOnComObject(*call, library, object, description, &CallComObjectProcedure);
}

void QueryComObjectInterface(void* pObject, void** arguments, SAccessRecord* access, CXError* error) {
  const CComObjectInstance* object = CComObjectInstance::pFromObject(static_cast<IObjectBase*>(pObject));
  PutMethodResult(access, pQueryComInterface(object, pszOrEmpty(pTextArgument(arguments, 0)), error));
  if (error && error->bIsError()) error->nLevel = kBuiltinNonFatal;
}

void NullComObjectInterface(void*, void**, SAccessRecord* access, CXError*) { PutMethodResult(access, nullptr); }
