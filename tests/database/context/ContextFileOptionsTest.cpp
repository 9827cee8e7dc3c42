// The numbered options of files and items through the context's table:
// the previous value each one hands back, the boundary values it takes and
// refuses, and the settings it leaves.
#include <gtest/gtest.h>

#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "common/values/CTypedValue.h"
#include "database/settings/FileSettings.h"

namespace {

// The table takes its arguments as plain words, so texts, out variables and value arrays are cast
// here. A word carries neither type nor size: arguments in the wrong order still compile, and the
// object pointed to has to live until the call returns.
uintptr_t Word(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }

// Each number is a position in the table for nCall, while the number in the name is the one the
// settings are asked with: position 235 is read back with nGetFileOption(17).
constexpr uint32_t kItemOption15 = 52, kItemOption0 = 64, kFileOption7 = 66, kFileOption9 = 184,
                   kFileOption16 = 192, kFileOption17 = 235, kItemOptions19To21 = 432;
constexpr int32_t kRefused = 70501;     // 72302 as published
constexpr int32_t kSizeRefused = 74016;  // 73228 as published

class ContextFileOptions : public ::testing::Test {
 protected:
  void SetUp() override { context_ = manager_.pCreateContext(); }
  // Members are destroyed after TearDown, so the context is released while the manager that made
  // it still exists.
  void TearDown() override { nCall(kOpRelease, 0); }
  uintptr_t nCall(uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0, uintptr_t a3 = 0, uintptr_t a4 = 0,
                  uintptr_t a5 = 0) {
    return nCallContext(context_, position, a1, a2, a3, a4, a5);
  }
  // The last error counts only while the status reports one. After a refused row the next accepted
  // row has to answer 0 here.
  int32_t nError() { return context_->nStatus() == kErrorLevelNone ? 0 : context_->LastError().nCode; }
  CFileSettings& Settings(const char16_t* file) {
    return *context_->Core().pGetFileSettings(file, nullptr, true, true);
  }

