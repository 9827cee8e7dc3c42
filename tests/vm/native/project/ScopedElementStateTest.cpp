/*
 * Checks that an element's kept value and index are handed back to its owner when the guarding
 * scope is left, and that a pending change is applied only when there is one. A recording owner
 * logs each call as text, so the tests compare both which operations ran and their order. The
 * guard works on a reference to the owner, which therefore has to outlive it.
 */
#include "vm/native/project/ScopedElementState.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records the operations asked of it.
class RecordingOwner : public IElementStateOwner {
 public:
  // These run from the guard's destructor, possibly while an exception is unwinding the stack; one
  // escaping here would end the program.
  void RestoreValue(uint32_t value) noexcept override { calls.push_back("value/" + std::to_string(value)); }
  void RestoreIndex(int32_t index, uint32_t word1, uint32_t word2) noexcept override {
    calls.push_back("index/" + std::to_string(index) + "/" + std::to_string(word1) + "/" + std::to_string(word2));
  }
  bool bHasPendingChange() noexcept override {
    calls.push_back("pending");
    return pending;
  }
  bool bApplyPendingChange() noexcept override {
    calls.push_back("apply");
    return applies;
  }
  std::vector<std::string> calls;
  bool pending = true;
  bool applies = true;
};

using Calls = std::vector<std::string>;

// Changes an element with its state kept, leaving by the given path.
enum class Exit { kEnd, kEarlyReturn, kThrow };
int ChangeAndLeave(RecordingOwner& owner, Exit exit) {
  // Declared before anything can leave the function, so its destructor covers all three exits. The
  // owner belongs to the caller and can still be inspected afterwards.
  CScopedElementState state(owner);
  state.KeepValue(7);
  state.KeepIndex(3, 10, 20);
  if (exit == Exit::kEarlyReturn) return 1;
  if (exit == Exit::kThrow) throw std::runtime_error("stop");
  return 0;
}

TEST(ScopedElementStateTest, TheKeptStateIsPutBackOnEveryExitPath) {
  for (Exit exit : {Exit::kEnd, Exit::kEarlyReturn, Exit::kThrow}) {
    RecordingOwner owner;
    try {
      ChangeAndLeave(owner, exit);
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(owner.calls, (Calls{"value/7", "index/3/10/20"})) << static_cast<int>(exit);
  }
}

TEST(ScopedElementStateTest, OnlyWhatWasKeptIsPutBackAndOnlyOnce) {
  struct Case {
    bool value;
    bool index;
    Calls expected;
  } cases[] = {
      {false, false, {}},
      {true, false, {"value/0"}},
      {false, true, {"index/0/1/2"}},
  };
  for (const Case& c : cases) {
    RecordingOwner owner;
    {
      CScopedElementState state(owner);
      // Zero is kept on purpose: "value/0" must still appear, so whether something was kept cannot
      // be judged from the value.
      if (c.value) state.KeepValue(0);
      if (c.index) state.KeepIndex(0, 1, 2);
      // The destructor runs just after this explicit call and must not restore a second time.
      state.Restore();
    }
    EXPECT_EQ(owner.calls, c.expected) << c.value << c.index;
  }
}

TEST(ScopedElementStateTest, ApplyAnswersWhetherAPendingChangeWasApplied) {
  struct Case {
    bool pending;
    bool applies;
    int32_t answer;
    Calls calls;
  } cases[] = {
      {false, true, kStateNothingToApply, {"pending"}},
      {true, true, kStateApplied, {"pending", "apply"}},
      {true, false, kStateApplyFailed, {"pending", "apply"}},
  };
  for (const Case& c : cases) {
    RecordingOwner owner;
    owner.pending = c.pending;
    owner.applies = c.applies;
    CScopedElementState state(owner);
    // With nothing pending the owner is asked once and never told to apply, even though applies is
    // true.
    EXPECT_EQ(state.nApply(), c.answer);
    EXPECT_EQ(owner.calls, c.calls);
  }
}

}  // namespace
