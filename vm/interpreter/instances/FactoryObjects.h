#pragma once
// Objects made by the factory of a native class: the factory makes the
// component's implementation, and the one instance that stands for it is
// pushed as an object (code 111).
#include <cstdint>

class CExecContext;
class CInstance;
class CXError;
class IInstanceImplementation;
struct SNativeCallFrame;

// What the factory is given: the description written in the code, when
// the code carries one (null and 0 otherwise).
struct SFactoryParameter {
  const uint8_t* pDescription;
  uint32_t nLength;
};

// A factory: a new implementation (one reference, the caller's), null with
// the error set when it cannot make one.
using NativeFactoryFn = IInstanceImplementation* (*)(SNativeCallFrame* pFrame, const SFactoryParameter* pParameter,
                                                     CXError* pError);

// The one instance that stands for an outside object (a component's
// implementation), with one more count; made when the object has none yet.
// A kind other than 0 (1 for every caller here) lets the instance hold a
// reference on the object, so that it lives as long as the instance is
// held. Null for a null object or when no instance can be made.
CInstance* pGetInstanceOfObject(IInstanceImplementation* pOutside, uint32_t nKind) noexcept;
// The kind that lets the instance hold a reference on the object.
constexpr uint32_t kOutsideObjectHeld = 1;

// Calls the factory of the class registered under the identity and pushes
// the instance of the implementation it made (the factory's reference on
// the implementation is dropped: the instance keeps its own). False with
// the error in m_clError (not raised): the lookup's error for an unknown
// class, 3309 (class name) for a class without a factory or a factory that
// made nothing without saying why, 1063 when no instance can be made.
bool bPushNewFromFactory(CExecContext* pContext, uint32_t nClassId, const SFactoryParameter& parameter) noexcept;

// The factory form of the native-class instruction: u32 class identity, 4
// bytes not read, u32 length L (0 or bit 31 set: no description, no byte
// follows), L bytes of description. A failure is promoted and raised.
void PushFromFactoryOperands(CExecContext* pContext) noexcept;
