/*
 * Checks object creation through a replaceable table of system calls, the refusal of a holder
 * without an interface, memory copies limited to registered blocks, and the native call options.
 * The object tests share process-wide state: the installed table and the record of whether the
 * object system was started. The tests that expect no table depend on it being absent, so the one
 * that installs a table takes it out again and resets the start. The copy test likewise
 * unregisters its blocks, because they are local vectors that end with the test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/variables/signals/FakeComInterface.h"
#include "vm/native/calls/ComObjects.h"
#include "vm/native/calls/MemoryCopy.h"
#include "vm/native/calls/NativeCall.h"
#include "vm/native/calls/NativeCallErrors.h"
#include "vm/native/calls/NativeCallOptions.h"

namespace {

constexpr const char16_t* kClass = u"0002DF01-0000-0000-C000-000000000046";
// Written without hyphens, unlike the class text, so that both accepted spellings pass through the
// same call.
constexpr const char16_t* kInterface = u"00000000000000000000000000000001";

TEST(ComObjects, WithoutAnObjectSystemCreationAnswersClassNotRegistered) {
  ResetComInitialisation();
  CXError error;
  EXPECT_EQ(pCreateComObject(kClass, kInterface, kComAllServers, &error), nullptr);
  EXPECT_EQ(error.nCode, uint32_t(kErrCreateInstanceFailed));
}

TEST(ComObjects, IdentifierTexts) {
  struct SCase {
    const char16_t* pszClass;
    bool bAccepted;
  } cases[] = {
      {u"0002DF01-0000-0000-C000-000000000046", true},
      {u"0002DF0100000000C000000000000046", true},
      {u"{0002DF01-0000-0000-C000-000000000046}", false},  // braces are not removed
      {u"0002DF0100000000C00000000000004", false},         // one digit short
      {u"0002DF0100000000C0000000000000466", false},       // one digit too many
      {u"0002DF0100000000C00000000000004G", false},
      {u"", false},
  };
  // Creation returns null in each case, since no object system is installed. Only the error code
  // shows how far the call got: a well-formed text fails later, at creation, while a malformed one
  // is refused as not being an identifier.
  for (const SCase& c : cases) {
    ResetComInitialisation();
    CXError error;
    EXPECT_EQ(pCreateComObject(c.pszClass, kInterface, kComAllServers, &error), nullptr);
    EXPECT_EQ(error.nCode, uint32_t(c.bAccepted ? kErrCreateInstanceFailed : kErrNotAGuid)) << int(c.bAccepted);
  }
}

int32_t gnInitialiseCalls = 0;
int32_t gnInitialiseResult = 0;
// Counts its calls and returns whatever the test has set, so one function plays both the failing
// and the succeeding start.
int32_t Initialise() noexcept {
  ++gnInitialiseCalls;
  return gnInitialiseResult;
}
comdoubles::CFakeInterface gObject;
// Follows the COM convention: the output is nulled first, a failure is a negative result, and
// success hands the caller one reference. Checking the class number and the context shows that the
// parsed text and the server flags arrive unchanged.
int32_t Create(const KGuid& classId, uint32_t nContext, const KGuid&, void** pp) noexcept {
  *pp = nullptr;
  if (classId.data1 != 0x0002DF01 || nContext != kComAllServers) return int32_t(0x80004005);
  ++gObject.nRefs;
  *pp = &gObject;
  return 0;
}
const SComCalls kObjectSystem{Initialise, Create};

// A failed start must not be remembered as done, while a successful one must be. Three creations
// therefore make two start calls: the first fails, the second starts the system, and the third
// needs none.
TEST(ComObjects, AnObjectSystemIsStartedOnceAndCreates) {
  SetComCalls(&kObjectSystem);
  ResetComInitialisation();
  gnInitialiseCalls = 0;
  gnInitialiseResult = int32_t(0x8000FFFF);
  CXError error;
  EXPECT_EQ(pCreateComObject(kClass, kInterface, kComAllServers, &error), nullptr);
  EXPECT_EQ(error.nCode, uint32_t(kErrComInitFailed));
  gnInitialiseResult = kComChangedMode;  // counts as started
  for (int i = 0; i < 2; ++i) {
    CComObjectInstance* pObject = pCreateComObject(kClass, kInterface, kComAllServers, &error);
    ASSERT_NE(pObject, nullptr);
    EXPECT_TRUE(pObject->bOwns());
    EXPECT_EQ(pObject->pInterface(), &gObject);
    EXPECT_EQ(gObject.nRefs, 1);
    // The holder owns the single reference that Create added, so the count goes from 1 back to 0
    // in both rounds.
    pObject->Release();
    EXPECT_EQ(gObject.nRefs, 0) << "the object's reference is given back with it";
  }
  EXPECT_EQ(gnInitialiseCalls, 2);  // the failed start, then once
  // The table is process-wide, and leaving it installed would change the outcome of tests that
  // expect creation to fail.
  SetComCalls(nullptr);
  ResetComInitialisation();
}

TEST(ComObjects, HolderWithoutInterfaceIsRefused) {
  CXError error;
  CTypedValue out;
  // A value other than 0 is stored beforehand, so the 0 read at the end proves that the refused
  // call cleared the result.
  out.SetInt32(5);
  SNativeCallHost host{nullptr, nullptr, 0, &error};
  EXPECT_FALSE(CallComObjectMethod(host, nullptr, &out));
  EXPECT_EQ(error.nCode, uint32_t(kErrNoInterfacePointer));
  int32_t n = -1;
  out.nGetInt32(&n);
  EXPECT_EQ(n, 0);
}

// The whole range must lie inside a registered block, not just its start. In the 8-byte source,
// offset 4 with 4 bytes ends exactly at 8 and passes, while 5 bytes would end at 9 and is refused.
// A length of 0 succeeds even with unknown addresses.
TEST(MemoryCopy, OnlyInsideKnownBlocks) {
  std::vector<uint8_t> source{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<uint8_t> target(8, 0);
  uint8_t unknown[8] = {};
  ASSERT_TRUE(bRegisterKnownBlock(source.data(), source.size()));
  ASSERT_TRUE(bRegisterKnownBlock(target.data(), target.size()));
  const auto at = [](const void* p, size_t n = 0) { return reinterpret_cast<uintptr_t>(p) + n; };
  struct SCase {
    uintptr_t nTo, nFrom;
    uint32_t nBytes;
    uint32_t nError;
    const char* pszReason;
  } cases[] = {
      {at(target.data()), at(source.data()), 8, 0, "both blocks whole"},
      {at(target.data(), 4), at(source.data(), 4), 4, 0, "ending exactly at the ends"},
      {at(target.data(), 4), at(source.data(), 4), 5, kErrCopySourceNotReadable, "one byte past the source"},
      {at(target.data(), 5), at(source.data()), 4, kErrCopyDestinationNotWritable, "one byte past the target"},
      {at(target.data()), at(unknown), 4, kErrCopySourceNotReadable, "an unknown source"},
      {at(unknown), at(source.data()), 4, kErrCopyDestinationNotWritable, "an unknown target"},
      {at(unknown), at(unknown), 0, 0, "nothing to copy"},
  };
  for (const SCase& c : cases) {
    CXError error;
    CopyMemoryChecked(c.nTo, c.nFrom, c.nBytes, &error);
    EXPECT_EQ(error.nCode, c.nError) << c.pszReason;
  }
  // The first two cases copied the source to the same offsets of the target. These bytes show that
  // the refused cases after them left the ends of the target alone.
  EXPECT_EQ(target[0], 1);
  EXPECT_EQ(target[7], 8);
  // Overlapping copies move as a whole.
  CXError error;
  // Bytes 1 to 4 move up by one place onto themselves. A plain forward copy, byte by byte, would
  // read values it had just written and fill the range with 1.
  CopyMemoryChecked(at(source.data(), 1), at(source.data()), 4, &error);
  EXPECT_EQ(source, (std::vector<uint8_t>{1, 1, 2, 3, 4, 6, 7, 8}));
  UnregisterKnownBlock(source.data());
  UnregisterKnownBlock(target.data());
  // The memory is still allocated, so the refusal comes from the registration alone. With both
  // blocks unknown, the error reported is the one for the source.
  CopyMemoryChecked(at(target.data()), at(source.data()), 1, &error);
  EXPECT_EQ(error.nCode, uint32_t(kErrCopySourceNotReadable));
}

TEST(NativeCallOptions, AnswerThePreviousStateAndSetBits) {
  CXError error;
  CTypedValue out;
  CTypedValue on;
  on.SetBoolean(1);
  CTypedValue off;
  off.SetBoolean(0);
  int32_t n = -1;
  // The answer to this first call is not checked, since it depends on the state the option had
  // before the test.
  bNativeCallOption(kOptionFreeLibraryAfterCall, &on, &out, &error);
  bNativeCallOption(kOptionFreeLibraryAfterCall, &off, &out, &error);
  out.nGetInt32(&n);
  EXPECT_EQ(n, 1);  // the state before the change
  // A null value reads the state without changing it: 0, as left by the call before.
  bNativeCallOption(kOptionFreeLibraryAfterCall, nullptr, &out, &error);
  out.nGetInt32(&n);
  EXPECT_EQ(n, 0);
  // An unknown option number gives a result of type 16, not the 0 or 1 of a known option.
  bNativeCallOption(8, &on, &out, &error);  // not an option
  EXPECT_EQ(out.nLowType(), 16);
  EmptyOrFalseResult(2, &out);
  EXPECT_EQ(out.nLowType(), 1);
  EmptyOrFalseResult(1, &out);
  EXPECT_EQ(out.nLowType(), 16);
}

}  // namespace
