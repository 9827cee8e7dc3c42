// The project's title and the opening of the analysis its description
// names.
#include <gtest/gtest.h>

#include "tests/vm/code/project/ProjectFixture.h"
#include "tools/fixturekit/ApplicationWriter.h"

namespace projecttest {
namespace {

// Every test goes through Load, which writes a fresh App.kvl and loads it into the caller's
// project; the tests then compare the title, the error and the strings that runtime_ records. The
// application comes from WriteApplicationContainer instead of the base fixture's WriteApplication,
// because these tests need texts and an analysis in its description.
class ProjectAnalysisTest : public ProjectTest {
 protected:
  // The application "Demo" with its texts in language 1 (number 5: "Titre").
  void Load(CProject& project, const std::u16string& analysisPath, const std::u16string& password = u"") {
    fixture::ApplicationSpec spec;
    // Number 5 is the only text, so asking for number 6 or setting language 0 reaches the cases
    // without a text.
    spec.texts = {{1, fixture::TextTableOf({{5, u"Titre"}})}};
    spec.analysisPath = analysisPath;
    spec.analysisPassword = password;
    std::string written;
    const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &written);
    ASSERT_FALSE(bytes.empty()) << written;
    WriteHost("App/App.kvl", bytes);
    CXError error;
    ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  }
};

// The path handed to the runtime differs from the described one: Data\Base.wdd becomes
// \App\Base.kvd, so its folder is dropped, the application's folder is put in front and the
// extension changes.
TEST_F(ProjectAnalysisTest, TheNamedAnalysisOpensInTheProjectsContext) {
  struct Case {
    const char* name;
    const char16_t* analysis;
    const char16_t* password;
    bool open;
    int32_t engineError;
    bool engineRefuses;
    bool opened;
    std::vector<std::string> runs;
    int32_t error;
  } const cases[] = {
      {"no analysis named", u"", u"", true, 0, false, true, {}, 0},
      {"the analysis alone", u"Data\\Base.wdd", u"", true, 0, false, true, {"analysis/\\App\\Base.kvd"}, 0},
      {"with its password", u"Data\\Base.wdd", u"pw", true, 0, false, true, {"analysis/\\App\\Base.kvd/pw"}, 0},
      {"not asked to open", u"Data\\Base.wdd", u"", false, 0, false, true, {}, 0},
      {"the engine's error", u"Data\\Base.wdd", u"", true, 3013, false, false, {"analysis/\\App\\Base.kvd"}, 3013},
      {"refused without an error", u"Data\\Base.wdd", u"", true, 0, true, false, {"analysis/\\App\\Base.kvd"},
       kErrElementLoad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CProject project(environment_, nullptr);
    Load(project, c.analysis, c.password);
    // The runtime outlives each case's project, so without this the entries of earlier cases would
    // pile up in the comparison.
    runtime_.runs.clear();
    runtime_.analysisError = c.engineError;
    runtime_.analysisRefused = c.engineRefuses;
    CXError error;
    EXPECT_EQ(project.bInitTitle(c.open, 0, kTitleDefault, error), c.opened);
    EXPECT_EQ(runtime_.runs, c.runs);
    // An engine error such as 3013 comes through unchanged, while a refusal that sets no error
    // must still surface as kErrElementLoad.
    EXPECT_EQ(error.nCode, c.error);
    // The title is expected in the failing cases too, so it must not depend on the analysis having
    // opened.
    EXPECT_EQ(project.Title(), u"Demo");
  }
}

// One project serves all the cases, so each call has to replace the title the last one left: run
// mode 30 gives "Titre" with language 1, and the next row, with language 0, must return to "Demo".
TEST_F(ProjectAnalysisTest, TheTitleComesFromTheLanguageOrTheDefaultText) {
  CProject project(environment_, nullptr);
  Load(project, u"Data\\Base.wdd");
  struct Case {
    int32_t language;
    uint32_t runMode;
    bool open;
    uint32_t kind;
    uint32_t number;
    const char16_t* title;
  } const cases[] = {
      {1, 0, true, kTitleByRunMode, 5, u"Demo"},      // run modes 0, 6 and 20 keep the default text
      {1, 6, true, kTitleByRunMode, 5, u"Demo"},
      {1, 20, true, kTitleByRunMode, 5, u"Demo"},
      {1, 30, true, kTitleByRunMode, 5, u"Titre"},
      {0, 30, true, kTitleByRunMode, 5, u"Demo"},     // no language: the default text
      {1, 30, true, kTitleDefault, 5, u"Demo"},
      {1, 6, true, kTitleFromLanguage, 5, u"Titre"},
      {1, 6, true, kTitleFromLanguage, 6, u"Demo"},   // a missing text leaves the default one
      {1, 6, true, 7, 5, u"Titre"},
      {0, 6, true, 7, 5, u"Demo"},
      {1, 6, false, kTitleDefault, 5, u"Titre"},      // without the opening: the language's text
      {0, 6, false, kTitleFromLanguage, 5, u"Demo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.language << "/" << c.runMode << "/" << c.open << "/" << c.kind << "/"
                                    << c.number);
    project.Texts().SetLanguage(c.language);
    // Changed after the project was built, and expected to count: the rows for run modes 20 and 30
    // differ in nothing else, yet give "Demo" and "Titre".
    environment_.runMode = c.runMode;
    CXError error;
    EXPECT_TRUE(project.bInitTitle(c.open, c.number, c.kind, error));
    EXPECT_EQ(project.Title(), c.title);
  }
}

TEST_F(ProjectAnalysisTest, TheDatabaseInitialisationOpensTheAnalysis) {
  CProject project(environment_, nullptr);
  Load(project, u"Data\\Base.wdd");
  CXError error;
  EXPECT_EQ(project.nRunInitialisation(error), 1);
  runtime_.analysisRefused = true;
  EXPECT_EQ(project.nRunInitialisation(error), 0);
  EXPECT_EQ(error.nCode, int32_t{kErrElementLoad});
  // Two entries for two calls: the second call asks the runtime again although the first
  // succeeded. As runs is not cleared after Load, this also shows that loading recorded nothing.
  EXPECT_EQ(runtime_.runs, (std::vector<std::string>{"analysis/\\App\\Base.kvd", "analysis/\\App\\Base.kvd"}));
}

// The qualified name is built on the first call only: a later call with
// another number, or after the language changed, answers the kept text.
TEST_F(ProjectAnalysisTest, TheQualifiedNameIsBuiltOnce) {
  struct Case {
    int32_t language;
    uint32_t number;
    const char16_t* first;
  } const cases[] = {
      {1, 5, u"Titre.App"},
      {1, 6, u"App"},  // the language has no text 6
      {0, 5, u"App"},  // no language
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.language << "/" << c.number);
    // A new project for each case, because the name kept by an earlier one would hide the next
    // case's result.
    CProject project(environment_, nullptr);
    Load(project, u"");
    project.SetName(u"App");
    project.Texts().SetLanguage(c.language);
    const char16_t* first = project.pszQualifiedName(c.number, 0);
    EXPECT_EQ(std::u16string(first), c.first);
    // Swaps language 1 for 0 and 0 for 1, so the later calls would give another text if the name
    // were built again.
    project.Texts().SetLanguage(1 - c.language);
    project.SetName(u"Other");
    // Compares addresses, not characters: the same buffer must come back. The next check compares
    // the text, which catches a buffer rewritten in place.
    EXPECT_EQ(project.pszQualifiedName(5, 2), first);
    EXPECT_EQ(std::u16string(project.pszQualifiedName(6, 1)), c.first);
  }
}

}  // namespace
}  // namespace projecttest
