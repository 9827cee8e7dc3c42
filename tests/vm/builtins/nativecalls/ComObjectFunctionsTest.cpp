// "COMObjet" values made from identifier texts and their interface's
// methods called by number or through an "API" description, run through
// the machine's element table: the errors stay non-fatal, and the
// interface is released once, when the last "COMObjet" holding it goes.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/builtins/frame/BuiltinFrame.h"
#include "tests/vm/variables/signals/FakeComInterface.h"
#include "vm/interpreter/elements/ElementCallErrors.h"
#include "vm/native/calls/ComObjects.h"
#include "vm/native/calls/NativeCallErrors.h"
#include "vm/variables/nativefunctions/NativeFunction.h"
#include "vm/variables/signals/VmComObject.h"

namespace {

using namespace builtincalls;
using namespace comdoubles;

constexpr uint32_t kCreate = 220, kCallMethod = 221;
constexpr int kTextForm = 0, kTextFormWithContext = 1, kGuidForm = 2, kGuidFormWithContext = 3;
constexpr int kByNumber = 0, kDescribed = 1;
constexpr const char* kClass = "12345678-9abc-def0-0123-456789abcdef";
constexpr const char* kInterface = "00000000000000000000000000000001";
constexpr int32_t kRefused = int32_t(0x80040154);

std::string Text(const std::string& text) { return "OP_PUSH_TEXT t:\"" + text + "\" d:0\n"; }
std::string Int(int32_t n) { return "OP_PUSH_INT32 " + std::to_string(n) + "\n"; }
std::string Create(const std::string& classId = kClass, const std::string& interfaceId = kInterface) {
  return CallCode(Text(classId) + Text(interfaceId), 2, kCreate, kTextForm) + "\n";
}
std::string EmptyComObject() { return CallCode(Int(0) + Int(0), 2, kCreate, kGuidForm) + "\n"; }

// The object system: the class of kClass makes the fake interface, any
// other class is refused; it can be told to fail its start.
struct SObjectSystem {
  CFakeInterface object;
  int32_t nStartAnswer = kComOk;
  int nCreations = 0;
  uint32_t nContext = 0;
};
SObjectSystem* gpSystem = nullptr;

int32_t Start() noexcept { return gpSystem->nStartAnswer; }
int32_t CreateInstance(const KGuid& classId, uint32_t nContext, const KGuid&, void** ppInterface) noexcept {
  ++gpSystem->nCreations;
  gpSystem->nContext = nContext;
  *ppInterface = nullptr;
  if (classId.data1 != 0x12345678) return kRefused;
  ++gpSystem->object.nRefs;
  *ppInterface = &gpSystem->object;
  return kComOk;
}
const SComCalls kObjectSystem{Start, CreateInstance};

class ComObjectFunctionsTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    gpSystem = &system;
    SetComCalls(&kObjectSystem);
    ResetComInitialisation();
  }
  void TearDown() override {
    ReleaseResult();
    EXPECT_EQ(system.object.nRefs, 0) << "every reference taken is given back";
    SetComCalls(nullptr);
    ResetComInitialisation();
    gpSystem = nullptr;
    CBuiltinCallTest::TearDown();
  }
  // Runs the call, then returns 5: the errors are non-fatal.
  void RunThenFive(const std::string& call) {
    h.context.m_clError2.Reset();
    ASSERT_TRUE(bRunReturning(call + "\nOP_POP\nOP_PUSH_INT32 5")) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 5);
  }
  int32_t LastError() { return h.context.m_clError2.nCode; }
  CComObjectInstance* pResultObject() {
    return CComObjectInstance::pFromElement(CVmTypeInstance::pElementOfSlot(h.result));
  }
  // The null object reference, and no "COMObjet" made for it.
  void ExpectNullObject() {
    EXPECT_EQ(h.result.nKind(), kSlotInstanceReference);
    EXPECT_EQ(h.result.pPointer(), nullptr);
    EXPECT_EQ(pResultObject(), nullptr);
  }

  SObjectSystem system;
};

