// The log of recent queries: a query run again with the same identity
// within a minute gives one notice to the audit, measured from its first
// run; other parameters, another connection or an audit that is off give
// none. A view executed again through a context reaches the same log.
#include <gtest/gtest.h>

#include <vector>

#include "common/errors/CXError.h"
#include "database/component/RecentQueryLog.h"

namespace {

class CAuditRecorder final : public IAuditSink {
 public:
  bool bIsAuditActive() noexcept override { return active; }
  void PostAuditNotice(const CXError& notice) noexcept override { codes.push_back(uint32_t(notice.nCode)); }
  void PostAuditNoticeAt(const CXError& notice, const void*) noexcept override {
    codes.push_back(uint32_t(notice.nCode));
    ++positioned;
  }
  bool active = true;
  std::vector<uint32_t> codes;
  int positioned = 0;
};

CTypedValue Number(int32_t n) {
  CTypedValue value;
  value.SetInt32(n);
  return value;
}

TEST(RecentQueryLog, ARepeatWithinTheMinuteIsNoticedFromTheFirstRun) {
  const struct {
    std::vector<uint32_t> runs;  // seconds of each run
    size_t notices;
  } rows[] = {
      {{0, 59}, 1},
      {{0, 60}, 1},  // exactly a minute old: still kept
      {{0, 61}, 0},
      {{0, 30, 60, 90, 120}, 3},  // the stamp stays the first run's: 30, 60, then 120 repeats 90
  };
  for (const auto& row : rows) {
    uint32_t now = 1000;
    CRecentQueryLog log([&] { return now; });
    CAuditRecorder audit;
    const CTypedValue values[] = {Number(3)};
    for (uint32_t at : row.runs) {
      now = 1000 + at;
      log.NoteQueryRun(&audit, nullptr, u"Orders", u"", 1, values);
    }
    EXPECT_EQ(audit.codes.size(), row.notices) << row.runs.size();
    for (uint32_t code : audit.codes) EXPECT_EQ(code, kNoticeQueryRepeated);
  }
}

TEST(RecentQueryLog, OtherParametersConnectionsOrAnInactiveAuditAreNoRepeats) {
  uint32_t now = 500;
  CRecentQueryLog log([&] { return now; });
  CAuditRecorder audit;
  const CTypedValue one[] = {Number(1)}, two[] = {Number(1), Number(2)}, other[] = {Number(7)};
  log.NoteQueryRun(&audit, nullptr, u"Q", u"", 1, one);
  log.NoteQueryRun(&audit, nullptr, u"Q", u"", 2, two);
  log.NoteQueryRun(&audit, nullptr, u"Q", u"", 1, other);
  log.NoteQueryRun(&audit, nullptr, u"Q", u"Server", 1, one);
  EXPECT_TRUE(audit.codes.empty());
  CTypedValue flagged = Number(1);
  flagged.SetMarkerBits(0x100);
  const CTypedValue marked[] = {flagged};
  log.NoteQueryRun(&audit, nullptr, u"Q", u"", 1, marked);
  EXPECT_TRUE(audit.codes.empty()) << "a value of a flagged type equals none";
  audit.active = false;
  log.NoteQueryRun(&audit, nullptr, u"Q", u"", 1, one);
  EXPECT_TRUE(audit.codes.empty());
  audit.active = true;
  int marker = 0;
  log.NoteQueryRun(&audit, &marker, u"Q", u"", 1, one);
  EXPECT_EQ(audit.codes, std::vector<uint32_t>{kNoticeQueryRepeated});
  EXPECT_EQ(audit.positioned, 1);
}

TEST(RecentQueryLog, TextsAreNoticedByTheirTextAndConnection) {
  uint32_t now = 10;
  CRecentQueryLog log([&] { return now; });
  CAuditRecorder audit;
  log.NoteSqlRun(&audit, u"SELECT 1", u"");
  log.NoteSqlRun(&audit, u"SELECT 2", u"");
  log.NoteSqlRun(&audit, u"SELECT 1", u"Other");
  EXPECT_TRUE(audit.codes.empty());
  now = 20;
  log.NoteSqlRun(&audit, u"SELECT 1", u"");
  EXPECT_EQ(audit.codes, std::vector<uint32_t>{kNoticeSqlRepeated});
  now = 200;
  log.NoteSqlRun(&audit, u"SELECT 9", u"");
  EXPECT_EQ(log.nSqlEntries(), 1u) << "the old entries went";
}

}  // namespace
