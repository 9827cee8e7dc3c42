#pragma once
// The virtual machine's own language types whose variables hold an object
// made by a built-in creator: "Cadre" (five numeric settings), "COMObjet"
// (an interface pointer), "GUID" (an identifier), "API" (a native function
// description), "MembreVariant" (a node of a variant tree),
// "SignalAutomatique" and "SignalManuel" (signals). They are registered in
// the language dictionary by descriptor like the components' types; a
// variable declared with one of them gets its object from the type's
// creator.
#include <cstdint>

class CLanguageDictionary;
class CValueType;
class IObjectBase;

// Makes a new object of the type and hands out its IObjectBase with the
// one instance count, the caller's; null when no memory is left.
// pnArgument is the language's argument, null when it gives none.
using PFN_CreateVmObject = IObjectBase* (*)(const int32_t* pnArgument) noexcept;

// Registers these types in the dictionary; false when memory fails.
bool bRegisterVmObjectTypes(CLanguageDictionary& dictionary) noexcept;

// The machine's index of the type a value type names (code 111), -1 when
// it names none of these types.
int32_t nVmObjectTypeIndex(const CValueType& type) noexcept;

// The creator of the type a value type names (code 111), null when it
// names none of these types.
PFN_CreateVmObject pVmObjectCreator(const CValueType& type) noexcept;

// True when the object is one of the type a value type names (code 111).
bool bIsVmObjectOfType(const CValueType& type, IObjectBase* pObject) noexcept;

// The object a declaration of a variable of the type gets, or null (no
// such type, no memory).
IObjectBase* pCreateVmObject(const CValueType& type, const int32_t* pnArgument) noexcept;
