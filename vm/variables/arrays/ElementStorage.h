#pragma once
// Storage of runs of array elements by element type: the storage service of
// the value types for plain values, member-wise set-up for inline
// structures (36), and counted objects for nested dynamic arrays (4130) and
// structures held by reference (4132). Runs are nCount elements of the
// type's storage size.
#include <cstdint>

class CExecContext;
class CValueType;
class CXError;

// Gives each element its empty value; false (error set) when the type has no
// storage form; elements already initialised are freed again then.
bool bInitElements(const CValueType& type, uint8_t* pData, uint32_t nCount, const char16_t* pszName,
                   CExecContext* pContext, CXError* pError) noexcept;
// Releases what each element holds.
void FreeElements(const CValueType& type, uint8_t* pData, uint32_t nCount, CExecContext* pContext) noexcept;
// Copy-constructs nCount elements into storage that holds nothing yet; on
// failure nothing is left to free in the destination.
bool bCopyConstructElements(const CValueType& type, uint8_t* pDestination, const uint8_t* pSource, uint32_t nCount,
                            const char16_t* pszName, CExecContext* pContext, CXError* pError) noexcept;
// Assigns one initialised element from another (the same one is left alone).
bool bAssignElement(const CValueType& type, uint8_t* pDestination, const uint8_t* pSource, CExecContext* pContext,
                    CXError* pError) noexcept;
