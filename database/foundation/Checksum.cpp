#include "database/foundation/Checksum.h"

uint32_t nChecksum32(const void* bytes, uint32_t length) noexcept {
  const auto* p = static_cast<const uint8_t*>(bytes);
  uint32_t sum = 0;
  uint32_t i = 0;
  for (; length - i >= 4; i += 4)
    sum += uint32_t(p[i]) | uint32_t(p[i + 1]) << 8 | uint32_t(p[i + 2]) << 16 | uint32_t(p[i + 3]) << 24;
  for (; i < length; ++i) sum += p[i];
  return sum;
}

bool bIsPrime(uint32_t n) noexcept {
  if (n == 2) return true;
  if (n < 2 || n % 2 == 0) return false;
  // An odd composite has an odd divisor up to its square root, which for
  // n >= 9 lies below n / 3: the same answer, found sooner.
  for (uint32_t d = 3; d <= n / d; d += 2)
    if (n % d == 0) return false;
  return true;
}
