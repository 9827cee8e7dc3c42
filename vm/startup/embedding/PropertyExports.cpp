// Properties of an application's elements read and written by a host: each
// export fills a property request from its arguments (indices, a key, a
// sub-element), resolves the element by name in the call's context,
// narrows it to the property through the element's own property operation
// (the access node of a control's property, the property node of a
// variable), and reads its value into the first result record (or the
// caller's typed value), or writes the value the host pushed last into it.
#include <cstdint>

#include "common/Export.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/InterpreterErrors.h"
#include "vm/startup/embedding/ApiState.h"
#include "vm/variables/model/IVariable.h"
#include "vm/variables/model/VariableErrors.h"

using namespace embedding;

namespace {

constexpr int32_t kElementValue = -1;
constexpr uint8_t kReferenceMode = 0;
constexpr uint32_t kErrPropertyRefused = 1056;

struct KSEPropertyRequest {
  const char16_t* name = nullptr;
  int32_t property = kElementValue;
  uint32_t indexCount = 0;
  int32_t index1 = 0;
  int32_t index2 = 0;
  uint32_t subElement = 0;
  uint32_t subIndexCount = 0;
  int32_t subIndex = 0;
  const char16_t* key = nullptr;

  // The element itself or one of its properties; indices, keys and
  // sub-elements are refused.
  bool bElementOrProperty() const noexcept { return indexCount == 0 && subElement == 0 && !key; }
};

// The element object a pushed reference holds (the slot keeps its
// reference), or null.
IVariable* pElementOf(const CStackEntry& slot) noexcept {
  const bool bObject = slot.nCode() == kSlotVariableRef || slot.nCode() == kSlotValueObject;
  return bObject ? static_cast<IVariable*>(slot.pPointer()) : nullptr;
}

// The slot's element replaced by the element of one of its properties:
// false with the error set.
bool bNarrowToProperty(CExecContext& context, CStackEntry& slot, int32_t property) noexcept {
  IVariable* element = pElementOf(slot);
  IVariable* node = element ? element->pGetProperty(property, &context.m_clError) : nullptr;
  if (!node) {
    if (!context.m_clError.bIsError()) SetVmError(&context.m_clError, kErrPropertyRefused, property);
    return false;
  }
  slot.Clear(&context);
  slot.SetRaw(kSlotValueObject, &node, sizeof node, 1);
  return true;
}

// Pushes a reference to the request's element: 0, or the export's answer
// with the error in the context.
uint32_t nResolve(CExecContext& context, const KSEPropertyRequest& request) noexcept {
  if (!request.name || !context.bPushElementRef(request.name, kReferenceMode))
    return context.m_clError.nCode == int32_t(kErrNoVariableOfName) ? kApiElementNotFound : kApiFailed;
  if (request.bElementOrProperty() &&
      (request.property == kElementValue || bNarrowToProperty(context, context.m_pStackTop[-1], request.property)))
    return kApiOk;
  context.Pop();
  if (!context.m_clError.bIsError()) SetVmError(&context.m_clError, kErrPropertyRefused, request.property);
  return kApiFailed;
}

uint32_t nFinish(void* handle, CExecContext& context, uint32_t result) noexcept {
  if (result != kApiOk && context.m_clError.bIsError()) {
    SetErrorBlock(handle, context.m_clError);
    context.m_clError.Reset();
  }
  return result;
}

uint32_t nRead(void* handle, const KSEPropertyRequest& request, CTypedValue* out) noexcept {
  return nHostCall(handle, [&](SChannel& channel, CExecContext& context) {
    uint32_t result = nResolve(context, request);
    if (result == kApiOk) {
      CStackEntry* value = context.m_pStackTop - 1;
      result = kApiValueRefused;
      if (value->nDereference(0, &context, &context.m_clError) &&
          (!out || value->bToTypedValue(out, 0, &context, &context.m_clError)))
        result = nGiveResult(channel, *value);
      context.Pop();
    }
    return nFinish(handle, context, result);
  });
}

uint32_t nWrite(void* handle, const KSEPropertyRequest& request) noexcept {
  return nHostCall(handle, [&](SChannel&, CExecContext& context) {
    // The value the host pushed last is taken off in every case.
    if (context.nStackDepth() == 0) return uint32_t(kApiValueRefused);
    uint32_t result = nResolve(context, request);
    if (result == kApiOk) {
      IVariable* element = pElementOf(context.m_pStackTop[-1]);
      result = !element ? kApiValueRefused
               : element->bSetPropriete(context.m_pStackTop[-2], &context, &context.m_clError, 0) ? kApiOk
                                                                                                  : kApiFailed;
      context.Pop();
    }
    context.Pop();
    return nFinish(handle, context, result);
  });
}

KSEPropertyRequest Request(const char16_t* name, int32_t property) noexcept {
  KSEPropertyRequest request;
  request.name = name;
  request.property = property;
  return request;
}
KSEPropertyRequest Indexed(const char16_t* name, int32_t index, int32_t property) noexcept {
  KSEPropertyRequest request = Request(name, property);
  request.indexCount = 1;
  request.index1 = index;
  return request;
}
KSEPropertyRequest Indexed2(const char16_t* name, int32_t index1, int32_t index2, int32_t property) noexcept {
  KSEPropertyRequest request = Indexed(name, index1, property);
  request.indexCount = 2;
  request.index2 = index2;
  return request;
}
KSEPropertyRequest Keyed(const char16_t* name, const char16_t* key, int32_t property) noexcept {
  KSEPropertyRequest request = Request(name, property);
  request.key = key;
  return request;
}
KSEPropertyRequest SubElement(const char16_t* name, int32_t index, uint32_t sub, int32_t property) noexcept {
  KSEPropertyRequest request = Indexed(name, index, property);
  request.subElement = sub;
  return request;
}
KSEPropertyRequest SubElementIndexed(const char16_t* name, int32_t index, uint32_t sub, int32_t subIndex,
                                     int32_t property) noexcept {
  KSEPropertyRequest request = SubElement(name, index, sub, property);
  request.subIndexCount = 1;
  request.subIndex = subIndex;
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
