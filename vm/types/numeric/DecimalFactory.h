#pragma once
#include <cstdint>

#include "vm/types/numeric/Decimal.h"

// The virtual machine's factory of decimal numbers: they come from pages of
// 128 pooled objects, guarded by the factory's lock while language threads
// run.
class IDecimalFactory {
 public:
  // A new decimal number: a copy of pSource, or the default one (precision
  // 38, scale 0, value 0) when null; null when no memory is left.
  virtual CDecimal* pCreate(const CDecimal* pSource) noexcept = 0;
  // Returns the number to its page; null is ignored.
  virtual void Release(CDecimal* pDecimal) noexcept = 0;

 protected:
  ~IDecimalFactory() = default;
};

// The factory of this virtual machine, set up when the machine is built.
IDecimalFactory* pDecimalFactory() noexcept;

// Binds the common library's typed values of type 13 to this factory.
void BindDecimalFactoryToValues() noexcept;

// Helpers of the date and duration parts: numbers from integers and their
// exact product and quotient (new numbers from the factory, which the
// caller releases). Null when no memory is left or the operation fails
// (zero divisor, overflow).
CDecimal* pDecimalFromInt32(int32_t n) noexcept;
CDecimal* pDecimalFromInt64(int64_t n) noexcept;
CDecimal* pDecimalProduct(const CDecimal& a, const CDecimal& b) noexcept;
CDecimal* pDecimalQuotient(const CDecimal& a, const CDecimal& b) noexcept;
