/*
 * Walks the elements of a small application container and compares, line by line, what a visitor
 * was shown. A RecordingVisitor steers the walk with its flags and the answers of its enter
 * operations, and turns each call about a container or an element into a line of text. ElementWalk
 * writes the files and opens a new container for each recorded walk, so one case does not affect
 * the next. The last test uses a visitor of its own to read data through the element view.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/code/containers/ContainerTestSupport.h"
#include "tools/fixturekit/LibraryListWriter.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/ElementWalk.h"

namespace {

using namespace containertest;

fixture::LibraryListRecord Library(const std::u16string& name, const std::u16string& path, uint32_t flags = 0) {
  fixture::LibraryListRecord record;
  record.name = name;
  record.path = path;
  record.flags = flags;
  return record;
}

// Null gives an empty text. Each unit is cut down to a char, which is enough for the plain ASCII
// names used here.
std::string Narrow(const char16_t* text) {
  std::string out;
  for (; text && *text; ++text) out += char(*text);
  return out;
}

// Writes down what the walk shows it, one line per call.
class RecordingVisitor final : public IElementVisitor {
 public:
  explicit RecordingVisitor(uint32_t flags) : flags(flags) {}
  void NotCalled() noexcept override { lines.push_back("not called"); }
  uint32_t nFlags() noexcept override { return flags; }
  uint32_t nEnterAnyMode(IWalkContext& c) noexcept override { return Enter("any", c); }
  uint32_t nEnterTop(IWalkContext& c) noexcept override { return Enter("top", c); }
  uint32_t nEnterNested(IWalkContext& c) noexcept override { return Enter("nested", c); }
  uint32_t nEnterLibrary(IWalkContext& c) noexcept override { return Enter("library", c); }
  uint32_t nElement(IElementView& view) noexcept override {
    const std::string name = Narrow(view.pszName());
    lines.push_back("element " + name);
    // The line is written before the answer, so the aborting element is the last one listed.
    return name == abortAt ? uint32_t(kWalkAbort) : 0u;
  }
  uint32_t Enter(const char* how, IWalkContext& c) {
    const std::string name = Narrow(c.pszName());
    // The outermost container has neither name nor display path here, so its line is the operation
    // followed by two spaces and empty brackets.
    lines.push_back(std::string(how) + " " + name + " [" + Narrow(c.pszDisplayPath()) + "]");
    return name == skip ? 0u : uint32_t(kWalkEnter);
  }
  uint32_t flags;
  // These defaults match no name in the files. The outermost container's name is empty, so an
  // empty skip would keep the walk out of it.
  std::string abortAt = "(none)", skip = "(none)";
  std::vector<std::string> lines;
};

class ElementWalk : public DeviceRootTest {
 protected:
  // app.kvl: two own elements, a nested container holding one element, and
  // a library list naming lib.kvl twice (through two folders) and an
  // embedded library that has no file.
  std::u16string WriteApplication(uint32_t containerFlags) {
    KvlContainer inner;
    inner.elements.push_back(Element(u"InNested", u"", 2, "n"));
    KvlElement nested = Element(u"Sub", u"sub.kvl", kvl::kKindNested, "");
    nested.mainParts[0].data = fixture::WriteContainer(inner);

    KvlContainer app;
    app.flags = containerFlags;
    app.elements = {Element(u"First", u"", 2, "1"), nested, Element(u"Code", u"", 0x70001, "c")};
    // Lib and LibAgain differ in folder and case but end in the same file name, and only one
    // lib.kvl is written, in the device root. Flag 1 marks the embedded one.
    app.libraryList = fixture::WriteLibraryList(
        3, {Library(u"Lib", u"C:\\dev\\lib.kvl"), Library(u"LibAgain", u"D:\\other\\LIB.KVL"),
            Library(u"Inside", u"x.kvl", 1)});
    KvlContainer lib;
    lib.elements.push_back(Element(u"InLib", u"", 2, "l"));
    Put("lib.kvl", lib);
    return Put("app.kvl", app);
  }
  std::vector<std::string> Walk(RecordingVisitor& visitor, uint32_t containerFlags = 0, uint32_t* pResult = nullptr) {
    CLibraryContainer container;
    EXPECT_TRUE(container.bOpen(WriteApplication(containerFlags).c_str(), 0));
    const uint32_t result = container.nWalkElements(&visitor);
    if (pResult) *pResult = result;
    return visitor.lines;
  }
};

TEST_F(ElementWalk, VisitsWhatTheVisitorFlagsAsk) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* what;
    uint32_t flags;
    Lines lines;
  };
  // The container is written with no flags, so the last row gets not even an enter call. Code,
  // kind 0x70001, is the only element that counts as a code kind, and that restriction also keeps
  // the walk out of Sub.
  const Case cases[] = {
      {"own elements only", 0, {"any  []", "element First", "element Code"}},
      {"nested containers' elements only", kWalkNoOwnElements | kWalkNested,
       {"any  []", "nested Sub [Sub]", "element InNested"}},
      {"libraries walked once, embedded ones never opened", kWalkNoOwnElements | kWalkLibraries,
       {"any  []", "library Lib [Lib]", "element InLib"}},
      {"code kinds and no nested containers", kWalkCodeKindsOnly | kWalkNested, {"any  []", "element Code"}},
      {"containers without flag 0x200000 skipped", kWalkMarkedOnly, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingVisitor visitor(c.flags);
    uint32_t result = 99;
    EXPECT_EQ(Walk(visitor, 0, &result), c.lines);
    EXPECT_EQ(result, 0u);
  }
}

TEST_F(ElementWalk, EnterOperationFollowsTheContainerAndTheVisitor) {
  RecordingVisitor top(kWalkNoOwnElements);
  EXPECT_EQ(Walk(top, kvl::kContainerDirectoryMode2), std::vector<std::string>{"top  []"});
  // With kWalkEnterAnyMode the outermost container and the nested one are both announced through
  // nEnterAnyMode; without it this outermost container goes to nEnterTop.
  RecordingVisitor any(kWalkNoOwnElements | kWalkNested | kWalkEnterAnyMode);
  EXPECT_EQ(Walk(any, kvl::kContainerDirectoryMode2),
            (std::vector<std::string>{"any  []", "any Sub [Sub]", "element InNested"}));
}

TEST_F(ElementWalk, VisitorSkipsOrAborts) {
  RecordingVisitor skipping(kWalkNested);
  skipping.skip = "Sub";
  uint32_t result = 99;
  // Sub is stored between First and Code but is entered after them: own elements come first.
  // Skipping it leaves the enter line and drops InNested.
  EXPECT_EQ(Walk(skipping, 0, &result),
            (std::vector<std::string>{"any  []", "element First", "element Code", "nested Sub [Sub]"}));
  EXPECT_EQ(result, 0u);

  RecordingVisitor aborting(kWalkNested | kWalkLibraries);
  aborting.abortAt = "InNested";
  // The abort inside Sub ends the whole walk: Lib is not entered any more, and the walk returns
  // kWalkAbort.
  EXPECT_EQ(Walk(aborting, 0, &result),
            (std::vector<std::string>{"any  []", "element First", "element Code", "nested Sub [Sub]",
                                      "element InNested"}));
  EXPECT_EQ(result, uint32_t(kWalkAbort));
}

TEST_F(ElementWalk, ElementViewReadsThroughItsContainer) {
  struct Reader final : IElementVisitor {
    void NotCalled() noexcept override {}
    uint32_t nFlags() noexcept override { return 0; }
    uint32_t nEnterAnyMode(IWalkContext& c) noexcept override {
      project = c.pProjectElementView();
      path = Narrow(c.pszContainerPath());
      return kWalkEnter;
    }
    uint32_t nEnterTop(IWalkContext&) noexcept override { return 0; }
    uint32_t nEnterNested(IWalkContext&) noexcept override { return 0; }
    uint32_t nEnterLibrary(IWalkContext&) noexcept override { return 0; }
    uint32_t nElement(IElementView& view) noexcept override {
      CBinaryStream main, kind9;
      if (view.nKind() == 2 && view.bHasMainParts() && view.bReadMainPart(main, 0)) texts.push_back(Text(main));
      // Reads the container's kind 9 element whichever element the view stands for. So Proj adds
      // one line, Win adds "window" and that line, and Menu adds the line again.
      if (view.bReadKind9MainPart(kind9, 0)) texts.push_back("kind 9: " + Text(kind9));
      return 0;
    }
    IElementView* project = nullptr;
    std::string path;
    std::vector<std::string> texts;
  } reader;
  KvlContainer app;
  app.elements = {Element(u"Proj", u"", 4097, "p"), Element(u"Win", u"", 2, "window"), Element(u"Menu", u"", 9, "m")};
  CLibraryContainer container;
  ASSERT_TRUE(container.bOpen(Put("app.kvl", app).c_str(), 0));
  EXPECT_EQ(container.nWalkElements(&reader), 0u);
  ASSERT_NE(reader.project, nullptr);  // valid while the walk ran
  EXPECT_EQ(reader.path, "\\app.kvl");
  EXPECT_EQ(reader.texts, (std::vector<std::string>{"kind 9: m", "window", "kind 9: m", "kind 9: m"}));
}

}  // namespace
