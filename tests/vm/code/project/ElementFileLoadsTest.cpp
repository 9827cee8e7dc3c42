#include <gtest/gtest.h>

#include <string>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/code/project/ProjectFixture.h"

namespace projecttest {
namespace {

// Elements read from compiled element files and plain files placed relative
// to the project folder, without the compiled-file cache.
class ElementFileLoadsTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    WriteApplication();
    WriteComponent("App/Comp.kvl");
  }

  Bytes WindowFile(bool withCode = true) {
    std::vector<fixture::ElementFilePart> parts{{1, {'x'}}, {3, fixture::WriteLanguagePart(5, {'L', 'P'})}};
    if (withCode) parts.push_back({4, CollectionDirectory(u"FEN_X", 0x300)});
    return fixture::WriteElementFile(2, parts);
  }

  struct Load {
    int32_t answer;
    std::string part;
    std::u16string found;
  };
  Load LoadFromFolders(CProject& project, const std::u16string& name, uint32_t kind, bool noLanguagePart,
                       CXError& error) {
    CBinaryStream part;
    std::u16string found;
    CElementRequest request;
    InitElementRequest(request, nullptr, 0);
    request.physicalName = name;
    request.kind = kind;
    request.target = &part;
    request.foundPath = &found;
    const int32_t answer = project.nLoadFromProjectFolders(request, &project.OwnLink(), noLanguagePart, error);
    EXPECT_EQ(request.physicalName, name);  // restored
    if (answer == kLookupFound) {
      EXPECT_EQ(request.whereFound, kFoundInElementFile);
      if (kind != 0) {
        EXPECT_TRUE(request.codeSource) << std::string(name.begin(), name.end());
      }
    }
    return {answer, std::string(reinterpret_cast<const char*>(part.pData()), part.nSize()), found};
  }
};

TEST_F(ElementFileLoadsTest, NamesArePlacedInTheProjectFolderThenTriedAsGiven) {
  WriteHost("App/Sub/FEN_X.kvw.kcw", WindowFile());
  WriteHost("Other/FEN_Y.kvw.kcw", WindowFile());
  WriteHost("App/FEN_Z.kvw.kcw", WindowFile());
  WriteHost("Abs/FEN_A.kvw.kcw", WindowFile());
  WriteText("App/notes.txt", "abc");
  WriteText("App/empty.txt", "");
  struct Case {
    std::u16string name;
    uint32_t kind;
    int32_t answer;
    std::string part;
    std::u16string found;
  } cases[] = {
      {u"Sub\\FEN_X.kvw", 2, kLookupFound, "x", u"\\App\\Sub\\FEN_X.kvw.kcw"},
      {u"..\\Other\\FEN_Y.kvw", 2, kLookupFound, "x", u"\\Other\\FEN_Y.kvw.kcw"},
      {u"FEN_Z", 2, kLookupFound, "x", u"\\App\\FEN_Z.kvw.kcw"},  // the source extension appended
      {u"\\Abs\\FEN_A.kvw", 2, kLookupFound, "x", u"\\Abs\\FEN_A.kvw.kcw"},  // as given
      {u"notes.txt", 0, kLookupFound, "abc", u"\\App\\notes.txt"},
      {u"empty.txt", 0, kLookupFound, "", u"\\App\\empty.txt"},
      {u"Sub\\FEN_X.kvw", 4, kLookupNotHere, "", u""},  // classes are not read this way
      {u"Missing.kvw", 2, kLookupNotHere, "", u""},
  };
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  for (const Case& c : cases) {
    const Load load = LoadFromFolders(project, c.name, c.kind, true, error);
    const std::string name(c.name.begin(), c.name.end());
    EXPECT_EQ(load.answer, c.answer) << name;
    EXPECT_EQ(load.part, c.part) << name;
    EXPECT_EQ(load.found, c.found) << name;
    EXPECT_FALSE(error.bIsError()) << name;
  }
  EXPECT_TRUE(project.LanguageParts().empty());  // every load asked for no language part
}

TEST_F(ElementFileLoadsTest, TheLanguagePartIsRegisteredUnlessRefused) {
  WriteHost("App/FEN_X.kvw.kcw", WindowFile());
  for (bool noLanguagePart : {false, true}) {
    CProject project(environment_, nullptr);
    CXError error;
    ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
    ASSERT_EQ(LoadFromFolders(project, u"FEN_X.kvw", 2, noLanguagePart, error).answer, kLookupFound);
    ASSERT_EQ(project.LanguageParts().size(), noLanguagePart ? 0u : 1u);
    if (!noLanguagePart) {
      ASSERT_EQ(project.LanguageParts()[0]->parts.size(), 1u);
      EXPECT_EQ(project.LanguageParts()[0]->parts[0].data, (Bytes{'L', 'P'}));
    }
  }
}

TEST_F(ElementFileLoadsTest, AFileWithoutCodeFailsWithTheFileNamed) {
  WriteHost("App/FEN_X.kvw.kcw", WindowFile(false));
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  EXPECT_EQ(LoadFromFolders(project, u"FEN_X.kvw", 2, true, error).answer, kLookupFailed);
  EXPECT_EQ(error.nCode, static_cast<int32_t>(kErrCodeLoad));
}

// A cached compiled file whose code part is missing takes the element's code
// found by its logical name; with no such element the load fails with 1082.
TEST_F(ElementFileLoadsTest, AFileWithoutCodeTakesTheCodeOfTheElementOfItsName) {
  WriteHost("App/COL_Util.kvg.kcg", fixture::WriteElementFile(0x10007, {{1, {'x'}}}));
  struct Case {
    std::u16string logicalName;
    int32_t answer;
  } cases[] = {{u"COL_Util", kLookupFound}, {u"COL_None", kLookupFailed}};
  for (const Case& c : cases) {
    CProject project(environment_, nullptr);
    CXError error;
    ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
    CElementRequest request;
    InitElementRequest(request, nullptr, 0);
    request.physicalName = u"\\App\\COL_Util.kvg";
    request.kind = 7;
    const int32_t answer = project.nLoadFromElementFile(c.logicalName, request, &project.OwnLink(), false, error);
    const std::string name(c.logicalName.begin(), c.logicalName.end());
    ASSERT_EQ(answer, c.answer) << name;
    if (answer == kLookupFound) {
      ASSERT_TRUE(request.codeSource) << name;
      EXPECT_EQ(request.codeSource->name, u"COL_Util");  // the library element's code
      EXPECT_FALSE(error.bIsError());
      EXPECT_EQ(project.CompiledFileCache().size(), 1u);
    } else {
      EXPECT_EQ(error.nCode, static_cast<int32_t>(kErrCodeLoad)) << name;
      EXPECT_TRUE(project.CompiledFileCache().empty());
    }
  }
}

TEST_F(ElementFileLoadsTest, TheTestRunProjectFolderIsTriedLast) {
  WriteHost("Dev/FEN_T.kvw.kcw", WindowFile());
  environment_.testRunFile.projectFile = u"\\Dev\\Demo.kvp";
  CProject project(environment_, nullptr);
  CXError error;
  ASSERT_TRUE(project.bLoadFromFile(u"\\App\\App.kvl", 0, error));
  const Load load = LoadFromFolders(project, u"FEN_T.kvw", 2, true, error);
  EXPECT_EQ(load.answer, kLookupFound);
  EXPECT_EQ(load.found, u"\\Dev\\FEN_T.kvw.kcw");
}

}  // namespace
}  // namespace projecttest
