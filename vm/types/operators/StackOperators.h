#pragma once
// The operators of the language on evaluation-stack entries: each hands the
// entries' values and type codes to the matching value operation, derives
// the Null flag, turns operands that stand for a value (object references,
// variable references, value objects) into plain values when the operation
// refuses them and tries again, and otherwise reports the operator error.
// Every operator answers 1 when the result was produced and 0 when an error
// was reported into the error object.
#include <cstdint>

class CExecContext;
class CRefString;
class CXError;
struct CStackEntry;

// Comparisons. pbNull is set when either operand is Null.
int bStackEntriesEqual(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult,
                       const char16_t* pszOperator, bool* pbNull, CXError* pError) noexcept;
int bStackEntriesCompare(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pOrder, bool* pbNull,
                         uint32_t nExtraOptions, CXError* pError) noexcept;
int bStackEntryGreater(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult,
                       const char16_t* pszOperator, bool* pbNull, CXError* pError) noexcept;
int bStackEntryLess(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult,
                    const char16_t* pszOperator, bool* pbNull, CXError* pError) noexcept;

// Text matching (no Null flag).
#define KP_STACK_TEXT_OPERATOR(name) \
  int name(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult, CXError* pError) noexcept
KP_STACK_TEXT_OPERATOR(bStackEntriesNearlyEqual);
KP_STACK_TEXT_OPERATOR(bStackEntriesLooselyEqual);
KP_STACK_TEXT_OPERATOR(bStackEntryStartsWith);
KP_STACK_TEXT_OPERATOR(bStackEntryStartsWithLoose);
KP_STACK_TEXT_OPERATOR(bStackEntryStartsWithVeryLoose);
KP_STACK_TEXT_OPERATOR(bStackEntryContains);
KP_STACK_TEXT_OPERATOR(bStackEntryContainsLoose);
KP_STACK_TEXT_OPERATOR(bStackEntryContainsVeryLoose);
KP_STACK_TEXT_OPERATOR(bStackEntryEndsWith);
KP_STACK_TEXT_OPERATOR(bStackEntryEndsWithLoose);
KP_STACK_TEXT_OPERATOR(bStackEntryEndsWithVeryLoose);
#undef KP_STACK_TEXT_OPERATOR

// Logic: a Null operand is neutral (both Null gives true).
int bStackEntriesAnd(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult, CXError* pError) noexcept;
int bStackEntriesOr(CExecContext* pContext, CStackEntry& a, CStackEntry& b, int32_t* pResult, CXError* pError) noexcept;
// A refused operand (after resolution) is reported, never answered as success.
int bStackEntryNot(CExecContext* pContext, CStackEntry& a, int32_t* pResult, CXError* pError) noexcept;

// Arithmetic: the result entry (dead on entry) receives the value, the
// reported type code and the ownership word of that code.
int bStackEntryNegate(CExecContext* pContext, CStackEntry& a, CStackEntry* pOut, CXError* pError) noexcept;
int bStackEntriesAdd(CExecContext* pContext, CStackEntry& a, CStackEntry& b, CStackEntry* pOut, CXError* pError) noexcept;
int bStackEntriesSubtract(CExecContext* pContext, CStackEntry& a, CStackEntry& b, CStackEntry* pOut,
                          CXError* pError) noexcept;
int bStackEntriesMultiply(CExecContext* pContext, CStackEntry& a, CStackEntry& b, CStackEntry* pOut,
                          CXError* pError) noexcept;

// What the operators ask of the layers that own class instances,
// enumerations and combinations; each layer installs its part at start-up.
struct SOperandServices {
  // A present class instance compared with another operand by its class's
  // own equality: 0 not handled (the operands are then resolved), 1 the
  // result was written, 3 failed with the error set.
  int (*nInstanceEqual)(CExecContext* pContext, void* pInstance, CStackEntry& other, int32_t* pResult,
                        CXError* pError) noexcept;
  // Whether an enumeration value's description carries its empty-value flag.
  bool (*bEnumerationIsEmptyValue)(const void* pEnumeration) noexcept;
  // Order of two enumeration values by their places in their list; false
  // when they cannot be ordered.
  bool (*bCompareEnumPositions)(const void* pFirst, const void* pSecond, int32_t* pOrder) noexcept;
  // Whether a combination value holds no option.
  bool (*bCombinationIsEmpty)(const void* pCombination) noexcept;
  // A new combination (one reference, null: empty) holding the members of
  // both; the operands are left as they are. False on failure.
  bool (*bCombinationUnion)(const void* pFirst, const void* pSecond, void** ppUnion) noexcept;
};
// Installs the services (null: none); members left null are not used.
void SetOperandServices(const SOperandServices* pServices) noexcept;
const SOperandServices* pOperandServices() noexcept;

// What equality asks of the managed bridge (code 72 objects) and of the
// objects that compare themselves with a text (code 60); installed apart, by
// the layers that own them.
struct SBridgeOperandServices {
  // Loads the managed bridge on first use; false with the error set.
  bool (*bLoadManagedBridge)(CXError* pError) noexcept;
  // Whether two managed objects are equal.
  bool (*bManagedEqual)(void* pFirst, void* pSecond) noexcept;
  // A managed object as a 32-bit integer; false when it has none.
  bool (*bManagedToInt32)(void* pObject, int32_t* pOut) noexcept;
  // Whether a code-60 object equals the text.
  bool (*bTextObjectEquals)(void* pObject, const CRefString& text) noexcept;
};
void SetBridgeOperandServices(const SBridgeOperandServices* pServices) noexcept;

// Where the data a structure operand (low byte 36) designates is now: an
// inline structure slot's data may have moved with a reference the slot
// keeps on it, and a structure reference slot (4132) holds the reference
// whose block it is. Installed by the layer that keeps such references;
// without it, the address the slot holds.
using PStructureSlotData = void* (*)(const CStackEntry& slot) noexcept;
void SetStructureSlotDataReader(PStructureSlotData pfnRead) noexcept;
