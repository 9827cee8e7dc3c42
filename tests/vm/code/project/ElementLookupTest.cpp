#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/code/project/ProjectFixture.h"

namespace projecttest {
namespace {

class ElementLookupTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    WriteApplication();
    WriteComponent("App/Comp.kvl");
    CXError error;
    ASSERT_TRUE(project_.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  }
  CProject project_{environment_, nullptr};
};

std::string Text(CBinaryStream& stream) {
  stream.nRewind();
  return std::string(reinterpret_cast<const char*>(stream.pData()), stream.nSize());
}

TEST_F(ElementLookupTest, AWindowIsFoundInTheLibraryWithItsExecutionPart) {
  CBinaryStream part;
  std::u16string foundPath;
  CElementRequest request;
  InitElementRequest(request, nullptr, 0);
  request.logicalName = u"fen_main";
  request.kind = 2;
  request.target = &part;
  request.foundPath = &foundPath;
  CXError error;
  ASSERT_EQ(project_.nLoadProjectElement(request, &project_.OwnLink(), error), kLookupFound);
  EXPECT_EQ(Text(part), "win");
  EXPECT_EQ(request.whereFound, uint32_t{kFoundInLibrary});
  EXPECT_EQ(request.libraryFound, project_.pLibraryAt(0));
  EXPECT_EQ(foundPath, u"\\App\\App.kvl");
}

TEST_F(ElementLookupTest, KindMismatchesFailForWindowsAndGoOnForOthers) {
  struct Case {
    uint32_t kind;
    int32_t answer;
    int32_t code;
  } cases[] = {{258, kLookupFailed, kErrWrongWindowKind}, {4, kLookupNotHere, 0}};
  for (const Case& c : cases) {
    CElementRequest request;
    InitElementRequest(request, nullptr, 0);
    request.logicalName = u"FEN_Main";
    request.kind = c.kind;
    CXError error;
    EXPECT_EQ(project_.nLoadProjectElement(request, &project_.OwnLink(), error), c.answer) << c.kind;
    EXPECT_EQ(error.nCode, c.code) << c.kind;
  }
}

TEST_F(ElementLookupTest, CodeOfAnElementIsReadOncePerProject) {
  CElementRequest first;
  InitElementRequest(first, nullptr, 0);
  first.logicalName = u"COL_Util";
  first.kind = 7;
  CXError error;
  ASSERT_EQ(project_.nLoadProjectElement(first, &project_.OwnLink(), error), kLookupFound);
  ASSERT_TRUE(first.codeSource);
  CElementRequest second = first;
  second.codeSource.reset();
  ASSERT_EQ(project_.nLoadProjectElement(second, &project_.OwnLink(), error), kLookupFound);
  EXPECT_EQ(second.codeSource, first.codeSource);
}

TEST_F(ElementLookupTest, PlainFilesAndCompiledFilesAreFoundAfterTheLibraries) {
  WriteText("App/data.txt", "");
  WriteText("App/notes.txt", "abc");
  for (auto [name, content] : {std::pair{u"\\App\\data.txt", ""}, {u"\\App\\notes.txt", "abc"}}) {
    CBinaryStream part;
    CElementRequest request;
    InitElementRequest(request, nullptr, 0);
    request.physicalName = name;
    request.kind = kKindPlainFile;
    request.target = &part;
    CXError error;
    ASSERT_EQ(project_.nLoadProjectElement(request, &project_.OwnLink(), error), kLookupFound);
    EXPECT_EQ(Text(part), content);
    EXPECT_EQ(request.whereFound, uint32_t{kFoundInElementFile});
  }
  CElementRequest missing;
  InitElementRequest(missing, nullptr, 0);
  missing.physicalName = u"\\App\\none.txt";
  CXError error;
  EXPECT_EQ(project_.nLoadProjectElement(missing, &project_.OwnLink(), error), kLookupNotHere);
}

TEST_F(ElementLookupTest, ACompiledElementFileBesideItsSourceGivesItsPartAndCode) {
  fixture::ElementFilePart execution{1, {'e', 'x', 'e'}};
  fixture::ElementFilePart code{4, fixture::WriteCodeDirectory({})};
  WriteHost("App/Page.kvw.kcw", fixture::WriteElementFile(0x10002, {execution, code}));
  CBinaryStream part;
  CElementRequest request;
  InitElementRequest(request, nullptr, 0);
  request.physicalName = u"\\App\\Page.kvw";
  request.kind = 2;
  request.target = &part;
  CXError error;
  ASSERT_EQ(project_.nLoadProjectElement(request, &project_.OwnLink(), error), kLookupFound) << error.nCode;
  EXPECT_EQ(Text(part), "exe");
  EXPECT_EQ(request.whereFound, uint32_t{kFoundInElementFile});
  ASSERT_EQ(project_.CompiledFileCache().size(), 1u);
  auto source = request.codeSource;
  ASSERT_EQ(project_.nLoadProjectElement(request, &project_.OwnLink(), error), kLookupFound);
  EXPECT_EQ(request.codeSource, source);  // same stamp: the cached code
}

TEST_F(ElementLookupTest, TheDescriptionKnowsItsElements) {
  ASSERT_NE(project_.pDescription(), nullptr);
  SDescriptionElement* element = nullptr;
  CXError error;
  EXPECT_EQ(project_.nDescriptionElementByName(u"FEN_MAIN", &element, &project_.OwnLink(), nullptr, error), 0);
  ASSERT_NE(element, nullptr);
  EXPECT_EQ(element->kind, 2u);
  element->wordF = 0;  // not in the current configuration
  EXPECT_EQ(project_.nDescriptionElementByName(u"FEN_Main", &element, &project_.OwnLink(), nullptr, error), kLookupFailed);
  EXPECT_EQ(error.nCode, int32_t{kErrNotInConfiguration});
}

}  // namespace
}  // namespace projecttest
