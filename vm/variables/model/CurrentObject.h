#pragma once
#include <cstdint>

// Makes the value of a variable the object on which the next method call
// applies (the context's m_CurrentObject).
class CExecContext;
class CInstance;
class CMemberScope;
class CMemberTable;
class CValueType;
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

// Whether the holder holds a structure: its data (kinds 1 and 11), a counted
// structure (kind 12) or a structure reference (kind 13).
bool bHoldsStructure(const SObjectHolder& holder) noexcept;

// The member of that name of a structure holder's structure (one reference;
// null with the error set: 2405 for a member it lacks). A member of a
// counted structure keeps the structure, one of a structure reference's
// block keeps the reference, as long as it lives; a member of kinds 1 and
// 11's data keeps nothing, as the data's own holder keeps nothing.
IVariable* pStructureMember(const SObjectHolder& holder, const char16_t* pszName, CExecContext* pContext,
                            CXError* pError) noexcept;

// The slot a structure holder is made current from: an inline structure
// (36) over its data for kinds 1 and 11, and a structure reference (4132)
// with a new reference on the block for a counted structure (12) or a
// structure reference (13). False for any other holder, or with the error
// set (no memory).
bool bStructureHolderToSlot(const SObjectHolder& holder, CStackEntry* pOut, CXError* pError) noexcept;

// Copies a structure holder (its data, kinds 1 and 11; counted, kinds 12
// and 13, the copy with a count of its own); false, *pOut unchanged, for
// any other holder.
bool bCopyStructureHolder(const SObjectHolder& holder, SObjectHolder* pOut) noexcept;

// Fills the holder with a class instance seen through the view, held by
// reference (kind 31): the caller's count on the instance passes to it.
void CountedInstanceToObjectHolder(CInstance* pInstance, CMemberTable* pView, SObjectHolder* pOut) noexcept;

// Fills the holder with a usable instance (nCheckObjectValid passed) as a
// named-type variable's instance becomes the current object: with a count
// of its own, seen through its whole class.
void UsableInstanceToObjectHolder(CInstance* pInstance, SObjectHolder* pOut) noexcept;

// The description of an inline structure that describes itself (no class
// description, so no member table to find its members by name); null for
// any other value.
CMemberScope* pSelfDescribedStructure(const CValueType& type) noexcept;

// Holds the structure block through its counted reference (seen through
// that description), which finds the block's members by name and takes
// the bytes over if the block goes first; the holder's description and
// view stay. False (no memory) with the error set.
bool bBlockReferenceToHolder(uint8_t* pData, CMemberScope* pDescription, SObjectHolder* pOut,
                             CXError* pError) noexcept;

// Moves a call target into the holder: a class instance is held by
// reference (kind 31, the target's count passes) with the target's class
// view; structures keep their kind, a counted structure its count.
void CallTargetToObjectHolder(CObjectRef& target, SObjectHolder* pOut) noexcept;

// Moves a holder into a call target, the inverse of CallTargetToObjectHolder:
// a class instance held by reference becomes a class instance (its count
// passes), a class instance held directly one with a count of its own, a
// structure reference the data of its block (uncounted: the holder's count
// is given back, the block lives as long as what made the holder). Other
// kinds keep their kind and count.
void ObjectHolderToCallTarget(SObjectHolder& holder, CObjectRef* pOut, CExecContext* pContext) noexcept;

// The instance of a named-type variable of the full classes (those that read
// it through CVariable::bReadValue) when it holds no value, with no count
// taken and unchecked; null otherwise.
CInstance* pPlainNamedInstance(CVariable& variable) noexcept;

// Fills the holder with the object of the variable's value. Structure data
// that lives in an object the variable keeps is held through a counted
// structure reference on it (kind 13), so it stays readable once that
// object goes. False with the error set (the holder then holds nothing).
bool bVariableToObjectHolder(IVariable* pVariable, SObjectHolder* pOut, CExecContext* pContext,
                             CXError* pError) noexcept;

// Replaces the context's current object by the object of the variable's
// value (what was held before is released first). Structure data that lives
// in an object the variable keeps is held through a counted structure
// reference on it (kind 13), so it stays readable once that object goes.
// False with the error in the context.
bool bVariableToCurrentObject(CExecContext* pContext, IVariable* pVariable) noexcept;

// As bVariableToCurrentObject for a variable over an element's storage in
// an object that keeps it (a dynamic array's element): structure data
// there is always held through a counted reference on its block.
bool bKeptElementToCurrentObject(CExecContext* pContext, IVariable* pElement) noexcept;
