#include <gtest/gtest.h>

#include "tests/vm/code/project/ProjectFixture.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "vm/code/containers/SharedLibraryContainer.h"

namespace projecttest {
namespace {

// The project's texts in French (1) and English (2); a window with texts of
// its own; a control of the window has none.
class ProjectTextsTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    fixture::ApplicationSpec spec;
    spec.texts = {{1, Table({{1, u"Bonjour"}, {2, u"Fin"}})}, {2, Table({{1, u"Hello"}})}};
    spec.textElements = {{u"FEN_Main", 2, {{1, Table({{600, u"Fenêtre"}})}}}};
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
    if (c.found) EXPECT_EQ(text, c.text);
    EXPECT_EQ(error.nCode, c.error);
  }
}

TEST_F(ProjectTextsTest, AnElementWithoutTextsAsksItsParents) {
  Texts().SetLanguage(1);
  std::u16string text;
  CXError error;
  ASSERT_TRUE(Texts().bElementOrParentText(u"FEN_Main.BTN_OK", 600, text, &error));
  EXPECT_EQ(text, u"Fenêtre");
  // An element nowhere in the libraries: its table cannot be loaded.
  CXError missing;
  EXPECT_FALSE(Texts().bElementOrParentText(u"FEN_Other", 600, text, &missing));
  EXPECT_EQ(missing.nCode, 2501);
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
