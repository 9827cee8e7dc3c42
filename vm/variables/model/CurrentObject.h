#pragma once
// Makes the value of a variable the object on which the next method call
// applies (the context's m_CurrentObject).
class CExecContext;
class CInstance;
class CMemberTable;
class CVariable;
class CXError;
class IVariable;
struct CObjectRef;
struct CStackEntry;
struct SObjectHolder;

// Fills the holder from a value, taking over the value's reference: a class
// instance (codes 37 and 111) is held by reference (kind 31) with its class
// view. False with the error set (the value is then released): 2401 for a
// null instance, 2403 for a value that has no instance.
bool bEntryToObjectHolder(CStackEntry& value, SObjectHolder* pOut, CExecContext* pContext, CXError* pError) noexcept;

// Fills the holder from a slot made the current object, by the slot's code
// (the slot keeps its value): 36 an inline structure (kind 11, no count),
// 37 and 111 a class instance (kind 31, one count, with its class view), 72
// a managed object (kind 41, a copy of its handle), 4132 a structure
// reference (kind 13, one count, with its structure's view), 0xFE00 what
// the variable builds. False with the error set: 2401 for an empty
// structure, 2401 or 2402 for an empty class instance or structure
// reference (with the place the object was wanted for), 2401 for an empty
// instance reference, 2451 for an empty managed slot, 2403 for any other
// code.
bool bSlotToObjectHolder(const CStackEntry& slot, SObjectHolder* pOut, CExecContext* pContext,
                         CXError* pError) noexcept;

// The member of that name of a structure reference holder's block (kind
// 13): an accessor that keeps the reference as long as it lives; null with
// the error set.
IVariable* pStructureReferenceMember(const SObjectHolder& holder, const char16_t* pszName, CExecContext* pContext,
                                     CXError* pError) noexcept;

// Copies a structure holder (its data, kinds 1 and 11; counted, kinds 12
// and 13, the copy with a count of its own); false, *pOut unchanged, for
// any other holder.
bool bCopyStructureHolder(const SObjectHolder& holder, SObjectHolder* pOut) noexcept;

// Fills the holder with a class instance seen through the view, held by
// reference (kind 31): the caller's count on the instance passes to it.
void CountedInstanceToObjectHolder(CInstance* pInstance, CMemberTable* pView, SObjectHolder* pOut) noexcept;

// Moves a call target into the holder: a class instance is held by
// reference (kind 31, the target's count passes) with the target's class
// view; structures keep their kind, a counted structure its count.
void CallTargetToObjectHolder(CObjectRef& target, SObjectHolder* pOut) noexcept;

// The instance of a named-type variable of the full classes (those that read
// it through CVariable::bReadValue) when it holds no value, with no count
// taken and unchecked; null otherwise.
CInstance* pPlainNamedInstance(CVariable& variable) noexcept;

// Replaces the context's current object by the object of the variable's
// value (what was held before is released first). False with the error in
// the context.
bool bVariableToCurrentObject(CExecContext* pContext, IVariable* pVariable) noexcept;
