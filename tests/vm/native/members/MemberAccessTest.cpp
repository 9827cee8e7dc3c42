// Members of the objects the code names: the byte after the access decides
// whether the member is read, assigned, asked for its type or taken itself;
// managed objects go through the bridge; references are given back.
#include "vm/native/members/MemberAccess.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/native/bridge/HostedManagedBridge.h"
#include "vm/native/bridge/ManagedBridge.h"
#include "vm/variables/model/CallTarget.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

// An integer member with a type code of its choosing; as an element it has
// a name and members of its own, and 1-based items.
class CMember final : public CVariableObject {
 public:
  explicit CMember(int32_t n = 0, uint16_t nType = 8) : nValue(n), nTypeCode(nType) {}
  int32_t nGetKind() noexcept override { return 99; }
  void DeleteThis(bool) noexcept override { delete this; }
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return nTypeCode; }
  const char16_t* pszGetName() noexcept override { return u"Form"; }
  bool bGetPropriete(CStackEntry* pOut, CExecContext*, CXError*, uint32_t) noexcept override {
    pOut->SetInt32(nValue);
    return true;
  }
  bool bSetPropriete(const CStackEntry& source, CExecContext*, CXError*, uint32_t) noexcept override {
    nValue = source.Get<int32_t>();
    return true;
  }
  IVariable* pFindMember(const char16_t* pszName, CExecContext*, CXError* pError) noexcept override {
    auto found = members.find(pszName);
    if (found == members.end()) return CVariableObject::pFindMember(pszName, nullptr, pError);
    found->second->AddRef();
    return found->second;
  }
  IVariable* pGetSubElement(const CStackEntry& index, CExecContext*, CXError* pError) noexcept override {
    const int32_t n = index.Get<int32_t>();
    if (n < 1 || size_t(n) > items.size()) return CVariableObject::pGetSubElement(index, nullptr, pError);
    items[n - 1]->AddRef();
    return items[n - 1];
  }

  int32_t nValue;
  uint16_t nTypeCode;
  std::map<std::u16string, CMember*> members;
  std::vector<CMember*> items;
};

constexpr ManagedHandle kManaged = 0x55;

struct SHost {
  std::vector<std::u16string> gets;
  std::vector<std::u16string> sets;
  std::vector<ManagedHandle> objects;
};
SHost gHost;

int32_t GetMember(ManagedHandle h, const char16_t* pszName, SManagedFrameTriple*, const SManagedHostCallbacks*) {
  gHost.objects.push_back(h);
  gHost.gets.push_back(pszName);
  return std::u16string(pszName) == u"Broken" ? 0 : 1;
}
int32_t SetMember(ManagedHandle h, const char16_t* pszName, SManagedFrameTriple*, const SManagedHostCallbacks*) {
  gHost.objects.push_back(h);
  gHost.sets.push_back(pszName);
  return 1;
}

class MemberAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.bReserveStack());
    element->members[u"Total"] = total;
    element->items = {total};
    code.m_pIp = bytes;
    context.m_pCodeInstance = &code;
  }
  void TearDown() override {
    context.m_pCodeInstance = nullptr;
    context.PopN(context.nStackDepth());
    for (CMember* p : {element, total}) {
      EXPECT_EQ(p->nRefCount(), 1) << "references not given back";
      p->Release();
    }
  }
  // The code continues with the byte.
  void Next(uint8_t nByte) {
    bytes[0] = nByte;
    code.m_pIp = bytes;
    context.m_clError.Reset();
  }
  size_t nAdvanced() const { return size_t(code.m_pIp - bytes); }

  SThreadRecord thread;
  CExecContext context{nullptr, nullptr, nullptr, &thread, 5, nullptr};
  SCodeBlock block{};
  CRunningCode code{&block};
  uint8_t bytes[2] = {};
  CMember* element = new CMember;
  CMember* total = new CMember(42);
};

TEST_F(MemberAccessTest, TheNextByteSaysWhatIsDoneWithAFoundMember) {
  struct SCase {
    const char* pszWhat;
    uint8_t nByte;
    uint16_t nType;
    bool bDone;
    uint32_t nDepth;     // slots left
    size_t nAdvanced;    // bytes of code taken
    int32_t nValue;      // the member's value after
  } const cases[] = {
      {"read", '$', 8, true, 1, 1, 42},
      {"assign", '%', 8, true, 0, 1, 7},
      {"type 32 pushed", 222, 32, true, 1, 1, 42},
      {"type 4130 accepted", 222, 4130, true, 0, 1, 42},
      {"other type refused", 222, 8, false, 0, 1, 42},
      {"operation of no member here", ':', 8, false, 0, 1, 42},
      {"any other byte takes the member", 'X', 8, true, 1, 0, 42},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    total->nValue = 42;
    total->nTypeCode = c.nType;
    Next(c.nByte);
    if (c.nByte == '%') context.bPushInt32(7, nullptr);
    EXPECT_EQ(UseFoundMember(&context, total, false), c.bDone);
    EXPECT_EQ(context.nStackDepth(), c.nDepth);
    EXPECT_EQ(nAdvanced(), c.nAdvanced);
    EXPECT_EQ(total->nValue, c.nValue);
    context.PopN(context.nStackDepth());
  }
  EXPECT_EQ(total->nRefCount(), 1);
}

