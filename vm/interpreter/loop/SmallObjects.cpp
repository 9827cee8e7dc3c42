#include "vm/interpreter/loop/SmallObjects.h"

#include <limits>
#include <string>

#include "common/strings/CRefString.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The smallest version number a non-empty text answers.
constexpr int32_t kLeastVersion = 2;

}  // namespace

int32_t nVersionNumber(const char16_t* pszText) noexcept {
  if (!pszText || !*pszText) return 0;
  const char16_t* p = pszText;
  if (*p == u'v') ++p;
  int64_t nNumber = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) {
    nNumber = nNumber * 10 + (*p - u'0');
    if (nNumber > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  }
  return nNumber < kLeastVersion ? kLeastVersion : int32_t(nNumber);
}

int SetValueError1135(const CStackEntry& value, CXError* pError) noexcept {
  if (!pError) return 0;
  CRefString text;
  const char16_t* pszValue = value.nToRefString(&text, 0) == 0 && text.pszGet() ? text.pszGet() : u"";
  try {
    const std::u16string insert = u" (" + std::u16string(pszValue) + u")";
    SetVmError(pError, kErrNotIterable, insert.c_str());
  } catch (...) {
    SetVmError(pError, kErrNotIterable, u"");
  }
  return 0;
}
