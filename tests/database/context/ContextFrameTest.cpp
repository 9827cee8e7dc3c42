// The method frame of a database context: failures recorded with their
// published numbers, retries inside one call, the untested-error rule, the
// quiet error mode and the file name given to the capture.
#include <gtest/gtest.h>

#include <new>

#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/engine/EngineErrors.h"
#include "database/descriptions/ConnectionDescription.h"
#include "database/engine/connections/Connection.h"
#include "database/settings/FileSettings.h"
#include "database/engine/errors/ErrorReporting.h"

namespace {

// Each test gets its own manager and context, so errors, options and described connections never
// carry over between tests. The context belongs to the manager and goes back to it in TearDown,
// which runs before the manager_ member is destroyed.
class ContextFrame : public ::testing::Test {
 protected:
  void SetUp() override { context_ = manager_.pCreateContext(); }
  void TearDown() override { manager_.ReleaseContext(context_); }

  // An engine error of the identifier, thrown from a framed call (with
  // inserts enough for any of their messages).
  uintptr_t nFailWith(uint32_t identifier, const FramedCall& call = {}) {
    // The 99 is the failure value handed back when the work throws. It differs from the 5 of
    // nSucceed and from the 0 a frame gives when no failure value is passed, so a result tells
    // which path was taken.
    return context_->nRunFramed(call, [&]() -> uintptr_t {
      ThrowInternalError(kModuleEngineCore, 1, identifier, u"T", u"T", u"T", u"T", u"T", u"T");
    }, 99);
  }
  // No failure value is passed here, so 5 means the work ran and 0 means the frame failed the
  // call, although this work itself cannot fail. The obligation tests rest on that difference.
  uintptr_t nSucceed() {
    return context_->nRunFramed({}, [] { return uintptr_t{5}; });
  }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
};

TEST_F(ContextFrame, AFailureGivesTheFailureValueAndTheNextCallStartsClean) {
  EXPECT_EQ(context_->nStatus(), kErrorLevelNone);
  EXPECT_EQ(nFailWith(kErrOptionOutsideMask), 99u);
  EXPECT_EQ(context_->LastError().nCode, 70501) << "recorded under its published number";
  // The short number is the published code less 70000: 70501 gives 501, and a later test gets 10
  // from 70010.
  EXPECT_EQ(context_->nLastErrorNumber(), 501);
  EXPECT_EQ(context_->nStatus(), kErrorLevelError);
  EXPECT_EQ(nSucceed(), 5u);
  EXPECT_EQ(context_->nStatus(), kErrorLevelNone);
  EXPECT_EQ(context_->nLastErrorNumber(), 0);

  FramedCall levelTwo;
  // The flag changes only how severe the recorded failure is, a warning in place of an error. The
  // call fails all the same.
  levelTwo.levelTwo = true;
  nFailWith(kErrOptionOutsideMask, levelTwo);
  EXPECT_EQ(context_->nStatus(), kErrorLevelWarning);
  // The lambda only throws, so its bool result must be spelled out, otherwise it would be deduced
  // as void. The bool form of the frame takes no failure value here and gives false when the work
  // throws.
  EXPECT_FALSE(context_->bRunFramed({}, []() -> bool { throw _CXErrorModule7(kErrOptionOutsideMask); }));
  EXPECT_TRUE(context_->bRunFramed({}, [] { return true; }));
}

TEST_F(ContextFrame, MemoryAndForeignFailuresBecomeTheirEngineErrors) {
  EXPECT_EQ(context_->nRunFramed({}, []() -> uintptr_t { throw std::bad_alloc(); }, 7), 7u);
  EXPECT_EQ(context_->LastError().nCode, 70151);
  EXPECT_EQ(context_->nStatus(), kErrorLevelError);
  // Reads the debug lines afresh at each use, since every framed call may replace the last error.
  // A null pointer becomes an empty text, because building a string from null is undefined.
  const auto debug = [&] {
    const char16_t* lines = context_->LastError().pszDebug;
    return std::u16string(lines ? lines : u"");
  };
  EXPECT_NE(debug().find(u"##MemoryException##"), std::u16string::npos);
  FramedCall levelTwo;
  levelTwo.levelTwo = true;
  context_->nRunFramed(levelTwo, []() -> uintptr_t { throw std::bad_alloc(); });
  EXPECT_EQ(context_->nStatus(), kErrorLevelWarning);

  // An int derives from no exception class, so this covers a thrown type the frame knows nothing
  // about. It must still end in the failure value and a recorded error instead of leaving the
  // frame.
  EXPECT_EQ(context_->nRunFramed({}, []() -> uintptr_t { throw 3; }, 7), 7u);
  EXPECT_EQ(context_->nStatus(), kErrorLevelError);
  EXPECT_EQ(context_->LastError().nCode, 70199) << "internal failures publish as the engine's other errors";
  EXPECT_NE(debug().find(u"##InternalError##"), std::u16string::npos);
  EXPECT_EQ(debug().find(u"##MemoryException##"), std::u16string::npos) << "the earlier failure's line is gone";
}

TEST_F(ContextFrame, ARetryStatusRunsTheWorkAgainWithinTheCall) {
  int attempts = 0;
  // The context's own address serves as a recognisable non-null pointer. The test only compares it
  // and must not use it as a data source.
  CDataSource* const marker = reinterpret_cast<CDataSource*>(context_);
  const uintptr_t result = context_->nRunFramed({}, [&]() -> uintptr_t {
    // The counter lives outside the lambda, so it survives the retry: attempt 1 throws, attempt 2
    // skips the branch and returns 8. Without the condition each attempt would ask for another
    // one.
    if (++attempts == 1) {
      EXPECT_EQ(context_->pRepairedSource(), nullptr) << "cleared at the call's entry";
      context_->SetRepairedSource(marker);
      _CXErrorModule7 retry(kErrOptionOutsideMask);
      // The level carried by the thrown error is what asks for the retry. The same identifier with
      // its usual level ends the call, as the first test shows, so it has to be set before the
      // throw.
      retry.Error().nLevel = kErrorLevelClearFrame;
      throw retry;
    }
    EXPECT_EQ(context_->pRepairedSource(), marker) << "kept between the attempts of one call";
    return 8;
  });
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(result, 8u);
  EXPECT_EQ(context_->nStatus(), kErrorLevelNone) << "the next attempt's start emptied the error";
  // A separate call, not a further attempt, so its entry clears the marker that the retry had
  // kept.
  nSucceed();
  EXPECT_EQ(context_->pRepairedSource(), nullptr);
}

// One row for each error kind that the caller has to ask about before the next call. The test
// member is a plain function pointer, so the lambdas in the table can capture nothing and get the
// context as an argument.
struct Obligation {
  uint32_t identifier;   // raised by the first call
  int32_t untested;      // what the second call fails with when it was not tested
  bool (*test)(CDatabaseContext&, uint32_t*);
  bool flagged;          // the test's output after the error
};

TEST_F(ContextFrame, AnUntestedErrorKindFailsTheNextCallOnce) {
  // The identifier raised differs from the code recorded, which stands at the end of each row. For
  // the first row, 70907 is recorded as 70010, and if nobody asks about it the next call fails
  // with 70802.
  const Obligation cases[] = {
      {70907, 70802, [](CDatabaseContext& c, uint32_t* out) { return c.bIsDuplicateError(out); }, true},      // 70010
      {70901, 70801, [](CDatabaseContext& c, uint32_t* out) { return c.bIsIntegrityError(out); }, true},  // 70015
      {70909, 70800, [](CDatabaseContext& c, uint32_t* out) { return c.bIsLockError(out); }, true},       // 70100
      {70407, 70803, [](CDatabaseContext& c, uint32_t* out) { return c.bIsPasswordError(out); }, true},   // 70022
  };
  for (const Obligation& row : cases) {
    SCOPED_TRACE(row.untested);
    nFailWith(row.identifier);
    // The failure that reports the missing test has replaced the original error by now and carries
    // no obligation of its own. That is why the call after it gives 5 again.
    EXPECT_EQ(nSucceed(), 0u) << "not tested: the next call fails";
    EXPECT_EQ(context_->LastError().nCode, row.untested);
    EXPECT_EQ(nSucceed(), 5u) << "only once";

    nFailWith(row.identifier);
    // Starting at 9 shows that the test really wrote its output, since both valid answers are 0 or
    // 1.
    uint32_t flag = 9;
    EXPECT_TRUE(row.test(*context_, &flag));
    EXPECT_EQ(flag, row.flagged ? 1u : 0u);
    EXPECT_EQ(nSucceed(), 5u) << "tested: the next call runs";

    // The error is raised a third time because the test above has already settled the earlier one.
    // Only a fresh obligation can show that ResetError removes it.
    nFailWith(row.identifier);
    context_->ResetError();
    EXPECT_EQ(nSucceed(), 5u) << "clearing the last error clears the obligation";
  }
  uint32_t flag = 9;
  nFailWith(kErrOptionOutsideMask);
  context_->bIsLockError(&flag);
  EXPECT_EQ(flag, 0u) << "another error clears the lock flag";
}

TEST_F(ContextFrame, ClearingTheLastErrorTakesItsObligationAway) {
  nFailWith(70907);  // a duplicate, not tested
  // ClearLastError must drop the obligation along with the error, as ResetError does in the test
  // above. Otherwise the next call would fail with 70802 over an error that is no longer there.
  context_->ClearLastError();
  EXPECT_EQ(context_->nStatus(), kErrorLevelNone);
  EXPECT_EQ(nSucceed(), 5u);
}

TEST_F(ContextFrame, TestingAnotherKindLeavesTheObligation) {
  nFailWith(70907);  // 70010
  uint32_t flag = 9;
  // The return value says that the question could be answered, and the flag holds the answer.
  // Asking about a lock therefore gives true with flag 0 here, and since the recorded error is a
  // duplicate, its obligation stays open.
  EXPECT_TRUE(context_->bIsLockError(&flag));
  EXPECT_EQ(flag, 0u);
  EXPECT_TRUE(context_->bIsPasswordError(&flag));
  EXPECT_EQ(flag, 0u);
  EXPECT_EQ(nSucceed(), 0u) << "the duplicate error is still untested";
  EXPECT_EQ(context_->LastError().nCode, 70802);
  // By now the last error is 70802, raised by the call before, and no longer the duplicate 70010.
  // Asking for a duplicate therefore answers 0.
  EXPECT_TRUE(context_->bIsDuplicateError(&flag));
  EXPECT_EQ(flag, 0u) << "the current error is the obligation's own";
}

TEST_F(ContextFrame, ACallRunAgainCarriesNoObligation) {
  nFailWith(70909);  // 70100, not tested
  // The level is changed on the recorded error after its call has ended. The next call finds the
  // retry level and lets the work run instead of failing with 70800, and it drops the obligation
  // for good.
  context_->LastError().nLevel = kErrorLevelClearFrame;  // an error procedure asked for the call again
  EXPECT_EQ(nSucceed(), 5u) << "no obligation raised while a retry is asked";
  EXPECT_EQ(nSucceed(), 5u) << "and none left behind";
}

TEST_F(ContextFrame, TheErrorTextComesAsAHeapTextFreedByTheContext) {
  nFailWith(kErrOptionOutsideMask);
  char16_t* text = nullptr;
  ASSERT_EQ(nCallContext(context_, kOpGetErrorInfo, reinterpret_cast<uintptr_t>(&text), 1070), 1u);
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(std::u16string(text).empty());
  // Operation 10 takes the address of the text pointer, frees the text and sets the pointer to
  // null. The same variable can then be handed to the next call, and the null check after the
  // refused code 1069 depends on it.
  EXPECT_EQ(nCallContext(context_, 10, reinterpret_cast<uintptr_t>(&text)), 1u);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(nCallContext(context_, kOpGetErrorInfo, reinterpret_cast<uintptr_t>(&text), 1069), 0u);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(context_->LastError().nCode, 70501) << "an info code outside 1070-1094";
}

TEST_F(ContextFrame, TheErrorStateKeptAsideComesBackWithItsObligation) {
  // The operations take the address of the state pointer, not the pointer itself: saving fills it
  // in, while restoring and freeing set it back to null.
  const auto call = [&](uint32_t position, SSavedErrorState** state) {
    return nCallContext(context_, position, reinterpret_cast<uintptr_t>(state));
  };
  nFailWith(70907);  // 70010, not tested yet
  SSavedErrorState* state = nullptr;
  // Saving copies the error together with its open obligation. The reset that follows clears the
  // context but not the copy, so the restore can bring back both 70010 and the failure of the next
  // call.
  ASSERT_EQ(call(kOpSaveErrorState, &state), 1u);
  ASSERT_NE(state, nullptr);
  context_->ResetError();
  EXPECT_EQ(nSucceed(), 5u) << "the obligation went with the reset";
  EXPECT_EQ(call(kOpRestoreErrorState, &state), 1u);
  EXPECT_EQ(state, nullptr) << "freed by the restore";
  EXPECT_EQ(context_->LastError().nCode, 70010);
  EXPECT_EQ(context_->nLastErrorNumber(), 10);
  EXPECT_EQ(nSucceed(), 0u) << "untested again: the next call fails";
  EXPECT_EQ(context_->LastError().nCode, 70802);

  // The state kept this time holds 70802. The new failure 70501 then becomes the last error, so if
  // freeing restored anything, the code would change back to 70802.
  ASSERT_EQ(call(kOpSaveErrorState, &state), 1u);
  nFailWith(kErrOptionOutsideMask);
  EXPECT_EQ(call(kOpFreeErrorState, &state), 1u);
  EXPECT_EQ(state, nullptr);
  EXPECT_EQ(context_->LastError().nCode, 70501) << "freeing puts nothing back";
  // The pointer is null after the free, and restoring from it succeeds without doing anything.
  EXPECT_EQ(call(kOpRestoreErrorState, &state), 1u) << "nothing to restore";
  // Freeing accepts a missing address because there is nothing to free. Saving has to refuse one,
  // as it would have nowhere to put the state.
  EXPECT_EQ(call(kOpFreeErrorState, nullptr), 1u);
  EXPECT_EQ(call(kOpSaveErrorState, nullptr), 0u);
}

TEST_F(ContextFrame, TheQuietErrorModeKeepsTheLastErrorAndStillFails) {
  nFailWith(kErrOptionOutsideMask);
  context_->SetErrorMode(1);
  // Outside this mode 70909 would be recorded as 70100 and leave a lock obligation. In quiet mode
  // the caller still gets the failure value 99, but neither the error nor the obligation is
  // recorded, so the result is the only sign of the failure.
  EXPECT_EQ(nFailWith(70909), 99u);
  EXPECT_EQ(context_->LastError().nCode, 70501) << "unchanged";
  EXPECT_EQ(nSucceed(), 5u) << "a work that runs gives its value";
  EXPECT_EQ(context_->LastError().nCode, 70501) << "the start of a call leaves it too";
  context_->SetErrorMode(0);
  EXPECT_EQ(nSucceed(), 5u) << "no lock obligation was recorded";
}

TEST_F(ContextFrame, TheFileNameGivenToTheCapture) {
  struct Row {
    std::u16string name;
    bool withSource;
    std::u16string expected;
  };
  CDataSource* none = nullptr;
  // Without a data source, the name for every file and the empty name both come out empty, while
  // an ordinary name passes through unchanged.
  for (const Row& row : {Row{u"*", false, u""}, Row{u"", false, u""}, Row{u"Customer", false, u"Customer"}})
    EXPECT_EQ(CDatabaseContext::pszErrorFileName(row.name, row.withSource ? none : nullptr), row.expected);

  FramedCall call;
  // The name set on the call ends up in the recorded error as its logical table name, which is how
  // a failure can be traced to the file the call worked on.
  call.fileName = u"Customer";
  nFailWith(kErrOptionOutsideMask, call);
  const char16_t* name = nullptr;
  ASSERT_TRUE(context_->LastError().bGetInfoItem(EIT_LOGICALTABLENAME, &name));
  EXPECT_EQ(std::u16string(name), u"Customer");
}

}  // namespace

