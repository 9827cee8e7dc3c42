/*
 * Checks that stored text tables of versions 1 to 7 parse and that damaged ones are refused, then
 * how CElementTexts loads, remembers and reports on such tables by language. WriteTable turns a
 * TableSpec into bytes, which go either straight to bParseTextTable or into the map of a Provider.
 * CElementTexts asks that provider through nLoadElement when it needs a language, and the loads
 * counter shows whether an answer came from memory or from a new request. Failures are judged by
 * the error code and by lines found in the debug text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "common/errors/CXError.h"
#include "tests/vm/types/translations/TextTableWriter.h"
#include "vm/types/translations/ElementTexts.h"

namespace {

using texts_test::TableSpec;
using texts_test::WriteTable;

// Texts 1 and 3 leave a gap at 2, for which a reader must answer null, and make 3 the highest
// number.
TableSpec Spec(uint32_t version) {
  TableSpec spec;
  spec.version = version;
  spec.texts = {{1, u"Bonjour"}, {3, u"Fin"}};
  return spec;
}

// A project provider that serves tables by language and counts the loads.
struct Provider : IElementLoader {
  std::map<int32_t, std::vector<uint8_t>> tables;
  // Any other value is returned before the map is consulted, so a test can force a failure
  // whatever the tables hold.
  int32_t answer = kLoaded;
  int loads = 0;
  SElementLoadRequest last;
  int32_t nLoadElement(SElementLoadRequest& request, CXError*) override {
    ++loads;
    // Keeps only what identifies the element in the latest request; the other fields of last stay
    // as they were.
    last.byName = request.byName;
    last.name = request.name;
    last.fileName = request.fileName;
    if (answer != kLoaded) return answer;
    auto found = tables.find(request.language);
    // A language without an entry counts as not there, so a test can make a table appear later by
    // adding it to the map.
    if (found == tables.end()) return kNotThere;
    request.bytes = found->second;
    return kLoaded;
  }
};

// An error without debug text counts as not containing the line.
bool HasDetail(const CXError& error, const char16_t* line) {
  return error.pszDebug && std::u16string(error.pszDebug).find(line) != std::u16string::npos;
}

TEST(TextTableTest, EveryVersionReads) {
  for (uint32_t version = 1; version <= 7; ++version) {
    CTextTable table;
    std::vector<uint8_t> bytes = WriteTable(Spec(version));
    ASSERT_TRUE(bParseTextTable(bytes.data(), uint32_t(bytes.size()), 1252, table)) << version;
    ASSERT_NE(table.pszText(1), nullptr) << version;
    EXPECT_EQ(std::u16string(table.pszText(1)), u"Bonjour") << version;
    EXPECT_EQ(table.pszText(2), nullptr);
    EXPECT_EQ(table.resourceId, 0x1122334455667788ull);
    // The base is present from version 2 on; a version 1 table reads as base 0.
    EXPECT_EQ(table.base, version >= 2 ? 100u : 0u);
  }
}

TEST(TextTableTest, EncipheredFromVersion4AndRefusedForms) {
  std::vector<uint8_t> clear = WriteTable(Spec(3)), hidden = WriteTable(Spec(4));
  // Searches the raw bytes for 8-bit text. Version 3 must contain the word, which proves the
  // search works before version 4 is expected to hide it.
  auto contains = [](const std::vector<uint8_t>& bytes, const char* text) {
    return std::search(bytes.begin(), bytes.end(), text, text + strlen(text)) != bytes.end();
  };
  EXPECT_TRUE(contains(clear, "Bonjour"));
  EXPECT_FALSE(contains(hidden, "Bonjour"));

  TableSpec tooNew = Spec(7);
  tooNew.subVersion = 8;
  std::vector<std::vector<uint8_t>> refused = {WriteTable(tooNew), {0, 0, 0, 0}, {8, 0, 0, 0}};
  std::vector<uint8_t> cut = WriteTable(Spec(2));
  cut.resize(cut.size() - 3);
  refused.push_back(cut);
  for (const auto& bytes : refused) {
    CTextTable table;
    EXPECT_FALSE(bParseTextTable(bytes.data(), uint32_t(bytes.size()), 1252, table));
  }
}

// Every version refuses a table one byte short and one that states one
// text more than it holds.
TEST(TextTableTest, EveryVersionRefusesATableShortOfItsCounts) {
  for (uint32_t version = 1; version <= 7; ++version) {
    std::vector<uint8_t> byteShort = WriteTable(Spec(version));
    byteShort.pop_back();
    TableSpec textShort = Spec(version);
    // States 3 texts while the table holds 2, so the reader has to notice that the third is not
    // there.
    textShort.count = uint32_t(textShort.texts.size()) + 1;
    for (const auto& bytes : {byteShort, WriteTable(textShort)}) {
      CTextTable table;
      EXPECT_FALSE(bParseTextTable(bytes.data(), uint32_t(bytes.size()), 1252, table)) << version;
    }
  }
}

TEST(ElementTextsTest, LanguageIsReadOnceAndTextsComeByNumber) {
  Provider provider;
  provider.tables[1] = WriteTable(Spec(7));
  TableSpec english = Spec(6);
  english.texts = {{1, u"Hello"}};
  provider.tables[2] = WriteTable(english);
  CElementTexts texts(&provider, u"\\Projet\\Fenetre.wdw", 42);
  std::u16string text;
  CXError error;
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(texts.bGetText(text, nullptr, 1, false, 1, &error));
    EXPECT_EQ(text, u"Bonjour");
    // With true the number counts from the table's base: 103 - 100 gives text 3. With false it is
    // the text's own number.
    ASSERT_TRUE(texts.bGetText(text, nullptr, 103, true, 1, &error));
    EXPECT_EQ(text, u"Fin");
    ASSERT_TRUE(texts.bGetText(text, nullptr, 1, false, 2, &error));
    EXPECT_EQ(text, u"Hello");
  }
  // Six successful calls over two rounds, but one load per language; the second round was served
  // from memory.
  EXPECT_EQ(provider.loads, 2);
  EXPECT_FALSE(provider.last.byName);
  CElementTexts fresh(&provider, u"Autre", 43);
  ASSERT_TRUE(fresh.bGetText(text, nullptr, 1, false, 0, &error));  // no language: the empty text
  // text still held "Hello" from the loop, so this shows that the call overwrites it even though
  // no table is loaded.
  EXPECT_EQ(text, u"");
  EXPECT_EQ(provider.loads, 2);

  EXPECT_FALSE(texts.bGetText(text, nullptr, 4, false, 1, &error));  // above the highest number
  EXPECT_EQ(error.nCode, 2504);
}

// Each failure is reported the same way when the language is asked again;
// only a table the libraries do not hold is remembered as missing, so they
// are not asked again until told their list changed.
TEST(ElementTextsTest, LoadFailuresReportTheReason) {
  struct Case { int32_t answer; bool garbage; const char16_t* reason; bool missing; } cases[] = {
      {IElementLoader::kNotThere, false, u"Echec du chargement : 514", true},
      {IElementLoader::kReported, false, u"Echec du chargement : 520", false},
      {7, false, u"Echec du chargement : 530", false},
      {IElementLoader::kLoaded, true, u"Echec du chargement : 506", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer * 10 + c.garbage);
    Provider provider;
    provider.answer = c.garbage ? IElementLoader::kLoaded : c.answer;
    // These bytes are served only in the garbage row, where the load succeeds and the parse fails.
    // In the other rows the provider answers before looking them up.
    provider.tables[3] = {9, 9, 9};
    CElementTexts texts(&provider, u"Etat", 0x0000000100000002ull);
    for (int ask = 1; ask <= 2; ++ask) {
      std::u16string text;
      // A new error object for each ask, so the second one proves that the reason is reported
      // again and not left over from the first.
      CXError error;
      EXPECT_FALSE(texts.bGetText(text, nullptr, 1, false, 3, &error));
      EXPECT_EQ(error.nCode, 2501);
      EXPECT_TRUE(HasDetail(error, c.reason));
      EXPECT_TRUE(HasDetail(error, u"Langue demandee : 3"));
      EXPECT_TRUE(HasDetail(error, u"Element manipule : Etat"));
      EXPECT_TRUE(HasDetail(error, u"0x0000000100000002"));
    }
    // A table remembered as missing costs one load for two asks; the other failures go back to the
    // provider each time, which makes 2.
    EXPECT_EQ(provider.loads, c.missing ? 1 : 2);
    EXPECT_EQ(texts.bTableMissing(3), c.missing);
    EXPECT_FALSE(texts.bTableMissing(4)) << "a language never asked for";
    texts.ForgetMissingTables();
    EXPECT_FALSE(texts.bTableMissing(3));
    CXError error;
    // The provider's answer has not changed, so this fails again, but it does reach the provider:
    // 1 + 1 loads for the missing table, 2 + 1 for the others.
    EXPECT_FALSE(texts.bLoadLanguage(3, &error));
    EXPECT_EQ(provider.loads, c.missing ? 2 : 3) << "asked again once the libraries changed";
  }
}

// A language missing at first reads its table once the libraries hold it.
TEST(ElementTextsTest, AMissingTableIsReadOnceTheLibrariesHoldIt) {
  Provider provider;
  CElementTexts texts(&provider, u"Etat", 42);
  std::u16string text;
  CXError error;
  EXPECT_FALSE(texts.bGetText(text, nullptr, 1, false, 1, &error));
  provider.tables[1] = WriteTable(Spec(7));
  EXPECT_FALSE(texts.bGetText(text, nullptr, 1, false, 1, &error)) << "still remembered as missing";
  texts.ForgetMissingTables();
  ASSERT_TRUE(texts.bGetText(text, nullptr, 1, false, 1, &error));
  EXPECT_EQ(text, u"Bonjour");
  EXPECT_FALSE(texts.bTableMissing(1));
  // The first miss and the load after ForgetMissingTables; the ask between them never reached the
  // provider.
  EXPECT_EQ(provider.loads, 2);
}

TEST(ElementTextsTest, ByNameAndWithoutAnyIdentity) {
  Provider provider;
  provider.tables[1] = WriteTable(Spec(5));
  // Built without a number, so the request goes by name, with the last part of the path as the
  // file name.
  CElementTexts byName(&provider, u"\\Projet\\Etat.wde");
  std::u16string text;
  CXError error;
  ASSERT_TRUE(byName.bGetText(text, nullptr, 1, false, 1, &error));
  EXPECT_TRUE(provider.last.byName);
  EXPECT_EQ(provider.last.fileName, u"Etat.wde");

  // Neither a number nor a name identifies this element, so the load fails although the provider
  // holds a table for language 1.
  CElementTexts anonymous(&provider, u"");
  EXPECT_FALSE(anonymous.bGetText(text, nullptr, 1, false, 1, &error));
  EXPECT_EQ(error.nCode, 2501);
  EXPECT_TRUE(HasDetail(error, u"Echec du chargement : 463"));
}

}  // namespace
