#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "tests/vm/variables/model/ForeignVariable.h"
#include "vm/types/frames/FrameAllocator.h"
#include "vm/types/frames/ProcFrame.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

const CValueType kInt32(8, 0);
const CValueType kReal(12, 0);

SParameterDescriptor Parameter(const char16_t* pszName, uint16_t nKind, const CValueType& type, uint32_t nFlags) {
  return SParameterDescriptor{pszName, pszName, 1, nKind, type.nStorageSize(), type, nFlags, 0, nullptr};
}

int32_t ReadInt(CVariable* pVariable) {
  CStackEntry entry;
  entry.SetEmpty();
  EXPECT_TRUE(pVariable->bGetPropriete(&entry, nullptr, nullptr, 0));
  return entry.Get<int32_t>();
}

void WriteInt(CVariable* pVariable, int32_t n) {
  CStackEntry entry;
  entry.SetInt32(n);
  EXPECT_TRUE(pVariable->bSetPropriete(entry, nullptr, nullptr, 0));
}

class ProcFrameTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(frame.bAllocate(3, 96, nullptr, 2, 0, allocator, &error)); }
  void TearDown() override { frame.Release(allocator); }

  CFrameAllocator allocator;
  CProcFrame frame;
  CXError error;
};

TEST(ProcFrame, NothingToAllocateForNoLocals) {
  CFrameAllocator allocator;
  CProcFrame frame;
  EXPECT_TRUE(frame.bAllocate(0, 0, nullptr, 0, 0, allocator, nullptr));
  EXPECT_EQ(0, frame.nState());
  frame.Release(allocator);
}

TEST_F(ProcFrameTest, BlockHoldsStorageTablesAndVariableBlocks) {
  EXPECT_EQ(1, frame.nState());
  EXPECT_EQ(96u + 96u * 3 + 4u * 2, frame.nBlockSize());
  EXPECT_EQ(0u, frame.pExtraWords()[1]);
}

TEST_F(ProcFrameTest, ValueArgumentIsConvertedIntoAnOwnCopy) {
  CStackEntry argument;
  const double dValue = 41.0;
  argument.SetRaw(12, &dValue, sizeof dValue, 0);
  ASSERT_TRUE(frame.bBindParameter(Parameter(u"n", 8, kInt32, 0), 0, &argument, nullptr, 0, &error));
  CVariable* pLocal = frame.pLocal(0);
  ASSERT_NE(nullptr, pLocal);
  EXPECT_EQ(41, ReadInt(pLocal));
  EXPECT_EQ(8, pLocal->nGetTypeCode(nullptr));
}

TEST_F(ProcFrameTest, CallerVariableIsBoundByReferenceOrCopiedOnRequest) {
  int32_t nCaller = 7;
  CVariable* pCaller = pAllocVariable(kInt32, &nCaller, nullptr, 0);
  CStackEntry reference;
  SetVariableSlot(&reference, pCaller, kSlotVariableRef);
  ASSERT_TRUE(frame.bBindParameter(Parameter(u"a", 8, kInt32, kParamByReference), 0, &reference, nullptr, 0, &error));
  EXPECT_EQ(pCaller, frame.pLocal(0));

  // Forced copy: the callee writes its own variable.
  ASSERT_TRUE(frame.bBindParameter(Parameter(u"b", 8, kInt32, kParamByReference), 1, &reference, nullptr,
                                   kBindForceCopy, &error));
  ASSERT_NE(pCaller, frame.pLocal(1));
  WriteInt(frame.pLocal(1), 99);
  EXPECT_EQ(7, nCaller);
  EXPECT_EQ(99, ReadInt(frame.pLocal(1)));
  reference.Clear(nullptr);

  // Without the reference flag a caller's variable is copied too.
  SetVariableSlot(&reference, pCaller, kSlotVariableRef);
  ASSERT_TRUE(frame.bBindParameter(Parameter(u"c", 8, kInt32, 0), 2, &reference, nullptr, 0, &error));
  ASSERT_NE(pCaller, frame.pLocal(2));
  EXPECT_EQ(7, ReadInt(frame.pLocal(2)));
  reference.Clear(nullptr);
  // The frame gives back whatever its bindings took of the caller's variable.
  frame.Release(allocator);
  EXPECT_EQ(1, pCaller->nRefCount());
  pCaller->Release();
}

