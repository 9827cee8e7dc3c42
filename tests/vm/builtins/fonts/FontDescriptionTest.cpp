/*
 * Checks the function that makes a font description from a face name and up to four integers. Each
 * test assembles the call, runs it and reads the fields of the object returned as the result. One
 * covers the values that fill in for integers left out, the other the cutting of long face names.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/values/CTypedValue.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/builtins/fonts/FontDescription.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kMakeFont = 64;

class FontDescriptionTest : public CBuiltinCallTest {
 protected:
  // The result entry owns the object, and the next run releases it first, so the reference holds
  // only until then. The pointer is taken as ICountedObject before the cast down to the font type.
  const CFontDesc& Font() {
    EXPECT_EQ(h.result.nKind(), 65);
    return *static_cast<const CFontDesc*>(static_cast<ICountedObject*>(h.result.pPointer()));
  }
};

TEST_F(FontDescriptionTest, MissingWordsTakeTheirDefaults) {
  struct SCase {
    std::string words;
    int count;
    int32_t size, weight, colour, style;
  };
  const SCase cases[] = {
      {"", 0, 12, 1, -3, 0},
      {"\nOP_PUSH_INT32 20", 1, 20, 1, -3, 0},
      {"\nOP_PUSH_INT32 20\nOP_PUSH_INT32 7", 2, 20, 7, -3, 0},
      {"\nOP_PUSH_INT32 20\nOP_PUSH_INT32 7\nOP_PUSH_INT32 255", 3, 20, 7, 255, 0},
      {"\nOP_PUSH_INT32 20\nOP_PUSH_INT32 7\nOP_PUSH_INT32 255\nOP_PUSH_INT32 2", 4, 20, 7, 255, 2},
  };
  for (const SCase& c : cases) {
    // The syntax number equals the count of integers given, and the argument count is one more for
    // the face name.
    ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_TEXT t:\"Serif\" d:0" + c.words, c.count + 1, kMakeFont, c.count)));
    const CFontDesc& font = Font();
    EXPECT_EQ(std::u16string(font.szFace), u"Serif");
    EXPECT_EQ(font.nSize, c.size);
    EXPECT_EQ(font.nOne1, c.weight);
    EXPECT_EQ(font.nMinus3, c.colour);
    EXPECT_EQ(font.nZero1, c.style);
  }
}

TEST_F(FontDescriptionTest, ALongFaceNameIsCutAndStaysTerminated) {
  struct SCase {
    size_t length;
    size_t kept;
  };
  // At most 31 characters are kept, with the terminator after them: 31 fits whole, 32 loses one
  // and 40 loses nine.
  const SCase cases[] = {{0, 0}, {30, 30}, {31, 31}, {32, 31}, {40, 31}};
  for (const SCase& c : cases) {
    const std::string name(c.length, 'f');
    ASSERT_TRUE(bRunReturning(CallCode("OP_PUSH_TEXT t:\"" + name + "\" d:0", 1, kMakeFont, 0)));
    const CFontDesc& font = Font();
    EXPECT_EQ(std::u16string(font.szFace), std::u16string(c.kept, u'f')) << c.length;
  }
}

}  // namespace
