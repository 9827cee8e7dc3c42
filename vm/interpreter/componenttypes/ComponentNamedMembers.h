#pragma once
// The members an object of a component type hands out by name through
// its type's member-access entry (the items of a record variable,
// record.Name): the component gives an item binding, which the machine
// works on through an item node that the builtins make.
#include <cstdint>

struct IDatabaseContextFace;
struct IDatabaseItemFace;
class CExecContext;
class CInstance;
class CXError;
struct CStackEntry;
class IVariable;

// Makes the node of a binding (taking its reference); null when memory is
// short (the binding is then given back).
using ItemNodeMaker = IVariable* (*)(IDatabaseItemFace* pBinding, IDatabaseContextFace* pContext);
void SetComponentItemNodeMaker(ItemNodeMaker pfnMake) noexcept;
// Gives the word of an item node that holds its binding, which lives as
// long as the node; null for any other variable.
using ItemBindingReader = IDatabaseItemFace* const* (*)(IVariable* pNode);
void SetComponentItemBindingReader(ItemBindingReader pfnRead) noexcept;
// That word of the item node a slot holds or refers to; null for any
// other slot.
IDatabaseItemFace* const* ppItemBindingOfSlot(const CStackEntry& slot) noexcept;

// Answers of nComponentNamedMember.
enum : int32_t { kNamedMemberFailed = 0, kNamedMemberFound = 1, kNoNamedMembers = 2 };
// The member of the name of the instance's object (one reference in
// *ppOut); kNoNamedMembers when its type has no member-access entry.
int32_t nComponentNamedMember(CInstance* pInstance, const char16_t* pszName, CExecContext* pContext,
                              IVariable** ppOut, CXError* pError) noexcept;
