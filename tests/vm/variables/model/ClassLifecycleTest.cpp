// A class whose members and statics are texts (16), inline structures (36),
// procedure values (61), queues (113), dynamic arrays (4130) and structure
// references (4132), over the storage kinds the library start installs:
// instances are created with their members set up by type, copied,
// assigned by reference and destroyed; the statics are set up by type and
// released with the class. LeakSanitizer sees whatever any step leaks.
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "tests/vm/types/sequences/SequenceFixtures.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberEntries.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/procedures/ProcedureList.h"
#include "vm/variables/storage/StructInstance.h"

namespace {

using namespace composite;

enum : uint32_t { kName, kPos, kHandlers, kPending, kHistory, kShared, kMemberCount };

// "Account": the six members, and six statics of the same types.
class ClassLifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    account.p->m_variables.clear();
    account.p->m_nInstanceSize = 0;
    for (bool bStatic : {false, true}) {
      uint32_t* pnSize = bStatic ? &account.p->m_nStaticSize : &account.p->m_nInstanceSize;
      for (uint32_t i = 0; i < kMemberCount; ++i) {
        std::u16string name = std::u16string(bStatic ? u"s" : u"m") + char16_t(u'0' + i);
        auto* pEntry = new CVariableEntry(account.p, name, uint8_t(2 | (bStatic ? kMemberStatic : 0)));
        pEntry->type = MemberType(i);
        pEntry->nOffset = *pnSize;
        *pnSize += (pEntry->type.nStorageSize() + 3) & ~3u;
        account.p->m_variables.push_back(pEntry);
        (bStatic ? statics : members)[i] = pEntry;
      }
    }
  }

  CValueType MemberType(uint32_t i) const {
    switch (i) {
      case kName: return CValueType(16, 0);
      case kPos: return point.Type(36);
      case kHandlers: return CValueType(61, 0);
      case kPending: return sequencefixtures::DeclaredType(kSequenceQueue, CValueType(8, 0));
      case kHistory: return ArrayType(4130, {3});
      default: return point.Type(4132);
    }
  }

  uint8_t* pMember(CInstance* pInstance, uint32_t i) const {
    return pInstance->pDataBase() + account.p->nDataDisplacement() + members[i]->nOffset;
  }
  uint8_t* pStatic(uint32_t i) const { return account.p->m_pStaticData + statics[i]->nOffset; }
  template <class T>
  T* pHeld(uint8_t* pStorage) const {
    return LoadStorage<T*>(pStorage);
  }

  // Assigns a value to storage of the member's type, as the code does.
  bool bAssign(uint8_t* pStorage, uint32_t i, const CStackEntry& value) {
    CValueType type;
    type.Assign(members[i]->type);
    CVariable* pVariable = pAllocVariable(type, pStorage, nullptr, 0);
    type.Release();
    pVariable->m_nFlags |= kVarStorageReady | kVarNotOwned;
    const bool bDone = pVariable->bSetPropriete(value, nullptr, &error, 0);
    pVariable->Release();
    return bDone;
  }
  std::u16string Text(uint8_t* pStorage) const {
    const char* pText = LoadStorage<const char*>(pStorage);
    return pText ? std::u16string(reinterpret_cast<const char16_t*>(pText)) : std::u16string();
  }
  void Fill(CInstance* pInstance, const char16_t* pszName) {
    SEntry name;
    CRefString text;
    ASSERT_EQ(text.nAssignWideZ(pszName), 0);
    name.e.SetString(text);
    ASSERT_TRUE(bAssign(pMember(pInstance, kName), kName, name)) << error.nCode;
    SList pos({3, 4}), history({10, 20, 30}), pending({7, 8});
    ASSERT_TRUE(bAssign(pMember(pInstance, kPos), kPos, pos)) << error.nCode;
    ASSERT_TRUE(bAssign(pMember(pInstance, kHistory), kHistory, history)) << error.nCode;
    ASSERT_TRUE(bAssign(pMember(pInstance, kPending), kPending, pending)) << error.nCode;
    ASSERT_TRUE(bAssign(pMember(pInstance, kShared), kShared, Read(pMember(pInstance, kPos), kPos))) << error.nCode;
  }
  // A stack entry of the member's value (released by the fixture).
  const CStackEntry& Read(uint8_t* pStorage, uint32_t i) {
    reads.emplace_back();
    EXPECT_TRUE(bReadFromStorage(&reads.back().e, pStorage, members[i]->type, nullptr, nullptr, &error));
    return reads.back().e;
  }

  SClass point{u"Point", 2};
  SClass account{u"Account", 0};
  CVariableEntry* members[kMemberCount] = {};
  CVariableEntry* statics[kMemberCount] = {};
  CXError error;
  std::list<SEntry> reads;
};

