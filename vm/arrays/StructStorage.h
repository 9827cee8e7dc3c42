#pragma once
// The members of a structure stored inline, laid out by its description:
// set-up, copy and destruction of one block. Destruction first offers the
// block to a live structure reference on it (which then keeps a private
// copy), so references taken on a structure outlive its storage.
#include <cstdint>

class CExecContext;
class CMemberScope;
class CXError;

bool bInitStructure(CMemberScope* pDescription, uint8_t* pData, const char16_t* pszName, CExecContext* pContext,
                    CXError* pError) noexcept;
// Assigns every member of the source block to the destination block.
bool bCopyStructure(CMemberScope* pDescription, uint8_t* pDestination, const uint8_t* pSource,
                    CExecContext* pContext, CXError* pError) noexcept;
// Frees the members of a block, unless a structure reference takes it over.
void FreeStructure(CMemberScope* pDescription, uint8_t* pData, CExecContext* pContext) noexcept;
// Frees the members without looking for a reference.
void DestroyStructureMembers(CMemberScope* pDescription, uint8_t* pData, CExecContext* pContext) noexcept;
