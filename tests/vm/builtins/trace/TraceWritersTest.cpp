#include <gtest/gtest.h>

#include <string>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/builtins/errors/ErrorFunctions.h"
#include "vm/builtins/trace/TraceWriters.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kOption1 = 187, kFlags1 = 188, kOption2 = 225, kFlags2 = 226;

class TraceWritersTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    ResetTraceWriters();
    SetAssertionsOn(false);
  }
  void TearDown() override { ResetTraceWriters(); }
  // Calls the element without a value (syntax 0) or with one (syntax 1).
  int32_t nCall(uint32_t element, const int64_t* value = nullptr) {
    const std::string argument = value ? "OP_PUSH_INT32 " + std::to_string(int32_t(*value)) : "";
    EXPECT_TRUE(bRunReturning(CallCode(argument, value ? 1 : 0, element, value ? 1 : 0))) << element;
    return h.result.Get<int32_t>();
  }
  int32_t nSet(uint32_t element, int64_t value) { return nCall(element, &value); }
};

TEST_F(TraceWritersTest, TheOptionIsKeptOnlyWithBitZeroOrOne) {
  struct SStep {
    uint32_t element;
    int64_t value;  // -1: read only
    int32_t before;
  } steps[] = {
      {kOption1, -1, 0}, {kOption1, 1, 0}, {kOption1, -1, 1}, {kOption1, 6, 1},
      {kOption1, 4, 6},  // bit 0 and 1 clear: the writer stops
      {kOption1, -1, 0}, {kOption2, 3, 0}, {kOption1, -1, 0}, {kOption2, 0, 3}, {kOption2, -1, 0},
  };
  for (const SStep& s : steps) {
    const int32_t before = s.value < 0 ? nCall(s.element) : nSet(s.element, s.value);
    EXPECT_EQ(before, s.before) << s.element << " " << s.value;
  }
}

TEST_F(TraceWritersTest, FlagsKeepTheirSettableBits) {
  struct SCase {
    uint32_t element;
    int64_t flags;
    uint32_t stored;
  } cases[] = {
      {kFlags1, 0xFFFFFFFF, 0xFFFF0010},
      {kFlags1, 0x0000FFEF, 0},
      {kFlags2, 0x00010010, 0x00010010},
  };
  for (const SCase& c : cases) {
    nSet(c.element, c.flags);
    EXPECT_EQ(uint32_t(nCall(c.element)), c.stored) << std::hex << c.flags;
  }
}

TEST_F(TraceWritersTest, BitTwentyThreeOfEitherWriterTurnsAssertionsOn) {
  const auto assertionsOn = [] { return InterpreterHooks().bAssertionsOn(); };
  EXPECT_FALSE(assertionsOn());
  nSet(kFlags2, kTraceSwitchFlag);
  EXPECT_TRUE(bTraceSwitchOn());
  EXPECT_TRUE(assertionsOn());
  nSet(kFlags1, kTraceSwitchFlag);
  nSet(kFlags2, 0);
  EXPECT_TRUE(assertionsOn()) << "writer 1 still has it";
  nSet(kOption1, 1);
  nSet(kOption1, 0);
  EXPECT_FALSE(assertionsOn()) << "a stopped writer takes its flags with it";
  EXPECT_FALSE(bAssertionsOn()) << "the assertion switch itself is untouched";
}

}  // namespace
