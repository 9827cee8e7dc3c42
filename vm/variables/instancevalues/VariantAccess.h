#pragma once
// Member access on a variant value: a variant that is still empty becomes
// a tree (code 143 holding a new root node) before its members are reached.
#include <string_view>

class CCollectionMemberRef;
class CExecContext;
class CTypedValue;
class CXError;
class IElement;

// The reference (code 109) over the members of the variant's root node,
// through the first collection member of the node's instance class; null
// with error 2250 (2048) when the variant holds anything but a tree.
CCollectionMemberRef* pMemberCollection(CTypedValue* pVariant, CExecContext* pContext, CXError* pError) noexcept;

// The member of that name on the variant's value, with a reference; null
// when not found, or with error 2250 (2048) when the value cannot have members.
IElement* pGetMemberOfVariant(CTypedValue* pVariant, std::u16string_view name, CExecContext* pContext,
                              CXError* pError) noexcept;
