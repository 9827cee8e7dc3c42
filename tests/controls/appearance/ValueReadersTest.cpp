// The readers convert through the machine's own conversions, bound from
// kp200vm.so as the library binds them at its start.
#include <gtest/gtest.h>

#include <string>

#include "common/component/ValueOperationBinding.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "controls/appearance/utilities/ValueReaders.h"
#include "platform/Modules.h"

namespace {

// The module is loaded and bound once for the whole suite, because the conversions it provides are
// bound for the process and not for one test.
class ValueReaders : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    vm_ = platform::LoadModuleFile(std::string(KP_FRAMEWORK_DIR) + "/kp200vm.so");
    ASSERT_NE(vm_, nullptr);
    ASSERT_TRUE(BindConversionFromVm(vm_, 2, 1));
  }
  static void TearDownTestSuite() {
    // Unbinding comes before the module is freed, or the bound conversions would point into
    // unloaded code.
    BindConversionFromVm(nullptr, 2, 1);
    platform::FreeModule(vm_);
  }
  static CTypedValue Text(const char16_t* text) {
    CTypedValue value;
    value.SetString(text);
    return value;
  }
  static CTypedValue Int(int32_t n) {
    CTypedValue value;
    value.SetInt32(n);
    return value;
  }
  static inline platform::ModuleHandle vm_ = nullptr;
};

TEST_F(ValueReaders, NumbersAndTextsAreReadThroughConversions) {
  EXPECT_EQ(pszGetValueString(Int(42), -1), u"42");
  EXPECT_EQ(pszGetValueString(Text(u"as is"), 0), u"as is");
  EXPECT_EQ(nGetValueInt(Text(u"17")), 17);
  EXPECT_EQ(nGetValueInt(Int(-3)), -3);
  EXPECT_DOUBLE_EQ(dGetValueReal(Text(u"2.5")), 2.5);
  EXPECT_DOUBLE_EQ(dGetValueReal(Int(4)), 4.0);
  EXPECT_EQ(bGetValueBool(Int(5)), 5);  // the raw word
  EXPECT_EQ(bGetValueBool(Text(u"1")), 1);
  // The starting value 7 is neither success nor failure, so the 1 expected below must have been
  // written by the call.
  int32_t ok = 7;
  EXPECT_EQ(nGetValueBoolChecked(Int(5), &ok), 5);
  EXPECT_EQ(ok, 1);
  std::u16string out = u"old";
  EXPECT_EQ(nGetValueStringTo(Int(9), 0, nullptr, &out), 0);
  EXPECT_EQ(out, u"9");
  // A value that was never set succeeds and clears the text left by the call before.
  EXPECT_EQ(nGetValueStringTo(CTypedValue(), 0, nullptr, &out), 0);
  EXPECT_EQ(out, u"");
  CTypedValue number = Int(12), work;
  EXPECT_EQ(std::u16string(pszGetValueUnicode(number, work, &ok)), u"12");
  EXPECT_EQ(ok, 1);
}

// The unchecked readers give 0 on failure, which looks like a real zero; the checked one reports
// the difference through its flag.
TEST_F(ValueReaders, FailedConversionsGiveNeutralResults) {
  CTypedValue buffer;  // bytes convert to no number
  const uint8_t bytes[] = {1, 2, 3};
  buffer.nSetFromBytes(bytes, sizeof bytes, kTypeBuffer);
  int32_t ok = 1;
  EXPECT_EQ(nGetValueInt32Checked(buffer, &ok), 0);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(nGetValueInt(buffer), 0);
  EXPECT_DOUBLE_EQ(dGetValueReal(buffer), 0.0);
  // The integer reader gives 0 for this value, yet it doesn't count as zero, so the two can't
  // stand in for each other.
  EXPECT_FALSE(bIsValueZero(buffer));
  EXPECT_EQ(pszGetValueString(CTypedValue(), -1), u"");  // never null
}

// Emptiness belongs to texts and zero to numbers: an empty text is not zero, a zero is not empty,
// and an unset value is neither.
TEST_F(ValueReaders, EmptinessAndZeroFollowTheType) {
  struct Row {
    CTypedValue value;
    bool empty, zero;
  } rows[] = {
      {Text(u""), true, false},
      {Text(u"x"), false, false},
      {Int(0), false, true},
      {Int(3), false, false},
      {CTypedValue(), false, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(bIsValueEmpty(row.value), row.empty) << &row - rows;
    EXPECT_EQ(bIsValueZero(row.value), row.zero) << &row - rows;
  }
  // Texts of single-byte characters follow the same rule as the wide ones.
  CTypedValue ansi;
  ansi.SetAnsiText("");
  EXPECT_TRUE(bIsValueEmpty(ansi));
  ansi.SetAnsiText("a");
  EXPECT_FALSE(bIsValueEmpty(ansi));
}

}  // namespace
