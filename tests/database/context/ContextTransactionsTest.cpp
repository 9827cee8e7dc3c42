// The transactions of a context reached through its operation table: the
// context transaction and its file list, the names that hold no
// connection transaction, the transaction modes of connections and the
// write switch.
#include <gtest/gtest.h>

#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"

namespace {

// Drives transactions on a fresh context, mostly through nCallContext and in places by direct
// methods. nFailure turns an answer into one number, 0 or the code of the failure, so a test can
// compare outcomes in a line. The context made by SetUp carries the open flag and the file list
// from one call to the next within a test, so the order of calls in a test matters.
uintptr_t Word(const char16_t* text) { return reinterpret_cast<uintptr_t>(text); }
constexpr int32_t kTransactionOpen = 70031, kNoConnection = 70407, kUnknownConnection = 70500;

class ContextTransactions : public ::testing::Test {
 protected:
  void SetUp() override { context_ = manager_.pCreateContext(); }
  // A test may leave its transaction open, as NoServerKeepsAStateOfTheTransaction does; the
  // context is released all the same.
  void TearDown() override { nCallContext(context_, kOpRelease, 0); }
  // The answer of the position, and the published code of its failure.
  int32_t nFailure(uint32_t position, const char16_t* a1, const char16_t* a2 = nullptr,
                   const char16_t* a3 = nullptr) {
    // LastError is read only after an answer of 0, so a code left by an earlier failure is not
    // taken for this call's.
    if (nCallContext(context_, position, Word(a1), Word(a2), Word(a3)) != 0) return 0;
    return context_->LastError().nCode;
  }
  // The context is a bare pointer released in TearDown, which runs before the fixture's members
  // are destroyed, so the manager outlives it.
  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
};

TEST_F(ContextTransactions, TheContextTransactionOpensOnceAndCloses) {
  EXPECT_EQ(nFailure(kOpTransactionEnd, nullptr), 0) << "nothing to end";
  EXPECT_EQ(nFailure(kOpTransactionStart, nullptr), 0);
  EXPECT_TRUE(context_->bIsTransactionOpen());
  EXPECT_FALSE(context_->TransactionFiles().has_value());
  EXPECT_EQ(nFailure(kOpTransactionStart, nullptr), kTransactionOpen);
  EXPECT_EQ(nFailure(kOpTransactionStart, u"KelvaraND7"), kTransactionOpen) << "the open check comes first";
  EXPECT_EQ(nFailure(kOpTransactionEnd, u"KELVARAnd7"), 0) << "a named end is ignored while open";
  EXPECT_TRUE(context_->bIsTransactionOpen());
  EXPECT_EQ(nFailure(kOpTransactionEnd, nullptr), 0);
  EXPECT_FALSE(context_->bIsTransactionOpen());
}

TEST_F(ContextTransactions, AnUnknownNameStartsTheContextTransactionWithItsFileList) {
  // "Sales" names no connection, so the start falls to the context transaction and the second text
  // becomes its file list, kept as written.
  EXPECT_EQ(nFailure(kOpTransactionStart, u"Sales", u"Contact,Order"), 0);
  ASSERT_TRUE(context_->TransactionFiles().has_value());
  EXPECT_EQ(*context_->TransactionFiles(), u"Contact,Order");
  // An unknown name still cancels the open context transaction.
  EXPECT_EQ(nFailure(kOpTransactionCancel, u"Nowhere", nullptr), 0);
  EXPECT_FALSE(context_->bIsTransactionOpen());
  EXPECT_FALSE(context_->TransactionFiles().has_value()) << "the list is freed";
}

TEST_F(ContextTransactions, NamesWithoutAConnectionTransactionAreRefused) {
  struct Row {
    uint32_t position;
    const char16_t *a1, *a2, *a3;
    int32_t code;
  };
  // The case of a name does not matter: kelvaraND7 and KelvaraND7 are refused alike. An unknown
  // name fails an end but not a cancel. For a cancel the second text counts too: KelvaraND7 there
  // is refused after a null first text, while KelvaraND7 followed by Server is accepted.
  const Row rows[] = {
      {kOpTransactionStart, u"kelvaraND7", nullptr, nullptr, kNoConnection},
      {kOpTransactionStart, u"", u"first", u"second", kNoConnection},
      {kOpTransactionEnd, u"KelvaraND7", nullptr, nullptr, kNoConnection},
      {kOpTransactionEnd, u"Nowhere", nullptr, nullptr, kUnknownConnection},
      {kOpTransactionCancel, u"KelvaraND7", nullptr, nullptr, kNoConnection},
      {kOpTransactionCancel, nullptr, u"KelvaraND7", nullptr, kNoConnection},
      {kOpTransactionCancel, u"KelvaraND7", u"Server", nullptr, 0},
      {kOpTransactionCancel, u"Nowhere", nullptr, nullptr, 0},
      {kOpTransactionCancel, nullptr, nullptr, nullptr, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(nFailure(row.position, row.a1, row.a2, row.a3), row.code) << row.position << " " << (row.a1 ? 1 : 0);
    EXPECT_FALSE(context_->bIsTransactionOpen());
  }
}

TEST_F(ContextTransactions, ConnectionModesAreCheckedBeforeTheConnection) {
  // Server is unknown throughout, so the code tells which check came first: 4 stops at the range
  // of modes, 3 passes it and reaches the lookup of the name.
  EXPECT_FALSE(context_->SetConnectionTransactionMode(u"Server", 4));
  EXPECT_EQ(context_->LastError().nCode, 70501);
  EXPECT_FALSE(context_->SetConnectionTransactionMode(u"Server", 3));
  EXPECT_EQ(context_->LastError().nCode, kUnknownConnection);
  ASSERT_TRUE(context_->StartTransaction(nullptr, nullptr, nullptr));
  EXPECT_FALSE(context_->SetConnectionTransactionMode(u"Server", 0));
  EXPECT_EQ(context_->LastError().nCode, 70032) << "not while the context transaction is open";
  EXPECT_FALSE(context_->CancelServerTransaction(u"Server", 1));
  EXPECT_EQ(context_->LastError().nCode, kUnknownConnection);
}

TEST_F(ContextTransactions, NoServerKeepsAStateOfTheTransaction) {
  ASSERT_TRUE(context_->StartTransaction(nullptr, nullptr, nullptr));
  EXPECT_FALSE(context_->bQueryServerTransactionState());
  EXPECT_EQ(context_->nStatus(), kErrorLevelNone) << "no server answering is no failure";
}

TEST_F(ContextTransactions, TheWriteSwitchIsTheTriggerSwitchAndAnswersItsPreviousState) {
  // 7 is neither state of the switch, so reading 1 shows that the call wrote the answer.
  uint32_t previous = 7;
  ASSERT_TRUE(context_->SwapWriteSwitch(&previous, 0));
  EXPECT_EQ(previous, 1u) << "on when the context is made";
  // Any value but 0 means on and is not kept as given: after this 5 the next swap answers 1.
  ASSERT_TRUE(context_->SwapWriteSwitch(&previous, 5));
  EXPECT_EQ(previous, 0u);
  ASSERT_TRUE(context_->SwapWriteSwitch(&previous, 0));
  EXPECT_EQ(previous, 1u);
  // It is the switch the record writes consult before running triggers.
  ASSERT_TRUE(context_->SetTriggersEnabled(&previous, 1));
  EXPECT_EQ(previous, 0u);
}

}  // namespace
