// Texts built from patterns with numbered markers over stack slots, in the
// wide and 8-bit kinds: replacements, missing arguments, doubled markers
// and the exact length of every result.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/operators/TextBuilding.h"
#include "vm/variables/arrays/Array.h"

namespace {

class TextBuilding : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(context.bReserveStack()); }
  void TearDown() override { context.PopN(context.nStackDepth()); }

  CExecContext context;
  CXError error;
};

std::u16string Wide(const CRefString& text) {
  return text.bIsNull() ? u"" : std::u16string(text.pszGet(), text.nWideLength());
}
std::string Ansi(const CRefString& text) {
  return text.bIsNull() ? "" : std::string(text.pszGetA(), text.nByteLength());
}

TEST_F(TextBuilding, WidePatterns) {
  ASSERT_TRUE(context.bPushString(u"x", &error));
  ASSERT_TRUE(context.bPushString(u"y", &error));
  struct SCase {
    const char16_t* pszPattern;
    const char16_t* pszResult;
  } cases[] = {
      {u"%1-%2", u"x-y"},
      {u"%2%1", u"yx"},
      {u"%3", u""},              // no third argument: nothing
      {u"%0", u""},              // arguments count from 1
      {u"a%12b", u"ab"},         // every digit belongs to the number
      {u"%01", u"x"},            // leading zeros still name argument 1
      {u"100%%", u"100%"},       // two markers give one
      {u"100%", u"100%"},        // a marker at the end stays
      {u"%%1", u"%1"},           // the doubled marker is not a reference
      {u"%%%1", u"%x"},
      {u"\uff051 \uff05\uff05", u"x \uff05"},  // the full-width marker
      {u"%\uff05", u"%"},        // a marker of either kind after a marker
      {u"", u""},
      {u"plain", u"plain"},
      {u"%99999999999999999999", u""},  // a number past every count
  };
  for (const SCase& c : cases) {
    CRefString built;
    ASSERT_TRUE(BuildTextWide(&context, 1, 2, &built, c.pszPattern, &error)) << &c - cases;
    EXPECT_EQ(Wide(built), c.pszResult) << &c - cases;
    EXPECT_EQ(built.nWideLength(), std::u16string(c.pszResult).size()) << &c - cases;
  }
  EXPECT_EQ(context.nStackDepth(), 2u);  // the arguments stay on the stack
}

TEST_F(TextBuilding, ArgumentsAreConvertedToTheKind) {
  ASSERT_TRUE(context.bPushInt32(42, &error));
  ASSERT_TRUE(context.bPushAnsiString("abc", &error));
  ASSERT_TRUE(context.bPushString(u"", &error));
  CRefString wide;
  ASSERT_TRUE(BuildTextWide(&context, 1, 3, &wide, u"[%1|%2|%3]", &error));
  EXPECT_EQ(Wide(wide), u"[42|abc|]");
  CRefString ansi;
  ASSERT_TRUE(BuildText(&context, 1, 3, &ansi, "[%1|%2|%3] 5%% \xef\xbc\x85", &error));
  EXPECT_EQ(Ansi(ansi), "[42|abc|] 5% \xef\xbc\x85");  // no full-width marker in 8-bit patterns
  EXPECT_EQ(ansi.nByteLength(), 16u);
}

TEST_F(TextBuilding, ArgumentRanges) {
  ASSERT_TRUE(context.bPushString(u"a", &error));
  ASSERT_TRUE(context.bPushString(u"b", &error));
  ASSERT_TRUE(context.bPushString(u"c", &error));
  struct SCase {
    uint32_t nFirst, nLast;
    const char16_t* pszResult;
  } cases[] = {
      {1, 3, u"a,b,c"},  // argument k lies nLast - k + 1 below the top
      {2, 3, u"b,c,"},
      {3, 3, u"c,,"},
      {1, 0, u",,"},     // an empty range: no arguments
  };
  for (const SCase& c : cases) {
    CRefString built;
    ASSERT_TRUE(BuildTextWide(&context, c.nFirst, c.nLast, &built, u"%1,%2,%3", &error)) << &c - cases;
    EXPECT_EQ(Wide(built), c.pszResult) << &c - cases;
  }
  CRefString unchanged;
  ASSERT_EQ(unchanged.nAssignWideZ(u"kept"), 0);
  EXPECT_FALSE(BuildTextWide(&context, 1, 4, &unchanged, u"%1", &error));  // one slot more than the stack holds
  EXPECT_EQ(error.nCode, 1129);
  EXPECT_EQ(Wide(unchanged), u"kept");
}

