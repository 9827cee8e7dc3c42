// The descriptions of instruction kinds: the component's text with its
// article in the French column and without in the others, the table's
// French texts when the component has no text of the kind, nothing for a
// kind that names nothing.
#include <gtest/gtest.h>

#include <string>

#include "common/text/Utf8.h"
#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/types/KindDescriptions.h"

namespace {

TEST(KindDescriptionsTest, KindsAreDescribedInTheirColumn) {
  struct Row {
    int32_t kind;
    int32_t column;
    const char16_t* indefinite;
    const char16_t* definite;
  };
  const Row rows[] = {
      {8, 0, u"une variable locale", u"la variable locale"},
      {8, 1, u"local variable", u"local variable"},
      {8, 2, u"local variable", u"local variable"},
      {110, 0, u"une déclaration externe", u"la déclaration externe"},
      {12, 1, u"une composante", u"la composante"},        // no component text
      {43, 0, u"un état", u"l'état"},                       // no text of its own: the table's
      {168, 0, u"une action", u"l'action"},
      {178, 0, u"MyChildWindow", u"MaFenêtreFille"},
      {200, 0, u"", u""},
      {0, 0, u"", u""},
      {219, 1, u"", u""},
      {-1, 0, u"", u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.kind) + " column " + std::to_string(row.column));
    std::u16string text = u"before";
    DescribeKindIndefinite(row.kind, text, row.column);
    EXPECT_EQ(Utf16ToUtf8(text), Utf16ToUtf8(row.indefinite));
    std::u16string definite;
    DescribeKindDefinite(row.kind, definite, row.column);
    EXPECT_EQ(Utf16ToUtf8(definite), Utf16ToUtf8(row.definite));
  }
}

// The definite description is appended to what the text holds, unless the
// component's text replaces it with its article first.
TEST(KindDescriptionsTest, TheDefiniteDescriptionIsAppended) {
  std::u16string text = u"x: ";
  DescribeKindDefinite(12, text, 0);
  EXPECT_EQ(Utf16ToUtf8(text), "x: la composante");
  text = u"x: ";
  DescribeKindDefinite(8, text, 0);
  EXPECT_EQ(Utf16ToUtf8(text), "la variable locale");
  text = u"x: ";
  DescribeKindDefinite(8, text, 1);
  EXPECT_EQ(Utf16ToUtf8(text), "x: local variable");
}

// What a designator's last instruction denotes: a control's kinds by
// their detail, a window's by its built-in name in the keyword column.
TEST(KindDescriptionsTest, InstructionKindsOfDesignatorsAreDescribed) {
  CKeywordTables tables;
  ASSERT_TRUE(tables.bBuild());
  const struct {
    int32_t kind, detail, messageColumn, keywordColumn;
    const char16_t* text;
  } rows[] = {
      {8, 0, 0, 1, u"une variable locale"},     {57, 3, 0, 0, u"un champ"},
      {57, 0, 0, 0, u"un champ"},               {35, 7, 0, 0, u"un champ"},
      {178, 0, 0, 0, u"MaFenêtreFille"},        {178, 0, 0, 1, u"MyChildWindow"},
      {58, 0, 1, 1, u"MyWindow"},               {200, 0, 0, 0, u""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    std::u16string text = u"before";
    DescribeInstructionKind(row.kind, row.detail, text, row.messageColumn, row.keywordColumn, &tables);
    EXPECT_EQ(text, row.text);
  }
  std::u16string text = u"before";
  DescribeInstructionKind(178, 0, text, 0, 0, nullptr);
  EXPECT_EQ(text, u"") << "without tables the window has no name";
}

TEST(KindDescriptionsTest, KeywordsAndBuiltInNamesAreSpeltInTheColumn) {
  CKeywordTables tables;
  ASSERT_TRUE(tables.bBuild());
  EXPECT_EQ(std::u16string(pszKeywordName(tables, u"mafenetrefille", 1)), u"MyChildWindow");
  EXPECT_EQ(std::u16string(pszKeywordName(tables, u"MyChildWindow", 0)), u"MaFenêtreFille");
  EXPECT_EQ(pszKeywordName(tables, u"PasUnMotCle", 0), nullptr);
  EXPECT_EQ(pszKeywordName(tables, u"", 0), nullptr);
  EXPECT_EQ(pszKeywordName(tables, u"MyWindow", 3), nullptr) << "no such column";
}

}  // namespace
