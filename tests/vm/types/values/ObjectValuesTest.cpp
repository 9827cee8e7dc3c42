// Values that hold objects by handle: their equality (class instances,
// enumeration and combination values) and their texts (enumeration names,
// combination options, the content of shared data references), through the
// operations their owners install at library start.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "vm/builtins/combinations/CombinationValues.h"
#include "vm/builtins/enumerations/EnumerationTypes.h"
#include "vm/types/values/Conversion.h"
#include "vm/types/values/ValueExports.h"
#include "vm/variables/model/StringObject.h"

namespace {

// The enumeration Colours {Red, Green, Blue} and two combination types
// with the options Red, Green and Blue.
class ValueSetObjects : public ::testing::Test, public IEnumerationSource {
 protected:
  // The same three names go into the enumeration and both combination types, so set and other
  // differ by their type and not by their options. A failed ASSERT here ends SetUp, and the test
  // body is then skipped.
  void SetUp() override {
    for (size_t i = 0; i < 3; ++i) {
      definitions[i].name = kNames[i];
      ASSERT_TRUE(AddOwnMember(colours, definitions[i], *this));
      for (CCombinationType* type : {set, other}) {
        SCombinationComponent component;
        // Each component owns its item through a unique_ptr, so every type needs an item of its
        // own and the component has to be moved into the list.
        component.pItem = std::make_unique<CCombinationItemDesc>();
        component.pItem->name = kNames[i];
        type->Components().push_back(std::move(component));
      }
    }
    // Members are resolved after all three components are in place, because Choice later indexes
    // Members() with 0 to 2.
    ASSERT_TRUE(bResolveMembers(*set));
    ASSERT_TRUE(bResolveMembers(*other));
  }
  // The values in choices are dropped before the types are released, so no value outlives the type
  // its options came from.
  void TearDown() override {
    choices.clear();
    set->Release();
    other->Release();
  }
  CEnumeration* pEnumerationAt(int32_t) noexcept override { return nullptr; }
  const void* Value(uint32_t i) const { return colours.pMemberAt(int32_t(i)); }
  // Builds a new set on each call, so two calls with the same options give different addresses and
  // can be equal by content alone. The raw pointer stays usable because choices keeps a value
  // holding the set until TearDown.
  const void* Choice(CCombinationType* from, std::initializer_list<uint32_t> options) {
    CCombinationValue value(new CCombinationSet());
    for (uint32_t i : options) EXPECT_TRUE(bAddMember(*value.pSet(), from->Members()[i].get(), from, nullptr));
    choices.push_back(value);
    return value.pSet();
  }
  // Operands are passed as the address of the handle, not the handle itself. The start value -1 is
  // neither answer, so a result that was not written shows up as a mismatch.
  int32_t Equal(const void* a, const void* b, uint16_t code) const {
    int32_t r = -1;
    EXPECT_EQ(nEgalite(&a, code, &b, code, &r, nullptr), 0);
    return r;
  }
  // Reads the result as wide text, so it suits wide targets; a null text counts as empty. The
  // characters are copied before ReleaseConverted gives the converted value back.
  std::u16string Text(const void* object, uint16_t from, uint16_t to, int* pResult = nullptr) const {
    CRefString out;
    const int r = nConvertBetweenTypes(&object, from, &out, to, 0, nullptr);
    if (pResult) *pResult = r;
    std::u16string text = out.pszGet() ? out.pszGet() : u"";
    ReleaseConverted(&out, to);
    return text;
  }

