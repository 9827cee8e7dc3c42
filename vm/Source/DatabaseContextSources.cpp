// A source's database context and its hand-over to the control library.
#include "vm/Source/DatabaseContextSources.h"

#include "vm/Source/DatabaseBrowse.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/ProjectWindows.h"

IDatabaseContext* pDatabaseContextFromSource(IDatabaseContextSource* pSource, uint32_t) noexcept {
  return pSource ? pSource->pAttachedDatabaseContext() : nullptr;
}

// A nonzero nFlag, a missing source or a source without a database answers 0 before the library is
// asked. The reference obtained from the source is held across the gate call and released
// afterwards, whether or not a library is installed.
uintptr_t CExecContext::nHandSourceDatabase(IDatabaseContextSource* pSource, uintptr_t a, uint32_t nFlag) noexcept {
  if (nFlag) return 0;
  IDatabaseContext* pDatabase = pDatabaseContextFromSource(pSource, 0);
  if (!pDatabase) return 0;
  IWindowLibrary* pLibrary = pInstalledWindowLibrary();
  const uintptr_t nAnswer =
      pLibrary ? pLibrary->nGate(kGateDatabaseContext, reinterpret_cast<uintptr_t>(pDatabase), a) : 0;
  pDatabase->Release();
  return nAnswer;
}
