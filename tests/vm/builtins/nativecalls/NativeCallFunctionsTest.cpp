#include <gtest/gtest.h>

#include <array>
#include <vector>
#include <string>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "platform/Modules.h"
#include "vm/native/calls/MemoryCopy.h"
#include "vm/native/calls/NativeCallErrors.h"
#include "vm/variables/nativefunctions/NativeFunction.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kCallNative = 18, kCopyMemory = 42, kLoadLibrary = 23, kFreeLibrary = 26, kOption = 161,
                   kProgramModule = 30;
const std::string kLibraryPath = std::string(KP_TEST_MODULE_DIR) + "/kpnativetest.so";

std::string Text(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0\n"; }
std::string Int(int64_t value) { return "OP_PUSH_INT32 " + std::to_string(int32_t(value)) + "\n"; }
int64_t Address(const void* p) { return int64_t(reinterpret_cast<uintptr_t>(p)); }

class NativeCallFunctionsTest : public CBuiltinCallTest {
 protected:
  // Runs the call and then returns 5: the errors are non-fatal.
  void RunThenFive(const std::string& call) {
    ASSERT_TRUE(bRunReturning(call + "\nOP_POP\nOP_PUSH_INT32 5")) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 5);
  }
  int32_t LastError() { return h.context.m_clError2.nCode; }
};

TEST_F(NativeCallFunctionsTest, ALibraryFunctionIsCalledByNameWithTheFurtherArguments) {
  ASSERT_TRUE(bRunReturning(CallCode(Text(kLibraryPath) + Text("AddInt32") + Int(30) + Int(12), 4, kCallNative, 0)))
      << gRaised.nCode;
  EXPECT_EQ(h.result.Get<int32_t>(), 42);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(NativeCallFunctionsTest, AMissingFunctionOrLibraryIsANonFatalError) {
  RunThenFive(CallCode(Text(kLibraryPath) + Text("Nowhere") + Int(1), 3, kCallNative, 0));
  EXPECT_EQ(LastError(), int32_t(kErrFunctionNotFound));
  RunThenFive(CallCode(Text("/no/such/library.so"), 1, kLoadLibrary, 0));
  EXPECT_EQ(LastError(), int32_t(kErrLibraryNotLoaded));
}

TEST_F(NativeCallFunctionsTest, OnlyLoadedLibrariesAreFreedOncePerLoad) {
  ASSERT_TRUE(bRunReturning(CallCode(Text(kLibraryPath), 1, kLoadLibrary, 0)));
  const int32_t handle = h.result.Get<int32_t>();
  EXPECT_NE(handle, 0);
  // The handle freed twice, then a made-up one: only the first free reaches
  // the system, the others change nothing.
  std::array<uint8_t, 16> notALibrary{};
  for (int64_t freed : {int64_t(handle), int64_t(handle), Address(notALibrary.data())})
    ASSERT_TRUE(bRunReturning(CallCode(Int(freed), 1, kFreeLibrary, 0) + "\nOP_POP\nOP_PUSH_INT32 1"));
  EXPECT_EQ(notALibrary, (std::array<uint8_t, 16>{}));
}

TEST_F(NativeCallFunctionsTest, TheProgramsOwnModuleFindsItsExportsAndIsNeverFreed) {
  ASSERT_TRUE(bRunReturning(CallCode("", 0, kProgramModule, 0))) << gRaised.nCode;
  void* module = reinterpret_cast<void*>(uintptr_t(uint32_t(h.result.Get<int32_t>())));
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module, platform::ProgramModule());
  EXPECT_NE(platform::GetModuleExport(module, "malloc"), nullptr);
  // The language did not load it: freeing it changes nothing.
  ASSERT_TRUE(bRunReturning(CallCode(Int(Address(module)), 1, kFreeLibrary, 0) + "\nOP_POP\nOP_PUSH_INT32 1"));
  EXPECT_NE(platform::GetModuleExport(platform::ProgramModule(), "malloc"), nullptr);
}

TEST_F(NativeCallFunctionsTest, MemoryCopiesStayInsideTheBlocksTheMachineKnows) {
  std::array<uint8_t, 8> source{1, 2, 3, 4, 5, 6, 7, 8}, destination{};
  ASSERT_TRUE(bRegisterKnownBlock(source.data(), source.size()));
  ASSERT_TRUE(bRegisterKnownBlock(destination.data(), destination.size()));
  struct SCase {
    const void* to;
    const void* from;
    uint32_t length;
    int32_t error;
  };
  const SCase cases[] = {
      {destination.data(), source.data(), 8, 0},
      {destination.data(), source.data(), 9, int32_t(kErrCopySourceNotReadable)},
      {destination.data() + 1, source.data(), 8, int32_t(kErrCopyDestinationNotWritable)},
      {destination.data(), &cases, 4, int32_t(kErrCopySourceNotReadable)},
      {destination.data(), nullptr, 0, 0},
  };
  for (const SCase& c : cases) {
    destination.fill(0);
    h.context.m_clError2.Reset();
    RunThenFive(CallCode(Int(Address(c.to)) + Int(Address(c.from)) + Int(c.length), 3, kCopyMemory, 0));
    EXPECT_EQ(LastError(), c.error) << c.length;
    EXPECT_EQ(destination[0], c.error == 0 && c.length ? 1 : 0) << "nothing is copied on a refusal";
  }
  UnregisterKnownBlock(source.data());
  UnregisterKnownBlock(destination.data());
}

