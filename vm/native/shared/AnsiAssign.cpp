#include "vm/native/shared/AnsiAssign.h"

#include <cstring>

#include "common/strings/CRefString.h"

int nAssignAnsiN(CRefString* pTarget, const char* pText, int32_t n) noexcept {
  if (n == -1) n = pText ? int32_t(std::strlen(pText)) : 0;
  if (n <= 0 || !pText) {
    pTarget->Release();
    return kResultOk;
  }
  if (uint32_t(n) > kRefStringMaxLength) return kResultTooLong;
  return pTarget->nAllocAnsi(n, pText, n);
}