TEST_F(ContextFrame, TheLastFailureIsSelectedByModeAndReadInPieces) {
  // Modes 2000 to 2005 are accepted. 2000, 2001 and 2005 give the code of the last failure, while
  // 2002 to 2004 select in a list that is empty here and give 0. An accepted mode counts as
  // testing even when it finds nothing.
  const struct {
    int32_t mode;
    bool done;
    int32_t code;   // of the duplicate failure, 0 for a selection in the (empty) list
    bool tested;    // the next call runs
  } modes[] = {{1999, false, 0, false}, {2000, true, 70010, true}, {2001, true, 70010, true},
               {2002, true, 0, false},  {2003, true, 0, false},    {2004, true, 0, false},
               {2005, true, 70010, true}, {2006, false, 0, false}};
  for (const auto& row : modes) {
    SCOPED_TRACE(row.mode);
    nFailWith(70907);
    int32_t code = -1;
    EXPECT_EQ(context_->nSelectError(&code, row.mode), row.done);
    if (row.done) EXPECT_EQ(code, row.code);
    else EXPECT_EQ(context_->LastError().nCode, 70501) << "a mode outside the range fails";
    // After a refused mode such as 1999 the duplicate is still untested, so the next call gives 0
    // even though a new error, 70501, was recorded in between.
    EXPECT_EQ(nSucceed(), row.tested ? 5u : 0u);
    context_->ResetError();
  }
  int32_t code = -1;
  EXPECT_TRUE(context_->nSelectError(&code, 2001));
  EXPECT_EQ(code, 0) << "no failure";

  // A null text means that some message must come back, whatever its wording. Codes 1070 to 1094
  // are in range: 1080 and 1094 have nothing to give and return false with an empty text, yet they
  // still count as testing. 1069 and 1095 lie outside and fail with 70501.
  const struct {
    int32_t info;
    bool done;
    const char16_t* text;
  } pieces[] = {{1069, false, u""}, {1070, true, nullptr}, {1071, true, u"T"}, {1080, false, u""},
                {1094, false, u""}, {1095, false, u""}};
  for (const auto& row : pieces) {
    SCOPED_TRACE(row.info);
    nFailWith(70907);
    // The table name is put on the error already recorded, so it has to follow the failing call.
    // Code 1071 then reads it back.
    context_->LastError().SetInfoItem(EIT_LOGICALTABLENAME, u"T");
    // The old content shows that a call which returns false also empties the text instead of
    // leaving it as it was.
    std::u16string text = u"old";
    EXPECT_EQ(context_->bGetErrorInfo(&text, row.info), row.done);
    if (row.text) EXPECT_EQ(text, row.text);
    else EXPECT_FALSE(text.empty()) << "the message";
    if (row.info == 1069 || row.info == 1095) EXPECT_EQ(context_->LastError().nCode, 70501);
    else EXPECT_EQ(nSucceed(), 5u) << "reading a piece counts as testing";
    context_->ResetError();
  }
}

