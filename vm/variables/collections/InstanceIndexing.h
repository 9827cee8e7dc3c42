#pragma once
// A class instance used like a collection through its collection members:
// indexed with one or two indexes, or asked for an element by name. These
// are the bodies of the instance's sub-element (slot 40) and find-member
// (slot 41) operations.
#include <cstdint>

class CExecContext;
class CInstance;
class CXError;
class IVariable;
struct CCollectionMember;
struct CStackEntry;

// The element the indexes designate, with a reference. Without a member the
// class's default for the number of indexes is used (one index: the marked
// default). Kinds 4 and 8 and two-index kinds 5 and 9 give the element as an
// object; kinds 13 and 14 an accessor element reference. Null with error
// 1151 (no member of a fitting kind), 1178 (no index) or the source's error.
IVariable* pIndexInstance(CInstance* pInstance, const CStackEntry* pIndexes, uint32_t nIndexes,
                          const CCollectionMember* pMember, CExecContext* pContext, CXError* pError) noexcept;
// The same with the index list of the sub-element operation: a list entry
// holds the indexes, any other entry is the one index. A MembreVariant
// instance indexed without a member indexes the array its node holds (a
// node holding nothing becomes an array node first; 1151 for another value).
IVariable* pInstanceSubElement(CInstance* pInstance, const CStackEntry& indexList, const CCollectionMember* pMember,
                               CExecContext* pContext, CXError* pError) noexcept;

// Accessor kinds of collection members reached by name.
enum : uint8_t { kAccessorTextKeys = 6, kAccessorNamedElement = 10, kAccessorElementByName = 11 };

// An element or member by name: the element of the first collection member
// of accessor kind 6 whose key is the name, else a method (a method
// reference) or a collection member of that name (a collection member
// reference), else a named element reference (the accessor element
// reference keyed by the name) over the first collection member of accessor
// kind 10. Members of accessor kinds 6 and 11 answer by key through
// IKeyedListSource slot 8. Null with error 1180 (name).
IVariable* pFindMemberByName(CInstance* pInstance, const char16_t* pszName, CExecContext* pContext,
                             CXError* pError) noexcept;
// Only the element of the first collection member of accessor kind 11; else 1180.
IVariable* pFindElementByName(CInstance* pInstance, const char16_t* pszName, CExecContext* pContext,
                              CXError* pError) noexcept;
