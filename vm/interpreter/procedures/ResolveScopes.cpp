/*
 * Resolves a library name to its code index and makes that index the context's scope for later
 * name lookups. The scope setter builds on the name lookup and can also push one element of the
 * library as a value object.
 */
#include "vm/interpreter/procedures/ResolveScopes.h"

#include "common/text/WideText.h"
#include "vm/interpreter/contexttable/ContextTableHost.h"
#include "vm/interpreter/elements/ElementLookups.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/members/RunTimeNames.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

CCodeStore* pFindLibraryByName(CExecContext* p, const char16_t* pszName) noexcept {
  const char16_t* pszProject = p->m_pProjectLink ? p->m_pProjectLink->pszName : nullptr;
  // The project's own name is compared first, ignoring case, so it never reaches the host's
  // search.
  if (pszName && pszProject && nWideCompareNoCase(pszName, pszProject) == 0) return p->m_pCodeStore;
  return ContextTableHost().pFindLibraryByName(p->m_pProjectLink, pszName, &p->m_clError);
}

int32_t nSetResolveScope(CExecContext* p, const char16_t* pszLibrary, const char16_t* pszElement) noexcept {
  CCodeStore* pLibrary = pFindLibraryByName(p, pszLibrary);
  if (!pLibrary) return 0;
  // Null stands for the project's own index, but with an element name even that index is stored
  // explicitly. This happens before the element lookup, so the scope stays changed if that lookup
  // fails.
  p->m_pResolveScope = pszElement || pLibrary != p->m_pCodeStore ? pLibrary : nullptr;
  if (!pszElement) return 1;
  IVariable* pElement = nullptr;
  const int32_t nFound = nFindLibraryElement(p, pLibrary, &pElement, pszElement);
  if (nFound == kNameLookupFailed) return 0;
  if (!pElement) {
    SetVmError(&p->m_clError, kErrNoVariableOfName, pszElement);
    return 0;
  }
  // The slot takes the lookup's reference.
  (p->m_pStackTop++)->SetRaw(kSlotValueObject, &pElement, sizeof pElement, 1);
  return 1;
}
