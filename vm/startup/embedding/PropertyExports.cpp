// Properties of an application's elements read and written by a host: each
// export fills a property request from its arguments (indices, a key, a
// sub-element, the property), resolves it in the call's context (the
// element found by name, narrowed by its indices or key, then to the
// property through the element's own property operation: the access node
// of a control's property, the property node of a variable), and reads its
// value into the first result record (or the caller's typed value), or
// writes the value the host pushed last into it.
#include <cstdint>

#include "common/Export.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/startup/embedding/ApiState.h"
#include "vm/startup/embedding/ElementPathRecords.h"
#include "vm/types/variablemodel/IVariable.h"

using namespace embedding;

namespace {

uint32_t nFinish(void* handle, CExecContext& context, uint32_t result) noexcept {
  if (result != kApiOk && context.m_clError.bIsError()) {
    SetErrorBlock(handle, context.m_clError);
    context.m_clError.Reset();
  }
  return result;
}

uint32_t nRead(void* handle, KSEPropertyRequest request, CTypedValue* out) noexcept {
  return nHostCall(handle, [&](SChannel& channel, CExecContext& context) {
    CStackEntry value;
    uint32_t result =
        ReadElementPath(&context, &request, out, &value, context.m_pWindowElement, &context.m_clError);
    if (result == kApiOk) {
      result = nGiveResult(channel, value);
      value.Clear(&context);
    }
    return nFinish(handle, context, result);
  });
}

uint32_t nWrite(void* handle, KSEPropertyRequest request) noexcept {
  return nHostCall(handle, [&](SChannel&, CExecContext& context) {
    // The value the host pushed last is taken off in every case.
    if (context.nStackDepth() == 0) return uint32_t(kApiValueRefused);
    uint32_t result = ResolveElementPath(&context, &request, context.m_pWindowElement, &context.m_clError);
    if (result == kApiOk) {
      result = request.pElement->bSetPropriete(context.m_pStackTop[-1], &context, &context.m_clError, 0) ? kApiOk
                                                                                                          : kApiFailed;
      request.pElement->Release();
    }
    context.Pop();
    return nFinish(handle, context, result);
  });
}

KSEPropertyRequest Request(const char16_t* name, int32_t property) noexcept {
  KSEPropertyRequest request;
  request.pszName = name;
  request.nProperty = property;
  return request;
}
KSEPropertyRequest Indexed(const char16_t* name, int32_t index, int32_t property) noexcept {
  KSEPropertyRequest request = Request(name, property);
  request.nIndexCount = 1;
  request.anIndexes[0] = index;
  return request;
}
KSEPropertyRequest Indexed2(const char16_t* name, int32_t index1, int32_t index2, int32_t property) noexcept {
  KSEPropertyRequest request = Indexed(name, index1, property);
  request.nIndexCount = 2;
  request.anIndexes[1] = index2;
  return request;
}
KSEPropertyRequest Keyed(const char16_t* name, const char16_t* key, int32_t property) noexcept {
  KSEPropertyRequest request = Request(name, property);
  request.pszSubscript = key;
  return request;
}
KSEPropertyRequest SubElement(const char16_t* name, int32_t index, uint32_t sub, int32_t property) noexcept {
  KSEPropertyRequest request = Indexed(name, index, property);
  request.nSubElement = sub;
  return request;
}
KSEPropertyRequest SubElementIndexed(const char16_t* name, int32_t index, uint32_t sub, int32_t subIndex,
                                     int32_t property) noexcept {
  KSEPropertyRequest request = SubElement(name, index, sub, property);
  request.nSubIndexCount = 1;
  request.anSubIndexes[0] = subIndex;
  return request;
}

}  // namespace

KP_EXPORT uint32_t nKSELitPropElem(void* h, const char16_t* name, int32_t property) noexcept {
  return nRead(h, Request(name, property), nullptr);
}
KP_EXPORT uint32_t nKSELitPropElemAny(void* h, const char16_t* name, int32_t property, CTypedValue* out) noexcept {
  return nRead(h, Request(name, property), out);
}
KP_EXPORT uint32_t nKSELitPropElemInd(void* h, const char16_t* name, int32_t index, int32_t property) noexcept {
  return nRead(h, Indexed(name, index, property), nullptr);
}
KP_EXPORT uint32_t nKSELitPropElemCle(void* h, const char16_t* name, const char16_t* key, int32_t property) noexcept {
  return nRead(h, Keyed(name, key, property), nullptr);
}
KP_EXPORT uint32_t nKSELitPropElemAnyInd(void* h, const char16_t* name, int32_t index, int32_t property,
                                         CTypedValue* out) noexcept {
  return nRead(h, Indexed(name, index, property), out);
}
KP_EXPORT uint32_t nKSELitPropElemInd2(void* h, const char16_t* name, int32_t index1, int32_t index2,
                                       int32_t property) noexcept {
  return nRead(h, Indexed2(name, index1, index2, property), nullptr);
}
KP_EXPORT uint32_t nKSELitPropElemAnyInd2(void* h, const char16_t* name, int32_t index1, int32_t index2,
                                          int32_t property, CTypedValue* out) noexcept {
  return nRead(h, Indexed2(name, index1, index2, property), out);
}
KP_EXPORT uint32_t nKSELitPropSousElem(void* h, const char16_t* name, int32_t index, uint32_t sub,
                                       int32_t property) noexcept {
  return nRead(h, SubElement(name, index, sub, property), nullptr);
}
KP_EXPORT uint32_t nKSELitPropSousElemInd(void* h, const char16_t* name, int32_t index, uint32_t sub,
                                          int32_t subIndex, int32_t property) noexcept {
  return nRead(h, SubElementIndexed(name, index, sub, subIndex, property), nullptr);
}
KP_EXPORT uint32_t nKSEEcritPropElem(void* h, const char16_t* name, int32_t property) noexcept {
  return nWrite(h, Request(name, property));
}
KP_EXPORT uint32_t nKSEEcritPropElemInd(void* h, const char16_t* name, int32_t index, int32_t property) noexcept {
  return nWrite(h, Indexed(name, index, property));
}
KP_EXPORT uint32_t nKSEEcritPropElemCle(void* h, const char16_t* name, const char16_t* key, int32_t property) noexcept {
  return nWrite(h, Keyed(name, key, property));
}
KP_EXPORT uint32_t nKSEEcritPropElemInd2(void* h, const char16_t* name, int32_t index1, int32_t index2,
                                         int32_t property) noexcept {
  return nWrite(h, Indexed2(name, index1, index2, property));
}
KP_EXPORT uint32_t nKSEEcritPropSousElem(void* h, const char16_t* name, int32_t index, uint32_t sub,
                                         int32_t property) noexcept {
  return nWrite(h, SubElement(name, index, sub, property));
}
KP_EXPORT uint32_t nKSEEcritPropSousElemInd(void* h, const char16_t* name, int32_t index, uint32_t sub,
                                            int32_t subIndex, int32_t property) noexcept {
  return nWrite(h, SubElementIndexed(name, index, sub, subIndex, property));
}
