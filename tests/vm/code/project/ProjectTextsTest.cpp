#include <gtest/gtest.h>

#include "tests/vm/code/project/ProjectFixture.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/SharedLibraryContainer.h"

namespace projecttest {
namespace {

// The project's texts in French (1) and English (2); a window with texts of
// its own; a control of the window has none; a window stored without any
// text part; a report whose French table is damaged (a sub-version the
// reader refuses).
class ProjectTextsTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    fixture::ApplicationSpec spec;
    spec.texts = {{1, fixture::TextTableOf({{1, u"Bonjour"}, {2, u"Fin"}})},
                  {2, fixture::TextTableOf({{1, u"Hello"}})}};
    fixture::TextTableSpec damaged = fixture::TextTableOf({{600, u"Etat"}});
    damaged.subVersion = 8;
    spec.textElements = {{u"FEN_Main", 2, {{1, fixture::TextTableOf({{600, u"Fenêtre"}})}}}, {u"FEN_Plain", 2, {}},
                        {u"ETAT_Bad", 3, {{1, damaged}}}};
    std::string written;
    const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &written);
    ASSERT_FALSE(bytes.empty()) << written;
    WriteHost("App/App.kvl", bytes);
    CXError error;
    ASSERT_TRUE(project_.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  }
  CProjectTexts& Texts() { return project_.Texts(); }
  CProject project_{environment_, nullptr};
};

TEST_F(ProjectTextsTest, TheProjectsTextsComeInItsCurrentLanguage) {
  const struct {
    int32_t language;
    uint32_t number;
    bool found;
    const char16_t* text;
    int32_t error;
  } cases[] = {
      {1, 1, true, u"Bonjour", 0}, {1, 2, true, u"Fin", 0}, {2, 1, true, u"Hello", 0},
      {1, 3, false, u"", 2504},    {2, 2, false, u"", 2504},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.language << "/" << c.number);
    Texts().SetLanguage(c.language);
    std::u16string text = u"before";
    CXError error;
    EXPECT_EQ(Texts().bLibraryText(nullptr, c.number, text, &error), c.found);
    if (c.found) {
      EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(error.nCode, c.error);
  }
}

TEST_F(ProjectTextsTest, AnElementWithoutTextsAsksItsParents) {
  Texts().SetLanguage(1);
  std::u16string text;
  CXError error;
  ASSERT_TRUE(Texts().bElementOrParentText(u"FEN_Main.BTN_OK", 600, Texts().nLanguage(), text, &error));
  EXPECT_EQ(text, u"Fenêtre");
  // An element nowhere in the libraries: its table cannot be loaded.
  CXError missing;
  EXPECT_FALSE(Texts().bElementOrParentText(u"FEN_Other", 600, Texts().nLanguage(), text, &missing));
  EXPECT_EQ(missing.nCode, 2501);
}

bool HasDetail(const CXError& error, const char16_t* line) {
  return error.pszDebug && std::u16string(error.pszDebug).find(line) != std::u16string::npos;
}

