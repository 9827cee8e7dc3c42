// The globals of a chain of contexts listed for the debugger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/interpreter/support/TestProject.h"
#include "vm/interpreter/debugging/DebuggerGlobals.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/code/codemodules/CodeModule.h"

using sourcetest::CTestProject;

namespace {

// Deletes itself on Release, so it must come from new and may not be touched afterwards.
class CDescription final : public IDebuggerVariable {
 public:
  explicit CDescription(std::u16string name) : name(std::move(name)) {}
  void Release() noexcept override { delete this; }
  std::u16string name;
};

class CDebugger final : public CDebuggerLink {
 public:
  bool bStop(SThreadRecord*, int32_t, int32_t, int32_t) noexcept override { return true; }
  bool bFindBreakpoint(const CRunningCode&, int32_t*) noexcept override { return false; }
  void NotifyError(bool, CXError*, CExecContext*) noexcept override {}
  // Each call makes a new object; whoever ends up with it in the list has to release it.
  IDebuggerVariable* pDescribeGlobal(const char16_t* pszName) noexcept override {
    return new CDescription(pszName);
  }
};

// Keeps the names that do not start with "tmp".
class CFilter final : public IDebuggerVariableFilter {
 public:
  bool bAccepts(IDebuggerVariable* pVariable) noexcept override {
    // The cast holds because every description here comes from the debugger above. Searching
    // backwards from position 0 tests the prefix alone: "tmpCount" gives 0 and is dropped, "Total"
    // finds nothing and is kept.
    return static_cast<CDescription*>(pVariable)->name.rfind(u"tmp", 0) != 0;
  }
};

void AddGlobal(CExecContext& context, const char16_t* pszName) {
  SCodeVariable declaration;
  declaration.pszName = pszName;
  declaration.nTypeCode = 8;
  declaration.nStorageSize = 4;
  declaration.type = CValueType(8, 0);
  CXError error;
  // Room for one more variable is reserved before the binding takes it.
  ASSERT_TRUE(context.m_pDefaultInstance->frame.bReserve(1));
  ASSERT_TRUE(context.m_pDefaultInstance->frame.bBind(declaration, nullptr, &context, &error));
}

// Copies each name before releasing its object, then empties the list so that no released pointer
// remains for the next listing.
std::vector<std::u16string> NamesOf(std::vector<IDebuggerVariable*>& list) {
  std::vector<std::u16string> names;
  for (IDebuggerVariable* p : list) {
    names.push_back(static_cast<CDescription*>(p)->name);
    p->Release();
  }
  list.clear();
  return names;
}

TEST(DebuggerGlobalsTest, OwnersOfTheSameProjectAreListedOnceEach) {
  CDebugger debugger, otherDebugger;
  CTestProject project(&debugger), other(&otherDebugger);
  CExecContext first(nullptr, nullptr, nullptr, nullptr, 5, pNewProjectLink(&project));
  CExecContext second(nullptr, nullptr, nullptr, nullptr, 5, pNewProjectLink(&project));
  CExecContext foreign(nullptr, nullptr, nullptr, nullptr, 5, pNewProjectLink(&other));
  AddGlobal(first, u"Total");
  AddGlobal(first, u"tmpCount");
  AddGlobal(second, u"Customer");
  AddGlobal(foreign, u"Hidden");
  CFilter filter;
  std::vector<IDebuggerVariable*> list;

  // Each other's owners: the walk ends where it began.
  first.m_pOwnerContext = &second;
  second.m_pOwnerContext = &first;
  // The result is the context at which the walk ended, here the starting one again. tmpCount is
  // missing from the names because of the filter.
  EXPECT_EQ(pListGlobalsForDebugger(&first, &filter, &list), &first);
  EXPECT_EQ(NamesOf(list), (std::vector<std::u16string>{u"Total", u"Customer"}));
  // This option bit must be clear once the walk has returned.
  EXPECT_EQ(first.m_nOptions & 2u, 0u);

  // An owner of another project is not listed: the walk stops there.
  second.m_pOwnerContext = &foreign;
  // The context that stopped the walk is returned, and its global Hidden is not in the list.
  EXPECT_EQ(pListGlobalsForDebugger(&second, &filter, &list), &foreign);
  EXPECT_EQ(NamesOf(list), (std::vector<std::u16string>{u"Customer"}));
  foreign.m_pOwnerContext = nullptr;
  // Started from the foreign context, the same global is listed, and null marks the end of the
  // chain.
  EXPECT_EQ(pListGlobalsForDebugger(&foreign, &filter, &list), nullptr);
  EXPECT_EQ(NamesOf(list), (std::vector<std::u16string>{u"Hidden"}));

  // Undoes the links so that no context is destroyed while another still names it as owner.
  first.m_pOwnerContext = second.m_pOwnerContext = nullptr;
}

}  // namespace
