// A new context that starts where another one is: its settings always and,
// unless the copy is partial, its state, its error kinds, its variables,
// its link to the machine and, through the core, its open files.
#include "database/context/DatabaseContext.h"

#include <mutex>

#include "database/foundation/CloneMap.h"

namespace {
constexpr uint32_t kPartialCopy = 0x20;
}

void CDatabaseContext::CopySettingsFrom(CDatabaseContext& source, CCloneMap& map, uint32_t mode) {
  std::lock_guard<std::recursive_mutex> held(m_csCall);
  m_errorMode = source.m_errorMode;
  autoCreation = source.autoCreation;
  m_bAutoLockMode = source.m_bAutoLockMode;
  m_manageDirectories = source.m_manageDirectories;
  m_bTriggersEnabled = source.m_bTriggersEnabled;
  m_bReopenOnCheck = source.m_bReopenOnCheck;
  m_autoReindexLimit = source.m_autoReindexLimit;
  if (!(mode & kPartialCopy)) {
    m_variables = source.m_variables;
    m_kinds = source.m_kinds;
    m_lastState = source.m_lastState;
    m_stationName = source.m_stationName;
    m_contextText = source.m_contextText;
    m_handling.callerLink = source.m_handling.callerLink;
  }
  m_core.CopyStateFrom(source.m_core, map, mode);
  if (mode & kPartialCopy) return;
  // The last position saved for each copied data source stays its last.
  for (const auto& [saved, handle] : source.m_lastSavedPositions) {
    void* copy = nullptr;
    if (map.bFind(saved, &copy)) m_lastSavedPositions[static_cast<const CDataSource*>(copy)] = handle;
  }
}
