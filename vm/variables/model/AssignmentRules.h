#pragma once
// The assignment rules of the variables by code, shared by the files that
// hold them: the full class's assignment (bSetPropriete), its copy
// assignment (slot 25) and its reference assignment (slot 24). Each rule
// answers whether the value was stored, with the error set otherwise.
#include <cstdint>

class CExecContext;
class CVariable;
class CXError;
struct CStackEntry;

// Options of the assignments.
enum : uint32_t {
  kAssignByCopy = 0x1,       // copy semantics: class instances are copied, not shared
  kAssignTakeOver = 0x4,     // a code-138 variable takes the source's reference over
};

// Errors of the assignment rules of several codes.
enum : uint32_t {
  kErrNoSourceObject = 2420,  // the source holds no instance or array
};

struct SAssignment {
  CVariable& variable;
  const CStackEntry& source;
  CExecContext* pContext;
  CXError* pError;
  uint32_t nOptions;
};

// The rules by group (AssignTexts.cpp, AssignObjects.cpp, AssignArrays.cpp).
bool bAssignDataSource(const SAssignment& a) noexcept;              // 20, 134
bool bAssignFromAutomationDate(const SAssignment& a) noexcept;      // 24, 25, 26, 128, 129 from code 12
bool bAssignObjectDescription(const SAssignment& a) noexcept;       // 35
bool bAssignClassInstance(const SAssignment& a) noexcept;           // 37
bool bAssignObjectSlot(const SAssignment& a, bool bChecked) noexcept;  // 4133, 16421
bool bAssignStructureReference(const SAssignment& a) noexcept;      // 4132
bool bAssignNamedType(const SAssignment& a) noexcept;               // 111
bool bAssignNamedTypeReference(const SAssignment& a) noexcept;      // 4207
bool bAssignHeldObject(const SAssignment& a) noexcept;              // 53-55, 70, 4128
bool bAssignCollectionElement(const SAssignment& a) noexcept;       // 58, 64, 82
// 72 and 4168; bAsVariant gives 72 the rule of 4168.
bool bAssignAutomationObject(const SAssignment& a, bool bAsVariant) noexcept;
bool bAssignReferencedVariable(const SAssignment& a) noexcept;      // 138
bool bAssignValueSetValue(const SAssignment& a) noexcept;           // 135, 136
bool bAssignProcedureValue(const SAssignment& a) noexcept;          // 61
bool bAssignSequence(const SAssignment& a) noexcept;                // 113
bool bAssignFixedArray(const SAssignment& a) noexcept;              // 34
bool bAssignStructure(const SAssignment& a) noexcept;               // 36
// The copy assignment of 4132: structure assignment on the data held.
bool bAssignHeldStructure(const SAssignment& a) noexcept;
// 4130: the plain and the reference assignment share the source, the copy
// assignment (bCopy) copies it.
bool bAssignDynamicArray(const SAssignment& a, bool bCopy) noexcept;
bool bAssignAssociativeArray(const SAssignment& a) noexcept;        // 62
// The reference assignment of 62: the array of the same description the
// source holds, or the one held by the variable a reference designates, is
// shared; anything else is refused (1149).
bool bShareAssociativeArray(const SAssignment& a) noexcept;

// The reference assignment of 61, 62 and 113: the source's object is shared.
bool bShareHeld(const SAssignment& a) noexcept;

// A null source, or none at all (code 0).
bool bIsNullSource(const CStackEntry& source) noexcept;