// A table the libraries do not hold (the element is in none of them, or
// is held without any text part) is "not loaded" for the element's text,
// and the empty text for the text-or-none form; a table that cannot be
// read and a missing text fail both. The element file that does not open
// is in a second library.
TEST_F(ProjectTextsTest, AMissingTableIsToldApartFromOneThatCannotBeRead) {
  fixture::KvlContainer second;
  fixture::KvlElement broken = Element(u"FEN_Broken", 2, {9, 9, 9, 9});
  broken.flags = kvl::kStorageProjectFile;
  second.elements.push_back(broken);
  WriteHost("App/Second.kvl", fixture::WriteContainer(second));
  CXError opened;
  ASSERT_NE(project_.pOpenAndAttachLibrary(u"\\App\\Second.kvl", opened), nullptr) << opened.nCode;
  enum { kText, kTextOrNone };
  const struct {
    const char* what;
    const char16_t* element;
    int32_t language;
    uint32_t number;
    int form;
    bool found;
    const char16_t* text;
    int32_t error;
    const char16_t* reason;  // the detail line of a failed load
  } cases[] = {
      {"present", u"FEN_Main", 1, 600, kText, true, u"Fenêtre", 0, nullptr},
      {"present", u"FEN_Main", 1, 600, kTextOrNone, true, u"Fenêtre", 0, nullptr},
      {"missing", u"FEN_Other", 1, 600, kText, false, u"", 2501, u"Echec du chargement : 514"},
      {"missing", u"FEN_Other", 1, 600, kTextOrNone, true, u"", 0, nullptr},
      {"missing in English", u"FEN_Other", 2, 600, kTextOrNone, true, u"", 0, nullptr},
      {"without texts", u"FEN_Plain", 1, 600, kText, false, u"", 2501, u"Echec du chargement : 514"},
      {"without texts", u"FEN_Plain", 1, 600, kTextOrNone, true, u"", 0, nullptr},
      {"unreadable", u"FEN_Broken", 1, 600, kText, false, u"", 2501, u"Echec du chargement : 520"},
      {"unreadable", u"FEN_Broken", 1, 600, kTextOrNone, false, u"", 2501, u"Echec du chargement : 520"},
      {"damaged", u"ETAT_Bad", 1, 600, kText, false, u"", 2501, u"Echec du chargement : 506"},
      {"damaged", u"ETAT_Bad", 1, 600, kTextOrNone, false, u"", 2501, u"Echec du chargement : 506"},
      {"a missing text", u"FEN_Main", 1, 601, kTextOrNone, false, u"", 2504, nullptr},
  };
  for (int round = 0; round < 2; ++round) {  // the second time from what was remembered
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << " " << c.form << " round " << round);
      Texts().SetLanguage(c.language);
      std::u16string text = u"before";
      CXError error;
      const bool found = c.form == kText ? Texts().bElementText(c.element, c.number, text, &error)
                                         : Texts().bElementTextOrNone(c.element, c.number, c.language, text, &error);
      EXPECT_EQ(found, c.found);
      if (found) {
        EXPECT_EQ(text, c.text);
      }
      EXPECT_EQ(error.nCode, c.error);
      if (c.reason) {
        EXPECT_TRUE(HasDetail(error, c.reason));
      }
    }
  }
}

// A table missing so far is asked for again once a library joins.
TEST_F(ProjectTextsTest, ALibraryThatJoinsMayHoldATableThatWasMissing) {
  Texts().SetLanguage(1);
  std::u16string text;
  CXError error;
  ASSERT_TRUE(Texts().bElementTextOrNone(u"FEN_Late", 600, 1, text, &error));
  EXPECT_EQ(text, u"");
  fixture::KvlContainer second;
  fixture::KvlElement window = Element(u"FEN_Late", 2);
  window.secondParts.push_back({1, fixture::WriteTextTable(fixture::TextTableOf({{600, u"Tardive"}}))});
  second.elements.push_back(window);
  WriteHost("App/Second.kvl", fixture::WriteContainer(second));
  ASSERT_NE(project_.pOpenAndAttachLibrary(u"\\App\\Second.kvl", error), nullptr) << error.nCode;
  ASSERT_TRUE(Texts().bElementTextOrNone(u"FEN_Late", 600, 1, text, &error)) << error.nCode;
  EXPECT_EQ(text, u"Tardive");
}

TEST_F(ProjectTextsTest, LibrariesAreNamedByPathFileNameOrStem) {
  CLibraryContainer* main = project_.pLibraryAt(0)->container;
  const struct {
    const char16_t* name;
    CLibraryContainer* found;
  } cases[] = {
      {u".", main}, {u"App", main}, {u"app.KVL", main}, {u"\\App\\App.kvl", main}, {u"Other", nullptr}, {u"", nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(Texts().pLibraryNamed(c.name), c.found);
}

}  // namespace
}  // namespace projecttest
