#pragma once
// Elements and objects turned into the value a parameter or an operand of a
// declared type takes: an element gives its value object, its text, its
// first value object, itself or its type-66 value; an object of a
// value-object slot (0xfe00) gives its default member so converted, or its
// own value by the destination code.
#include <cstdint>

class CExecContext;
class CXError;
struct CStackEntry;

// Error of an element without a type-66 value (with the element's name).
constexpr uint32_t kErrObjectWithoutValue = 1086;

// Answers of bElementToValue's dispatch.
enum : int32_t {
  kElementNotConverted = 0,  // the declared code takes no element form
  kElementConverted = 1,     // *pOut holds the element's form
  kElementFailed = 2,        // error set
};

// The form of the element (which keeps its count) for a declared code into
// pOut (dead on entry): 15 its value object (a value-object slot owning
// one reference, which whoever releases value-object slots gives back), 39 and
// 102 its text (16), 41/43/45 its first value object (43), 42/44/46 the
// same as 44, 57/123/4153 the element (57), 66 its type-66 value (error
// 1086 naming pNamed, the element itself when null, when it has none).
int32_t nElementToValue(void* pElement, uint16_t nDeclared, CStackEntry* pOut, CXError* pError,
                        void* pNamed = nullptr) noexcept;

// Turns the object of a value-object slot into the value of the destination
// code (the declared kind word's upper 16 bits choose the element of 124).
// Answers whether the slot now holds the asked code (objects of the kinds
// that 93, 94, 96 and 119 accept stay as they are and answer true; 88
// takes the object's plain value, whatever its code).
bool bObjectToValue(CExecContext* pContext, CStackEntry* pSlot, uint16_t nDestination, uint32_t nKindWord,
                    CXError* pError) noexcept;
