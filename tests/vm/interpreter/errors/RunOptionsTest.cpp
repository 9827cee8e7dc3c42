/*
 * Checks which of several option records pGetRunOptions picks, and that comparisons and value
 * operations follow the same pick. A record is two words, a string mode and option flags. The
 * context's own record comes first, then that of the running code element, then the one in
 * m_ContextCompare, and last the project's. The fixture installs a fake source for the code
 * element's and the project's records; the different flags 10, 20, 30 and 40 tell which record was
 * taken.
 */
#include "vm/interpreter/errors/RunOptions.h"

#include <gtest/gtest.h>

#include "platform/Threads.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/ThreadRecord.h"

namespace {

// The compiled code's and the project's records, each telling itself apart
// by its flags word.
class FakeSource final : public IRunOptionsSource {
 public:
  // Null means that the code element has no record, and the choice moves on to the next one.
  const uint32_t* pCodeElementOptions(const CExecContext&) noexcept override {
    return codeElementHasOptions ? codeElement : nullptr;
  }
  // Notes the thread it is asked about, so that a test can check that the context's own thread is
  // passed on.
  const uint32_t* pThreadOptions(const CExecContext&, SThreadRecord* pThread) noexcept override {
    seenThread = pThread;
    return project;
  }
  bool codeElementHasOptions = true;
  uint32_t codeElement[2] = {2, 20};
  // Mode 0 makes the context's two records be passed over, but not this one: it is the last in
  // line and is taken as it is.
  uint32_t project[2] = {0, 40};
  SThreadRecord* seenThread = nullptr;
};

struct RunOptionsCase {
  const char* what;
  uint32_t ownMode;
  bool codeRunning;
  bool onCallingThread;
  bool codeElementHasOptions;
  uint32_t projectLevelMode;
  uint32_t expectedFlags;
};

class RunOptionsTest : public ::testing::Test {
 protected:
  RunOptionsTest() { InstallRunOptionsSource(&source); }
  ~RunOptionsTest() override {
    // The destructor's body runs before the members are destroyed, so the source is uninstalled
    // and the context lets go of the code and thread while all of them still exist.
    InstallRunOptionsSource(nullptr);
    context.m_pCodeInstance = nullptr;
    context.m_pThread = nullptr;
  }

