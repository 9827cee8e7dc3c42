#pragma once
// The access record through which a method of an object type or a property
// getter of the machine's own types hands its value back: the slot that
// receives the value and, in its third word, the execution context of the
// access.
#include <cstdint>

class CExecContext;
struct CStackEntry;

struct SAccessRecord {
  CStackEntry* pResult;
  uint32_t nReserved;
  CExecContext* pContext;
};
