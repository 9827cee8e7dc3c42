#pragma once
// Assignment of a value to a class instance (the instance's write and its
// assignment slot): a text into a record instance goes to the record
// service; an instance of the same class is shared through the target cell
// or copied member by member; an instance of another class goes through
// the class's conversion (a link record of its class to this one), else is
// copied by member name, as structured values are; anything else goes
// through the class's conversion (the value written into an instance of a
// class whose instances hold one). A value that no road accepts is refused
// with 3303.
#include <cstdint>

class CExecContext;
class CInstance;
class CXError;
class IComponentClass;
struct CStackEntry;

enum : uint32_t {
  kErrAssignNullInstance = 2420,
  kErrAssignNotAccepted = 3303,  // (class name)
};

// pCell (may be null) is the reference cell the target is held in, pOwner
// its owner. False with the error set.
bool bAssignToInstance(CInstance* pTarget, uint8_t* pCell, void* pOwner, const CStackEntry& source,
                       CExecContext* pContext, CXError* pError, uint32_t nFlags) noexcept;

// The machinery of the instance's class when its instances hold a value,
// else null (also for no instance).
IComponentClass* pValueClassOf(const CInstance* pInstance) noexcept;