  FakeSource source;
  SThreadRecord thread;
  CExecContext context;
};

TEST_F(RunOptionsTest, FirstRecordThatAppliesIsTaken) {
  // In the third row the own mode is 0 and code is running, but the thread's id is not the
  // caller's, so the code element is skipped and the record with flags 30 is taken. In the last
  // row that one has mode 0 too, which leaves the project's 40.
  const RunOptionsCase cases[] = {
      {"own record", 1, true, true, true, 1, 10},
      {"code element", 0, true, true, true, 1, 20},
      {"code element of another thread", 0, true, false, true, 1, 30},
      {"no code running", 0, false, true, true, 1, 30},
      {"code element without a record", 0, true, true, false, 1, 30},
      {"project", 0, true, false, true, 0, 40},
  };
  // Lends its address as a code pointer that is not null; FakeSource never looks at the context it
  // is given.
  int marker = 0;
  for (const RunOptionsCase& c : cases) {
    context.m_CallCompare[0] = c.ownMode;
    context.m_CallCompare[1] = 10;
    context.m_ContextCompare[0] = c.projectLevelMode;
    context.m_ContextCompare[1] = 30;
    context.m_pCodeInstance = c.codeRunning ? reinterpret_cast<CRunningCode*>(&marker) : nullptr;
    // One more than the calling thread's id stands for a context that belongs to another thread.
    thread.m_nThreadId = platform::CurrentThreadId() + (c.onCallingThread ? 0 : 1);
    context.m_pThread = &thread;
    source.codeElementHasOptions = c.codeElementHasOptions;
    const uint32_t* pOptions = pGetRunOptions(context);
    ASSERT_NE(pOptions, nullptr) << c.what;
    EXPECT_EQ(pOptions[kRunOptionsComparisonFlags], c.expectedFlags) << c.what;
  }
  // The last row comes down to the project's record, so the source has been asked for it with this
  // thread.
  EXPECT_EQ(source.seenThread, &thread);
}

// Without a source the answer is still a record and not null, so callers can read its mode and
// flags directly.
TEST_F(RunOptionsTest, WithoutAProjectTheRecordIsEightBitText) {
  InstallRunOptionsSource(nullptr);
  const uint32_t* pOptions = pGetRunOptions(context);
  ASSERT_NE(pOptions, nullptr);
  EXPECT_FALSE(bUnicodeStrings(pOptions));
  EXPECT_EQ(pOptions[kRunOptionsComparisonFlags], 0u);
}

// The context's comparison answers, which the comparison instructions and
// the value operations read, follow the record that applies.
TEST_F(RunOptionsTest, ContextComparisonsFollowTheRecordThatApplies) {
  // No code is running here, so the choice lies between the own record and the project's. In the
  // last row the own mode 3 wins over the project's 2, and the flags must then be 10 and not 40:
  // mode and flags come from one record.
  const struct {
    const char* what;
    uint32_t ownMode;
    uint32_t projectMode;
    bool binaryOrder;
    uint32_t flags;
  } cases[] = {
      {"project record only", 0, 1, true, 40},
      {"project record in 8-bit text", 0, 3, false, 40},
      {"own record over the project's", 3, 2, false, 10},
  };
  uint32_t pair[2];
  for (const auto& c : cases) {
    context.m_CallCompare[0] = c.ownMode;
    context.m_CallCompare[1] = 10;
    source.project[0] = c.projectMode;
    EXPECT_EQ(context.bBinaryStringOrder(), c.binaryOrder) << c.what;
    EXPECT_EQ(context.nComparisonFlags(), c.flags) << c.what;
    context.GetComparisonPair(pair);
    EXPECT_EQ(pair[0], c.ownMode ? c.ownMode : c.projectMode) << c.what;
    EXPECT_EQ(pair[1], c.flags) << c.what;
  }
}

// The value operations take their string mode and option flags from the
// same record as the comparisons, never from a record of their own.
TEST_F(RunOptionsTest, ValueOperationsFollowTheRecordThatApplies) {
  const struct {
    const char* what;
    uint32_t ownMode;
    uint32_t expectedMode;
    uint32_t expectedFlags;
  } cases[] = {
      {"own record", 2, 2, 10},
      {"the project's record", 0, 3, 40},
  };
  // Differs from the own mode 2, so the mode alone already shows which record was taken.
  source.project[0] = 3;
  for (const auto& c : cases) {
    context.m_CallCompare[0] = c.ownMode;
    context.m_CallCompare[1] = 10;
    const uint32_t* pOptions = pGetOperationOptions(&context);
    ASSERT_NE(pOptions, nullptr) << c.what;
    EXPECT_EQ(pOptions[kRunOptionsStringMode], c.expectedMode) << c.what;
    EXPECT_EQ(nOperationFlags(&context), c.expectedFlags) << c.what;
  }
  // A null context is allowed: it has no record, and its flags read as 0.
  EXPECT_EQ(pGetOperationOptions(nullptr), nullptr);
  EXPECT_EQ(nOperationFlags(nullptr), 0u);
}

TEST(RunOptions, OnlyModesOneAndTwoAreUnicode) {
  const struct {
    uint32_t mode;
    bool unicode;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {0xffffffff, false}};
  // 0 and 3 are the direct neighbours of the two Unicode modes, and the last value is the largest
  // a mode can have.
  for (const auto& c : cases) {
    const uint32_t options[2] = {c.mode, 0};
    EXPECT_EQ(bUnicodeStrings(options), c.unicode) << c.mode;
  }
}

}  // namespace
