#include <gtest/gtest.h>

#include <cstring>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/code/project/ProjectFixture.h"

namespace projecttest {
namespace {


// The state a link of an external component writes: its name and its
// (empty) qualifier as string records.
fixture::Bytes LinkState(const std::u16string& name) {
  fixture::Bytes state = fixture::StringRecord(name);
  state.push_back(0);
  return state;
}

class ObserverDouble : public IProjectObserver {
 public:
  bool bProjectStarted(CProject&, CXError&) noexcept override {
    ++starts;
    return startAnswer;
  }
  void ProjectReleased(CProject&) noexcept override { ++releases; }
  void VisitStaticData(CProject&, IStaticDataVisitor& visitor) noexcept override {
    visitor.StaticMember(u"observer", u"globals");
  }
  int starts = 0, releases = 0;
  bool startAnswer = true;
};

class StateImageTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    WriteApplication();
    WriteComponent("App/Comp.kvl");
    CXError error;
    ASSERT_TRUE(project_.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
    ASSERT_EQ(project_.LoadedLinks().size(), 1u);
  }
  CProject project_{environment_, nullptr};
};

TEST_F(StateImageTest, TheImageNamesTheLinksLibrariesAndCodeSourcesByToken) {
  CProjectComponentLink& link = *project_.LoadedLinks()[0];
  const fixture::Bytes state = LinkState(u"Comp");
  const uint32_t n = static_cast<uint32_t>(state.size());
  CBinaryStream stream;
  CXError error;
  ASSERT_EQ(project_.nSaveState(stream, error), 0);
  uint32_t at = 0;
  EXPECT_EQ(U32(stream, at), stream.nSize());  // one block holds everything
  EXPECT_EQ(U32(stream, at += 4), 4u);         // an empty block
  EXPECT_EQ(U32(stream, at += 4), kLinkExternalLibrary);
  EXPECT_EQ(U32(stream, at += 4), 4u + n + 8u);  // the link's state, then its token
  EXPECT_EQ(std::memcmp(stream.pData() + at + 4, state.data(), n), 0);
  EXPECT_EQ(U64(stream, at + 4 + n), Token(&link));
  EXPECT_EQ(U32(stream, at += 4 + n + 8), 0u);
  const uint32_t slots = U32(stream, at += 4);
  ASSERT_EQ(slots, project_.Libraries().size());
  at += 4;
  for (uint32_t i = 0; i < slots; ++i) {
    CProjectLibrary* library = project_.pLibraryAt(i);
    ASSERT_EQ(U32(stream, at), 4u + 4u + 12u + 8u) << i;  // block { block { block { link }, library } }
    EXPECT_EQ(U64(stream, at + 12), Token(library->link));
    EXPECT_EQ(U64(stream, at + 20), Token(library));
    at += U32(stream, at);
  }
  EXPECT_EQ(U32(stream, at), project_.CodeSources().size());
  ASSERT_FALSE(project_.CodeSources().empty());
  EXPECT_EQ(U64(stream, at + 4 + 4 + 4 + 4 + 8), Token(project_.CodeSources()[0].get()));
}

TEST_F(StateImageTest, TheLinkImageHoldsEachLinkKindTokenAndState) {
  CBinaryStream stream;
  CXError error;
  ASSERT_EQ(project_.nSaveLinks(stream, error), 0);
  const fixture::Bytes state = LinkState(u"Comp");
  const uint32_t n = static_cast<uint32_t>(state.size());
  ASSERT_EQ(stream.nSize(), 4u + 4u + 4u + 12u + n + 4u);
  EXPECT_EQ(U32(stream, 0), stream.nSize());
  EXPECT_EQ(U32(stream, 8), kLinkExternalLibrary);
  EXPECT_EQ(U32(stream, 12), 12u + n);
  EXPECT_EQ(U64(stream, 16), Token(project_.LoadedLinks()[0].get()));
  EXPECT_EQ(std::memcmp(stream.pData() + 24, state.data(), n), 0);
  EXPECT_EQ(U32(stream, 24 + n), 0u);
}

TEST_F(StateImageTest, TheObserverIsToldOfTheStartOnceAndOfTheRelease) {
  ObserverDouble observer;
  project_.SetObserver(&observer);
  CXError error;
  ASSERT_TRUE(project_.bStartProject(error));
  ASSERT_TRUE(project_.bStartProject(error));
  EXPECT_EQ(observer.starts, 1);
  project_.ReleaseProject();
  EXPECT_EQ(observer.releases, 1);
  EXPECT_EQ(project_.pObserver(), nullptr);

  CProject refused(environment_, nullptr);
  ObserverDouble refusing;
  refusing.startAnswer = false;
  refused.SetObserver(&refusing);
  EXPECT_FALSE(refused.bStartProject(error));
}

// The code image: the code instances' image and, only when it succeeded,
// the class table's, each after an empty block.
TEST_F(StateImageTest, TheCodeImageStopsAfterAFailedInstanceImage) {
  struct Case {
    int32_t instanceError;
    std::vector<uint32_t> words;
  } cases[] = {{0, {20, 4, 0xC0DE, 4, 0xC1A5}}, {1139, {12, 4, 0xC0DE}}};
  for (const Case& c : cases) {
    runtime_.codeImageError = c.instanceError;
    CBinaryStream stream;
    CXError error;
    EXPECT_EQ(project_.nSaveProjectCode(stream, error), c.instanceError);
    ASSERT_EQ(stream.nSize(), 4 * c.words.size());
    for (uint32_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(U32(stream, 4 * i), c.words[i]) << i;
  }
}

class StaticDataRecorder : public IStaticDataVisitor {
 public:
  void CodeSource(const std::u16string& name, const CCodeSource&) noexcept override { seen.push_back(u"code " + name); }
  void StaticMember(const std::u16string& owner, const std::u16string& member) noexcept override {
    seen.push_back(owner + u"." + member);
  }
  std::vector<std::u16string> seen;
};

TEST_F(StateImageTest, TheStaticDataWalkGivesTheObserversDataThenCodeSourcesThenStaticMembers) {
  ObserverDouble observer;
  for (bool observed : {false, true}) {
    project_.SetObserver(observed ? &observer : nullptr);
    StaticDataRecorder recorder;
    project_.WalkStaticData(recorder);
    const size_t first = observed ? 1 : 0;
    ASSERT_EQ(recorder.seen.size(), first + project_.CodeSources().size() + project_.Classes().size());
    if (observed) EXPECT_EQ(recorder.seen[0], u"observer.globals");
    EXPECT_EQ(recorder.seen.back(), u"CClient.gnCount");
    for (size_t i = 0; i < project_.CodeSources().size(); ++i)
      EXPECT_EQ(recorder.seen[first + i], u"code " + project_.CodeSources()[i]->name);
  }
  project_.SetObserver(nullptr);
}

}  // namespace
}  // namespace projecttest