TEST_F(ComObjectFunctionsTest, TheResultOwnsTheNewObjectsInterfaceUntilItGoes) {
  const struct {
    int syntax;
    std::string context;
    uint32_t expected;
  } cases[] = {{kTextForm, "", kComAllServers}, {kTextFormWithContext, Int(4), 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.syntax);
    const int count = c.syntax == kTextForm ? 2 : 3;
    ASSERT_TRUE(bRunReturning(CallCode(Text(kClass) + Text(kInterface) + c.context, count, kCreate, c.syntax)))
        << gRaised.nCode;
    CComObjectInstance* object = pResultObject();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->pInterface(), &system.object);
    EXPECT_TRUE(object->bOwns());
    EXPECT_EQ(system.nContext, c.expected);
    EXPECT_EQ(system.object.nRefs, 1) << "the object system's one reference";
    ReleaseResult();
    EXPECT_EQ(system.object.nRefs, 0);
    EXPECT_EQ(system.object.nReleases, c.syntax + 1) << "released once per object";
  }
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(ComObjectFunctionsTest, RefusalsGiveTheNullObject) {
  const struct {
    const char* classId;
    const char* interfaceId;
    int32_t start;
    int32_t error;
    int creations;
    const char* why;
  } cases[] = {
      {"12345678-9abc-def0-0123-456789abcde", kInterface, kComOk, int32_t(kErrNotAGuid), 0, "one digit short"},
      {"123456789abcdef00123456789abcdef0", kInterface, kComOk, int32_t(kErrNotAGuid), 0, "one digit too many"},
      {"{12345678-9abc-def0-0123-456789abcdef}", kInterface, kComOk, int32_t(kErrNotAGuid), 0, "braces"},
      {kClass, "0000000000000000000000000000000g", kComOk, int32_t(kErrNotAGuid), 0, "an interface not hexadecimal"},
      {"00000000-0000-0000-0000-000000000001", kInterface, kComOk, int32_t(kErrCreateInstanceFailed), 1, "refused"},
      {kClass, kInterface, int32_t(0x8000FFFF), int32_t(kErrComInitFailed), 0, "the object system cannot start"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    system.nStartAnswer = c.start;
    system.nCreations = 0;
    ResetComInitialisation();
    h.context.m_clError2.Reset();
    ASSERT_TRUE(bRunReturning(Create(c.classId, c.interfaceId))) << gRaised.nCode;
    EXPECT_EQ(LastError(), c.error);
    EXPECT_EQ(system.nCreations, c.creations);
    if (c.error == int32_t(kErrCreateInstanceFailed)) {
      EXPECT_EQ(h.context.m_clError2.nSystemError, kRefused);
    }
    ExpectNullObject();
  }
  system.nStartAnswer = kComChangedMode;  // counts as started
  ASSERT_TRUE(bRunReturning(Create()));
  ASSERT_NE(pResultObject(), nullptr);
  EXPECT_EQ(pResultObject()->pInterface(), &system.object) << "a failed start is tried again";
}

TEST_F(ComObjectFunctionsTest, TheGuidFormsGiveTheNullObjectAndNoError) {
  for (int syntax : {kGuidForm, kGuidFormWithContext}) {
    h.context.m_clError2.Reset();
    const bool withContext = syntax == kGuidFormWithContext;
    ASSERT_TRUE(bRunReturning(CallCode(Int(0) + Int(0) + (withContext ? Int(4) : ""), withContext ? 3 : 2, kCreate,
                                       syntax)));
    SCOPED_TRACE(syntax);
    ExpectNullObject();
    EXPECT_EQ(LastError(), 0);
  }
  EXPECT_EQ(system.nCreations, 0);
}

TEST_F(ComObjectFunctionsTest, AMethodIsCalledByNumberWithTheFurtherArguments) {
  const struct {
    std::string arguments;  // the method number and the further arguments
    int count;
    int32_t expected;
  } cases[] = {{Int(3) + Int(5), 2, 105}, {Int(4) + Int(3) + Int(5), 3, 13}};
  for (const auto& c : cases) {
    ASSERT_TRUE(bRunReturning(CallCode(Create() + c.arguments, 1 + c.count, kCallMethod, kByNumber))) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), c.expected);
    EXPECT_EQ(system.object.nRefs, 0) << "the argument's object is gone with the argument";
  }
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