TEST_F(ClassLifecycle, MembersAreSetUpByTypeCopiedSharedAndReleased) {
  CInstance* a = CInstance::pCreate(account.p, nullptr, u"a", &error);
  CInstance* b = CInstance::pCreate(account.p, nullptr, u"b", &error);
  ASSERT_TRUE(a && b) << error.nCode;
  ASSERT_NE(pHeld<CProcedureList>(pMember(a, kHandlers)), nullptr);
  ASSERT_NE(pHeld<CSequenceContainer>(pMember(a, kPending)), nullptr);
  ASSERT_NE(pHeld<CArray>(pMember(a, kHistory)), nullptr);
  EXPECT_EQ(pHeld<CArray>(pMember(a, kHistory))->nCount(), 3u) << "declared dimensions made the array";
  EXPECT_EQ(pHeld<CStructInstance>(pMember(a, kShared)), nullptr) << "a structure reference starts empty";
  Fill(a, u"Alice");

  // Copying a into b's slot (a class by value) copies every member by its type.
  SVariable slot(account.Type(37));
  CObjectSlot(slot.storage.data()).bAssignUnchecked(b, nullptr, nullptr);
  SEntry source;
  SetInstanceEntry(&source.e, a, nullptr);
  ASSERT_TRUE(slot.bSet(source)) << slot.error.nCode;
  EXPECT_EQ(Text(pMember(b, kName)), u"Alice");
  EXPECT_EQ(LoadStorage<int32_t>(pMember(b, kPos) + 4), 4);
  CArray* pHistory = pHeld<CArray>(pMember(b, kHistory));
  ASSERT_NE(pHistory, nullptr);
  EXPECT_EQ(pHistory, pHeld<CArray>(pMember(a, kHistory))) << "assignment shares an array";
  EXPECT_EQ(pHistory->nRefCount(), 2);
  EXPECT_EQ(LoadStorage<int32_t>(pHistory->pData() + 8), 30);
  CSequenceContainer* pPending = pHeld<CSequenceContainer>(pMember(b, kPending));
  ASSERT_NE(pPending, nullptr);
  EXPECT_NE(pPending, pHeld<CSequenceContainer>(pMember(a, kPending)));
  EXPECT_EQ(pPending->nCount(), 2u);
  CStructInstance* pShared = pHeld<CStructInstance>(pMember(b, kShared));
  ASSERT_NE(pShared, nullptr);
  EXPECT_EQ(LoadStorage<int32_t>(pShared->pData()), 3);

  // A reference (4133) shares the instance; reading it gives the instance.
  SVariable reference(account.Type(4133));
  ASSERT_TRUE(reference.bSet(source)) << reference.error.nCode;
  SEntry read;
  ASSERT_TRUE(reference.p->bGetPropriete(&read.e, nullptr, nullptr, 0));
  EXPECT_EQ(pEntryInstance(read.e), a);
  read.e.Clear(nullptr);
  source.e.Clear(nullptr);

  // Releasing the value destroys b at once; a goes with its last reference.
  ASSERT_TRUE(slot.p->bFreeValue(nullptr, &slot.error));
  ASSERT_TRUE(reference.p->bFreeValue(nullptr, &reference.error));
  CInstance::Release(b, 0, nullptr, nullptr);
  CInstance::Release(a, 0, nullptr, nullptr);
  EXPECT_EQ(account.p->m_nLiveInstances.load(), 0);
}

TEST_F(ClassLifecycle, StaticsAreSetUpOnceByTypeAndReleasedWithTheClass) {
  ASSERT_TRUE(account.p->bInitStatics(nullptr));
  ASSERT_NE(account.p->m_pStaticData, nullptr);
  EXPECT_NE(pHeld<CProcedureList>(pStatic(kHandlers)), nullptr);
  EXPECT_NE(pHeld<CSequenceContainer>(pStatic(kPending)), nullptr);
  ASSERT_NE(pHeld<CArray>(pStatic(kHistory)), nullptr);
  EXPECT_EQ(pHeld<CArray>(pStatic(kHistory))->nCount(), 3u);
  uint8_t* pBlock = account.p->m_pStaticData;
  EXPECT_TRUE(account.p->bInitStatics(nullptr));
  EXPECT_EQ(account.p->m_pStaticData, pBlock) << "set up once";

  // Values the statics hold are released with them (the leak check sees any
  // that is not).
  SEntry name;
  CRefString text;
  ASSERT_EQ(text.nAssignWideZ(u"shared by every account"), 0);
  name.e.SetString(text);
  ASSERT_TRUE(bAssign(pStatic(kName), kName, name));
  SList values({1, 2, 3});
  ASSERT_TRUE(bAssign(pStatic(kPending), kPending, values));
  SList pos({5, 6});
  ASSERT_TRUE(bAssign(pStatic(kPos), kPos, pos));
  ASSERT_TRUE(bAssign(pStatic(kShared), kShared, Read(pStatic(kPos), kPos)));
  ASSERT_NE(pHeld<CStructInstance>(pStatic(kShared)), nullptr);
  ASSERT_TRUE(account.p->bTermStatics(nullptr));
  EXPECT_EQ(account.p->m_pStaticData, nullptr);
  EXPECT_TRUE(account.p->bTermStatics(nullptr)) << "terminated once";
}

}  // namespace