namespace {

TEST_F(ContextFrame, TheOptionWordTurnsTheErrorChecksOff) {
  struct SRow {
    uint32_t type;
    bool done;
  };
  const SRow rows[] = {{4, false}, {0x40, false}, {3, true}, {16, true}, {32, true}};
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.type);
    EXPECT_EQ(context_->SetContextOption(u"", row.type, true), row.done);
    if (!row.done) EXPECT_EQ(context_->LastError().nCode, 70501);
  }
  // The refused and accepted types above leave an error and settings behind, so the last error is
  // emptied before the checks are switched off.
  context_->ResetError();
  ASSERT_TRUE(context_->SetContextOption(u"", 2, true));
  EXPECT_TRUE(context_->noErrorChecks());
  // With the checks off, the failure leaves the status at none and raises no obligation, so the
  // next call gives 5. Once they are on again, the same failure makes the next call give 0.
  nFailWith(70907);  // 70010
  EXPECT_EQ(context_->nStatus(), kErrorLevelNone) << "nothing captured";
  EXPECT_EQ(nSucceed(), 5u) << "no obligation";
  ASSERT_TRUE(context_->SetContextOption(u"", 2, false));
  EXPECT_FALSE(context_->noErrorChecks());
  nFailWith(70907);
  EXPECT_EQ(nSucceed(), 0u) << "checked again";
  EXPECT_FALSE(context_->SetContextOption(u"Missing", 8, true)) << "the notice names a data source";
}

