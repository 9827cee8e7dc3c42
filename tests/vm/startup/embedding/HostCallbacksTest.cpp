#include <gtest/gtest.h>

#include <cstdint>

#include "vm/Source/ExecContext.h"
#include "vm/Source/InterpreterHooks.h"
#include "vm/startup/embedding/ApiState.h"
#include "vm/startup/embedding/HostCallbacks.h"

using namespace embedding;

extern "C" {
uint32_t nKSESetCallback(void* handle, HostFunction function, uint32_t user) noexcept;
KSECallback* pKSESetCallbackElement(void* handle, KSECallback* parent, const char16_t* name, HostFunction function,
                                    uint32_t user) noexcept;
}

namespace {

void First(uint32_t, const char16_t*) {}
void Second(uint32_t, const char16_t*) {}

class HostCallbacks : public ::testing::Test {
 protected:
  void TearDown() override { DropPendingCallbacks(); }
  uint8_t handle_[30] = {};  // a handle without channel
};

TEST_F(HostCallbacks, TheNextContextTakesOnlyTheLastPendingCallback) {
  EXPECT_EQ(nKSESetCallback(handle_, First, 1), 0u);
  EXPECT_EQ(nKSESetCallback(handle_, Second, 2), 0u);
  SHostCallback taken{};
  ASSERT_TRUE(InterpreterHooks().bTakePendingHostCallback(&taken));
  EXPECT_EQ(taken.pfnCallback, reinterpret_cast<void*>(&Second));
  EXPECT_EQ(taken.pUserData, reinterpret_cast<void*>(uintptr_t(2)));
  EXPECT_FALSE(InterpreterHooks().bTakePendingHostCallback(&taken));
}

TEST_F(HostCallbacks, NamedCallbacksHangInOrderBelowTheirParent) {
  KSECallback* first = pKSESetCallbackElement(handle_, nullptr, u"A", First, 1);
  KSECallback* second = pKSESetCallbackElement(handle_, nullptr, u"A", Second, 2);
  KSECallback* pending = ApiState().callbacks.host;
  ASSERT_NE(pending, nullptr);
  EXPECT_EQ(pending->function, nullptr);
  ASSERT_EQ(pending->children.size(), 2u);
  EXPECT_EQ(pending->children[0], first);
  EXPECT_EQ(pending->children[1], second);
  KSECallback* deeper = pKSESetCallbackElement(handle_, first, u"B", Second, 3);
  ASSERT_EQ(first->children.size(), 1u);
  EXPECT_EQ(first->children[0], deeper);
  // An unnamed one replaces the pending callback and its children.
  KSECallback* unnamed = pKSESetCallbackElement(handle_, nullptr, u"", First, 4);
  EXPECT_EQ(ApiState().callbacks.host, unnamed);
  EXPECT_TRUE(unnamed->children.empty());
}

TEST_F(HostCallbacks, AnAnsweredCallbackStaysUsableAfterItIsNoLongerPending) {
  KSECallback* first = pKSESetCallbackElement(handle_, nullptr, u"A", First, 1);
  ASSERT_NE(first, nullptr);
  // A context takes the pending callback, and a new one replaces it: the
  // host may still hang children below the callback it was answered.
  SHostCallback taken{};
  ASSERT_TRUE(InterpreterHooks().bTakePendingHostCallback(&taken));
  EXPECT_EQ(nKSESetCallback(handle_, Second, 2), 0u);
  KSECallback* deeper = pKSESetCallbackElement(handle_, first, u"B", Second, 3);
  ASSERT_NE(deeper, nullptr);
  ASSERT_EQ(first->children.size(), 1u);
  EXPECT_EQ(first->children[0], deeper);
}

}  // namespace
