#pragma once
// Procedures of the application called back by the array and collection
// services (comparisons of sorts and searches): each answers an integer.
#include <cstdint>

#include "vm/interpreter/slots/ObjectHolder.h"

class CCodeEntry;
class CExecContext;
struct CStackEntry;

// A procedure to call back and the instance it is a method of (kind 0:
// none).
struct SCallbackProcedure {
  CCodeEntry* pProcedure = nullptr;
  SObjectHolder pending{};
};

// Calls the record's procedure with the two values, which are moved into its
// frame; false with the error in the context's error object.
bool bCallCompareProcedureOnValues(CExecContext& context, const SCallbackProcedure* pRecord, CStackEntry& first,
                                   CStackEntry& second, int32_t* pnOut) noexcept;