TEST_F(ContextFrame, OptionTypeOneSetsTheFileSettingOfTheNamedFile) {
  // Looks the settings up again on each use, so it reads what the core holds now. It does not
  // check for null and may only be used once the file has settings, here after the first option
  // call.
  const auto setting = [&] {
    return context_->Core().pGetFileSettings(u"Contact", nullptr, false, true)->nGetFileOption(18);
  };
  ASSERT_TRUE(context_->SetContextOption(u"Contact", 1, true));
  EXPECT_EQ(setting(), 1);
  ASSERT_TRUE(context_->SetContextOption(u"Contact", 1, false));
  EXPECT_EQ(setting(), 0);
  // An empty name stands for the current file. There is none in this test, so the call fails with
  // 70211.
  EXPECT_FALSE(context_->SetContextOption(u"", 1, true)) << "no name and no current file";
  EXPECT_EQ(context_->LastError().nCode, 70211);
}

TEST_F(ContextFrame, TheOperationsThatOnlyWaitForTheCallLeaveTheErrorAlone) {
  nFailWith(kErrOptionOutsideMask);
  // Unlike a framed call, these operations do not empty the last error when they start. The 0 from
  // operation 502 is therefore not the sign of a new failure.
  EXPECT_EQ(nCallContext(context_, 279), 1u);
  EXPECT_EQ(nCallContext(context_, 502), 0u);
  EXPECT_EQ(context_->LastError().nCode, 70501) << "the last failure stays";
}

