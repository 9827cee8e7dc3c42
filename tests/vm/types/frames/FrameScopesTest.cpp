/*
 * Checks how a procedure frame resolves names, and what it reports, shares and writes out about
 * its locals. The fixture allocates a frame of two locals; the tests then bind parameters into it
 * or open scopes on it, and look names up. A lookup goes through the open scopes from the
 * innermost outwards before it reaches the frame's own locals, and an observer can answer as well.
 * Variables found this way are counted references, so each lookup has to be paired with a release.
 * The frame goes back to the allocator it came from.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "vm/types/frames/FrameAllocator.h"
#include "vm/types/frames/ProcFrame.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

const CValueType kInt32(8, 0);

// The storage offset is 0 in each descriptor, so two parameters bound by value in one frame would
// name the same bytes. The tests bind at most one by value; a second one goes by reference.
SParameterDescriptor Local(const char16_t* pszName, uint32_t nFlags = 0) {
  return SParameterDescriptor{pszName, pszName, 1, 8, 4, kInt32, nFlags, 0, nullptr};
}

CStackEntry Int(int32_t n) {
  CStackEntry entry;
  entry.SetInt32(n);
  return entry;
}

int32_t ReadInt(CVariable* pVariable) {
  CStackEntry entry;
  entry.SetEmpty();
  EXPECT_TRUE(pVariable->bGetPropriete(&entry, nullptr, nullptr, 0));
  return entry.Get<int32_t>();
}

// Records what the frame tells it; answers lookups of one name.
struct RecordingObserver final : IFrameObserver {
  // Only counts the call: the observer lives on the test's stack and must not be deleted here.
  void Release() noexcept override { ++nReleases; }
  void LocalBound(const char16_t* pszName, CVariable* pVariable) noexcept override {
    // A string cannot be built from a null pointer, so a missing name is recorded as an empty one.
    bound.emplace_back(pszName ? pszName : u"");
    pLastBound = pVariable;
  }
  CVariable* pFindLocal(const char16_t* pszName) noexcept override {
    if (!pOwn || std::u16string_view(pszName) != u"seen") return nullptr;
    // The caller releases what a lookup returns, so a count is added for it; without this, Find
    // would use up the test's own reference.
    pOwn->AddRef();
    return pOwn;
  }
  std::vector<std::u16string> bound;
  CVariable* pLastBound = nullptr;
  CVariable* pOwn = nullptr;
  int nReleases = 0;
};

class FrameScopesTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(frame.bAllocate(2, 16, nullptr, 0, 0, allocator, &error)); }
  void TearDown() override { frame.Release(allocator); }

  // Gives the lookup's count back at once. The pointer returned stays usable only while the frame,
  // a scope or the test still holds the variable.
  CVariable* Find(const char16_t* pszName) {
    CVariable* pFound = frame.pFindLocal(pszName);
    if (pFound) pFound->Release();
    return pFound;
  }

  CFrameAllocator allocator;
  CProcFrame frame;
  CXError error;
};

TEST_F(FrameScopesTest, InnerScopesHideOuterNamesAndLocals) {
  CStackEntry seven = Int(7);
  ASSERT_TRUE(frame.bBindParameter(Local(u"n"), 0, &seven, nullptr, 0, &error));
  // Room for two variables of 4 bytes each, 8 in all.
  SFrameScope* pOuter = frame.pOpenScope(2, 8);
  ASSERT_NE(nullptr, pOuter);
  ASSERT_TRUE(frame.AddScopeVariable(pOuter, Local(u"n"), &error));
  ASSERT_TRUE(frame.AddScopeVariable(pOuter, Local(u"m"), &error));
  // A third variable does not fit the scope.
  EXPECT_FALSE(frame.AddScopeVariable(pOuter, Local(u"k"), &error));
  SFrameScope* pInner = frame.pOpenScope(1, 4);
  ASSERT_TRUE(frame.AddScopeVariable(pInner, Local(u"m"), &error));

  // Scope variables start at the type's default and are found innermost first.
  EXPECT_EQ(0, ReadInt(Find(u"n")));
  EXPECT_EQ(pOuter->ppVariables[0], Find(u"n"));
  EXPECT_EQ(pInner->ppVariables[0], Find(u"m"));
  EXPECT_EQ(u"m", std::u16string(pInner->ppVariables[0]->m_name.pszGet()));

  frame.CloseScope();
  // With the inner scope gone, the outer scope's m, its second variable, is visible again.
  EXPECT_EQ(pOuter->ppVariables[1], Find(u"m"));
  frame.CloseScope();
  // Without scopes the frame's own local answers again.
  EXPECT_EQ(frame.pLocal(0), Find(u"n"));
  // The local kept its 7 while the scope's n, which read 0, was hiding it.
  EXPECT_EQ(7, ReadInt(Find(u"n")));
  EXPECT_EQ(nullptr, Find(u"m"));
}

TEST_F(FrameScopesTest, ObserverIsToldOfBindingsAsksLookupsAndIsReleased) {
  RecordingObserver observer;
  int32_t nOwn = 5;
  observer.pOwn = pAllocVariable(kInt32, &nOwn, nullptr, 0);
  // Set before the first binding, so that both bindings are reported.
  frame.SetObserver(&observer);
  CStackEntry three = Int(3);
  ASSERT_TRUE(frame.bBindParameter(Local(u"a"), 0, &three, nullptr, 0, &error));
  int32_t nCaller = 1;
  CVariable* pCaller = pAllocVariable(kInt32, &nCaller, nullptr, 0);
  CStackEntry reference;
  SetVariableSlot(&reference, pCaller, kSlotVariableRef);
  ASSERT_TRUE(frame.bBindParameter(Local(u"b", kParamByReference), 1, &reference, nullptr, 0, &error));
  EXPECT_EQ((std::vector<std::u16string>{u"a", u"b"}), observer.bound);
  // For a parameter by reference the observer is given the caller's variable itself.
  EXPECT_EQ(pCaller, observer.pLastBound);

  EXPECT_EQ(observer.pOwn, Find(u"seen"));
  // TearDown releases the frame again when the observer no longer exists, so this first release
  // must also make the frame forget it.
  frame.Release(allocator);
  EXPECT_EQ(1, observer.nReleases);
  reference.Clear(nullptr);
  pCaller->Release();
  observer.pOwn->Release();
}

TEST_F(FrameScopesTest, CopiedLayoutSharesLocalsAndNames) {
  CStackEntry four = Int(4);
  ASSERT_TRUE(frame.bBindParameter(Local(u"x"), 1, &four, nullptr, 0, &error));
  CProcFrame copy;
  ASSERT_TRUE(copy.bCopyLayout(frame, allocator, &error));
  EXPECT_EQ(2, copy.nState());
  // 16 bytes of storage and 96 for each of the two locals: 16 + 192 = 208.
  EXPECT_EQ(16u + 96u * 2, copy.nBlockSize());
  EXPECT_EQ(frame.pLocal(1), copy.pLocal(1));
  EXPECT_EQ(frame.pLocal(1), copy.pFindLocal(u"x"));
  // The lookup just above went to pFindLocal directly, not through Find, so its count is given
  // back here. Both frames share the variable, so either pointer would do.
  frame.pLocal(1)->Release();
  copy.Release(allocator);
}

TEST_F(FrameScopesTest, WrittenFrameHoldsCountsVariablesAndLocals) {
  CStackEntry nine = Int(9);
  ASSERT_TRUE(frame.bBindParameter(Local(u"q"), 0, &nine, nullptr, 0, &error));
  CBinaryStream stream;
  // A null answer means success.
  ASSERT_EQ(nullptr, frame.nWriteToStream(stream, nullptr));
  ASSERT_EQ(stream.nSize(), stream.nPosition());

  // Writing left the position at the end, so reading has to start over.
  stream.bSetPosition(0);
  EXPECT_EQ(stream.nSize(), stream.ReadInt32());  // the outer block spans everything
  EXPECT_EQ(2u, stream.ReadInt32());              // locals
  EXPECT_EQ(1u, stream.ReadInt32());              // variable blocks taken
  EXPECT_EQ(16u, stream.ReadInt32());             // storage
  EXPECT_EQ(0u, stream.ReadInt32());              // procedure record
  EXPECT_EQ(16u + 96u * 2, stream.ReadInt32());   // block size
  // The variable block: its value at offset 0 of the frame block, its kind.
  const uint32_t nVariableStart = stream.nPosition();
  // The start was noted before this read because a block's size includes its own 4 bytes, as the
  // outer block's does. Six numbers of 4 bytes come first, so the block starts at 24.
  const uint32_t nVariableSize = stream.ReadInt32();
  EXPECT_EQ(0u, stream.ReadInt64());
  EXPECT_EQ(uint32_t(frame.pLocal(0)->nKind()), stream.ReadInt32());
  // Past the variable block: one block per local, the first naming the
  // variable by its address, the second (never bound) by none.
  stream.bSetPosition(nVariableStart + nVariableSize - 8);
  // The last 8 bytes of the variable block hold the variable's address, the same value by which
  // the local's block names it below.
  EXPECT_EQ(uint64_t(reinterpret_cast<uintptr_t>(frame.pLocal(0))), stream.ReadInt64());
  // Skips the size at the head of the first local's block.
  stream.ReadInt32();
  EXPECT_EQ(uint64_t(reinterpret_cast<uintptr_t>(frame.pLocal(0))), stream.ReadInt64());
  CRefString name;
  ASSERT_TRUE(stream.bReadRefString(name));
  EXPECT_EQ(u"q", std::u16string(name.pszGet()));
  stream.ReadInt32();
  EXPECT_EQ(0u, stream.ReadInt64());
}

TEST(FrameScopeNames, NextNameSkipsEmptySlots) {
  const char16_t* names[] = {nullptr, u"a", u"", u"b", nullptr};
  // The cursor carries the place between calls. The first call passes the null and returns a, the
  // second passes the empty name and returns b, and the third passes the last null and ends the
  // loop.
  uint32_t nCursor = 0;
  std::vector<std::u16string> seen;
  while (const char16_t* psz = pszNextScopeName(names, 5, &nCursor)) seen.emplace_back(psz);
  EXPECT_EQ((std::vector<std::u16string>{u"a", u"b"}), seen);
  // Asking again after the end still gives null.
  EXPECT_EQ(nullptr, pszNextScopeName(names, 5, &nCursor));
}

}  // namespace