TEST_F(NativeCallFunctionsTest, AnUnknownOptionGivesAnEmptyResult) {
  const uint32_t options = nDefaultOptions();
  ASSERT_TRUE(bRunReturning(CallCode(Int(3), 1, kOption, 0)));
  EXPECT_EQ(ResultText(), u"");
  ASSERT_TRUE(bRunReturning(CallCode(Int(3) + Int(1), 2, kOption, 1)));
  EXPECT_EQ(ResultText(), u"");
  EXPECT_EQ(nDefaultOptions(), options) << "an unknown option changes nothing";
  ASSERT_TRUE(bRunReturning(CallCode(Int(1), 1, kOption, 0)));
  EXPECT_EQ(h.result.nKind(), 1) << "an option's state is a truth value";
}

TEST_F(NativeCallFunctionsTest, AnOptionIsSetFromTheValueAndAnswersItsStateBefore) {
  // The options are the process's: each row's second call puts the option back.
  const struct {
    int32_t option;
    std::string value;
  } cases[] = {
      {1, Int(1)}, {2, Int(1)}, {4, "OP_PUSH_TEXT t:\"1\" d:0\n"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(bRunReturning(CallCode(Int(c.option), 1, kOption, 0))) << c.option;
    const bool before = h.result.Get<int32_t>() != 0;
    ASSERT_TRUE(bRunReturning(CallCode(Int(c.option) + c.value, 2, kOption, 1))) << c.option << " " << gRaised.nCode;
    ASSERT_EQ(h.result.nKind(), 1) << c.option;
    EXPECT_EQ(h.result.Get<int32_t>() != 0, before) << c.option;
    ASSERT_TRUE(bRunReturning(CallCode(Int(c.option) + Int(before ? 1 : 0), 2, kOption, 1))) << c.option;
    EXPECT_TRUE(h.result.Get<int32_t>() != 0) << c.option << ": the value set before is read back";
    ASSERT_TRUE(bRunReturning(CallCode(Int(c.option), 1, kOption, 0)));
    EXPECT_EQ(h.result.Get<int32_t>() != 0, before) << c.option << ": put back";
  }
}

// An "API" description names the library and the function; the further
// arguments are the function's. The description's count is given back.
TEST_F(NativeCallFunctionsTest, ADescribedFunctionIsCalledWithTheFurtherArguments) {
  constexpr uint32_t kDescribedCall = 90;
  constexpr int kDescription = 3, kDescriptionAndArguments = 4;
  CRefString module;
  ASSERT_EQ(module.nAssignWide(std::u16string(kLibraryPath.begin(), kLibraryPath.end()).c_str(), -1), 0);
  const struct {
    const char16_t* function;
    int syntax;
    std::vector<int32_t> arguments;
    int32_t result;
  } cases[] = {
      {u"AddInt32", kDescriptionAndArguments, {30, 12}, 42},
      {u"NoArguments", kDescription, {}, 42},
      {u"NoArguments", kDescriptionAndArguments, {}, 42},
  };
  for (const auto& c : cases) {
    CApiDescription* api = CApiDescription::pCreate();
    ASSERT_NE(api, nullptr);
    api->SetModuleName(module);
    api->SetDesignation(c.function, -1, 0);
    CXError error;
    ASSERT_TRUE(h.context.bPushEmpty(&error) && h.context.bPushEmpty(&error));
    api->PutInSlot(&h.context.m_pStackTop[-1]);
    for (int32_t n : c.arguments) ASSERT_TRUE(h.context.bPushInt32(n, &error));
    CXError callError;
    h.context.nCallElement(0, kDescribedCall, uint32_t(c.syntax), {int32_t(1 + c.arguments.size()), 0, &callError});
    EXPECT_EQ(callError.nCode, 0);
    ASSERT_EQ(h.context.nStackDepth(), 1u) << "the result stays";
    EXPECT_EQ(h.context.m_pStackTop[-1].Get<int32_t>(), c.result);
    h.context.PopN(1);
    EXPECT_EQ(api->nRefCount(), 1);
    api->Release();
  }
}

}  // namespace
