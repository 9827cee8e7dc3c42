#pragma once
// CRecentQueryLog: the engine's memory of the queries run in the last 60
// seconds, for the audit: a query run again with the same identity within
// that time gives a notice (73711 for a query of the analysis with its
// parameters, 73712 for a query given as text). One log, a member of the
// engine manager, serves every context of the process; the notices are
// posted to the audit sink of the calling code, outside the log's lock.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"

class CXError;

// The audit of the running code, as the log uses it.
class IAuditSink {
 public:
  virtual bool bIsAuditActive() noexcept = 0;
  virtual void PostAuditNotice(const CXError& notice) noexcept = 0;
  // With the position the code had when the notice was captured.
  virtual void PostAuditNoticeAt(const CXError& notice, const void* position) noexcept = 0;

 protected:
  ~IAuditSink() = default;
};

inline constexpr uint32_t kNoticeQueryRepeated = 73711;
inline constexpr uint32_t kNoticeSqlRepeated = 73712;
inline constexpr uint32_t kRepeatWindowSeconds = 60;

class CRecentQueryLog {
 public:
  // The clock in seconds since 1970 (the engine's when none is given).
  using Clock = std::function<uint32_t()>;
  explicit CRecentQueryLog(Clock clock = nullptr);

  // Before a query runs, while the sink's audit is active: a repeat within
  // the window posts the notice (the entry keeps its first time); a first
  // run, or one after the window, is kept with the time.
  void NoteQueryRun(IAuditSink* sink, const void* position, const std::u16string& query,
                    const std::u16string& connection, uint32_t count, const CTypedValue* values);
  void NoteSqlRun(IAuditSink* sink, const std::u16string& text, const std::u16string& connection);
  size_t nQueryEntries() const;
  size_t nSqlEntries() const;
  void SetClock(Clock clock);

 private:
  struct SQueryRun {
    std::u16string query, connection;
    std::vector<CTypedValue> values;
    uint32_t stamp = 0;
  };
  struct SSqlRun {
    std::u16string text, connection;
    uint32_t stamp = 0;
  };
  // Entries older than the window leave, both kinds.
  void Purge(uint32_t now);
  static bool bSameValues(const std::vector<CTypedValue>& kept, uint32_t count, const CTypedValue* values);

  Clock m_clock;
  mutable std::mutex m_csLock;
  std::vector<SQueryRun> m_mapQueryRuns;
  std::vector<SSqlRun> m_mapSqlRuns;
};