  CEngineManager manager_;
  CDatabaseContext* context_ = nullptr;
};

TEST_F(ContextFileOptions, FileOptionsTakeTheirBoundsAndGiveThePreviousValue) {
  struct Row {
    uint32_t position;
    uint32_t value;
    int32_t error;
  };
  // Both sides of each bound: option 16 takes 2 and refuses 3, option 17 takes 0x80000 and 0x80003
  // and refuses the values just outside. The refused rows of option 17 come last, so the check
  // after the loop sees whether they changed anything.
  const Row rows[] = {
      {kFileOption16, 0, 0},       {kFileOption16, 2, 0},       {kFileOption16, 3, kRefused},
      {kFileOption17, 0x80000, 0}, {kFileOption17, 0x80003, 0}, {kFileOption17, 0x7FFFF, kRefused},
      {kFileOption17, 0x80004, kRefused},
  };
  for (const Row& row : rows) {
    int32_t previous = -7;
    const uintptr_t done = nCall(row.position, Word(&previous), Word(u"Contact"), row.value);
    EXPECT_EQ(done, row.error ? 0u : 1u) << row.position << " " << row.value;
    EXPECT_EQ(nError(), row.error) << row.position << " " << row.value;
  }
  int32_t previous = -7;
  // 0x80003 was the last value accepted in the loop; getting it back shows that the refused
  // 0x7FFFF and 0x80004 left the setting alone.
  ASSERT_EQ(nCall(kFileOption17, Word(&previous), Word(u"Contact"), 0x80001), 1u);
  EXPECT_EQ(previous, 0x80003);
  EXPECT_EQ(Settings(u"Contact").nGetFileOption(17), 0x80001);
  ASSERT_EQ(nCall(kFileOption17, Word(&previous), Word(u"*"), 0x80003), 1u);
  EXPECT_EQ(Settings(u"Contact").nGetFileOption(17), 0x80003) << "every settings object";
  EXPECT_EQ(context_->Core().DefaultSettings().nGetFileOption(17), 0x80003);

  // The order of the arguments differs by position: option 7 takes the value before the file name,
  // option 9 takes the file name first and hands back no previous value.
  ASSERT_EQ(nCall(kFileOption7, Word(&previous), 1, Word(u"Contact")), 1u);
  EXPECT_EQ(nCall(kFileOption7, Word(&previous), 0, Word(u"Contact")), 1u);
  EXPECT_EQ(previous, 1);
  // The setting is 0 by now, so a refused call that wrote the current value would leave 0 in
  // previous.
  EXPECT_EQ(nCall(kFileOption7, Word(&previous), 2, Word(u"Contact")), 0u);
  EXPECT_EQ(previous, 1) << "the value named before the call";
  EXPECT_EQ(nCall(kFileOption9, Word(u"Contact"), 1), 1u);
  EXPECT_EQ(Settings(u"Contact").nGetFileOption(9), 1);
  EXPECT_EQ(nCall(kFileOption9, Word(u"Contact"), 2), 0u);
  EXPECT_EQ(nError(), kRefused);
}

TEST_F(ContextFileOptions, ItemOptionsAndTheSizeTriple) {
  int32_t previous = -7;
  EXPECT_EQ(nCall(kItemOption0, Word(&previous), Word(u"Contact"), Word(u"Name"), 0), 1u);
  EXPECT_EQ(nCall(kItemOption0, Word(&previous), Word(u"Contact"), Word(u"Name"), 1), 1u);
  EXPECT_EQ(previous, 0);
  // Unlike option 7 of a file, the refused call here still hands back the current value: previous
  // goes from 0 to 1.
  EXPECT_EQ(nCall(kItemOption0, Word(&previous), Word(u"Contact"), Word(u"Name"), 2), 0u);
  EXPECT_EQ(previous, 1);

  EXPECT_EQ(manager_.nItemOption15(), 1u);
  // The engine keeps the raw number, while the item keeps 1 for the 7 given and 2 for a 0. The
  // previous value is translated back, so a stored 1 reads as 1 and a stored 2 as 0.
  EXPECT_EQ(nCall(kItemOption15, Word(&previous), Word(u"Contact"), Word(u"Name"), 7), 1u);
  EXPECT_EQ(Settings(u"Contact").nItemOption(u"Name", 15), 1);
  EXPECT_EQ(manager_.nItemOption15(), 7u) << "the engine keeps the flag for every context";
  EXPECT_EQ(nCall(kItemOption15, Word(&previous), Word(u"Contact"), Word(u"Name"), 0), 1u);
  EXPECT_EQ(previous, 1);
  EXPECT_EQ(Settings(u"Contact").nItemOption(u"Name", 15), 2);
  EXPECT_EQ(manager_.nItemOption15(), 0u);
  EXPECT_EQ(nCall(kItemOption15, Word(&previous), Word(u"Contact"), Word(u"Name"), 0), 1u);
  EXPECT_EQ(previous, 0) << "2 before";

  struct Row {
    uint32_t kind, size;
    int32_t error, half;
  };
  // One call sets three options: 21 gets the size, 19 gets 1, and 20 gets half the size rounded
  // down, which these rows show held between 1 and 50: 1 gives 1, 7 gives 3, 5000 gives 50. Sizes
  // 0 and 5001 have an error of their own, a wrong kind has the general one.
  const Row rows[] = {{1, 1, 0, 1}, {1, 7, 0, 3}, {1, 5000, 0, 50}, {1, 0, kSizeRefused, 0},
                      {1, 5001, kSizeRefused, 0}, {2, 10, kRefused, 0}};
  for (const Row& row : rows) {
    const uintptr_t done =
        nCall(kItemOptions19To21, row.kind, Word(u"Contact"), Word(u"City"), row.size, Word(&previous));
    EXPECT_EQ(done, row.error ? 0u : 1u) << row.size;
    EXPECT_EQ(nError(), row.error) << row.size;
    if (row.error) continue;
    EXPECT_EQ(Settings(u"Contact").nItemOption(u"City", 21), int32_t(row.size));
    EXPECT_EQ(Settings(u"Contact").nItemOption(u"City", 20), row.half);
    EXPECT_EQ(Settings(u"Contact").nItemOption(u"City", 19), 1);
  }
}

TEST_F(ContextFileOptions, SecondTextOfOneFileOrOfEveryFile) {
  constexpr uint32_t kTextSettingAll = 236, kTextSetting = 238;
  EXPECT_EQ(nCall(kTextSetting, Word(u"Contact"), Word(u"  first ")), 1u);
  EXPECT_EQ(Settings(u"Contact").TextOption5(), u"  first ") << "stored as given";
  EXPECT_EQ(context_->Core().DefaultSettings().TextOption5(), u"");
  EXPECT_EQ(Settings(u"Order").TextOption5(), u"");

  EXPECT_EQ(nCall(kTextSettingAll, Word(u"every")), 1u);
  EXPECT_EQ(context_->Core().DefaultSettings().TextOption5(), u"every");
  EXPECT_EQ(Settings(u"Contact").TextOption5(), u"every");
  EXPECT_EQ(Settings(u"Order").TextOption5(), u"every");
  EXPECT_EQ(Settings(u"Later").TextOption5(), u"every") << "new settings start from the defaults";

  // A null text stores an empty one; it does not bring back the default, which is still "every" at
  // this point.
  EXPECT_EQ(nCall(kTextSetting, Word(u"Order"), 0), 1u);
  EXPECT_EQ(Settings(u"Order").TextOption5(), u"");
  EXPECT_EQ(nCall(kTextSetting, Word(u"*"), Word(u"star")), 1u);
  EXPECT_EQ(Settings(u"Order").TextOption5(), u"star");
  EXPECT_EQ(context_->Core().DefaultSettings().TextOption5(), u"star");
}

TEST_F(ContextFileOptions, ValueListOfOneFileOrOfEveryFile) {
  constexpr uint32_t kValueList = 395;
  CTypedValue values[2];
  values[0].SetInt32(12);
  values[1].SetString(u"twelve");
  struct Row {
    uint32_t mode;
    int32_t error;
    uint32_t kept;
  };
  // Mode 0 is stored as 2, modes 1 and 3 as they are. The refused modes come last and have to find
  // 3 still stored.
  const Row rows[] = {{0, 0, 2}, {1, 0, 1}, {3, 0, 3}, {4, kRefused, 3}, {0xFFFFFFFFu, kRefused, 3}};
  for (const Row& row : rows) {
    EXPECT_EQ(nCall(kValueList, Word(u"Contact"), row.mode, 2, Word(values)), row.error ? 0u : 1u) << row.mode;
    EXPECT_EQ(nError(), row.error) << row.mode;
    EXPECT_EQ(Settings(u"Contact").ValueList().mode, row.kept) << row.mode;
  }
  ASSERT_EQ(Settings(u"Contact").ValueList().values.size(), 2u);
  int32_t number = 0;
  EXPECT_EQ(Settings(u"Contact").ValueList().values[0].nGetInt32(&number), 0);
  EXPECT_EQ(number, 12);
  EXPECT_EQ(context_->Core().DefaultSettings().ValueList().mode, 0u) << "one file only";

  // The count rules, not the array: a count of 1 takes the first of the two values.
  EXPECT_EQ(nCall(kValueList, Word(u"*"), 1, 1, Word(values)), 1u);
  EXPECT_EQ(Settings(u"Contact").ValueList().values.size(), 1u) << "every settings object";
  EXPECT_EQ(context_->Core().DefaultSettings().ValueList().mode, 1u);
  EXPECT_EQ(Settings(u"Later").ValueList().mode, 1u) << "new settings start from the defaults";
  EXPECT_EQ(nCall(kValueList, Word(u"Contact"), 2, 0, 0), 1u);
  EXPECT_TRUE(Settings(u"Contact").ValueList().values.empty()) << "no values";
}

TEST_F(ContextFileOptions, StationNameByTextOrByNumber) {
  constexpr uint32_t kStationNumber = 106, kStationName = 231;
  EXPECT_EQ(context_->StationName(), u"");
  EXPECT_EQ(nCall(kStationName, Word(u"Desk 4")), 1u);
  EXPECT_EQ(context_->StationName(), u"Desk 4");
  const struct {
    int32_t number;
    const char16_t* name;
  } rows[] = {{0, u"0"}, {-12, u"-12"}, {2147483647, u"2147483647"}, {-2147483647 - 1, u"-2147483648"}};
  for (const auto& row : rows) {
    // The cast through uint32_t leaves the upper half of a 64-bit word zero: -12 arrives as
    // 0xFFFFFFF4 and has to be read as a signed 32-bit number again.
    EXPECT_EQ(nCall(kStationNumber, uintptr_t(uint32_t(row.number))), 1u);
    EXPECT_EQ(context_->StationName(), row.name);
  }
}

}  // namespace

TEST_F(ContextFileOptions, ARefusedSizeTellsItsBoundsInItsMessage) {
  int32_t previous = -7;
  ASSERT_EQ(nCall(kItemOptions19To21, 1, Word(u"Contact"), Word(u"City"), 5001, Word(&previous)), 0u);
  ASSERT_EQ(nError(), kSizeRefused);
  // A string must not be built from a null pointer, so a missing message becomes an empty text and
  // the two searches for the numbers then fail as ordinary checks.
  const std::u16string message = context_->LastError().pszMessage ? context_->LastError().pszMessage : u"";
  EXPECT_NE(message.find(u"5001"), std::u16string::npos) << message.size() << " " << std::string(message.begin(), message.end());
  EXPECT_NE(message.find(u"5000"), std::u16string::npos);
  EXPECT_EQ(message.find(u"##(CXError)"), std::u16string::npos) << "the identifier has its definition";
}
