#include "vm/interpreter/context/ExecContext.h"

// The operation of the context's table through which a component puts one
// or two texts to the database engine's element, with the context's error.

bool CExecContext::pCallElementService(const char16_t* pszText, const char16_t* pszSecond) noexcept {
  return bAskDatabase(pszText ? pszText : u"", pszSecond);
}
