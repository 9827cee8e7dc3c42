#pragma once
// The object a method call is made on: an object reference filled from the
// storage of a value type (structures, class instances, automation and
// named-type objects, structure references).
#include <cstdint>

class CValueType;
class IValueTypeDescription;
class CXError;
struct CObjectRef;
struct SNameDesignator;

// Errors of call targets.
enum : uint32_t {
  kErrNoStructure = 2401,      // a structure reference holds none
  kErrNoCallTarget = 2403,     // the value is not an object
  kErrNoInstanceHeld = 2414,   // an object slot holds no instance
  kErrNoAutomationObject = 2451,
};

// Fills *pRef (empty on entry) from the storage: 35 kind 1 and 36 kind 11
// over the storage with the description and its member table; 37, 4133,
// 16421 the slot's usable instance seen through the slot's node (2414 with
// the class name when it holds none); 72, 4168 a duplicate of the
// automation handle (2451 without one); 111, 4207 the named-type instance
// with one more count; 4132 the structure held (2401 without one). Other
// codes: 2403. Names in errors are the designator's indexed name.
bool bFillCallTarget(CObjectRef* pRef, void* pStorage, const CValueType& type, const SNameDesignator& name,
                     CXError* pError) noexcept;
// Fills *pRef with structure data in place, of the kind, seen through its
// description's member table (a structure described by its own stream, no
// class, has none).
bool bFillStructureData(CObjectRef* pRef, uint32_t nKind, void* pData, IValueTypeDescription* pDescription) noexcept;