TEST_F(MemberAccessTest, ReadsAndTakenMembersLeaveTheirSlots) {
  Next('$');
  ASSERT_TRUE(UseFoundMember(&context, total, true));
  EXPECT_EQ(nAdvanced(), 0u);  // the caller moves on
  EXPECT_EQ(context.m_pStackTop[-1].nCode(), kTypeInt32);
  EXPECT_EQ(context.m_pStackTop[-1].Get<int32_t>(), 42);
  Next('X');
  ASSERT_TRUE(UseFoundMember(&context, total, false));
  EXPECT_EQ(context.m_pStackTop[-1].nCode(), kSlotValueObject);
  EXPECT_EQ(context.m_pStackTop[-1].pPointer(), static_cast<IVariable*>(total));
  EXPECT_EQ(total->nRefCount(), 2);
}

TEST_F(MemberAccessTest, MembersOfElementsAndClassObjectsByName) {
  struct SCase {
    const char* pszWhat;
    uint32_t nKind;
    const char16_t* pszMember;
    bool bDone;
    int32_t nError;
  } const cases[] = {
      {"first element kind", 1, u"Total", true, 0},
      {"last element kind", 30, u"Total", true, 0},
      {"class object", 31, u"Total", true, 0},
      {"element without the member", 5, u"Missing", false, int32_t(kErrMemberOfElement)},
      {"kind 0", 0, u"Total", false, int32_t(kErrNoCallTarget)},
      {"kind 32", 32, u"Total", false, int32_t(kErrNoCallTarget)},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    Next('$');
    const SCodeObjectRef object{c.nKind, static_cast<IVariable*>(element)};
    EXPECT_EQ(AccessMember(&context, object, c.pszMember), c.bDone);
    EXPECT_EQ(context.m_clError.nCode, c.nError);
    EXPECT_EQ(context.nStackDepth(), c.bDone ? 1u : 0u);
    if (c.bDone) EXPECT_EQ(context.m_pStackTop[-1].Get<int32_t>(), 42);
    context.PopN(context.nStackDepth());
  }
  // ReadMember reads whatever byte follows.
  Next('X');
  ASSERT_TRUE(ReadMember(&context, {1, static_cast<IVariable*>(element)}, u"Total"));
  EXPECT_EQ(context.m_pStackTop[-1].Get<int32_t>(), 42);
  EXPECT_EQ(nAdvanced(), 0u);
}

TEST_F(MemberAccessTest, ManagedMembersGoThroughTheBridge) {
  gHost = SHost{};
  SManagedHostCallbacks table{};
  table.pfnGetMember = GetMember;
  table.pfnSetMember = SetMember;
  SetManagedHostCallbacks(&table);
  CXError error;
  ASSERT_TRUE(bEnsureManagedBridge(&error));
  const SCodeObjectRef object{kCodeObjectManaged, reinterpret_cast<void*>(uintptr_t(kManaged))};

  Next('$');
  ASSERT_TRUE(AccessMember(&context, object, u"Count"));
  EXPECT_EQ(context.nStackDepth(), 1u);  // the slot the member is read into
  EXPECT_EQ(nAdvanced(), 1u);
  Next('%');
  ASSERT_TRUE(AccessMember(&context, object, u"Count"));
  EXPECT_EQ(context.nStackDepth(), 0u);  // the value assigned is popped
  Next('X');
  EXPECT_FALSE(AccessMember(&context, object, u"Count"));
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrManagedMemberUse));
  Next('X');
  ASSERT_TRUE(ReadMember(&context, object, u"Size"));
  EXPECT_EQ(context.nStackDepth(), 1u);
  Next('$');
  EXPECT_FALSE(AccessMember(&context, object, u"Broken"));
  EXPECT_EQ(context.nStackDepth(), 1u);  // a failed read leaves no slot

  EXPECT_EQ(gHost.gets, (std::vector<std::u16string>{u"Count", u"Size", u"Broken"}));
  EXPECT_EQ(gHost.sets, std::vector<std::u16string>{u"Count"});
  EXPECT_EQ(gHost.objects, (std::vector<ManagedHandle>{kManaged, kManaged, kManaged, kManaged}));
  EndManagedBridge();
  SetManagedHostCallbacks(nullptr);
}

TEST_F(MemberAccessTest, ASubObjectReplacesItsObject) {
  element->AddRef();
  IVariable* pElement = element;
  context.m_pStackTop->SetRaw(kSlotValueObject, &pElement, sizeof pElement, 1);
  ++context.m_pStackTop;
  ASSERT_TRUE(PushSubObject(&context, 1));
  ASSERT_EQ(context.nStackDepth(), 1u);
  EXPECT_EQ(context.m_pStackTop[-1].pPointer(), static_cast<IVariable*>(total));
  EXPECT_EQ(element->nRefCount(), 1);  // the popped slot gave its reference back
  context.PopN(1);

  context.bPushInt32(3, nullptr);
  EXPECT_FALSE(PushSubObject(&context, 1));
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrNoCallTarget));
}

}  // namespace
