#pragma once
// Set-up and release of the member storage of class instance data: every
// non-static member of the class and of its bases, bases first. A member
// lies at data + the scope's base part size + its offset; a base part at
// data + the link's offset.
#include <cstdint>

class CExecContext;
class IInstanceHolder;
class CMemberScope;
class CXError;

// Initialises the storage of every member by its value type, naming each
// "name#member"; object-slot members get the slot flags of their
// declaration (weak, composition, association). On failure the members already initialised are released
// again, so the data holds nothing to free.
bool bInitInstanceMembers(CMemberScope* pScope, uint8_t* pData, CExecContext* pContext, uint32_t nConstruction,
                          const char16_t* pszName, CXError* pError) noexcept;

// Releases the storage of every member; the holder (the instance whose
// members these are) is handed to the release of object-slot members, so a
// composed object gives its owner back.
void FreeInstanceMembers(CMemberScope* pScope, uint8_t* pData, CExecContext* pContext,
                         IInstanceHolder* pHolder = nullptr) noexcept;

// The static members of one class (not those of its bases) in its static
// block, at block + offset: set up by their value types, each named
// "Class##member"; a failing member has message 7913 (member, class) put in
// front of its error, and the members set up before it are released.
bool bInitStaticMembers(CMemberScope* pScope, uint8_t* pBlock, CExecContext* pContext, CXError* pError) noexcept;
// Releases what every static member of the class holds.
void FreeStaticMembers(CMemberScope* pScope, uint8_t* pBlock, CExecContext* pContext) noexcept;
