#include "database/component/RecentQueryLog.h"

#include <algorithm>
#include <cstring>

#include "common/component/ValueOperationBinding.h"
#include "common/errors/CXError.h"
#include "database/component/DatabaseModule.h"
#include "database/foundation/EngineTime.h"

namespace {

// The further parameters of the two notices.
constexpr uint32_t kQueryNoticeDetail = 73728, kSqlNoticeDetail = 72704;
// A type code with this flag never equals another value.
constexpr uint16_t kTypeFlag = 0x100;

// Equal through the machine's equality; without the machine bound, of one
// type with the same bytes.
bool bEqualValues(const CTypedValue& a, const CTypedValue& b) noexcept {
  if ((a.nType() | b.nType()) & kTypeFlag) return false;
  if (BinaryTestFn equal = BoundBinaryTest(kCalcEqual)) {
    int32_t result = 0;
    return equal(a.pData(), a.nType(), b.pData(), b.nType(), &result, 0, nullptr) < 100 && result != 0;
  }
  return a.nType() == b.nType() && std::memcmp(a.pData(), b.pData(), 20) == 0;
}

}  // namespace

CRecentQueryLog::CRecentQueryLog(Clock clock) : m_clock(clock ? std::move(clock) : Clock(nGetUnixTime)) {}

void CRecentQueryLog::SetClock(Clock clock) {
  std::lock_guard<std::mutex> lock(m_csLock);
  m_clock = clock ? std::move(clock) : Clock(nGetUnixTime);
}

void CRecentQueryLog::Purge(uint32_t now) {
  // An entry exactly as old as the window stays.
  const auto old = [now](uint32_t stamp) { return now >= kRepeatWindowSeconds && stamp < now - kRepeatWindowSeconds; };
  std::erase_if(m_mapSqlRuns, [&](const SSqlRun& run) { return old(run.stamp); });
  std::erase_if(m_mapQueryRuns, [&](const SQueryRun& run) { return old(run.stamp); });
}

bool CRecentQueryLog::bSameValues(const std::vector<CTypedValue>& kept, uint32_t count, const CTypedValue* values) {
  if (kept.size() != count) return false;
  for (uint32_t n = 0; n < count; ++n)
    if (!bEqualValues(kept[n], values[n])) return false;
  return true;
}

void CRecentQueryLog::NoteQueryRun(IAuditSink* sink, const void* position, const std::u16string& query,
                                   const std::u16string& connection, uint32_t count, const CTypedValue* values) {
  if (!sink || !sink->bIsAuditActive()) return;
  bool repeated = false;
  {
    std::lock_guard<std::mutex> lock(m_csLock);
    const uint32_t now = m_clock();
    Purge(now);
    repeated = std::any_of(m_mapQueryRuns.begin(), m_mapQueryRuns.end(), [&](const SQueryRun& run) {
      return run.query == query && run.connection == connection && bSameValues(run.values, count, values);
    });
    if (!repeated)
      m_mapQueryRuns.push_back({query, connection, std::vector<CTypedValue>(values, values + count), now});
  }
  if (!repeated) return;
  CXError notice;
  notice.SetError(DatabaseModuleInfo(), kNoticeQueryRepeated, query.c_str(), kQueryNoticeDetail);
  if (position)
    sink->PostAuditNoticeAt(notice, position);
  else
    sink->PostAuditNotice(notice);
}

void CRecentQueryLog::NoteSqlRun(IAuditSink* sink, const std::u16string& text, const std::u16string& connection) {
  if (!sink || !sink->bIsAuditActive()) return;
  bool repeated = false;
  {
    std::lock_guard<std::mutex> lock(m_csLock);
    const uint32_t now = m_clock();
    Purge(now);
    repeated = std::any_of(m_mapSqlRuns.begin(), m_mapSqlRuns.end(), [&](const SSqlRun& run) {
      return run.connection == connection && run.text == text;
    });
    if (!repeated) m_mapSqlRuns.push_back({text, connection, now});
  }
  if (!repeated) return;
  CXError notice;
  notice.SetError(DatabaseModuleInfo(), kNoticeSqlRepeated, text.c_str(), kSqlNoticeDetail);
  sink->PostAuditNotice(notice);
}

size_t CRecentQueryLog::nQueryEntries() const {
  std::lock_guard<std::mutex> lock(m_csLock);
  return m_mapQueryRuns.size();
}

size_t CRecentQueryLog::nSqlEntries() const {
  std::lock_guard<std::mutex> lock(m_csLock);
  return m_mapSqlRuns.size();
}
