#pragma once
// The nodes of single steps of an access path: the choice of the node for a
// step by the owner's type, the indexed-member node of "[...]" steps on
// arrays, the component property node of the virtual machine's property
// tables, and the call of a member chosen by name.
#include <cstdint>
#include <string>
#include <vector>

#include "vm/code/memberpaths/AccessPaths.h"
#include "vm/types/valuetypes/ValueType.h"

class CLanguageDictionary;
struct CMemberDesc;

// Makes the node of a step kind that another part of the virtual machine
// owns (class, instance and dynamic members); installed by that part.
using PFN_StepNodeFactory = IPathNode* (*)(const CValueType& owner, const char16_t* pszStep, CExecContext* pContext,
                                           CXError* pError) noexcept;
void SetStepNodeFactory(EStepNode kind, PFN_StepNodeFactory pfnMake) noexcept;
// Where component properties are looked up (null: none can be found).
void SetStepNodeDictionary(CLanguageDictionary* pDictionary) noexcept;

// The node (one reference) for one step on a value of the owner's type, or
// null with the error set (1149 when no node class serves the step).
IPathNode* pCreateStepNode(const CValueType& owner, const char16_t* pszStep, CExecContext* pContext,
                           CXError* pError) noexcept;

// The property table of the virtual machine's own properties, and its
// default entry (the member taken for a step without a name).
constexpr int32_t kVmPropertyTable = 2;
constexpr int32_t kVmDefaultPropertyEntry = 4;

// The node (one reference) of a component property: the step's name looked
// up in the table (error 1180 with the name when it has no such property),
// or without a name the table's default entry. Null on failure.
IPathNode* pCreateComponentPropertyNode(CLanguageDictionary* pDictionary, const char16_t* pszStep, int32_t nTable,
                                        CXError* pError) noexcept;
// The property number (member index) of the property a component property
// node designates; -1 for another node or one that reaches no property.
int32_t nComponentPropertyIndex(IPathNode* pNode) noexcept;

// A member that can be called by its name.
class INamedMember {
 public:
  virtual const char16_t* pszName() noexcept = 0;
  // The member's value for the index (-1: none) into *pOut.
  virtual bool bCall(int32_t nIndex, CStackEntry* pOut, CExecContext* pContext, CXError* pError) noexcept = 0;

 protected:
  ~INamedMember() = default;
};

// When the member's name is the given one (case and accents ignored), its
// value goes into *pValue (converted to the type *pValue has, when it has
// one) and the answer is true; otherwise false and nothing is called.
bool bCallMemberByName(INamedMember& member, const char16_t* pszName, int32_t nIndex, CStackEntry* pValue,
                       CExecContext* pContext, CXError* pError) noexcept;
