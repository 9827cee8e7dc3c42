#pragma once
// Calls into the native side of component class instances: an instance
// used as a function (its class's call operator). The native function gets
// the instance's native object, the converted arguments, a call frame and
// the context's third error object, in which it reports its status (level
// none: success). These operations do not raise: callers raise m_clError.
#include <cstdint>

class CClassDescription;
class CExecContext;
class CInstance;
class CXError;
struct CStackEntry;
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

// Implemented beside IComponentClass by component classes whose instances
// wrap a native object and may be called.
class INativeClassCalls {
 public:
  // The instance's native object, null when it has none.
  virtual void* pNativeObject(CInstance* pInstance) noexcept = 0;
  // The overload entry of the call operator (its handler a NativeMethodFn),
  // null when the class has none.
  virtual const SOverloadEntry* pCallOperator() noexcept = 0;

 protected:
  ~INativeClassCalls() = default;
};

// The identity code names a class by: bits 0-23 its type index, bits 24-31
// its owner component.
uint32_t nClassIdentity(const CClassDescription* pClass) noexcept;

// Calls the call operator of the instance's class with the n arguments on
// top of the stack (the result slot just below them); nClassId, when not 0,
// must be the identity of the instance's class. False with the error in
// m_clError. The stack is left as it was.
bool bCallAsFunction(CExecContext* pContext, CInstance* pInstance, uint32_t nClassId, int32_t nArgCount,
                     uint32_t nCallFlags) noexcept;