TEST_F(TextBuilding, OneListArgumentGivesItsElements) {
  CTypedValue elements[3];
  elements[0].SetString(u"p");
  elements[1].SetInt32(7);  // converted to the pattern's kind
  elements[2].SetAnsiText("r");
  const std::u16string expected[] = {u"()", u"p()", u"", u"p(7)r"};
  for (uint32_t nElements : {0u, 1u, 3u}) {
    CTypedValue list;
    list.SetType(kTypeValueArray);
    ASSERT_EQ(list.nSetContent(elements, nElements), 0);
    ASSERT_TRUE(context.bPushTypedValue(list, &error));
    ASSERT_EQ((context.m_pStackTop - 1)->nKind(), kTypeValueArray);
    CRefString wide;
    ASSERT_TRUE(BuildTextWide(&context, 1, 1, &wide, u"%1(%2)%3", &error)) << nElements;
    EXPECT_EQ(Wide(wide), expected[nElements]) << nElements;
    CRefString ansi;
    ASSERT_TRUE(BuildText(&context, 1, 1, &ansi, "%1(%2)%3", &error)) << nElements;
    EXPECT_EQ(ansi.nByteLength(), expected[nElements].size()) << nElements;
    context.PopN(1);
  }
  // Beside other arguments a list is one argument like any other.
  CTypedValue list;
  list.SetType(kTypeValueArray);
  ASSERT_EQ(list.nSetContent(elements, 3), 0);
  ASSERT_TRUE(context.bPushString(u"a", &error));
  ASSERT_TRUE(context.bPushTypedValue(list, &error));
  CRefString two;
  EXPECT_FALSE(BuildTextWide(&context, 1, 2, &two, u"%1%2", &error));  // a list has no text
  EXPECT_TRUE(error.bIsError());
}

// A single array argument, fixed or dynamic, gives its elements in order,
// each converted to the pattern's kind, and the array keeps its references.
TEST_F(TextBuilding, OneArrayArgumentGivesItsElements) {
  for (uint16_t nCode : {uint16_t(34), uint16_t(4130)}) {
    SCOPED_TRACE(nCode);
    composite::SVariable local(composite::ArrayType(nCode, {3}));
    for (uint32_t i = 0; i < 3; ++i) {
      uint8_t* pElement = nCode == 34 ? local.storage.data() + 4 * i : local.pHeld<CArray>()->pElementAtLinear(i);
      StoreStorage<int32_t>(pElement, int32_t(i + 1));
    }
    const int32_t nRefs = local.p->nRefCount();
    SetVariableSlot(context.m_pStackTop++, local.p, kSlotVariable);
    CRefString wide, ansi;
    ASSERT_TRUE(BuildTextWide(&context, 1, 1, &wide, u"%3-%1-%2%4", &error)) << error.nCode;
    EXPECT_EQ(Wide(wide), u"3-1-2");
    ASSERT_TRUE(BuildText(&context, 1, 1, &ansi, "%3-%1-%2%4", &error)) << error.nCode;
    EXPECT_EQ(Ansi(ansi), "3-1-2");
    context.PopN(1);
    EXPECT_EQ(local.p->nRefCount(), nRefs);
  }
}

// An argument that stands for a variable gives the variable's value, by
// value or by reference, and the variable keeps its references.
TEST_F(TextBuilding, VariableArgumentsGiveTheirValues) {
  for (uint16_t nSlot : {uint16_t(kSlotVariable), uint16_t(kSlotVariableRef)}) {
    SCOPED_TRACE(nSlot);
    composite::SVariable local(CValueType(8, 0));
    StoreStorage<int32_t>(local.storage.data(), 42);
    const int32_t nRefs = local.p->nRefCount();
    ASSERT_TRUE(context.bPushString(u"x", &error));
    SetVariableSlot(context.m_pStackTop++, local.p, nSlot);
    CRefString wide, ansi;
    ASSERT_TRUE(BuildTextWide(&context, 1, 2, &wide, u"%1<%2>", &error)) << error.nCode;
    EXPECT_EQ(Wide(wide), u"x<42>");
    ASSERT_TRUE(BuildText(&context, 1, 2, &ansi, "%1<%2>", &error)) << error.nCode;
    EXPECT_EQ(Ansi(ansi), "x<42>");
    context.PopN(2);
    EXPECT_EQ(local.p->nRefCount(), nRefs);
  }
}

}  // namespace
