#pragma once
// Set-up and release of the static members of a class in its static block
// (the members of instance data are CMemberScope::bInitMembers and
// FreeMembers, defined beside these).
#include <cstdint>

class CExecContext;
class CMemberScope;
class CXError;

// The static members of one class (not those of its bases) in its static
// block, at block + offset: set up by their value types, each named
// "Class##member"; a failing member has message 7913 (member, class) put in
// front of its error, and the members set up before it are released.
bool bInitStaticMembers(CMemberScope* pScope, uint8_t* pBlock, CExecContext* pContext, CXError* pError) noexcept;
// Releases what every static member of the class holds.
void FreeStaticMembers(CMemberScope* pScope, uint8_t* pBlock, CExecContext* pContext) noexcept;
