#include <gtest/gtest.h>

#include <memory>

#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/declarations/NamedValues.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

// An object that counts its destruction.
class CCountedObject final : public CVariableObject {
 public:
  explicit CCountedObject(int& nDeleted) : m_nDeleted(nDeleted) {}
  int32_t nGetKind() noexcept override { return 99; }
  void DeleteThis(bool) noexcept override {
    ++m_nDeleted;
    delete this;
  }

 private:
  int& m_nDeleted;
};

// A record given back after a run starts the next one with the handling of
// a new record, whether the run left record lists or saved blocks (given
// back, each alone too) or only labels and an open block (set back in
// place).
TEST(RunningCodeTest, AClearedRunStartsWithTheHandlingOfANewRecord) {
  struct SCase {
    const char* pszName;
    bool bErrorRecords;
    bool bExceptionRecords;
    bool bSavedBlocks;
  };
  for (const SCase& c :
       {SCase{"records and saved blocks", true, true, true}, SCase{"error records only", true, false, false},
        SCase{"exception records only", false, true, false}, SCase{"saved blocks only", false, false, true},
        SCase{"labels and a block only", false, false, false}}) {
    SCOPED_TRACE(c.pszName);
    SCodeBlock block;
    CRunningCode code(&block);
    SCodeHandling& handling = code.m_handling;
    if (c.bErrorRecords) SCodeHandling::Push(&handling.pErrorRecords, new CHandlingRecord);
    if (c.bExceptionRecords) SCodeHandling::Push(&handling.pExceptionRecords, new CHandlingRecord);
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

// Each thing a run may hold alone (the rest of the record as a new one's)
// is given back by the clear, and the flags go with it.
TEST(RunningCodeTest, AClearedRunGivesBackEachThingItHeldAlone) {
  enum EHeld { kObject, kNamedValues, kSavedLoop, kFlagsOnly };
  for (const EHeld held : {kObject, kNamedValues, kSavedLoop, kFlagsOnly}) {
    SCOPED_TRACE(int(held));
    SCodeBlock block;
    CRunningCode code(&block);
    int nDeleted = 0;
    if (held == kObject) code.m_objectRefs.push_back(new CCountedObject(nDeleted));
    if (held == kNamedValues) code.m_pNamedValues = std::make_unique<CNamedValueLists>();
    if (held == kSavedLoop) code.m_savedLoops.push_back(SLoopState{});
    code.m_flags.push_back(1);
    code.ClearRun();
    EXPECT_EQ(nDeleted, held == kObject ? 1 : 0);
    EXPECT_TRUE(code.m_objectRefs.empty());
    EXPECT_EQ(code.m_pNamedValues, nullptr);
    EXPECT_TRUE(code.m_savedLoops.empty());
    EXPECT_TRUE(code.m_flags.empty());
  }
}

}  // namespace
