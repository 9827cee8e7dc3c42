#pragma once
// The access record through which a method of an object type or a property
// getter of the machine's own types hands its value back: the slot that
// receives the value and, in its third word, the execution context of the
// access.
#include <cstdint>

class CExecContext;
class CXError;
struct CStackEntry;

struct SAccessRecord {
  CStackEntry* pResult;
  uint32_t nReserved;
  CExecContext* pContext;
};

// A method of an object type (the method form of a language function): the
// object the call is made on, the argument block of the parameters after
// it, the access record of the result and the error object of the call.
using MethodFormFn = void (*)(void* pObject, void** ppArguments, SAccessRecord* pAccess, CXError* pError);
