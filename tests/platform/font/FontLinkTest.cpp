// The platform's font-linking service: found as the module "mlang.dll", it
// tells which code pages hold a character and picks one out of a set.
#include <gtest/gtest.h>

#include "platform/Modules.h"
#include "platform/font/FontLink.h"

namespace {

using platform::font::IFontLinkObject;
using platform::font::kFontLinkFailed;

// A set of code pages has one bit for each. Where a set must yield its first code page, the lowest
// bit counts: in a set of 932 and 936, bit 17 comes before bit 18.
constexpr uint32_t k1252 = 1u << 0, k1251 = 1u << 2, k1253 = 1u << 3, k874 = 1u << 16, k932 = 1u << 17,
                   k936 = 1u << 18;

// Gives null whenever a step fails, so that tests need to check only one pointer.
IFontLinkObject* FontLinkOfModule() {
  platform::ModuleHandle module = platform::LoadModule(u"MLANG.DLL");
  if (!module) return nullptr;
  using Entry = int32_t (*)(IFontLinkObject**);
  // Nothing checks the signature behind the cast, so Entry must match the exported function
  // exactly.
  auto entry = reinterpret_cast<Entry>(platform::GetModuleExport(module, "GetGlobalFontLinkObject"));
  IFontLinkObject* link = nullptr;
  // The entry is tested before it is called, and link is read only after the call has filled it
  // in.
  return entry && entry(&link) == 0 ? link : nullptr;
}

TEST(FontLink, TheModuleHandsOutTheObject) {
  IFontLinkObject* link = FontLinkOfModule();
  ASSERT_NE(link, nullptr);
  IFontLinkObject* direct = nullptr;
  ASSERT_EQ(platform::font::GetGlobalFontLinkObject(&direct), 0);
  EXPECT_EQ(link, direct) << "one object for the whole process";
  EXPECT_EQ(platform::font::GetGlobalFontLinkObject(nullptr), kFontLinkFailed);
}

TEST(FontLink, CharactersBelongToTheCodePagesThatHoldThem) {
  IFontLinkObject* link = FontLinkOfModule();
  ASSERT_NE(link, nullptr);
  // Bits in neither mask are left unchecked. A row with no "in" bits and all "notIn" bits demands
  // an empty set.
  struct Row {
    char16_t character;
    uint32_t in, notIn;
  } rows[] = {
      {u'a', k1252 | k1251 | k932, 0},
      {u'\u00e9', k1252, k1251},           // é
      {u'\u20ac', k1252 | k1251, 0},       // the euro sign, 0x80 of both
      {u'\u0490', k1251, k1252 | k932},    // Ґ
      {u'\u03b1', k1253 | k932, k1252},    // α
      {u'\u3042', k932 | k936, k1252},     // あ
      {u'\u0e01', k874, k1252 | k932},     // ก
      {u'\uffff', 0, ~0u},
      {char16_t(0xd800), 0, ~0u},          // a lone surrogate
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.character));
    // Starts with stray bits, so a call that succeeds without writing the set is caught by the
    // rows that expect it to be empty.
    uint32_t set = 0xdead;
    ASSERT_EQ(link->GetCharCodePages(row.character, &set), 0);
    EXPECT_EQ(set & row.in, row.in);
    EXPECT_EQ(set & row.notIn, 0u);
  }
  EXPECT_EQ(link->GetCharCodePages(u'a', nullptr), kFontLinkFailed);
}

TEST(FontLink, ASetGivesThePreferredCodePageOrItsFirst) {
  IFontLinkObject* link = FontLinkOfModule();
  ASSERT_NE(link, nullptr);
  struct Row {
    uint32_t set, preferred;
    int32_t result;
    uint32_t codePage;
  } rows[] = {
      {k1252 | k932, 932, 0, 932},
      {k1252 | k932, 1252, 0, 1252},
      {k1252 | k932, 0, 0, 1252},  // 0 is the system code page
      {k932 | k936, 1251, 0, 932}, // not in the set: the set's first
      {k936, 0, 0, 936},
      {0, 1252, kFontLinkFailed, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.preferred);
    uint32_t codePage = 0;
    EXPECT_EQ(link->CodePagesToCodePage(row.set, row.preferred, &codePage), row.result);
    // On failure the code page is not looked at, only the result.
    if (row.result == 0) {
      EXPECT_EQ(codePage, row.codePage);
    }
  }
  uint32_t set = 0;
  EXPECT_EQ(link->CodePageToCodePages(932, &set), 0);
  EXPECT_EQ(set, k932);
  // Code page 0 is turned into the system code page here as well, so it gives the bit of 1252.
  EXPECT_EQ(link->CodePageToCodePages(0, &set), 0);
  EXPECT_EQ(set, k1252);
  EXPECT_EQ(link->CodePageToCodePages(65001, &set), kFontLinkFailed) << "no bit for UTF-8";
}

TEST(FontLink, ATextSharesTheCodePagesOfItsLongestStart) {
  IFontLinkObject* link = FontLinkOfModule();
  ASSERT_NE(link, nullptr);
  uint32_t set = 0;
  int32_t processed = -1;
  ASSERT_EQ(link->GetStrCodePages(u"ab\u3042c", 4, 0, &set, &processed), 0);
  EXPECT_EQ(processed, 4) << "code page 932 holds all four";
  EXPECT_TRUE(set & k932);
  EXPECT_FALSE(set & k1252);
  // The first character is in 1252 and the second in 874, with nothing in common. The count stops
  // at 1, and the set still describes the part before the stop.
  ASSERT_EQ(link->GetStrCodePages(u"\u00e9\u0e01", 2, 0, &set, &processed), 0);
  EXPECT_EQ(processed, 1) << "no code page holds both";
  EXPECT_TRUE(set & k1252);
  ASSERT_EQ(link->GetStrCodePages(u"ab", 2, k932, &set, &processed), 0);
  EXPECT_EQ(set, k932) << "narrowed to the priority set";
  // A length of 0 succeeds and must still write both results, which hold values from the previous
  // call.
  ASSERT_EQ(link->GetStrCodePages(u"", 0, 0, &set, &processed), 0);
  EXPECT_EQ(processed, 0);
  EXPECT_EQ(set, 0u);
}

}  // namespace