TEST_F(ProcFrameTest, RefusedBindings) {
  double dCaller = 1.5;
  CVariable* pCaller = pAllocVariable(kReal, &dCaller, nullptr, 0);
  CStackEntry reference;
  SetVariableSlot(&reference, pCaller, kSlotVariableRef);
  // A real variable cannot stand for an integer parameter by reference.
  EXPECT_FALSE(frame.bBindParameter(Parameter(u"a", 8, kInt32, kParamByReference), 0, &reference, nullptr, 0, &error));
  EXPECT_EQ(int32_t(kErrVariableConversion), error.nCode);
  reference.Clear(nullptr);
  pCaller->Release();

  CXError arrayError;
  CStackEntry value;
  value.SetInt32(1);
  EXPECT_FALSE(frame.bBindParameter(Parameter(u"t", 62, CValueType(62, 0), 0), 1, &value, nullptr, 0, &arrayError));
  EXPECT_EQ(int32_t(kErrArrayParameter), arrayError.nCode);
}

// A variable slot may hold a variable object of another kind (a collection
// member reference): it is a value of its own, never bound as the callee's
// local nor treated as a plain variable.
TEST_F(ProcFrameTest, OtherVariableObjectsAreNeverBoundAsLocals) {
  int deleted = 0;
  auto* pObject = new foreignvariable::CForeignVariable(21, &deleted);
  CStackEntry slot;
  foreignvariable::PutInVariableSlot(&slot, pObject);
  const SParameterDescriptor cases[] = {
      Parameter(u"a", 8, kInt32, kParamByReference),
      Parameter(u"u", kParamUntyped, CValueType(50, 0), kParamByReference),
  };
  for (uint32_t j = 0; j < 2; ++j) {
    SCOPED_TRACE(j);
    CXError bindError;
    const bool bBound = frame.bBindParameter(cases[j], j, &slot, nullptr, 0, &bindError);
    EXPECT_NE(static_cast<void*>(frame.pLocal(j)), static_cast<void*>(pObject));
    EXPECT_TRUE(bBound || bindError.nCode != 0) << "a refused binding says why";
  }
  slot.Clear(nullptr);
  frame.Release(allocator);
  EXPECT_EQ(pObject->nRefCount(), 1);
  EXPECT_EQ(pObject->Release(), 0);
  EXPECT_EQ(deleted, 1);
  ASSERT_TRUE(frame.bAllocate(3, 96, nullptr, 2, 0, allocator, &error));
}

TEST_F(ProcFrameTest, OmittedAndNullArguments) {
  // An omitted untyped optional parameter leaves the local empty.
  EXPECT_TRUE(frame.bBindParameter(Parameter(u"o", kParamUntyped, CValueType(50, 0), kParamOptional), 0, nullptr,
                                   nullptr, 0, &error));
  EXPECT_EQ(nullptr, frame.pLocal(0));
  // An omitted typed optional parameter gets its own empty variable.
  EXPECT_TRUE(frame.bBindParameter(Parameter(u"p", 8, kInt32, kParamOptional | kParamInitDefault), 1, nullptr,
                                   nullptr, 0, &error));
  EXPECT_EQ(0, ReadInt(frame.pLocal(1)));
  // A Null value for an untyped parameter becomes a variant.
  CStackEntry null;
  null.SetInt32(0);
  null.m_type.SetCode(8 | 0x100);
  ASSERT_TRUE(frame.bBindParameter(Parameter(u"v", kParamUntyped, CValueType(50, 0), 0), 2, &null, nullptr, 0, &error));
  EXPECT_EQ(31, frame.pLocal(2)->m_type.nCode());
}

// A date parameter that is not given starts at today's date when its
// declaration asks for the default value: at the storage cursor (optional)
// and in the frame's block (a local); without the request it stays empty.
TEST_F(ProcFrameTest, OmittedDateTakesTodayWhenTheDefaultIsAsked) {
  SetDefaultValueClock([]() noexcept { return SDateTime{{14, 7, 2025}, 0}; });
  const CValueType date(24, 0);
  auto Text = [](CVariable* pLocal) {
    std::u16string text(8, u'\0');
    std::memcpy(text.data(), pLocal->m_pStorage, 16);
    return text;
  };
  ASSERT_TRUE(frame.bBindParameter(Parameter(u"d", 24, date, kParamOptional | kParamInitDefault), 0, nullptr,
                                   nullptr, 0, &error));
  EXPECT_EQ(Text(frame.pLocal(0)), u"20250714");
  SParameterDescriptor local = Parameter(u"l", 24, date, kParamInitDefault);
  local.nStorageOffset = 48;
  ASSERT_TRUE(frame.bBindParameter(local, 1, nullptr, nullptr, 0, &error));
  EXPECT_EQ(Text(frame.pLocal(1)), u"20250714");
  ASSERT_TRUE(frame.bBindParameter(Parameter(u"e", 24, date, kParamOptional), 2, nullptr, nullptr, 0, &error));
  EXPECT_EQ(Text(frame.pLocal(2)), std::u16string(8, u'\0'));
  SetDefaultValueClock(nullptr);
}

