#pragma once
// Stack-entry routines of property, indexing and built-in code: an entry as
// a typed value, as an integer or a text, the cached integer of a
// subscript, an element reference stored into a record's 4-byte slot, and
// the text that designates a variable with its subscripts.
#include <cstdint>
#include <span>
#include <string>

class CExecContext;
class CRefString;
class CTypedValue;
class CXError;
class IVariable;
struct CStackEntry;

enum : uint32_t { kErrEntryNotValue = 1053 };

// The answers of nEntryToIntOrText.
enum : int32_t { kEntryFailed = 0, kEntryInteger = 8, kEntryText = 16 };

// The entry's value as a typed value; an element reference (138) is read
// through its element. False with the error set (1053 when nothing else
// was reported).
bool bEntryToTypedValue(const CStackEntry& entry, CTypedValue* pOut, uint32_t nFlags, CExecContext* pContext,
                        CXError* pError) noexcept;
// 8 with the integer, 16 with the text, 0 when the entry is neither.
int32_t nEntryToIntOrText(const CStackEntry& entry, int32_t* pnOut, CRefString* pText, CExecContext* pContext,
                          CXError* pError) noexcept;

// One subscript of a list: its integer is computed once.
struct SSubscript {
  CStackEntry* entry;
  bool computed = false;
  int32_t value = 0;
};
bool bSubscriptInt32(SSubscript& subscript, int32_t* pnOut, CExecContext* pContext, CXError* pError) noexcept;

// Stores into a 4-byte slot of a record (any alignment) a reference to the
// element the entry carries: 138 and 394 their element, 0xFE00 the element
// itself, a null entry nothing. The slot's former element is released. A
// value that carries no element fails (a conversion failure to 138).
bool bStoreElementRef(uint8_t* pSlot, const CStackEntry& entry, CXError* pError) noexcept;
// The element a slot holds (no reference added), or null.
IVariable* pElementInSlot(const uint8_t* pSlot) noexcept;

// A variable's name, then "[" and the subscripts separated by "," and "]"
// when there are any.
std::u16string DesignationText(const char16_t* pszName, std::span<const int32_t> subscripts);
