#include <gtest/gtest.h>

#include "vm/Source/ErrorHandlingRecords.h"
#include "vm/Source/RunningCode.h"

namespace {

// A record given back after a run starts the next one with the handling of
// a new record, whether the run left record lists or saved blocks (given
// back) or only labels and an open block (set back in place).
TEST(RunningCodeTest, AClearedRunStartsWithTheHandlingOfANewRecord) {
  struct SCase {
    const char* pszName;
    bool bRecords;
    bool bSavedBlocks;
  };
  for (const SCase& c : {SCase{"records and saved blocks", true, true}, SCase{"saved blocks only", false, true},
                         SCase{"labels and a block only", false, false}}) {
    SCOPED_TRACE(c.pszName);
    SCodeBlock block;
    CRunningCode code(&block);
    SCodeHandling& handling = code.m_handling;
    if (c.bRecords) {
      SCodeHandling::Push(&handling.pErrorRecords, new CHandlingRecord);
      SCodeHandling::Push(&handling.pExceptionRecords, new CHandlingRecord);
    }
    if (c.bSavedBlocks) handling.savedBlocks.push_back(SExceptionBlock{9, 1, 2, nullptr});
    handling.nResumeKind = kResumeErrorValue;
    handling.block = SExceptionBlock{7, 1, 3, &handling};
    handling.nLocalLabel = 11;
    handling.nLocalLabelFlag = 1;
    handling.nWideLabel = 13;
    handling.nWideLabelFlag = 2;
    code.ClearRun();
    const SCodeHandling fresh;
    EXPECT_EQ(handling.pErrorRecords, nullptr);
    EXPECT_EQ(handling.pExceptionRecords, nullptr);
    EXPECT_EQ(handling.nResumeKind, fresh.nResumeKind);
    EXPECT_EQ(handling.block.nHandler, fresh.block.nHandler);
    EXPECT_EQ(handling.block.nFlag, fresh.block.nFlag);
    EXPECT_EQ(handling.block.nStackDepth, fresh.block.nStackDepth);
    EXPECT_EQ(handling.block.pSwitchValue, fresh.block.pSwitchValue);
    EXPECT_TRUE(handling.savedBlocks.empty());
    EXPECT_EQ(handling.nLocalLabel, fresh.nLocalLabel);
    EXPECT_EQ(handling.nLocalLabelFlag, fresh.nLocalLabelFlag);
    EXPECT_EQ(handling.nWideLabel, fresh.nWideLabel);
    EXPECT_EQ(handling.nWideLabelFlag, fresh.nWideLabelFlag);
  }
}

}  // namespace
