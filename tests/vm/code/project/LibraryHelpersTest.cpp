/*
 * Checks how a project searches and walks several libraries, using the application's library and a
 * second one attached after it. Both hold a window FEN_Main with different contents, "win" and
 * "two", so the bytes loaded tell which library answered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/code/project/ProjectFixture.h"
#include "vm/code/containers/ElementWalk.h"
#include "vm/code/containers/SharedLibraryContainer.h"

namespace projecttest {
namespace {

// Counts the elements it sees; aborts at the named one.
class CountingVisitor : public IElementVisitor {
 public:
  void NotCalled() noexcept override {}
  uint32_t nFlags() noexcept override { return 0; }
  uint32_t nEnterAnyMode(IWalkContext&) noexcept override { return kWalkEnter; }
  uint32_t nEnterTop(IWalkContext&) noexcept override { return kWalkEnter; }
  uint32_t nEnterNested(IWalkContext&) noexcept override { return kWalkEnter; }
  uint32_t nEnterLibrary(IWalkContext&) noexcept override { return kWalkEnter; }
  uint32_t nElement(IElementView& view) noexcept override {
    names.emplace_back(view.pElement()->name);
    // The name is recorded before the abort, so the aborting element is the last one in the list.
    return names.back() == abortAt ? uint32_t{kWalkAbort} : 0u;
  }
  std::vector<std::u16string> names;
  std::u16string abortAt;
};

class LibraryHelpersTest : public ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    WriteApplication();
    WriteComponent("App/Comp.kvl");
    fixture::KvlContainer second;
    second.elements.push_back(Element(u"FEN_Main", 2, {'t', 'w', 'o'}));
    fixture::KvlElement special = Element(u"Special", 9, {'s'});
    second.elements.push_back(special);
    fixture::KvlElement nested = Element(u"Inner", 0xD0001, {'n', 'e', 's', 't'});
    second.elements.push_back(nested);
    // An element kept as a project element file: its execution part is the
    // file's part of kind 1.
    fixture::KvlElement stored = Element(u"FEN_Stored", 2,
                                         fixture::WriteElementFile(2, {{3, {'d'}}, {1, {'e', 'x', 'e'}}}));
    stored.flags = 5;
    second.elements.push_back(stored);
    WriteHost("App/Second.kvl", fixture::WriteContainer(second));
    CXError error;
    ASSERT_TRUE(project_.bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
    // Attached after the application's library, so a plain search meets the application's FEN_Main
    // first.
    ASSERT_NE(project_.pOpenAndAttachLibrary(u"\\App\\Second.kvl", error), nullptr) << error.nCode;
  }
  void TearDown() override {
    // The list belongs to the thread and outlives the fixture; left in place, it would change the
    // search order of later tests on this thread.
    SetPreferredLibraries({});
    ProjectTest::TearDown();
  }

  std::string FindWindow(const std::u16string& name) {
    CBinaryStream part;
    CElementRequest request;
    InitElementRequest(request, nullptr, 0);
    request.logicalName = name;
    request.kind = 2;
    request.target = &part;
    CXError error;
    // An empty string stands for not found, so a failed search shows up as a mismatch in the
    // comparison.
    if (project_.nLoadProjectElement(request, &project_.OwnLink(), error) != kLookupFound) return "";
    return std::string(reinterpret_cast<const char*>(part.pData()), part.nSize());
  }

  CProject project_{environment_, nullptr};
};

TEST_F(LibraryHelpersTest, ThePreferredLibrariesOfTheThreadAreSearchedFirst) {
  // The library attached last has the highest index.
  const uint32_t second = static_cast<uint32_t>(project_.Libraries().size() - 1);
  EXPECT_EQ(FindWindow(u"FEN_Main"), "win");
  SetPreferredLibraries({99, second});  // an index without a library is passed over
  EXPECT_EQ(FindWindow(u"FEN_Main"), "two");
  std::string seenByOtherThread;
  // The new thread has set no list of its own, so it gets the normal order while this thread's
  // list is still in force.
  std::thread([&] { seenByOtherThread = FindWindow(u"FEN_Main"); }).join();
  EXPECT_EQ(seenByOtherThread, "win");  // the list is the calling thread's
}

TEST_F(LibraryHelpersTest, AnElementStoredAsAnElementFileGivesItsExecutionPart) {
  // The file holds a part of kind 3 with "d" ahead of the part of kind 1; only the contents of the
  // latter are returned, without the file around them.
  EXPECT_EQ(FindWindow(u"FEN_Stored"), "exe");
}

TEST_F(LibraryHelpersTest, SpecialElementsNestedContainersAndTheWalkOverEveryLibrary) {
  std::vector<SLibraryPlace> places;
  project_.CollectSpecialElements(9, places);
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(std::u16string(places[0].element->name), u"Special");
  // The list is neither cleared nor extended, so the entry for kind 9 remains and is used below.
  project_.CollectSpecialElements(2, places);  // not a special kind
  EXPECT_EQ(places.size(), 1u);

  SLibraryPlace nested;
  // The element is stored as "Inner"; the search ignores case.
  ASSERT_TRUE(project_.bFindNestedContainer(u"inner", nested));
  EXPECT_EQ(nested.container, places[0].container);
  CBinaryStream part;
  ASSERT_TRUE(nested.container->bReadMainPart(nested.element, part, 0, nullptr));
  // The position is absolute: the offset of the first main part, converted by the container that
  // holds it.
  EXPECT_EQ(nested.position, nested.container->nAbsolute(nested.element->mainParts[0].offset));
  EXPECT_FALSE(project_.bFindNestedContainer(u"Nowhere", nested));

  CountingVisitor visitor;
  EXPECT_EQ(project_.nForEachLibrary(visitor), 1u);
  // Every library is walked: the application's and the second's elements.
  EXPECT_NE(std::find(visitor.names.begin(), visitor.names.end(), u"CClient"), visitor.names.end());
  EXPECT_NE(std::find(visitor.names.begin(), visitor.names.end(), u"FEN_Stored"), visitor.names.end());
  CountingVisitor aborting;
  aborting.abortAt = u"CClient";
  // A complete walk returns 1, while an abort ends it and comes back as the result.
  EXPECT_EQ(project_.nForEachLibrary(aborting), uint32_t{kWalkAbort});
  EXPECT_EQ(aborting.names.back(), u"CClient");
}

}  // namespace
}  // namespace projecttest
