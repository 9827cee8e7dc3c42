// The context's operation table as other libraries call it: by position,
// with words for arguments.
#include <gtest/gtest.h>

#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"

namespace {

// Drives a database context as a foreign library would: an operation is picked by its number in
// pOperations, and its arguments and answer travel as bare machine words. The fixture's manager
// creates the context, and the tests compare the returned word with the status and last error that
// the same call left behind. Errors therefore have to be read before the next operation runs. Each
// test gives up its own reference before it ends, and the context pointer is dead once that answer
// is 0.
class ContextOperationTable : public ::testing::Test {
 protected:
  // The face is passed as the operation's own first argument, followed by three words from the
  // test and three zeros. The position is not range-checked here, so it must stay below
  // kContextOperationCount.
  uintptr_t nCall(IDatabaseContextFace* face, uint32_t position, uintptr_t a1 = 0, uintptr_t a2 = 0,
                  uintptr_t a3 = 0) {
    return face->pOperations[position](face, a1, a2, a3, 0, 0, 0);
  }
  CEngineManager manager_;
};

TEST_F(ContextOperationTable, EveryPositionAnswersAsItsKindSays) {
  CDatabaseContext* context = manager_.pCreateContext();
  IDatabaseContextFace* face = context;
  EXPECT_EQ(kContextOperationCount, 644u);
  // A null entry stops the test here, before the rows below call through the table and crash the
  // whole run.
  for (size_t position = 0; position < kContextOperationCount; ++position)
    ASSERT_NE(face->pOperations[position], nullptr) << position;

  struct Row {
    uint32_t position;
    uintptr_t argument;
    uintptr_t answer;
  };
  const Row rows[] = {
      {0, 0, 7733342},  {1, 0, 3145797}, {2, 0, 7},                          // identity
      {3, 41, 41},      {200, 42, 42},   {617, 43, 43},  {622, 44, 44},      // reserved: the first argument
      {642, 45, 0},     {226, 46, 1},    {234, 0, 1},    {367, 0, 1}, {465, 0, 1},
      {451, 0, context->nGetNumber()},
  };
  for (const Row& row : rows) EXPECT_EQ(nCall(face, row.position, row.argument), row.answer) << row.position;
  EXPECT_EQ(context->nStatus(), kErrorLevelNone) << "none of them touched the last error";

  // Just the address of link matters. It serves as a recognisable word that the setter must hand
  // back when it is replaced.
  int link = 0;
  EXPECT_EQ(nCall(face, kOpSetVMLink, reinterpret_cast<uintptr_t>(&link)), 0u);
  EXPECT_EQ(nCall(face, kOpSetVMLink, 0), reinterpret_cast<uintptr_t>(&link)) << "the previous link";
  EXPECT_EQ(nCall(face, kOpGetVMLink), 0u);
  EXPECT_EQ(nCall(face, kOpGetCore), reinterpret_cast<uintptr_t>(&context->Core()));

  EXPECT_EQ(nCall(face, 53, 1, 2, 3), 0u) << "an operation not built fails";
  EXPECT_EQ(context->nStatus(), kErrorLevelError);
  EXPECT_EQ(context->LastError().nCode, 70199);
  // This call follows a failed one, so a status of none afterwards shows that a successful
  // operation clears the error left before it.
  EXPECT_EQ(nCall(face, kOpSetFileMode, reinterpret_cast<uintptr_t>(u"*"), 1031, 1020), 1030u) << "previous mode";
  EXPECT_EQ(context->nStatus(), kErrorLevelNone);
  EXPECT_EQ(nCall(face, kOpSetFileMode, reinterpret_cast<uintptr_t>(u"*"), 7, 1020), 0u);
  EXPECT_EQ(context->LastError().nCode, 70501);

  uint32_t flag = 9;
  EXPECT_EQ(nCall(face, kOpTestLockError, reinterpret_cast<uintptr_t>(&flag)), 1u);
  EXPECT_EQ(flag, 0u);
  EXPECT_EQ(nCall(face, kOpRelease, 0), 0u);
}

TEST_F(ContextOperationTable, ServerRequestsAndTheFixedFailuresFailThroughTheFrame) {
  CDatabaseContext* context = manager_.pCreateContext();
  IDatabaseContextFace* face = context;
  struct Row {
    uint32_t position;
    int32_t code;  // published: 73269 as 70198, 73512 and 73513 as 70199
  };
  const Row rows[] = {{230, 70198}, {402, 70198}, {412, 70198}, {532, 70198}, {636, 70198},
                      {638, 70199}, {639, 70199},
                      {566, 70236}};  // 70108: the analysis's triggers, without an analysis
  for (const Row& row : rows) {
    EXPECT_EQ(nCall(face, row.position, 1, 2, 3), 0u) << row.position;
    EXPECT_EQ(context->nStatus(), kErrorLevelError) << row.position;
    EXPECT_EQ(context->LastError().nCode, row.code) << row.position;
  }
  EXPECT_EQ(nCall(face, 525), 1u) << "no server connection is lost";
  EXPECT_EQ(context->nStatus(), kErrorLevelNone);
  EXPECT_EQ(nCall(face, 147), 1u) << "nothing is current afterwards";
  EXPECT_EQ(nCall(face, kOpRelease, 0), 0u);
}

// An object whose operation 1 gives a use back.
struct SAttached {
  using Operation = void (*)(void*);
  static void Released(void* self) { ++static_cast<SAttached*>(self)->releases; }
  // The table pointer comes first, so it lies at the object's own address, which is all the
  // context is handed. Slot 1 is found through it; another member placed ahead would be taken for
  // the table.
  const Operation* operations = kOperations;
  int releases = 0;
  static constexpr Operation kOperations[2] = {nullptr, Released};
};

TEST_F(ContextOperationTable, TheAttachedObjectIsKeptAndGivenBackWithTheContext) {
  constexpr uint32_t kSetAttached = 564, kGetAttached = 565;
  SAttached first, second;
  CDatabaseContext* context = manager_.pCreateContext();
  EXPECT_EQ(nCall(context, kGetAttached), 0u);
  EXPECT_EQ(nCall(context, kSetAttached, reinterpret_cast<uintptr_t>(&first)), reinterpret_cast<uintptr_t>(context));
  EXPECT_EQ(nCall(context, kGetAttached), reinterpret_cast<uintptr_t>(&first));
  // A setter that gave back the old object without comparing would raise the count to 1 here,
  // while the object is still attached.
  nCall(context, kSetAttached, reinterpret_cast<uintptr_t>(&first));
  EXPECT_EQ(first.releases, 0) << "the same object again";
  nCall(context, kSetAttached, reinterpret_cast<uintptr_t>(&second));
  EXPECT_EQ(first.releases, 1) << "a replaced object is given back";
  EXPECT_EQ(nCall(context, kOpRelease, 0), 0u);
  EXPECT_EQ(second.releases, 1) << "given back with the context";
}

TEST_F(ContextOperationTable, OnlyTheLastReleaseDestroysTheContext) {
  CDatabaseContext* context = manager_.pCreateContext();
  // The number is read while the context lives, because the lookups below need it after the last
  // release. The count runs 1, 2, 1, 0, and the manager finds the context until the final step.
  const uint32_t number = context->nGetNumber();
  EXPECT_EQ(context->nRefs(), 1u);
  EXPECT_EQ(nCall(context, kOpAddRef), 2u);
  EXPECT_EQ(nCall(context, kOpRelease, 0), 1u);
  EXPECT_EQ(manager_.pFindContext(number), context);
  EXPECT_EQ(nCall(context, kOpReleaseNoCaller), 0u);
  EXPECT_EQ(manager_.pFindContext(number), nullptr);
  EXPECT_EQ(manager_.nContextCount(), 0u);
}

}  // namespace
