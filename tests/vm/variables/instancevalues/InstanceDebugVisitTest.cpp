// Instances as the debugger and the value visit see them, and the reuse of
// instance blocks through the per-thread free lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/types/instances/ValueClassFixture.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/variables/storage/ValueDescription.h"

using namespace testclasses;

namespace {

// Checks what DescribeForDebugger reports for different kinds of instance, which instances bVisit
// passes to a visitor, and how pNew takes up blocks that Release gave back. SVisitLog records what
// it is shown and returns an answer the test can change. Class builds the classes and keeps them
// in a list that TearDown frees, so a test has to release its instances before it ends.
struct SDescription final : IValueDescription {
  bool bTakeRawBytes(const void*, uint32_t) noexcept override { return false; }
};

struct SVisitLog final : IVariableVisitor {
  bool bVisitValue(const char16_t*, IVariable* value, void* argument) noexcept override {
    visited.push_back(value);
    lastArgument = argument;
    return answer;
  }
  std::vector<IVariable*> visited;
  void* lastArgument = nullptr;
  bool answer = true;
};

class InstanceDebugVisit : public ::testing::Test {
 protected:
  CClassDescription* Class(const std::u16string& name, int32_t component = -1, int32_t type = -1) {
    CClassDescription* d = NewClass(name);
    Finish(d);
    // The component and type indexes are set once the class is finished, and they decide how its
    // instances are described and which free list serves them. With the default of -1 the class
    // has no component machinery.
    d->m_nOwnerComponent = component;
    d->m_nTypeIndex = type;
    d->m_pComponentClass = component >= 0 ? &machinery : nullptr;
    classes.push_back(d);
    return d;
  }
  void TearDown() override { Free(classes); }

