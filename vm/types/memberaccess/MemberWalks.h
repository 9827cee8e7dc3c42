#pragma once
// Walks over the members of structure or instance data, member by member:
// the plain-data test, and the conversion of the members into one text and
// back. A member lies at data + the description's base part size + its
// offset; static members are skipped.
#include <cstdint>
#include <string>

class CExecContext;
struct CStackEntry;
class CMemberScope;
class CValueType;
class CXError;

// How a member takes part in the text walks.
enum ETextClass : int32_t {
  kTextThroughVariable = 0,  // numerics, fixed-length texts and buffers, 21-23
  kTextDirect = 1,           // simple values
  kTextNestedStructure = 2,  // not supported by the text walks
  kTextUnsupported = 3,
};
ETextClass nClassifyForText(const CValueType& type) noexcept;

// True when every member (static ones included) is plain data; nested
// structures are tested member by member.
bool bIsPlainData(CMemberScope* pScope) noexcept;

// Appends the members' texts, a separator before each but the member at
// index 0 of the list. False at the first member that cannot be written
// (error 2336 for unsupported types); what was appended stays.
bool bMembersToText(CMemberScope* pScope, const void* pData, std::u16string* pOut, const std::u16string& separator,
                    CExecContext* pContext, CXError* pError) noexcept;

// Splits the text at the separator and assigns the parts, in order, to the
// first nParts non-static members; the last part is the whole rest of the
// text. Members assigned before a failure stay assigned.
bool bMembersFromText(CMemberScope* pScope, void* pData, const std::u16string& text, const std::u16string& separator,
                      uint32_t nParts, CExecContext* pContext, CXError* pError) noexcept;

// Assigns value i to member i for i below both counts; static members keep
// their value and use up their position. pOwner (may be null) is recorded as
// the owner of the assigned members. False at the first failed assignment.
bool bAssignMembersFromValues(CMemberScope* pScope, void* pData, void* pOwner, const CStackEntry* pValues,
                              uint32_t nValues, CExecContext* pContext, CXError* pError) noexcept;
