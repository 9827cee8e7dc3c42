#pragma once
#include <cstdint>

#include "vm/types/numeric/Numeric.h"

// The virtual machine's numeric factory: numerics come from pages of 128
// pooled objects, guarded by the factory's lock while language threads run.
class INumericFactory {
 public:
  // A new numeric: a copy of pSource, or the default numeric (precision 38,
  // scale 0, value 0) when null; null when no memory is left.
  virtual CNumeric* pCreate(const CNumeric* pSource) noexcept = 0;
  // Returns the numeric to its page; null is ignored.
  virtual void Release(CNumeric* pNumeric) noexcept = 0;

 protected:
  ~INumericFactory() = default;
};

// The factory of this virtual machine, set up when the machine is built.
INumericFactory* pNumericFactory() noexcept;

// Binds the common library's typed values of type 13 to this factory.
void BindNumericFactoryToValues() noexcept;

// Helpers of the date and duration parts: numerics from integers and their
// exact product and quotient (new numerics from the factory, which the
// caller releases); the 64-bit integer of a numeric. Null when no memory
// is left or the operation fails (zero divisor).
CNumeric* pNumericFromInt32(int32_t n) noexcept;
CNumeric* pNumericFromInt64(int64_t n) noexcept;
CNumeric* pNumericProduct(const CNumeric& a, const CNumeric& b) noexcept;
CNumeric* pNumericQuotient(const CNumeric& a, const CNumeric& b) noexcept;
int nNumericToInt64(const CNumeric& value, int64_t* pOut) noexcept;