TEST_F(ContextFrame, TheOperationsNotOfferedFailThroughTheFrame) {
  uint32_t value = 9;
  // The output is set to 0 although the operation fails, so a caller that ignores the result does
  // not read its old value, here 9.
  EXPECT_EQ(nCallContext(context_, 527, reinterpret_cast<uintptr_t>(&value)), 0u);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(context_->LastError().nCode, 70198);
  EXPECT_EQ(nSucceed(), 5u);
  EXPECT_EQ(nCallContext(context_, 528), 0u);
  EXPECT_EQ(context_->LastError().nCode, 70198);
}

}  // namespace

namespace {

TEST_F(ContextFrame, AConnectionOpensAndClosesByName) {
  SConnectionParameters local;
  local.name = u"Local";
  local.provider = u"NodraSQL";
  local.source = u"Data";
  context_->Core().DescribeConnection(local);
  const auto call = [&](uint32_t position, const char16_t* name) {
    return nCallContext(context_, position, reinterpret_cast<uintptr_t>(name));
  };
  ASSERT_EQ(call(213, u"Local"), 1u) << context_->LastError().nCode;
  ASSERT_NE(context_->Core().pFindConnection(u"Local"), nullptr);
  EXPECT_TRUE(context_->Core().pFindConnection(u"Local")->bIsConnected());
  EXPECT_EQ(call(213, u"Local"), 1u) << "connected already";
  EXPECT_EQ(call(214, u"Local"), 1u);
  EXPECT_EQ(call(213, u"Nowhere"), 0u);
  EXPECT_EQ(context_->LastError().nCode, 70500) << "no such connection";

  // Operation 460 returns a description holding a reference that the caller must release. The name
  // is copied first, because the description may be gone after Release.
  const auto fresh = [&](const char16_t* base) {
    auto* made = reinterpret_cast<CConnectionDescription*>(call(460, base));
    const std::u16string name = made ? made->name : u"<none>";
    if (made) made->Release();
    return name;
  };
  EXPECT_EQ(fresh(u"Spare"), u"Spare");
  EXPECT_EQ(fresh(u"Local"), u"Local1") << "the base name is taken";
  local.name = u"Local1";
  context_->Core().DescribeConnection(local);
  EXPECT_EQ(fresh(u"Local"), u"Local2");

  EXPECT_EQ(nCallContext(context_, 215, reinterpret_cast<uintptr_t>(u"Contact"), reinterpret_cast<uintptr_t>(u"Local")),
            1u);
  EXPECT_EQ(context_->Core().pGetFileSettings(u"Contact", nullptr, false, true)->pGetConnection()->name, u"Local");
  // The name for every file changes the default settings and also reaches settings that already
  // exist: Contact was bound to Local just above and moves to Local1.
  EXPECT_EQ(nCallContext(context_, 215, reinterpret_cast<uintptr_t>(u"*"), reinterpret_cast<uintptr_t>(u"Local1")),
            1u);
  EXPECT_EQ(context_->Core().DefaultSettings().pGetConnection()->name, u"Local1");
  EXPECT_EQ(context_->Core().pGetFileSettings(u"Contact", nullptr, false, true)->pGetConnection()->name, u"Local1")
      << "every file's settings take it";
  EXPECT_EQ(nCallContext(context_, 215, reinterpret_cast<uintptr_t>(u"Contact"), reinterpret_cast<uintptr_t>(u"No")),
            0u);
}

TEST_F(ContextFrame, AFileConnectionChangedFromParameters) {
  constexpr uint32_t kChangeAccessKind = 199;
  constexpr int32_t kErrServerProvider = 70407, kErrNoCurrent = 70211;  // 73226, 72117
  const auto word = [](const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); };
  // Gives null both when the file has no settings and when its settings have no connection, so the
  // tests on a field need a connection to be present.
  const auto connectionOf = [&](const char16_t* file) {
    const CFileSettings* settings = context_->Core().pGetFileSettings(file, nullptr, false, true);
    return settings ? settings->pGetConnection() : nullptr;
  };
  SConnectionParameters local;
  local.name = u"Local";
  local.provider = u"NodraSQL";
  local.source = u"Data";
  local.user = u"ann";
  context_->Core().DescribeConnection(local);
  ASSERT_EQ(nCallContext(context_, 215, word(u"Contact"), word(u"Local")), 1u);

