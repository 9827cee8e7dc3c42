// The table operations through which a component exchanges the context's
// scope words, sets its notify interface and hands the machine its global
// hooks.
#include <gtest/gtest.h>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"

namespace {

int anObjects[6];

TEST(ContextScopeWords, ExchangingTwiceGivesBothSidesBack) {
  CExecContext context;
  IExecContext* pTable = &context;
  context.m_pObjectRecord = &anObjects[0];
  context.m_pObjectRecord2 = &anObjects[1];
  context.m_pIteration = &anObjects[2];
  void* apRecord[4] = {&anObjects[5], &anObjects[3], &anObjects[4], nullptr};

  EXPECT_EQ(pTable->SwapScope(apRecord), pTable);
  EXPECT_EQ(context.m_pObjectRecord, &anObjects[3]);
  EXPECT_EQ(context.m_pObjectRecord2, &anObjects[4]);
  EXPECT_EQ(context.m_pIteration, nullptr);
  EXPECT_EQ(apRecord[0], &anObjects[5]) << "the first word is the caller's";
  EXPECT_EQ(apRecord[1], &anObjects[0]);
  EXPECT_EQ(apRecord[2], &anObjects[1]);
  EXPECT_EQ(apRecord[3], &anObjects[2]);

  pTable->SwapScope(apRecord);
  EXPECT_EQ(context.m_pObjectRecord, &anObjects[0]);
  EXPECT_EQ(context.m_pObjectRecord2, &anObjects[1]);
  EXPECT_EQ(context.m_pIteration, &anObjects[2]);
  EXPECT_EQ(apRecord[3], nullptr);
}

TEST(ContextScopeWords, NoRecordLeavesTheContextAsItIs) {
  CExecContext context;
  context.m_pIteration = &anObjects[2];
  EXPECT_EQ(static_cast<IExecContext&>(context).SwapScope(nullptr), &context);
  EXPECT_EQ(context.m_pIteration, &anObjects[2]);
}

class CNotify : public IRunNotify {
 public:
  void OnRunEnded(void*) noexcept override {}
};

TEST(ContextScopeWords, SettingTheNotifyInterfaceAnswersThePreviousOne) {
  CExecContext context;
  IExecContext* pTable = &context;
  CNotify first, second;
  EXPECT_EQ(pTable->SetNotifyInterface(&first), nullptr);
  EXPECT_EQ(pTable->SetNotifyInterface(&second), &first);
  EXPECT_EQ(pTable->SetNotifyInterface(nullptr), &second);
  EXPECT_EQ(context.m_pRunNotify, nullptr);
}

TEST(ContextScopeWords, GlobalHooksGoToTheMachine) {
  CExecContext context;
  void* const apSaved[2] = {InterpreterHooks().apGlobalHooks[0], InterpreterHooks().apGlobalHooks[1]};
  EXPECT_EQ(static_cast<IExecContext&>(context).SetGlobalHooks(0x1234, &anObjects[0], &anObjects[1]), 0x1234u);
  EXPECT_EQ(InterpreterHooks().apGlobalHooks[0], &anObjects[0]);
  EXPECT_EQ(InterpreterHooks().apGlobalHooks[1], &anObjects[1]);
  InterpreterHooks().apGlobalHooks[0] = apSaved[0];
  InterpreterHooks().apGlobalHooks[1] = apSaved[1];
}

}  // namespace
