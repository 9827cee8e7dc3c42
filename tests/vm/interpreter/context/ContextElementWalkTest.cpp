// The walk of the project's elements a component asks of a context: full
// names built from the parent's name, the visitor's answer stopping the
// walk, a named element that does not exist answered 0.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/elements/ElementNameWalk.h"
#include "vm/interpreter/context/IExecContext.h"

namespace {

// The project's element lists of the test: names under a parent ("" for
// the project's own), and the flags the last walk was asked with.
std::map<std::u16string, std::vector<std::u16string>> gElements;
uint32_t gnAskedFlags = 0;

bool bWalkTestElements(const std::u16string& parent, uint32_t nFlags,
                       const std::function<bool(const std::u16string&)>& visit) {
  gnAskedFlags = nFlags;
  const auto found = gElements.find(parent);
  if (found == gElements.end()) return false;
  for (const std::u16string& name : found->second)
    if (!visit(name)) break;
  return true;
}

class CRecordingVisitor final : public IElementNameVisitor {
 public:
  int32_t nOnElement(const char16_t* pszName, const char16_t* pszParent, uint32_t nFlags) noexcept override {
    names.emplace_back(pszName);
    parents.emplace_back(pszParent);
    flags = nFlags;
    return names.size() < nStopAfter ? 1 : 0;
  }
  std::vector<std::u16string> names;
  std::vector<std::u16string> parents;
  uint32_t flags = 0;
  size_t nStopAfter = 100;
};

class ContextElementWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pfSaved = InstallProjectElementWalk(bWalkTestElements);
    gElements = {{u"", {u"WIN_Main", u"Report1"}}, {u"WIN_Main", {u"BTN_OK", u"EDT_Name"}}};
  }
  void TearDown() override { InstallProjectElementWalk(m_pfSaved); }
  int32_t nWalk(const char16_t* pszName, uint32_t nFlags) {
    return static_cast<IExecContext&>(h.context).nForEachElementByName(&visitor, pszName, nFlags);
  }

  CInterpreterHarness h;
  CRecordingVisitor visitor;
  PFProjectElementWalk m_pfSaved = nullptr;
};

TEST_F(ContextElementWalkTest, TheProjectsOwnElementsByTheirNames) {
  EXPECT_EQ(nWalk(nullptr, 0x6), kElementWalkDone);
  EXPECT_EQ(kElementWalkDone, 1) << "components read 1 as a full walk";
  EXPECT_EQ(visitor.names, (std::vector<std::u16string>{u"WIN_Main", u"Report1"}));
  EXPECT_EQ(visitor.parents, (std::vector<std::u16string>{u"", u""}));
  EXPECT_EQ(visitor.flags, 0x6u);
  EXPECT_EQ(gnAskedFlags, 0x6u);
}

TEST_F(ContextElementWalkTest, SubElementsNamedAfterTheirParent) {
  EXPECT_EQ(nWalk(u"WIN_Main", 0x2), kElementWalkDone);
  EXPECT_EQ(visitor.names, (std::vector<std::u16string>{u"WIN_Main.BTN_OK", u"WIN_Main.EDT_Name"}));
  EXPECT_EQ(visitor.parents, (std::vector<std::u16string>{u"WIN_Main", u"WIN_Main"}));
}

TEST_F(ContextElementWalkTest, TheVisitorStopsTheWalk) {
  visitor.nStopAfter = 1;
  EXPECT_EQ(nWalk(u"", 0x2), kElementWalkStopped);
  EXPECT_EQ(visitor.names.size(), 1u);
}

TEST_F(ContextElementWalkTest, AnUnknownParentIsNotFound) {
  EXPECT_EQ(nWalk(u"WIN_Other", 0x2), kElementWalkNotFound);
  EXPECT_TRUE(visitor.names.empty());
  EXPECT_EQ(static_cast<IExecContext&>(h.context).nForEachElementByName(nullptr, u"WIN_Other", 0),
            kElementWalkNotFound);
}

TEST_F(ContextElementWalkTest, WithoutAVisitorTheWalkShowsNothing) {
  EXPECT_EQ(static_cast<IExecContext&>(h.context).nForEachElementByName(nullptr, u"WIN_Main", 0), kElementWalkDone);
}

TEST_F(ContextElementWalkTest, WithoutElementListsOnlyTheProjectItselfIsThere) {
  InstallProjectElementWalk(nullptr);
  EXPECT_EQ(nWalk(nullptr, 0x2), kElementWalkDone);
  EXPECT_EQ(nWalk(u"WIN_Main", 0x2), kElementWalkNotFound);
  EXPECT_TRUE(visitor.names.empty());
}

}  // namespace