  static constexpr const char16_t* kNames[] = {u"Red", u"Green", u"Blue"};
  SEnumMemberDef definitions[3];
  CEnumeration colours{u"Colours", 0, false};
  // Both types are held by raw pointers and given back with Release in TearDown, not deleted.
  CCombinationType* set = new CCombinationType(u"Colours", nullptr);
  CCombinationType* other = new CCombinationType(u"Others", nullptr);
  std::vector<CCombinationValue> choices;  // the values the rows use
};

TEST_F(ValueSetObjects, EqualityAnswersZeroOrOneAndNeverOrders) {
  struct Row {
    const char* why;
    uint16_t code;
    const void* left;
    const void* right;
    int32_t equal;
  };
  // Its address alone stands in for an instance: there is no object behind it, so the comparison
  // for 111 must work on the handles without reading through them.
  int first = 0;
  // Null is treated differently by type: two nulls are unequal for 111 but equal for 135, and for
  // 136 a null equals a set without options. Green of set and Green of other stay unequal,
  // although their names and positions agree.
  const Row rows[] = {
      {"an instance equals itself", 111, &first, &first, 1},
      {"a null instance is never equal", 111, nullptr, nullptr, 0},
      {"two enumeration values differ", 135, Value(0), Value(1), 0},
      {"an enumeration value equals itself", 135, Value(2), Value(2), 1},
      {"no enumeration value is one value", 135, nullptr, nullptr, 1},
      {"the same options", 136, Choice(set, {0, 2}), Choice(set, {0, 2}), 1},
      {"other options", 136, Choice(set, {0, 2}), Choice(set, {0}), 0},
      {"no option equals none", 136, Choice(set, {}), nullptr, 1},
      {"none equals no option", 136, nullptr, Choice(set, {}), 1},
      {"options of another set", 136, Choice(set, {1}), Choice(other, {1}), 0},
  };
  for (const Row& row : rows) EXPECT_EQ(Equal(row.left, row.right, row.code), row.equal) << row.why;
  int32_t r = 0;
  const void* a = Value(0);
  const void* b = Value(1);
  // The pair that equality accepts is refused with 106 as soon as an order is asked for.
  EXPECT_EQ(nSuperieur(&a, 135, &b, 135, &r, nullptr), 106);
  EXPECT_EQ(nComparaison(&a, 135, &b, 135, &r, nullptr), 106);
}

TEST_F(ValueSetObjects, EnumerationValuesOfUnrelatedSetsCannotBeCompared) {
  SEnumMemberDef definition;
  definition.name = u"Square";
  CEnumeration shapes{u"Shapes", 1, false};
  ASSERT_TRUE(AddOwnMember(shapes, definition, *this));
  // Square sits at position 0 of its enumeration, as Red does in colours, so a comparison by
  // position would wrongly find them equal.
  const void* square = shapes.pMemberAt(0);
  const void* red = Value(0);
  int32_t r = -1;
  EXPECT_EQ(nEgalite(&red, 135, &square, 135, &r, nullptr), 106);
  EXPECT_EQ(nEgalite(&square, 135, &red, 135, &r, nullptr), 106);
  EXPECT_EQ(r, -1) << "nothing written";
  EXPECT_EQ(Equal(square, square, 135), 1);
  EXPECT_EQ(Equal(square, nullptr, 135), 0) << "a value against none";
}

TEST_F(ValueSetObjects, NamesBecomeTexts) {
  EXPECT_EQ(Text(Value(1), kTypeEnumeration, kTypeString), u"Green");
  EXPECT_EQ(Text(Value(2), kTypeEnumeration, kTypeEnumName), u"Blue");
  EXPECT_EQ(Text(nullptr, kTypeEnumeration, kTypeString), u"");
  // Options 0 and 2 are Red and Blue; sorting puts Blue first, and "+" joins them.
  EXPECT_EQ(Text(Choice(set, {0, 2}), kTypeCombination, kTypeCombinationNames), u"Blue+Red") << "names sorted";
  EXPECT_EQ(Text(Choice(set, {}), kTypeCombination, kTypeString), u"");
  // 8-bit targets take the text converted with the code page.
  const void* blue = Value(2);
  CRefString ansi;
  ASSERT_EQ(nConvertBetweenTypes(&blue, kTypeEnumeration, &ansi, kTypeAnsiString, 0, nullptr), 0);
  EXPECT_EQ(std::string(ansi.pszGetA(), ansi.nByteLength()), "Blue");
  int r = 0;
  // The returned text is ignored here, since the result code is what counts.
  Text(Value(0), kTypeEnumeration, kTypeCombinationNames, &r);
  EXPECT_EQ(r, 104) << "149 is made only from combinations";
}

// The result of converting a shared data reference, and the text or bytes
// it gave.
std::pair<int, std::string> Convert(const void* reference, uint16_t target) {
  CRefString out;
  const int r = nConvertBetweenTypes(&reference, kTypeSharedData, &out, target, 0, nullptr);
  std::string content;
  // Wide text is narrowed one character at a time, which suffices for the plain ASCII contents
  // used here. The 8-bit form is taken by its byte length instead of a terminator.
  if (target == kTypeString && out.pszGet())
    for (const char16_t* c = out.pszGet(); *c; ++c) content += char(*c);
  else if (out.pszGetA())
    content.assign(out.pszGetA(), out.nByteLength());
  ReleaseConverted(&out, target);
  return {r, content};
}

// A shared data reference holds a string object: a text, or bytes.
CStringObject* TextObject(const char16_t* text) {
  CRefString source;
  EXPECT_EQ(source.nAssignWideZ(text), 0);
  // The local source ends with this function, while the returned object lives on until the caller
  // calls Release.
  return CStringObject::pCopyOf(source, kTypeString);
}
CStringObject* BytesObject(const char* bytes) {
  CRefString source;
  EXPECT_EQ(source.nAssignBytes(bytes, int32_t(std::strlen(bytes))), 0);
  return CStringObject::pCopyOf(source, kTypeBuffer);
}

TEST(SharedData, ContentIsReadFromTheStringObject) {
  CStringObject* text = TextObject(u"memo");
  CStringObject* bytes = BytesObject("AB");
  CFontDesc font;  // another counted object: it has no content
  EXPECT_EQ(Convert(text, kTypeString), (std::pair<int, std::string>{0, "memo"}));
  EXPECT_EQ(Convert(text, kTypeAnsiString), (std::pair<int, std::string>{0, "memo"}));
  EXPECT_EQ(Convert(bytes, kTypeBuffer), (std::pair<int, std::string>{0, "AB"}));
  EXPECT_EQ(Convert(bytes, kTypeAnsiString), (std::pair<int, std::string>{0, "AB"}));
  // The cast comes first because the parameter is a const void*, which drops the type: the address
  // handed over must be that of the ICountedObject part, and that may differ from the address of
  // the whole font.
  EXPECT_EQ(Convert(static_cast<ICountedObject*>(&font), kTypeString).first, 114);
  EXPECT_EQ(Convert(nullptr, kTypeBuffer).first, 104) << "an empty reference holds nothing";
  text->Release();
  bytes->Release();
}

}  // namespace
