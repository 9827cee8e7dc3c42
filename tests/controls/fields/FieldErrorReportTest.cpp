// A field's error report with its re-entry guard, the bindings check of a
// field bound by an alias, and the kind's auxiliary objects the field
// releases.
#include <gtest/gtest.h>

#include <memory>

#include "common/errors/CXError.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"

namespace {

using namespace testkinds;

// Accepts a single number and refuses a value that cannot be read as an integer. Release only
// counts, since the checkers are local variables of the tests.
class CChecker final : public IValueChecker {
 public:
  explicit CChecker(int32_t accepted) : accepted_(accepted) {}
  bool bAccepts(const CTypedValue& value) noexcept override {
    int32_t number = 0;
    return value.nGetInt32(&number) == 0 && number == accepted_;
  }
  void Release() noexcept override { ++releases; }
  int releases = 0;

 private:
  int32_t accepted_;
};

struct CHelper final : IFieldHelper {
  void Release() noexcept override { ++releases; }
  int releases = 0;
};

using Pending = std::unique_ptr<CXError, void (*)(CXError*)>;
// Hands the pending error to the caller, whose pointer gives it back through Release instead of
// deleting it.
Pending TakePending() {
  return Pending(pTakePendingError(), [](CXError* e) {
    if (e) e->Release();
  });
}

class FieldErrorReport : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    field = Make();
    field->SetName(u"EDT_Town");
  }
  void TearDown() override {
    // The field goes first, while what KindsTest set up is still there.
    field->nReleaseReference();
    KindsTest::TearDown();
  }
  CPlainField* field = nullptr;
};

TEST_F(FieldErrorReport, AnErrorOfTheFieldIsReportedNamingTheFieldWithTheCauseInside) {
  CXError cause;
  RaiseControlsError(&cause, 10012, 77);
  field->ReportErrorMessage(&cause);
  Pending pending = TakePending();
  ASSERT_NE(pending, nullptr);
  // The report is an error of its own, 10419, and the cause 10012 sits inside it.
  EXPECT_EQ(pending->nCode, 10419);
  ASSERT_EQ(pending->nInnerCount(), 1u);
  EXPECT_EQ(pending->pInner(0)->nCode, 10012);
  EXPECT_EQ(field->byFlags2 & CField::kFlag2Reporting, 0) << "the guard is let go";
}

TEST_F(FieldErrorReport, Error70420AndAReportDuringAReportAreNotReported) {
  CXError quiet;
  // Level and code are set by hand, so this is a real error and only its code can be the reason
  // for the silence.
  quiet.nLevel = kErrorLevelError, quiet.nCode = 70420;
  field->ReportErrorMessage(&quiet);
  EXPECT_EQ(TakePendingCode(), 0u);
  CXError cause;
  RaiseControlsError(&cause, 10012, 77);
  // Setting the guard bit by hand puts the field in the state it has during a report.
  field->byFlags2 |= CField::kFlag2Reporting;
  field->ReportErrorMessage(&cause);
  EXPECT_EQ(TakePendingCode(), 0u);
  // The guard is cleared, or the silence of the last check could come from it.
  field->byFlags2 = 0;
  CXError none;
  field->ReportError(&none);
  EXPECT_EQ(TakePendingCode(), 0u) << "an error object without error reports nothing";
}

TEST_F(FieldErrorReport, TheValueCheckerJudgesTheValueOfAFieldBoundByAnAlias) {
  CChecker checker(5);
  field->pValueChecker = &checker;
  field->Value.SetInt32(4);
  struct Case {
    const char16_t* alias;
    int32_t value;
    bool passes;
  } const cases[] = {{u"", 4, true}, {u"CLIENT", 5, true}, {u"CLIENT", 4, false}};
  for (const Case& c : cases) {
    field->pszAlias = c.alias;
    field->Value.SetInt32(c.value);
    CXError error;
    EXPECT_EQ(field->bCheckBindings(&error), c.passes) << c.value;
    EXPECT_EQ(error.bIsError(), !c.passes);
    if (!c.passes) {
      EXPECT_EQ(error.nCode, 5898);
      EXPECT_EQ(error.nLevel, kErrorLevelError);
      ASSERT_NE(error.pszMessage, nullptr);
      EXPECT_EQ(std::u16string(error.pszMessage), u"EDT_Town");
    }
  }
  field->pValueChecker = nullptr;
  // Alias CLIENT and value 4 remain from the last case, which failed; now they pass. The checker
  // was detached above because it ends with this function, before TearDown releases the field.
  CXError error;
  EXPECT_TRUE(field->bCheckBindings(&error)) << "without a checker every value passes";
}

TEST_F(FieldErrorReport, TheHelperGoesWithTheWindowAndTheCheckerWithTheField) {
  CHelper helper;
  CChecker checker(0);
  CPlainField* other = Make();
  other->pExtraHelper = &helper;
  other->pValueChecker = &checker;
  ASSERT_TRUE(bOpenTopLevel(other, {0, 0, 50, 50}));
  other->DestroyOwnWindow();
  EXPECT_EQ(helper.releases, 1) << "released at the end of the window's life";
  // The pointer is cleared with the release, so the field's own end does not release the helper a
  // second time.
  EXPECT_EQ(other->pExtraHelper, nullptr);
  EXPECT_EQ(checker.releases, 0);
  other->nReleaseReference();
  EXPECT_EQ(checker.releases, 1);
  EXPECT_EQ(helper.releases, 1);
}

}  // namespace
