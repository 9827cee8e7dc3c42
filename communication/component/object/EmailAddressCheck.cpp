#include <cstdlib>

#include "common/heapstrings/HeapString.h"
#include "communication/common/regex/RegexMatcher.h"
#include "communication/common/strings/HeapWideStrings.h"
#include "communication/component/dispatch/CallContext.h"
#include "communication/component/module/ComModule.h"
#include "communication/component/object/ComComponent.h"

namespace com {

namespace {

// The address is lower-cased before it is matched.
#define KP_LOCAL_PART "[a-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
#define KP_DOMAIN_NAME "([a-z0-9]([a-z0-9-]*[a-z0-9])?\\.)+[a-z]{2,}"
// Mode 0: a name at a domain name; mode 1 also takes a domain given as an
// IPv4 address in brackets.
const char16_t* const kPatterns[] = {
    u"" KP_LOCAL_PART "@" KP_DOMAIN_NAME,
    u"" KP_LOCAL_PART "@(" KP_DOMAIN_NAME "|\\[[0-9]{1,3}(\\.[0-9]{1,3}){3}\\])",
};
#undef KP_LOCAL_PART
#undef KP_DOMAIN_NAME

constexpr int32_t kValid = 0, kInvalid = 1, kUnknownMode = 3;

}  // namespace

int32_t CComComponent::nCheckEmailAddress(const char16_t* address, int32_t mode) noexcept {
  if (mode != 0 && mode != 1) {
    CCallContext::SetError(this, kComErrUnknownCheckMode, mode);
    return kUnknownMode;
  }
  char16_t* lowered = nullptr;
  HStrAssign(&lowered, address);
  HStrToLower(&lowered);
  const int32_t length = nHStrLen(&lowered);
  CRegexMatcher matcher;
  int32_t matched = -1;
  if (length && matcher.nCompileW(kPatterns[mode]) == 0) matched = matcher.nMatchW(lowered, 0, length);
  HStrFree(&lowered);
  return matched == length && length > 0 ? kValid : kInvalid;
}

}  // namespace com