TEST_F(ComObjectFunctionsTest, WithoutInterfaceOrWithABadNumberTheCallIsANonFatalError) {
  const struct {
    std::string object;
    int32_t method;
    int32_t error;
    const char* why;
  } cases[] = {
      {EmptyComObject(), 3, int32_t(kErrNoInterfacePointer), "the null object"},
      {Int(7), 3, int32_t(kErrNoInterfacePointer), "an integer"},
      {Create(), -1, int32_t(kErrMethodTableFault), "a negative method number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    RunThenFive(CallCode(c.object + Int(c.method), 2, kCallMethod, kByNumber));
    EXPECT_EQ(LastError(), c.error);
  }
  ASSERT_TRUE(bRunReturning(CallCode(EmptyComObject() + Int(3), 2, kCallMethod, kByNumber)));
  EXPECT_EQ(h.result.nKind(), 8);
  EXPECT_EQ(h.result.Get<int32_t>(), 0) << "no interface: the integer 0";
  CComObjectInstance* empty = CComObjectInstance::pCreate();
  h.context.m_clError2.Reset();
  CXError error;
  ASSERT_TRUE(h.context.bPushEmpty(&error) && h.context.bPushEmpty(&error));
  empty->PutInSlot(&h.context.m_pStackTop[-1]);
  ASSERT_TRUE(h.context.bPushInt32(3, &error));
  CXError callError;
  h.context.nCallElement(0, kCallMethod, kByNumber, {2, 0, &callError});
  EXPECT_EQ(callError.nCode, int32_t(kErrNoInterfacePointer)) << "a COMObjet without interface";
  EXPECT_EQ(h.context.m_pStackTop[-1].Get<int32_t>(), 0);
  h.context.PopN(1);
  EXPECT_EQ(empty->nRefCount(), 1);
  empty->Release();
}

// The description form: the object, an "API" naming method 4, then its two
// arguments, called through the element table with an error object of the
// caller's.
TEST_F(ComObjectFunctionsTest, AMethodIsCalledThroughAnApiDescription) {
  CComObjectInstance* object = CComObjectInstance::pCreate();
  CApiDescription* api = CApiDescription::pCreate();
  api->SetDesignation(nullptr, 4, 0);
  CXError error;
  const struct {
    CVmTypeInstance* described;  // the second argument
    bool withInterface;
    int32_t error;
    int32_t result;
  } cases[] = {
      {api, true, 0, 13},
      {object, true, int32_t(kErrBadArgument), -1},
      {api, false, int32_t(kErrNoInterfacePointer), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    object->SetInterface(c.withInterface ? &system.object : nullptr);
    ASSERT_TRUE(h.context.bPushEmpty(&error) && h.context.bPushEmpty(&error) && h.context.bPushEmpty(&error));
    object->PutInSlot(&h.context.m_pStackTop[-2]);
    c.described->PutInSlot(&h.context.m_pStackTop[-1]);
    ASSERT_TRUE(h.context.bPushInt32(3, &error) && h.context.bPushInt32(5, &error));
    CXError callError;
    h.context.nCallElement(0, kCallMethod, kDescribed, {4, 0, &callError});
    EXPECT_EQ(callError.nCode, c.error);
    EXPECT_NE(callError.nLevel, int32_t(kBuiltinFatal));
    ASSERT_EQ(h.context.nStackDepth(), 1u) << "the result stays";
    CStackEntry& result = h.context.m_pStackTop[-1];
    EXPECT_EQ(result.nKind() == 0 ? -1 : result.Get<int32_t>(), c.result);
    h.context.PopN(1);
  }
  EXPECT_EQ(object->nRefCount(), 1) << "the slots' counts are given back";
  EXPECT_EQ(api->nRefCount(), 1);
  object->Release();
  api->Release();
}

// A raw interface pointer and an "API" description naming method 4 with
// its two arguments; a second argument that is no description is refused
// without stopping the program.
TEST_F(ComObjectFunctionsTest, ARawInterfaceMethodIsCalledThroughAnApiDescription) {
  constexpr uint32_t kInterfaceMethod = 84;
  constexpr int kDescribedMethod = 1;
  CComObjectInstance* object = CComObjectInstance::pCreate();
  CApiDescription* api = CApiDescription::pCreate();
  api->SetDesignation(nullptr, 4, 0);
  const struct {
    CVmTypeInstance* described;
    int32_t error;
    int32_t result;  // -1: none stored
  } cases[] = {
      {api, 0, 13},
      {object, int32_t(kErrBadArgument), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    CXError error;
    ASSERT_TRUE(h.context.bPushEmpty(&error) &&
                h.context.bPushInt32(int32_t(reinterpret_cast<uintptr_t>(&system.object)), &error) &&
                h.context.bPushEmpty(&error));
    c.described->PutInSlot(&h.context.m_pStackTop[-1]);
    ASSERT_TRUE(h.context.bPushInt32(3, &error) && h.context.bPushInt32(5, &error));
    CXError callError;
    h.context.nCallElement(0, kInterfaceMethod, kDescribedMethod, {4, 0, &callError});
    EXPECT_EQ(callError.nCode, c.error);
    EXPECT_NE(callError.nLevel, int32_t(kBuiltinFatal));
    ASSERT_EQ(h.context.nStackDepth(), 1u) << "the result stays";
    CStackEntry& result = h.context.m_pStackTop[-1];
    EXPECT_EQ(result.nKind() == 0 ? -1 : result.Get<int32_t>(), c.result);
    h.context.PopN(1);
  }
  EXPECT_EQ(api->nRefCount(), 1) << "the slots' counts are given back";
  EXPECT_EQ(object->nRefCount(), 1);
  api->Release();
  object->Release();
}

}  // namespace

// Element 238's method forms on a "COMObjet", called as methods of the
// object below their argument: another interface of the object in a new
// "COMObjet", or the null object; the refusals stay non-fatal.
TEST_F(ComObjectFunctionsTest, AnotherInterfaceOfTheObjectIsAskedForThroughItsMethodForm) {
  constexpr uint32_t kOtherInterface = 238;
  constexpr int kByText = 1, kByGuid = 2;
  const struct {
    std::string interfaceId;
    int32_t error;
    const char* why;
  } refusals[] = {
      {"0000000000000000000000000000001", int32_t(kErrNotAGuid), "one digit short"},
      {kInterface, int32_t(kErrCreateInstanceFailed), "the interface refuses"},
  };
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.why);
    h.context.m_clError2.Reset();
    ASSERT_TRUE(bRunReturning(CallCode(Create() + Text(c.interfaceId), 2, kOtherInterface, kByText)))
        << gRaised.nCode;
    EXPECT_EQ(LastError(), c.error);
    ExpectNullObject();
    ReleaseResult();
  }
  EXPECT_EQ(h.context.m_clError2.nSystemError, uint32_t(kNoInterface)) << "the interface's own answer";

  // An interface that gives itself for every identifier.
  static SFakeTable answering = kFakeTable;
  answering.common.pfnQueryInterface = [](SComInterface* p, const KGuid*, void** ppOut) -> int32_t {
    p->pTable->pfnAddRef(p);
    *ppOut = p;
    return kComOk;
  };
  system.object.pTable = &answering.common;
  h.context.m_clError2.Reset();
  ASSERT_TRUE(bRunReturning(CallCode(Create() + Text(kInterface), 2, kOtherInterface, kByText))) << gRaised.nCode;
  EXPECT_EQ(LastError(), 0);
  ASSERT_NE(pResultObject(), nullptr);
  EXPECT_EQ(pResultObject()->pInterface(), &system.object);
  EXPECT_TRUE(pResultObject()->bOwns());
  ReleaseResult();
  EXPECT_EQ(system.object.nRefs, 0) << "the first object and the new one each gave theirs back";

  h.context.m_clError2.Reset();
  ASSERT_TRUE(bRunReturning(CallCode(Create() + Int(0), 2, kOtherInterface, kByGuid))) << gRaised.nCode;
  EXPECT_EQ(LastError(), 0);
  ExpectNullObject();
  system.object.pTable = &kFakeTable.common;
}
