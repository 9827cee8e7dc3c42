// A source's database context and its hand-over to the control library.
#include "vm/interpreter/project/DatabaseContextSources.h"

#include "vm/interpreter/loops/DatabaseBrowse.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/events/ProjectWindows.h"

IDatabaseContext* pDatabaseContextFromSource(IDatabaseContextSource* pSource, uint32_t) noexcept {
  return pSource ? pSource->pAttachedDatabaseContext() : nullptr;
}

uintptr_t CExecContext::nHandSourceDatabase(IDatabaseContextSource* pSource, uintptr_t a, uint32_t nFlag) noexcept {
  // A nonzero flag hands nothing over, and the source is not even asked.
  if (nFlag) return 0;
  IDatabaseContext* pDatabase = pDatabaseContextFromSource(pSource, 0);
  if (!pDatabase) return 0;
  IWindowLibrary* pLibrary = pInstalledWindowLibrary();
  const uintptr_t nAnswer =
      pLibrary ? pLibrary->nGate(kGateDatabaseContext, reinterpret_cast<uintptr_t>(pDatabase), a) : 0;
  // Gives back the reference the source added for this call, with or without a window library
  // installed. It must come after the gate call, which uses the pointer.
  pDatabase->Release();
  return nAnswer;
}
