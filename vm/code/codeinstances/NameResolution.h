#pragma once
// Name resolution in a running code instance: the search form of a name and
// the lookups in the name scopes of the running code.
#include <string>

class CCodeInstance;
class CVariable;
struct CStackEntry;
struct SNameScope;

// The two search forms of a name: a leading "objet:" or "object:" (case
// and accents ignored) becomes a single ":"; the first form also loses
// every double quote.
struct SSearchForm {
  std::u16string unquoted;
  std::u16string quoted;
};
SSearchForm NormalizeObjectName(const std::u16string& text);

// The value a scope record gives for the name, into pResult; false when
// the record does not know it.
bool bLookupInScope(const SNameScope& scope, const std::u16string& name, CCodeInstance* pInstance,
                    CStackEntry* pResult) noexcept;
// The variable a scope record gives for the name, or null.
CVariable* pScopeVariable(const SNameScope& scope, const std::u16string& name, CCodeInstance* pInstance) noexcept;
