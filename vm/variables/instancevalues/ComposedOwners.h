#pragma once
// The owners of a class instance through composition, handed to the
// language: one owner pushed onto the evaluation stack, or all of them as
// an array.
#include <cstdint>

class CArray;
class CExecContext;
struct CObjectRef;
struct CStackEntry;
class CXError;

// Modes of bPushComposed.
enum : int32_t {
  kComposedAny = 0,     // the owner at the index, however many there are
  kComposedSingle = 1,  // the one owner: more than one is an error
};

// For a reference to an instance that has owners, the entry becomes a
// type-37 value of the owner at the 0-based index, seen through its own
// class (one new count). Errors: 2304 (1, count, index + 1) for an index out
// of range, 2431 for several owners in kComposedSingle mode, 2430 when the
// reference is no instance or the instance has no owner.
bool bPushComposed(const CObjectRef& ref, int32_t nIndex, int32_t nMode, CStackEntry* pEntry, CXError* pError) noexcept;

// A new array (one reference) of one dimension whose elements are weak
// object slots (element type 16421) of every owner of the referenced
// instance, each seen through its own class and holding one storage count.
// An instance without owners gives an array without dimensions; a reference
// that is no instance gives null, as does a lack of memory (error 1063).
CArray* pGetComposedArray(const CObjectRef& ref, CExecContext* pContext, CXError* pError) noexcept;
