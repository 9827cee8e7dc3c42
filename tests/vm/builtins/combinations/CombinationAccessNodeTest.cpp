// The node that reads and writes one member of a combination variable as a
// truth value.
#include <gtest/gtest.h>

#include <cstring>

#include "common/errors/CXError.h"
#include "tests/vm/builtins/combinations/CombinationFixture.h"
#include "vm/types/state/StackEntry.h"
#include "vm/builtins/combinations/CombinationAccessNode.h"

namespace {

using combinations::CCombinationTest;

// The variable works on the member "storage" instead of memory of its own, so tests can set and
// inspect its contents without going through the node under test.
class CombinationAccessNodeTest : public CCombinationTest {
 protected:
  void SetUp() override {
    CCombinationTest::SetUp();
    variable = pAllocVariable(CValueType(kTypeCombination, uint32_t(reinterpret_cast<uintptr_t>(style))), &storage,
                              nullptr, 0);
    ASSERT_NE(variable, nullptr);
  }
  void TearDown() override {
    // The variable goes before the base fixture releases the style that its type refers to.
    variable->Release();
    CCombinationTest::TearDown();
  }
  // The node of the style's member of that index.
  CCombinationAccessNode* Node(size_t nMember) {
    // The set is released once the node exists, so the node has to keep its own reference for as
    // long as it lives.
    CCombinationSet* set = pMemberSet(*style->Members()[nMember], this, nullptr);
    CCombinationAccessNode* node = CCombinationAccessNode::pCreate(variable, set);
    set->Release();
    return node;
  }
  // Writes the slot directly. The empty combination is stored as a null pointer, and any other as
  // the set the style keeps, so the slot does not depend on the local value that goes away here.
  void Store(const char16_t* text) {
    CCombinationValue value = Value(*style, text);
    storage = value.bEmpty() ? nullptr : style->pKeptSet(*value.pSet());
  }
  std::u16string Stored() const {
    CCombinationValue value;
    // Shares the set in the slot instead of taking it over, so looking at the contents leaves the
    // variable's own set in place.
    value.Share(storage);
    return Text(value);
  }
  // Returns whether the read succeeded and gives the truth value through pbHeld, which stays
  // untouched on failure.
  static bool bRead(CVariable* node, bool* pbHeld, CXError* pError = nullptr) {
    CStackEntry entry;
    entry.SetEmpty();
    if (!node->bGetPropriete(&entry, nullptr, pError, 0)) return false;
    EXPECT_EQ(entry.nKind(), 1);
    *pbHeld = entry.Get<int32_t>() != 0;
    return true;
  }

  // The variable's slot: a null pointer means that no member is held.
  CCombinationSet* storage = nullptr;
  CVariable* variable = nullptr;
};

// A slot read from the variable carries the variable's type, so that a
// variable of the same type takes it as a set, not by its names.
TEST_F(CombinationAccessNodeTest, ASlotReadFromTheVariableKeepsItsType) {
  Store(u"Gras+Italique");
  CStackEntry entry;
  entry.SetEmpty();
  ASSERT_TRUE(variable->bGetPropriete(&entry, nullptr, nullptr, 0));
  EXPECT_EQ(entry.nKind(), kTypeCombination);
  EXPECT_EQ(entry.m_type.pObject(), style);
  // The very same set, not an equal copy.
  EXPECT_EQ(entry.pPointer(), storage);
  entry.Clear(nullptr);
}

TEST_F(CombinationAccessNodeTest, ReadsWhetherTheVariableHoldsTheMember) {
  Store(u"Gras+Italique");
  // The numbers are positions in the style's member list, starting at 0. The composite counts as
  // held because both of its parts are.
  struct Row {
    size_t nMember;
    bool bHeld;
  } rows[] = {{0, true}, {1, true}, {2, false}, {3, true} /* composite Gras+Italique */};
  for (const Row& r : rows) {
    CCombinationAccessNode* node = Node(r.nMember);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->nKind(), 33);
    // Starts as the opposite of the expected answer, so a read that succeeds without storing
    // anything fails the test.
    bool bHeld = !r.bHeld;
    ASSERT_TRUE(bRead(node, &bHeld));
    EXPECT_EQ(bHeld, r.bHeld) << r.nMember;
    CVariable* clone = node->pClone();
    ASSERT_TRUE(bRead(clone, &bHeld));
    EXPECT_EQ(bHeld, r.bHeld) << "the clone stands for the same member";
    clone->Release();
    node->Release();
  }
  Store(u"");
  CCombinationAccessNode* node = Node(0);
  // Starts as true for the same reason: the expected answer is false.
  bool bHeld = true;
  ASSERT_TRUE(bRead(node, &bHeld));
  EXPECT_FALSE(bHeld) << "the empty combination holds nothing";
  node->Release();
}

TEST_F(CombinationAccessNodeTest, WritingATruthValueSetsOrClearsTheMember) {
  // Each row stores its own starting text, so the rows are independent. Clearing member 0 of
  // "Gras+Italique" leaves "Italique", and clearing the last member leaves the empty text. The
  // refused row expects its starting text back, because a failed write must not change the
  // variable.
  struct Row {
    const char16_t* before;
    size_t nMember;
    int32_t nWritten;  // as an integer: any non-zero value is true
    bool bDone;
    const char16_t* after;
  } rows[] = {
      {u"Italique", 0, 1, true, u"Gras+Italique"},
      {u"Gras+Italique", 0, 0, true, u"Italique"},
      {u"Gras", 0, 0, true, u""},
      {u"Gras", 0, 5, true, u"Gras"},        // already there
      {u"", 1, 1, true, u"Italique"},
      {u"Gras", 2, 1, false, u"Gras"},       // Souligné may not go with Gras
  };
  for (const Row& r : rows) {
    Store(r.before);
    CCombinationAccessNode* node = Node(r.nMember);
    CStackEntry written;
    written.SetInt32(r.nWritten);
    CXError error;
    EXPECT_EQ(node->bSetPropriete(written, nullptr, &error, 0), r.bDone) << error.nCode;
    // The error is checked only for the refusal, which must name the incompatibility and not some
    // general failure.
    if (!r.bDone) {
      EXPECT_EQ(error.nCode, kErrIncompatibleMembers);
    }
    EXPECT_EQ(Stored(), r.after);
    node->Release();
  }
  // A value that is no truth value changes nothing.
  Store(u"Gras");
  CCombinationAccessNode* node = Node(1);
  const void* notTruth = style;
  CStackEntry written;
  // Builds an entry of the combination type by hand, with the type pointer as its raw content, to
  // get a value of a kind that the node must reject.
  written.SetRaw(kTypeCombination, &notTruth, sizeof notTruth, 0);
  CXError error;
  EXPECT_FALSE(node->bSetPropriete(written, nullptr, &error, 0));
  EXPECT_NE(error.nCode, 0u);
  EXPECT_EQ(Stored(), u"Gras");
  node->Release();
}

}  // namespace