  // Only the user is given, and it equals that of Local. Fields left empty are filled from the
  // file's present connection, so the result matches Local and the file keeps it.
  SConnectionValues values;
  values.user = u"ann";
  EXPECT_EQ(nCallContext(context_, kChangeAccessKind, word(u"Contact"), word(&values)), 1u);
  EXPECT_EQ(connectionOf(u"Contact")->name, u"Local") << "nothing differs: the named connection stays";
  // One differing value makes a new description without a name, with the server value stored as
  // its source. Local itself must not change, since other files may be using it.
  values.server = u"Other";
  EXPECT_EQ(nCallContext(context_, kChangeAccessKind, word(u"Contact"), word(&values)), 1u);
  ASSERT_NE(connectionOf(u"Contact"), nullptr);
  EXPECT_EQ(connectionOf(u"Contact")->name, u"") << "a changed copy matches no named connection";
  EXPECT_EQ(connectionOf(u"Contact")->source, u"Other");
  EXPECT_EQ(connectionOf(u"Contact")->provider, u"NodraSQL") << "taken from the file's connection";
  EXPECT_EQ(context_->Core().pFindConnection(u"Local")->pGetDescription()->source, u"Data") << "a copy changed";

  // The refused change must leave the file's settings whole: the source is still Other afterwards,
  // not a mixture of old and new values.
  values.provider = u"NodraSQL Client/Server";
  EXPECT_EQ(nCallContext(context_, kChangeAccessKind, word(u"Contact"), word(&values)), 0u);
  EXPECT_EQ(context_->LastError().nCode, kErrServerProvider);
  EXPECT_EQ(connectionOf(u"Contact")->source, u"Other") << "left as it was";

  values.provider = u"NodraSQL";
  EXPECT_EQ(nCallContext(context_, kChangeAccessKind, word(u"*"), word(&values)), 1u);
  EXPECT_EQ(context_->Core().DefaultSettings().pGetConnection()->source, u"Other") << "built from the parameters";
  // This compares pointers: after a change for every file, Contact shares the very description
  // held by the default settings, not an equal copy.
  EXPECT_EQ(connectionOf(u"Contact"), context_->Core().DefaultSettings().pGetConnection());

  SConnectionParameters server;
  server.name = u"Server";
  server.provider = u"NodraSQL Client/Server";
  server.source = u"db.example";
  context_->Core().DescribeConnection(server);
  EXPECT_EQ(nCallContext(context_, 215, word(u"Contact"), word(u"Server")), 0u);
  EXPECT_EQ(context_->LastError().nCode, 74004) << "73209: a server connection without its database";

