#pragma once
// Small services of the execution context that components call: errors
// set for an index out of range, an unresolved name and an index of a kind
// that fits no member (each answers null and does nothing without an error
// object), and the constant answers and small checks of the context.
#include <cstdint>

class CXError;

enum : uint32_t {
  kErrIndexMissing = 1129,     // (1024): an index of 0 or below
  kErrIndexAboveMaximum = 1153,  // (index, maximum)
  kErrNameUnresolved = 1059,   // (name)
  kErrNoFittingMember = 1151,  // (1024)
};

// 1153 (index, maximum) for an index above 0, else 1129 (1024).
void* SetIndexError(CXError* pError, int32_t nIndex, int32_t nMaximum) noexcept;
void* SetError1059(CXError* pError, const char16_t* pszValue) noexcept;
void* SetError1151(CXError* pError) noexcept;

// Writes 255 to *pnOut; answers 1.
int32_t nAnswer255(uint32_t* pnOut) noexcept;
// The sum of a list of 16-bit values ending with 0 (0 for no list).
uint32_t nSumOfWords(const uint16_t* pList) noexcept;
// 1 when both texts are equal, case counting (null reads as empty).
int32_t bTextsEqual(const char16_t* pszA, const char16_t* pszB) noexcept;

// An object whose first operation takes two words.
class IFirstOperation {
 public:
  virtual void FirstOperation(uintptr_t nFirst, uintptr_t nSecond) noexcept = 0;

 protected:
  ~IFirstOperation() = default;
};
// Calls the object's first operation with the two words; answers the object
// (null for none).
IFirstOperation* CallFirstOperation(IFirstOperation* pObject, uintptr_t nFirst, uintptr_t nSecond) noexcept;
