#pragma once
// The argument block of language functions that take a list of indexes:
// the argument slots, how many of them were already converted, and their
// values as 32-bit integers.
#include <cstdint>

class CExecContext;
class CXError;
struct CStackEntry;

struct SArgumentBlock {
  uint32_t nCount = 0;  // argument slots
  CStackEntry* pFirst = nullptr;
  uint32_t nConverted = 0;
  int32_t* pnIntegers = nullptr;  // room for nCount integers
};

// Answers of nConvertArguments.
enum : int32_t {
  kArgumentsAllConverted = 0,  // n is the block's count
  kArgumentsNotConverted = 1,  // a conversion failed (the error says which)
  kArgumentsBeyondCount = 2,   // n is above the count: every slot converted
  kArgumentsSomeConverted = 3, // n is below the count
};

// Converts the slots not converted yet, up to the n-th (never past the
// block's count), into the block's integers; *ppOut receives the integer
// array. The context, when given, dereferences the slots it converts.
int32_t nConvertArguments(SArgumentBlock* pBlock, uint32_t n, int32_t** ppOut, CExecContext* pContext,
                          CXError* pError) noexcept;

// Removes the first n arguments of the block (all of them when n is above
// the count): the integers move down, the slot address and the counts
// follow.
void DropLeadingArguments(SArgumentBlock* pBlock, uint32_t n) noexcept;
