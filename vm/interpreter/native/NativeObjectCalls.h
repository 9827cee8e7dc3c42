#pragma once
// Calls into the native side of component class instances: an instance
// used as a function (its class's call operator). The native function gets
// the instance's native object, the converted arguments, a call frame and
// the context's third error object, in which it reports its status (level
// none: success). These operations do not raise: callers raise m_clError.
#include <cstdint>

#include "vm/interpreter/instances/FactoryObjects.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/arrays/CollectionInterfaces.h"

class CClassDescription;
class CExecContext;
class CInstance;
class CXError;
struct CStackEntry;
struct SElementCallRequest;
struct SOverloadEntry;

// What a native function is given besides its object and arguments.
struct SNativeCallFrame {
  CExecContext* pContext;
  int32_t nArgCount;
  CStackEntry* pResult;  // the slot below the arguments, or null
  CInstance* pInstance;  // the guarded instance, or null
};

// A native method: (native object, converted arguments, frame, error).
using NativeMethodFn = void (*)(void* pObject, void** ppArguments, SNativeCallFrame* pFrame, CXError* pError);
// A native constructor: the new native object made from the converted
// arguments, null when it fails (its status in the error).
using NativeConstructorFn = void* (*)(void** ppArguments, SNativeCallFrame* pFrame, CXError* pError);
// A native operation on one object (the reset): its status in the error.
using NativeObjectFn = void (*)(void* pObject, SNativeCallFrame* pFrame, CXError* pError);
// A static method: (converted arguments, frame, error); no native object.
using NativeStaticFn = void (*)(void** ppArguments, SNativeCallFrame* pFrame, CXError* pError);

// Implemented beside IComponentClass by component classes whose instances
// wrap a native object and may be called.
class INativeClassCalls {
 public:
  // The instance's native object, null when it has none.
  virtual void* pNativeObject(CInstance* pInstance) noexcept = 0;
  // The overload entry of the call operator (its handler a NativeMethodFn),
  // null when the class has none.
  virtual const SOverloadEntry* pCallOperator() noexcept = 0;

  // Whether instances of the class may be created.
  virtual bool bInstantiable() noexcept { return true; }
  // The constructors (their handlers NativeConstructorFn), in their order.
  virtual uint32_t nConstructorCount() noexcept { return 0; }
  virtual const SOverloadEntry* pConstructors() noexcept { return nullptr; }
  // The instance takes over a native object a constructor made; false
  // when it cannot (the object is then the class's to free).
  virtual bool bAdoptNativeObject(CInstance*, void*) noexcept { return false; }
  // The function that reinitialises a native object, null when none.
  virtual NativeObjectFn pResetFunction() noexcept { return nullptr; }
  // Overload nOverload of static method nMethod (its handler a
  // NativeStaticFn), null when the class has none.
  virtual const SOverloadEntry* pStaticOverload(uint32_t, uint32_t) noexcept { return nullptr; }
  // The factory that makes implementations of the class, null when none.
  virtual NativeFactoryFn pFactory() noexcept { return nullptr; }
  // The interface-returning method (member accessor) that gives the
  // dispatch interface of late-bound calls, -1 when the class has none.
  virtual int32_t nDispatchMember() noexcept { return -1; }
  // A collection function's request for one of the instance's collection
  // interfaces (the queue's is an IQueueEdit), stored in *ppInterface with
  // one reference: kRequestServed, kRequestRefused with the error set, or
  // kRequestNotServed when the instance is no collection of that kind.
  // nValueCode: the type code of the function's value argument.
  virtual int32_t nCollectionRequest(CInstance*, ECollectionInterface, uint16_t, void**, CXError*) noexcept {
    return kRequestNotServed;
  }

 protected:
  ~INativeClassCalls() = default;
};

// The native side of the instance's class, null for compiled classes.
INativeClassCalls* pNativeCallsOf(const CInstance* pInstance) noexcept;
INativeClassCalls* pNativeCallsOfClass(const CClassDescription* pClass) noexcept;
// Whether the instance is of a native class: only a class with a component
// class of its own can be one (the common case reads that field alone).
inline bool bNativeClassInstance(const CInstance* pInstance) noexcept {
  const CClassDescription* pClass = pInstance ? pInstance->pDescription() : nullptr;
  return pClass && pClass->m_pComponentClass && pNativeCallsOfClass(pClass);
}

// The request of a call that reaches no component element (a call
// operator, a method of the machine's types, a late-bound call): the
// status handling only.
SElementCallRequest NativeCallRequest(uint32_t nComponent, int32_t nSlots, uint32_t nCallFlags) noexcept;

// Whether the syntax takes n arguments: its count, or more for an open
// list. A native function reads every declared argument.
bool bArgumentCountFits(const SOverloadEntry& syntax, int32_t nArgCount) noexcept;

// The identity code names a class by: bits 0-23 its type index, bits 24-31
// its owner component.
uint32_t nClassIdentity(const CClassDescription* pClass) noexcept;

// Bit of a static call's flags: the result slot stays on the stack.
inline constexpr uint32_t kStaticCallKeepsResult = 0x2;

// Calls a static method of a native class with the n arguments on top of
// the stack (the result slot just below them). Its operands follow in the
// code: u32 class identity, 4 bytes not read, u32 flags, u16 method, u8
// overload. An unknown class fails before anything is popped; once the
// arguments were converted, the arguments (and the result slot unless the
// flags keep it) are popped whatever the method answers. False with the
// error in m_clError (1037 when the class has no such overload).
bool bCallStaticMethod(CExecContext* pContext, uint32_t nArgCount) noexcept;

// Sends the method call of component element (nComponent, nElement),
// syntax nSyntax, on the instance through the context's action handlers,
// with the nSlots slots of the call on top of the stack; nClassId, when
// not 0, must be the identity of the instance's class. False with the
// error in m_clError (the instance's own when it is not usable; 3005 for a
// missing component, or 5009 / 5002 for the controls and the database).
bool bCallNativeMethodByElement(CExecContext* pContext, CInstance* pInstance, uint32_t nClassId, uint32_t nComponent,
                                uint32_t nElement, uint32_t nSyntax, int32_t nSlots, uint32_t nCallFlags) noexcept;

// Calls the method of a machine type found by name (its handler a
// MethodFormFn) on the instance, with the call's frame on the stack: the
// result slot, the arguments and the count slot on top. These methods take
// no argument. The method's status is handled as an element call's with
// the call flags (a non-fatal error kept as the last one, a retry honoured,
// unless the flags ask for the caller's own error object). The count (and
// the result slot when no result is asked) is popped once called. False
// with the error in m_clError (1037 for arguments given, 1198 for an
// instance with no object).
bool bCallTypeMethod(CExecContext* pContext, CInstance* pInstance, uintptr_t nHandler, bool bWithResult,
                     uint32_t nCallFlags) noexcept;
// The same with the nArgCount arguments wherever they are and the result
// put in *pResult (emptied before a retry); nothing is popped.
bool bCallTypeMethodInto(CExecContext* pContext, CInstance* pInstance, uintptr_t nHandler, uint32_t nArgCount,
                         CStackEntry* pResult, uint32_t nCallFlags) noexcept;

// Calls the call operator of the instance's class (for a class of the
// machine's own types, its type's call entry, given the wrapped object)
// with the n arguments on top of the stack (the result slot just below
// them); nClassId, when not 0, must be the identity of the instance's
// class. False with the error in m_clError. The stack is left as it was.
bool bCallAsFunction(CExecContext* pContext, CInstance* pInstance, uint32_t nClassId, int32_t nArgCount,
                     uint32_t nCallFlags) noexcept;
