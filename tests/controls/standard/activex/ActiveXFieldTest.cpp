/*
 * Checks how the field that hosts an ActiveX control reads its part of a window description, keeps
 * the control's name and saved state, and writes the record back. Records are built byte by byte
 * with the helpers below and loaded through the shared fixture, which also yields the pending
 * error code. One test takes a good record there and back, one varies the version and the end of
 * the part, and one goes through the name property.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/values/CTypedValue.h"
#include "controls/standard/activex/ActiveXField.h"
#include "tests/controls/standard/StandardFixture.h"

namespace standardtest {
namespace {

constexpr uint32_t kErrRecordOverrun = 10011, kErrDescriptionTooOld = 10014, kErrDescriptionTooNew = 10084;

// The kind part: version, name, persisted state, then the given tail.
Bytes KindPart(int32_t version, std::u16string_view name, const Bytes& state, const Bytes& tail) {
  // The state is preceded by its size in bytes, so an empty state still takes one word. The tail
  // is passed in raw, which lets the tests build endings that are too short or wrong.
  Bytes part;
  Put(part, {uint32_t(version)});
  PutText(part, name);
  Put(part, {uint32_t(state.size())});
  part.insert(part.end(), state.begin(), state.end());
  part.insert(part.end(), tail.begin(), tail.end());
  return part;
}

Bytes Words(std::initializer_list<uint32_t> words) {
  Bytes out;
  Put(out, words);
  return out;
}

using ActiveXField = StandardTest;

TEST_F(ActiveXField, ItKeepsTheControlsRecordAndWritesItBackByteForByte) {
  const Bytes state{1, 2, 3, 4, 5};
  const Bytes record = Record(CActiveXField::kControlType, KindPart(3, u"Shell.Explorer", state, Words({0, 4})));
  auto* field = dynamic_cast<CActiveXField*>(Load({record}));
  ASSERT_NE(field, nullptr) << "type 17 is made by the factory from library start";
  EXPECT_TRUE(NoPendingError());
  EXPECT_EQ(field->controlName, u"Shell.Explorer");
  EXPECT_EQ(field->PersistedState(), state);
  // Comparing the whole record also covers bytes that no accessor shows, such as the tail.
  EXPECT_EQ(Written(field), record);
}

TEST_F(ActiveXField, TheEndOfThePartFollowsItsVersion) {
  Bytes stateTooLong;
  Put(stateTooLong, {3});
  PutText(stateTooLong, u"A.B");
  // Announces 100 bytes of state although just two words, 8 bytes, follow.
  Put(stateTooLong, {100, 0, 4});
  Bytes oneByteShort = KindPart(3, u"A.B", {}, Words({0, 4}));
  oneByteShort.pop_back();
  // Versions 2, 3 and 103 load; 1 is too old and 104 too new. The length word of a sub-record
  // counts itself: 12 is its own 4 bytes and the two words of 7. A length of 40 with nothing
  // behind it runs past the part.
  const struct {
    const char* what;
    Bytes part;
    uint32_t error;
  } cases[] = {
      {"version 3 ended by the length word", KindPart(3, u"A.B", {9}, Words({4})), 0},
      {"version 2 with a sub-record", KindPart(2, u"A.B", {}, Words({0, 12, 7, 7})), 0},
      {"version 103", KindPart(103, u"A.B", {}, Words({0, 4})), 0},
      {"version 1", KindPart(1, u"A.B", {}, Words({0, 4})), kErrDescriptionTooOld},
      {"version 104", KindPart(104, u"A.B", {}, Words({0, 4})), kErrDescriptionTooNew},
      {"state longer than the part", stateTooLong, kErrRecordOverrun},
      {"one field short", KindPart(2, u"A.B", {}, Words({0})), kErrRecordOverrun},
      {"one byte short", oneByteShort, kErrRecordOverrun},
      {"sub-record beyond the part", KindPart(2, u"A.B", {}, Words({0, 40})), kErrRecordOverrun},
  };
  for (const auto& c : cases) {
    window_->ClearFields();
    auto* field = dynamic_cast<CActiveXField*>(Load({Record(CActiveXField::kControlType, c.part)}));
    EXPECT_EQ(TakePendingCode(), c.error) << c.what;
    // A refused record is judged by its error code alone; the field is not looked at.
    if (c.error != 0) continue;
    ASSERT_NE(field, nullptr) << c.what;
    EXPECT_EQ(field->controlName, u"A.B") << c.what;
  }
}

TEST_F(ActiveXField, PropertyOneIsTheControlName) {
  auto* field = dynamic_cast<CActiveXField*>(Load({Record(CActiveXField::kControlType, KindPart(3, u"", {}, Words({0, 4})))}));
  ASSERT_NE(field, nullptr);
  CTypedValue name;
  name.SetString(u"DHTMLEdit.DHTMLEdit");
  field->SetProperty1(&name);
  CTypedValue out;
  field->GetProperty1(&out);
  const char16_t* text = nullptr;
  ASSERT_EQ(out.nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text), u"DHTMLEdit.DHTMLEdit");
  EXPECT_EQ(field->controlName, u"DHTMLEdit.DHTMLEdit");
}

}  // namespace
}  // namespace standardtest
