// The automatic repair of a failed call: an open file whose index turns
// out damaged is reindexed, when it holds few enough records, and the call
// runs again.
#include <algorithm>

#include "common/errors/CXError.h"
#include "database/context/DatabaseContext.h"
#include "database/datasource/FileDataSource.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/engine/connections/Connection.h"
#include "database/localfile/PhysicalFile.h"

namespace {

// The published errors of a damaged index or free chain.
constexpr uint32_t kIndexFaults[] = {70012, 70046, 70052, 70302, 70303, 70314};
constexpr uint32_t kAutomaticReindexOptions = 24;
constexpr uint32_t kAutomaticReindexFill = 80;
// The published errors another repair or the error procedures deal with
// (with 70800 to 70803).
constexpr uint32_t kHandledKinds[] = {70010, 70015, 70017, 70022, 70100, 70700, 70710,
                                      70720, 71038, 73002, 74000, 170011};

}  // namespace

int32_t CDatabaseContext::TryAutomaticRepair(CaptureFlags& flags, uint32_t published,
                                             const std::u16string& name) noexcept {
  if ((flags & kCallNoAutoHandling) || !(flags & kCallAutoHandling)) return 0;
  const bool indexFault =
      std::find(std::begin(kIndexFaults), std::end(kIndexFaults), published) != std::end(kIndexFaults);
  if (!(flags & kCallRepairSource) && m_autoReindexLimit > 0 && indexFault && AutomaticReindex()) return 1;
  const bool handled = std::find(std::begin(kHandledKinds), std::end(kHandledKinds), published) !=
                           std::end(kHandledKinds) ||
                       (published >= 70800 && published <= 70803);
  return handled ? 0 : ReopenAfterFailure(flags, name);
}

int32_t CDatabaseContext::ReopenAfterFailure(CaptureFlags& flags, const std::u16string& name) noexcept {
  try {
    const char16_t* failed = nullptr;
    const bool named = m_lastError.bGetInfoItem(EIT_LOGICALTABLENAME, &failed) && failed && *failed;
    const std::u16string file = named ? std::u16string(failed) : name;
    CDataSource* source = file.empty() ? nullptr : m_core.pFindOpenDataSource(file);
    if (!source) return 0;
    if (source->nGetKind() != kSourceServerTable && !bConnectionOpen(*source)) return 0;
    // Neither a server table nor a provider's table is opened by this
    // engine, so there is no link to take up again.
    flags &= ~kCallAutoHandling;
    return 1;
  } catch (...) {
    return 0;
  }
}

bool CDatabaseContext::bConnectionOpen(CDataSource& source) {
  CConnectionDescription* description = m_core.pGetConnectionDescriptionOf(&source);
  if (!description) return false;
  const CConnection* entry = m_core.pFindConnection(description->name);
  description->Release();
  // Local data files lose no link: their connection never counts.
  return entry && entry->bIsConnected() && entry->nAccessKind() != kProviderNative;
}

int32_t CDatabaseContext::AutomaticReindex() noexcept {
  try {
    const char16_t* name = nullptr;
    if (!m_lastError.bGetInfoItem(EIT_LOGICALTABLENAME, &name) || !name || !*name) return 0;
    auto* source = dynamic_cast<CFileDataSource*>(m_core.pFindOpenDataSource(name));
    if (!source || source == m_pRepairedSource) return 0;
    CPhysicalFile* file = source->pGetPhysicalFile();
    if (!file || !file->bIsBeyondRecordCount(m_autoReindexLimit)) return 0;
    source->Reindex(kAutomaticReindexOptions, nullptr, kAutomaticReindexFill);
    m_pRepairedSource = source;
    m_lastError.nLevel = kErrorLevelClearFrame;
    return 1;
  } catch (...) {
    return 0;
  }
}