TEST_F(ProcFrameTest, LocalsMadeOnFirstAssignmentAndFoundByName) {
  CStackEntry null;
  null.SetInt32(0);
  null.m_type.SetCode(8 | 0x100);
  ASSERT_TRUE(frame.bBindParameter(Parameter(u"x", 8, kInt32, kParamOptional), 0, nullptr, nullptr, 0, &error));
  // A local first assigned a Null value becomes a variant.
  ASSERT_TRUE(frame.bSetLocal(1, null, nullptr, &error));
  EXPECT_EQ(31, frame.pLocal(1)->m_type.nCode());
  CStackEntry value;
  value.SetInt32(12);
  ASSERT_TRUE(frame.bSetLocal(0, value, nullptr, &error));

  CVariable* pFound = frame.pFindLocal(u"x");
  ASSERT_EQ(frame.pLocal(0), pFound);
  EXPECT_EQ(12, ReadInt(pFound));
  pFound->Release();
  EXPECT_EQ(nullptr, frame.pFindLocal(u"X"));
}

TEST(FrameAllocator, BlocksComeBackInReverseOrder) {
  CFrameAllocator allocator;
  void* pFirst = allocator.pAlloc(10);
  void* pBig = allocator.pAlloc(40000);
  ASSERT_NE(nullptr, pFirst);
  ASSERT_NE(nullptr, pBig);
  EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(pBig) % 8);
  allocator.Free(pBig);
  void* pNext = allocator.pAlloc(10);
  EXPECT_EQ(static_cast<uint8_t*>(pFirst) + 16, pNext);
  allocator.Free(pNext);
  allocator.Free(pFirst);
}

// Storage of a registered code that counts its set-ups and releases.
int gnSetUps = 0;
int gnReleases = 0;
constexpr uint16_t kCountedCode = 0x2e00;  // no owner registers it
const SStorageKind kCountedKind = {
    [](void*, const CValueType&, const char16_t*, CExecContext*, CXError*) noexcept {
      ++gnSetUps;
      return true;
    },
    [](void*, const CValueType&, CExecContext*) noexcept { ++gnReleases; },
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

// A local made for a value it is then given has its storage set up once,
// whether its default value was asked for or not: what the set-up made is
// released with the frame.
TEST(ProcFrameStorage, LocalsTakingAValueAreSetUpOnce) {
  RegisterStorageKind(kCountedCode, &kCountedKind);
  CStackEntry value;
  value.SetInt32(0);
  value.m_type.SetCode(kCountedCode);
  const CValueType counted(kCountedCode, 0);
  enum EPath { kFirstAssignment, kUntypedCopy, kDefaultedCopy, kPlainCopy };
  for (EPath path : {kFirstAssignment, kUntypedCopy, kDefaultedCopy, kPlainCopy}) {
    SCOPED_TRACE(path);
    gnSetUps = gnReleases = 0;
    CFrameAllocator allocator;
    CProcFrame frame;
    CXError error;
    ASSERT_TRUE(frame.bAllocate(1, 32, nullptr, 0, 0, allocator, &error));
    CStackEntry argument = value;
    if (path == kFirstAssignment) {
      frame.bSetLocal(0, argument, nullptr, &error);
    } else {
      const uint32_t nFlags = path == kPlainCopy ? 0 : kParamInitDefault;
      frame.bBindParameter(Parameter(u"p", path == kUntypedCopy ? kParamUntyped : kCountedCode, counted, nFlags), 0,
                           &argument, nullptr, 0, &error);
    }
    EXPECT_EQ(gnSetUps, 1);
    frame.Release(allocator);
    EXPECT_EQ(gnReleases, gnSetUps);
  }
  RegisterStorageKind(kCountedCode, nullptr);
}

}  // namespace