  // A set of values with nothing filled in takes the file's connection away, which differs from
  // filling the gaps from the present one.
  const SConnectionValues none;
  EXPECT_EQ(nCallContext(context_, kChangeAccessKind, word(u"Contact"), word(&none)), 1u);
  EXPECT_EQ(connectionOf(u"Contact"), nullptr) << "no parameter: no connection";
  EXPECT_EQ(nCallContext(context_, kChangeAccessKind, word(u""), word(&values)), 0u);
  EXPECT_EQ(context_->LastError().nCode, kErrNoCurrent);
}

TEST_F(ContextFrame, AConnectionDescribedByItsValuesOpensAndTellsItsText) {
  const auto word = [](const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); };
  SConnectionValues values;
  values.name = u"Shop";
  values.provider = u"NodraSQL";
  values.server = u"Data";
  values.password = u"secret";
  struct Refused {
    uint32_t options, accessMode;
  };
  // Each of the three option words sets two bits: 0x3 is 1 and 2, 0x14 is 0x10 and 4, 0x104 is
  // 0x100 and 4. They come with access mode 2, while modes 0 and 4 come with no options, so each
  // row has a single cause for its refusal.
  for (const Refused& row : {Refused{0x3, 2}, Refused{0x14, 2}, Refused{0x104, 2}, Refused{0, 0}, Refused{0, 4}}) {
    SConnectionValues refused = values;
    refused.options = row.options;
    refused.accessMode = row.accessMode;
    EXPECT_EQ(nCallContext(context_, 216, word(&refused)), 0u) << row.options << " " << row.accessMode;
    EXPECT_EQ(context_->LastError().nCode, 70501);
  }
  // The values are checked before anything is described. Otherwise a refused call would leave its
  // name taken in the core.
  EXPECT_EQ(context_->Core().pFindConnection(u"Shop"), nullptr) << "nothing described by a refused call";

  values.accessMode = 1;
  ASSERT_EQ(nCallContext(context_, 216, word(&values)), 1u) << context_->LastError().nCode;
  ASSERT_NE(context_->Core().pFindConnection(u"Shop"), nullptr);
  EXPECT_TRUE(context_->Core().pFindConnection(u"Shop")->bIsConnected());
  EXPECT_EQ(context_->Core().pFindConnection(u"Shop")->pGetDescription()->access, 0x80000000u);
  // Opening by values fails for a connection that is already open, whereas operation 213, which
  // opens by name, succeeds in that case.
  EXPECT_EQ(nCallContext(context_, 216, word(&values)), 0u) << "open already";

  // The connection's information and the same text as the language asks
  // for it.
  for (uint32_t position : {220u, 411u}) {
    char16_t* text = nullptr;
    EXPECT_EQ(nCallContext(context_, position, word(&text), word(u"Shop"), 0, 0), 1u) << position;
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(std::u16string(text).empty());
    EXPECT_EQ(std::u16string(text).find(u"secret"), std::u16string::npos) << "no password in the text";
    // Frees the text and sets the pointer to null, so the null check after the two refused calls
    // shows that neither of them left a text behind.
    nCallContext(context_, 10, word(&text));
    EXPECT_EQ(nCallContext(context_, position, word(&text), word(u"Shop"), 0, 16), 0u);
    EXPECT_EQ(context_->LastError().nCode, 70501);
    EXPECT_EQ(nCallContext(context_, position, word(&text), word(u"Nowhere"), 0, 0), 0u);
    EXPECT_EQ(context_->LastError().nCode, 70180) << "72814: the core holds no such connection";
    EXPECT_EQ(text, nullptr);
  }
  // The plain form fixes the property at 0 whatever the caller passes.
  char16_t* plain = nullptr;
  // The arguments 7 and 16 are passed on purpose. Operations 220 and 411 refuse property 16 with
  // 70501, while this one ignores it and gives the description's connection text.
  EXPECT_EQ(nCallContext(context_, 444, word(&plain), word(u"Shop"), 7, 16), 1u) << context_->LastError().nCode;
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(std::u16string(plain), context_->Core().pFindConnection(u"Shop")->pGetDescription()->pszGetConnectionText());
  nCallContext(context_, 10, word(&plain));
  EXPECT_EQ(nCallContext(context_, 444, word(&plain), word(u"Nowhere")), 0u);
  EXPECT_EQ(context_->LastError().nCode, 70180);
  EXPECT_EQ(plain, nullptr);

  values.name = u"Spare";
  EXPECT_EQ(nCallContext(context_, 219, word(&values)), 1u);
  EXPECT_FALSE(context_->Core().pFindConnection(u"Spare")->bIsConnected()) << "only described";
  EXPECT_EQ(nCallContext(context_, 461, word(u"Spare")),
            word(context_->Core().pFindConnection(u"Spare")->pGetDescription()));
  // An unknown name gives 70500 here, as when opening by name, but 70180 from the operations that
  // return the connection's text.
  EXPECT_EQ(nCallContext(context_, 461, word(u"Nowhere")), 0u);
  EXPECT_EQ(context_->LastError().nCode, 70500);
}

}  // namespace

