#pragma once
// A collation's comparison, as the database engine offers it for the texts
// of a column: two zero-terminated texts, or two key buffers given in
// UTF-16 units. The answer is -1, 0 or 1 in the collation's order, or
// kCollationIncomparable when the two cannot be compared.
#include <cstdint>

inline constexpr int32_t kCollationIncomparable = 2;

class ICollationComparer {
 public:
  virtual int32_t nCompareTexts(const char16_t* a, const char16_t* b) = 0;
  virtual int32_t nCompareKeys(const char16_t* a, int32_t unitsA, const char16_t* b, int32_t unitsB) = 0;

 protected:
  ~ICollationComparer() = default;
};