  CValueClass machinery;
  std::vector<CClassDescription*> classes;
};

TEST_F(InstanceDebugVisit, DebuggerDescribesEachKindOfInstance) {
  CClassDescription* client = Class(u"Client");
  CInstance* plain = CInstance::pNew(client);
  SDescription d;
  ASSERT_TRUE(plain->DescribeForDebugger(&d, nullptr, nullptr));
  EXPECT_EQ(d.displayText, u"<Client>");
  EXPECT_TRUE(d.nFlags & kDescriptionHasValue);
  EXPECT_TRUE(d.nFlags & kDescriptionExpandable);
  EXPECT_EQ(d.type.nCode(), CInstance::kInstanceTypeCode);
  EXPECT_EQ(d.type.pObject(), static_cast<CKVUnknown*>(client));
  const int32_t before = client->nRefCount();
  CInstance::Release(plain, 0, nullptr, nullptr);
  EXPECT_EQ(client->nRefCount(), before - 1) << "the description's type must hold no reference";

  CInstance* record = CInstance::pNew(Class(u"Enregistrement", 7, 7));
  SDescription r;
  ASSERT_TRUE(record->DescribeForDebugger(&r, nullptr, nullptr));
  // Component 7 with type 7 is described under type code 47 with an empty text, where a plain
  // class gives the instance type code and its name in angle brackets.
  EXPECT_EQ(r.type.nCode(), 47);
  EXPECT_EQ(r.displayText, u"");
  CInstance::Release(record, 0, nullptr, nullptr);
}

TEST_F(InstanceDebugVisit, VariantMemberShowsItsWrappedValueWhenItHoldsOne) {
  CInstance* wrapped = CInstance::pNew(Class(u"MembreVariant", 0, 9));
  SDescription d;
  ASSERT_TRUE(wrapped->DescribeForDebugger(&d, nullptr, nullptr));
  EXPECT_EQ(d.displayText, u"42");
  EXPECT_FALSE(d.nFlags & kDescriptionHasValue);

  // The same instance is described again, now with machinery that reports no value. It then falls
  // back to the class name in brackets and the ordinary instance type.
  machinery.holdsValue = false;
  SDescription none;
  ASSERT_TRUE(wrapped->DescribeForDebugger(&none, nullptr, nullptr));
  EXPECT_EQ(none.displayText, u"<MembreVariant>");
  EXPECT_EQ(none.type.nCode(), CInstance::kInstanceTypeCode);
  CInstance::Release(wrapped, 0, nullptr, nullptr);
}

TEST_F(InstanceDebugVisit, VisitTellsOnlyUsableInstancesAndKeepsTheVisitorsAnswer) {
  CInstance* instance = CInstance::pNew(Class(u"Client"));
  SVisitLog log;
  int argument = 0;
  EXPECT_TRUE(instance->bVisit(&log, &argument));
  ASSERT_EQ(log.visited.size(), 1u);
  EXPECT_EQ(log.visited[0], static_cast<IVariable*>(instance));
  EXPECT_EQ(log.lastArgument, &argument);

  log.answer = false;
  EXPECT_FALSE(instance->bVisit(&log, nullptr));
  EXPECT_FALSE(instance->bVisit(nullptr, nullptr));

  // The refused visit above was logged too, so the log is emptied before checking that the calls
  // below add nothing.
  log.visited.clear();
  CXError cause;
  instance->RecordFailure(0, cause, 1, 2);
  EXPECT_FALSE(instance->bVisit(&log, nullptr));
  // The failure is dropped before the instance is destroyed, so the next refusal can come from the
  // destruction alone.
  instance->DropFailure();
  CInstance::Destroy(instance, nullptr);
  EXPECT_FALSE(instance->bVisit(&log, nullptr));
  EXPECT_TRUE(log.visited.empty()) << "failed or destroyed instances are not visited";
  // Destroy ended the object but left its block, which this call gives back.
  instance->ReleaseStorage();
}

TEST_F(InstanceDebugVisit, FreedBlocksAreReusedCleanPerClassVariant) {
  CClassDescription* base = Class(u"Objet", 3, 1);
  CClassDescription* item = Class(u"RubriqueEnregistrement", 7, 8);
  CInstance* first = CInstance::pNew(base);
  CXError cause;
  // Recording a failure leaves state on the instance, so the later checks on the reused block show
  // that it was cleared.
  first->RecordFailure(0, cause, 1, 2);
  CInstance::Release(first, 0, nullptr, nullptr);

  // This allocation comes before the one for base on purpose: if the two variants shared a list,
  // it would receive the block just freed.
  CInstance* other = CInstance::pNew(item);
  EXPECT_NE(static_cast<void*>(other), static_cast<void*>(first)) << "each variant has its own list";
  CInstance* again = CInstance::pNew(base);
  EXPECT_EQ(static_cast<void*>(again), static_cast<void*>(first));
  EXPECT_EQ(again->nObjectCount(), 1);
  EXPECT_EQ(again->nStorageCount(), 1);
  EXPECT_EQ(again->pExtensions(), nullptr);
  EXPECT_EQ(CInstance::nCheckObjectValid(again, 0, nullptr, nullptr), kInstanceUsable);
  CInstance::Release(again, 0, nullptr, nullptr);
  CInstance::Release(other, 0, nullptr, nullptr);

  CClassDescription* withData = Class(u"Donnees");
  AddVariable(withData, u"n", 0);
  // Class has already finished the class once; it is finished again so that the layout takes in
  // the added member.
  Finish(withData);
  CInstance* big = CInstance::pNew(withData);
  EXPECT_FALSE(big->nFlags() & (kInstanceFromPool | kInstanceFromItemPool)) << "blocks with members are not pooled";
  CInstance::Release(big, 0, nullptr, nullptr);
}

// An instance with up to 64 bytes of member data takes its block from the
// small-instance list, which gives a freed block back zeroed to the next
// such instance of any class; one byte more goes to the allocator.
TEST_F(InstanceDebugVisit, SmallMemberDataReusesBlocksUpTo64Bytes) {
  // The rows 64 and 65 sit on either side of the limit: 64 bytes is the largest size taken from
  // the list and 65 the first that is not.
  struct SCase {
    uint32_t nDataBytes;
    bool bPooled;
  } const kCases[] = {{4, true}, {60, true}, {64, true}, {65, false}, {200, false}};
  for (const SCase& row : kCases) {
    SCOPED_TRACE(row.nDataBytes);
    CClassDescription* cls = Class(u"Petite");
    AddVariable(cls, u"n", 0);
    // The size is set by hand, so one declared member can stand for any row's number of bytes.
    cls->m_nInstanceSize = row.nDataBytes;
    Finish(cls);
    CInstance* first = CInstance::pNew(cls);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ((first->nFlags() & kInstanceFromSmallPool) != 0, row.bPooled);
    // Filling the whole block with a non-zero byte makes any data left over from the first use
    // show up in the comparison with zeros.
    std::memset(first->pDataBase(), 0xAB, row.nDataBytes);
    CInstance::Release(first, 0, nullptr, nullptr);
    CInstance* again = CInstance::pNew(cls);
    ASSERT_NE(again, nullptr);
    // The same address is expected for pooled rows alone, since the allocator promises none. The
    // check for zeroed data below applies to both kinds.
    if (row.bPooled) EXPECT_EQ(static_cast<void*>(again), static_cast<void*>(first));
    const std::vector<uint8_t> zeros(row.nDataBytes, 0);
    EXPECT_EQ(std::memcmp(again->pDataBase(), zeros.data(), row.nDataBytes), 0) << "a reused block is zeroed";
    EXPECT_EQ(CInstance::nCheckObjectValid(again, 0, nullptr, nullptr), kInstanceUsable);
    CInstance::Release(again, 0, nullptr, nullptr);
  }
}

}  // namespace