TEST(ContextTriggerSwitch, AnswersThePreviousStateThroughTheOperationTable) {
  CEngineManager manager;
  CDatabaseContext* context = manager.pCreateContext();
  uint32_t previous = 9;
  const auto out = reinterpret_cast<uintptr_t>(&previous);
  const struct {
    uint32_t state, previous;
  } steps[] = {{0, 1}, {0, 0}, {5, 0}, {1, 1}};
  // The steps run on one context, so each expected value depends on the step before. Triggers
  // start enabled, so the first 0 answers 1 and the second answers 0. The 5 also answers 0 and
  // switches them on, and the last step reports that as 1, not 5.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.state);
    EXPECT_EQ(nCallContext(context, kOpSetTriggersEnabled, out, step.state), 1u);
    EXPECT_EQ(previous, step.previous);
  }
  manager.ReleaseContext(context);
}

// Errors are reported against the execution context of the language
// call the context runs in, the outermost of nested calls; none outside.
TEST_F(ContextFrame, TheExecutionContextIsTheOneOfTheRunningLanguageCall) {
  // The two integers only lend distinct addresses. The pointers are compared and never used as
  // execution contexts.
  int outer = 0, inner = 0;
  auto* host = reinterpret_cast<IExecContext*>(&outer);
  EXPECT_EQ(nCallContext(context_, kOpGetExecContext), 0u) << "no call runs";
  context_->BeginProcedureHost(host);
  context_->BeginProcedureHost(reinterpret_cast<IExecContext*>(&inner));
  EXPECT_EQ(nCallContext(context_, kOpGetExecContext), reinterpret_cast<uintptr_t>(host));
  // This ends the inner call only. Each begin needs its own end, and the outer context stays until
  // the last one.
  context_->EndProcedureHost();
  EXPECT_EQ(nCallContext(context_, kOpGetExecContext), reinterpret_cast<uintptr_t>(host));
  context_->EndProcedureHost();
  EXPECT_EQ(nCallContext(context_, kOpGetExecContext), 0u) << "the call has ended";
}

namespace {

// The kinds mask of a binding: bit 32 stands for every kind but the
// index to rebuild (128); a bit that is no kind refuses the binding; a
// file's own binding is found before the one for every file.
TEST_F(ContextFrame, ABindingCoversTheKindsOfItsMask) {
  // Three answers are kept apart: a question mark when the kind has no slot, an empty text when no
  // procedure applies, and otherwise the procedure's name.
  const auto bound = [&](const char16_t* file, uint32_t kind) -> std::u16string {
    const SErrorHandler* handler = nullptr;
    if (!context_->bFindErrorHandler(file, kind, &handler)) return u"?";
    return handler ? handler->procedureName : u"";
  };
  ASSERT_TRUE(context_->BindFileProcedure(u"*", 0x20, u"Every"));
  for (uint32_t kind : {1u, 2u, 4u, 8u, 16u, 256u, 512u, 1024u}) EXPECT_EQ(bound(u"Contact", kind), u"Every") << kind;
  EXPECT_EQ(bound(u"Contact", 128), u"");
  EXPECT_EQ(bound(u"Contact", 64), u"?") << "no slot for kind 64";
  ASSERT_TRUE(context_->BindFileProcedure(u"Contact", 128 | 4, u"Own"));
  EXPECT_EQ(bound(u"Contact", 128), u"Own");
  EXPECT_EQ(bound(u"Contact", 4), u"Own");
  EXPECT_EQ(bound(u"Other", 4), u"Every");
  // The empty name is itself a binding of the file. It is found before the one for every file, so
  // kind 4 gives an empty text and does not fall back to Every.
  ASSERT_TRUE(context_->BindFileProcedure(u"Contact", 4, u""));
  EXPECT_EQ(bound(u"Contact", 4), u"") << "an empty name leaves the kind to the program";
  // 0x60 joins the valid bit 0x20 with 0x40, which is no kind. The whole mask is refused, and its
  // valid part is not bound either.
  for (uint32_t kinds : {0x40u, 0x800u, 0x60u}) {
    EXPECT_FALSE(context_->BindFileProcedure(u"*", kinds, u"Every")) << kinds;
    EXPECT_EQ(context_->LastError().nCode, 70501) << "error 72302, published as 70501";
  }
  EXPECT_EQ(bound(u"Other", 1), u"Every") << "a refused binding changes nothing";
}

}  // namespace
