#pragma once
// Loaders of the composite codes whose values are objects of other parts of
// the machine: inline structures and structure references (36), class
// instances with their link (37) and object references held in values (111).
#include <cstdint>

class CValueType;
class CXError;
struct CStackEntry;

// Fills the slot from the storage at p for those codes; false for other
// codes and for storage that cannot be loaded (the slot is left alone). A
// class instance declared as such (source type 37) without storage records
// error 2414 with the class name.
bool bLoadObjectValue(CStackEntry* pSlot, const uint8_t* p, uint8_t nCode, const CValueType* pSourceType,
                      CXError* pError) noexcept;
