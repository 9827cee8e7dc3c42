/*
 * Checks the lookups that turn words into tokens, special names into numbers and translation rows
 * into spellings. A lookup needs built tables, so the fixture builds a set for each test, without
 * the ideographic keywords; the test that needs those builds its own. The last tests cover the
 * dictionary and the choice of a language column without the tables.
 */
#include <gtest/gtest.h>

#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/frontend/lexer/Tokens.h"

namespace {

class KeywordTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tables.bBuild()); }
  CKeywordTables tables;
};

TEST_F(KeywordTablesTest, WordsFoldCaseAndAccents) {
  struct Row {
    const char16_t* word;
    int32_t token;
  };
  // Words that look like translations can have different tokens: int and entier differ, as do
  // short and court. Plurals share the token of their singular. An unknown word, an empty one and
  // null all give 0.
  const Row rows[] = {
      {u"SINON", KW_ELSE},         {u"sinon", KW_ELSE},        {u"Sinon", KW_ELSE},
      {u"CONSTANTE", KW_CONSTANT}, {u"constante", KW_CONSTANT}, {u"PRIVEE", KW_PRIVATE},
      {u"booleen", KW_BOOLEAN},    {u"réel", KW_REAL},          {u"à", KW_TO},
      {u"int", KW_INT},            {u"entier", KW_INTEGER},     {u"entiers", KW_INTEGER},
      {u"short", KW_SHORT},        {u"court", KW_SHORT_FR},     {u"courts", KW_SHORT_FR},
      {u"un", KW_ARTICLE},         {u"des", KW_ARTICLE},        {u"an", 0},
      {u"PAS", KW_NOT},            {u"STEP", KW_STEP},          {u"d'", KW_OF},
      {u"#si", KW_PP_IF},          {u"doubles", KW_DOUBLE},     {u"compteur", 0},
      {u"", 0},                    {nullptr, 0},
  };
  for (const Row& row : rows) EXPECT_EQ(tables.nFindKeyword(row.word), row.token) << (row.word ? "word" : "null");
}

TEST_F(KeywordTablesTest, StartWordsAreKeywords) {
  for (int32_t token : {KW_START_DYNAMIC, KW_START_EDITOR, KW_START_WATCH, KW_START_VALUE, KW_START_EXTERNAL_LANGUAGE,
                        KW_START_LINES_I, KW_START_DECLARATION, KW_START_LINE}) {
    ASSERT_NE(pszStartWord(token), nullptr);
    EXPECT_EQ(tables.nFindKeyword(pszStartWord(token)), token);
  }
  // IF is a keyword but no start word, so it has no spelling here.
  EXPECT_EQ(pszStartWord(KW_IF), nullptr);
}

TEST_F(KeywordTablesTest, SpecialNamesComeFromBothDictionaries) {
  const char16_t* spelling = nullptr;
  // The lookup ignores case and accents, but the spelling handed back is the dictionary's own,
  // with its capital and accent.
  EXPECT_EQ(tables.nLookupSpecialName(u"moimeme", &spelling), 57);
  EXPECT_EQ(std::u16string(spelling), u"MoiMême");
  // The spelling is optional: a null pointer leaves just the number.
  EXPECT_EQ(tables.nLookupSpecialName(u"MyParentFrame", nullptr), 142);
  EXPECT_EQ(tables.nLookupSpecialName(u"Null", nullptr), 70);
  // A name that merely begins with a special name does not match; the whole word counts.
  EXPECT_EQ(tables.nLookupSpecialName(u"MoiMemeAussi", nullptr), 0);
  // Without the ideographic keywords the Chinese spellings are names.
  EXPECT_EQ(tables.nLookupSpecialName(u"我自己", nullptr), 0);
}

TEST_F(KeywordTablesTest, TheIdeographicKeywordsComeWithTheirFlag) {
  CKeywordTables ideographic;
  ideographic.EnableIdeographicKeywords();
  ASSERT_TRUE(ideographic.bBuild());
  EXPECT_EQ(ideographic.nLookupSpecialName(u"我自己", nullptr), 57);
  EXPECT_EQ(ideographic.IdeographicKeywords().nCount(), 103u);
  // The fixture's tables were built without the flag, so their ideographic table stays empty.
  EXPECT_TRUE(tables.IdeographicKeywords().bIsEmpty());
}

TEST_F(KeywordTablesTest, TranslationRowsSpellEveryEntryInThreeColumns) {
  const TranslationRow* rows = TranslationTable();
  struct Row {
    int32_t row;
    const char16_t* french;
    const char16_t* english;
    const char16_t* chinese;
  };
  // Rows are addressed by number, so inserting one would shift those after it. Spellings may
  // repeat, as in rows 80 and 81, and a column without a word holds an empty string, as in rows 4
  // and 78.
  const Row expected[] = {
      {0, u"MoiMême", u"MySelf", u"我自己"},
      {4, u"KVTouche", u"KVKey", u""},
      {80, u"SINON", u"ELSE", u"否则"},
      {81, u"SINON", u"ELSE", u"否则"},
      {78, u"signe", u"", u"无符号"},
      {219, u"PAS", u"STEP", u"间距"},
      {225, u"TOUT", u"ALL", u"每个"},
      {242, u"外部代码", u"外部代码", u"外部代码"},
      {345, u"我自己", u"我自己", u"我自己"},
      {371, u"doubles", u"double", u"double"},
  };
  for (const Row& row : expected) {
    // Wrapped in strings so that the characters are compared and not the pointers.
    EXPECT_EQ(std::u16string(rows[row.row].text[kColumnFrench]), row.french) << row.row;
    EXPECT_EQ(std::u16string(rows[row.row].text[kColumnEnglish]), row.english) << row.row;
    EXPECT_EQ(std::u16string(rows[row.row].text[kColumnChinese]), row.chinese) << row.row;
  }
}

TEST_F(KeywordTablesTest, ReservedWords) {
  // Null counts as reserved while an empty word does not. Special names are reserved too, and are
  // found without their accent.
  EXPECT_EQ(tables.bIsReservedWord(nullptr), 1);
  EXPECT_EQ(tables.bIsReservedWord(u""), 0);
  EXPECT_EQ(tables.bIsReservedWord(u"boucle"), 1);
  EXPECT_EQ(tables.bIsReservedWord(u"MaFenetre"), 1);
  EXPECT_EQ(tables.bIsReservedWord(u"total"), 0);
}

TEST(KeywordDictionaryTest, ALaterInsertHidesTheEarlierOne) {
  CKeywordDictionary dictionary;
  dictionary.pInsertName(u"Mot")->value = 1;
  // Both spellings fold to the same word, yet the second insert adds an entry and does not replace
  // the first: the count becomes 2 and a search meets the newer one.
  dictionary.pInsertName(u"MOT")->value = 2;
  EXPECT_EQ(dictionary.pFind(u"mot")->value, 2);
  EXPECT_EQ(dictionary.nCount(), 2u);
  // Depends on the search above, whose result the dictionary remembers.
  EXPECT_EQ(dictionary.pLastFound()->value, 2);
}

TEST(KeywordColumnsTest, LanguageCodesChooseColumns) {
  EXPECT_EQ(ColumnOfLanguageCode(12), kColumnFrench);
  EXPECT_EQ(ColumnOfLanguageCode(9), kColumnEnglish);
  EXPECT_EQ(ColumnOfLanguageCode(4), kColumnChinese);
  // A code without a column of its own falls back to English.
  EXPECT_EQ(ColumnOfLanguageCode(0), kColumnEnglish);
}

}  // namespace
