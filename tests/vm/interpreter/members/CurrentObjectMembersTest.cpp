// Members of a native class instance read, written and referenced through
// the current object by assembled byte code (the native-class instruction),
// and its interface members read and written at two indexes.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/MemberlessClass.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/members/CurrentObjectMembers.h"
#include "vm/interpreter/native/NativeMemberAccess.h"
#include "vm/interpreter/slots/SlotAccessor.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ComponentClass.h"
#include "vm/types/instances/InstanceMemberIndex.h"
#include "vm/variables/model/MemberDescriptor.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

using namespace testclasses;

int gnLiveObjects = 0;

// A member object that counts how many of its kind live.
class CCountedObject : public CKVUnknown {
 public:
  CCountedObject() noexcept { ++gnLiveObjects; }
  ~CCountedObject() override { --gnLiveObjects; }
};

// The object of interface member 1: three rows of two columns, element
// (r, c) holding 10 * (r + 1) + c + 1. Option 98 fails with error 1021,
// option 99 answers a status the machine does not know.
class CGrid final : public CTwoIndexMember {
 public:
  CGrid() noexcept { ++gnLiveObjects; }
  ~CGrid() override { --gnLiveObjects; }
  uint32_t nGetAt(int32_t r, int32_t c, uint32_t nOption, CSlotAccessor* pResult, CExecContext*,
                  CXError* pError) noexcept override {
    if (const uint32_t nRefused = nCheck(r, c, nOption, pError)) return nRefused;
    pResult->SetInt32(cells[size_t(r)][size_t(c)]);
    return kIndexedDone;
  }
  uint32_t nSetAt(int32_t r, int32_t c, uint32_t nOption, CSlotAccessor* pValue, CExecContext*,
                  CXError* pError) noexcept override {
    if (const uint32_t nRefused = nCheck(r, c, nOption, pError)) return nRefused;
    CStackEntry* pSlot = nullptr;
    pValue->GetSlot(&pSlot, &lastWrittenType);
    cells[size_t(r)][size_t(c)] = int32_t(pValue->GetWord());
    return kIndexedDone;
  }
  int32_t nRowCount() noexcept override { return 3; }
  int32_t nColumnCount() noexcept override { return 2; }

  static inline std::array<std::array<int32_t, 2>, 3> cells{};
  static inline uint16_t lastWrittenType = 0;

 private:
  static uint32_t nCheck(int32_t r, int32_t c, uint32_t nOption, CXError* pError) noexcept {
    if (nOption == 98) {
      SetVmError(pError, kErrVariableConversion);
      return kIndexedFailed;
    }
    if (nOption == 99) return 0x1234;
    if (r < 0 || r >= 3) return kIndexedRowRange;
    if (c < 0 || c >= 2) return kIndexedColumnRange;
    return kIndexedDone;
  }
};

// A component class of three integer members: member 0 has a member
// object, member 1 is the interface member of the grid, member 2 refuses
// reads and writes (error 1021).
class CNativeMembers final : public testclasses::CMemberlessClass, public INativeMemberAccess {
 public:
  int32_t nTotalMemberCount() noexcept override { return 3; }
  int32_t nMemberTableCount() noexcept override { return 3; }
  const void* pMemberAccessor(int32_t nIndex) noexcept override { return &ids[size_t(nIndex)]; }
  CKVUnknown* pGetMemberCollection(CInstance*, const void* pAccessor, CExecContext*, CXError*) noexcept override {
    return pAccessor == &ids[1] ? new CGrid : nullptr;
  }

  bool bGetMember(CInstance*, const void* pDescriptor, CStackEntry* pOut, CExecContext*,
                  CXError* pError) noexcept override {
    const size_t k = nIndexOf(pDescriptor);
    if (k == 2) return bRefuse(pError);
    pOut->SetInt32(values[k]);
    return true;
  }
  bool bSetMember(CInstance*, const void* pDescriptor, const CStackEntry& value, CExecContext*,
                  CXError* pError) noexcept override {
    const size_t k = nIndexOf(pDescriptor);
    if (k == 2) return bRefuse(pError);
    values[k] = value.Get<int32_t>();
    return true;
  }
  CKVUnknown* pMemberObject(int32_t nIndex) noexcept override { return nIndex == 0 ? new CCountedObject : nullptr; }

  std::array<int32_t, 3> ids{};
  std::array<int32_t, 3> values{7, 8, 9};

 private:
  size_t nIndexOf(const void* pDescriptor) const noexcept {
    return size_t(static_cast<const int32_t*>(pDescriptor) - ids.data());
  }
  static bool bRefuse(CXError* pError) noexcept {
    SetVmError(pError, kErrVariableConversion);
    return false;
  }
};

class CurrentObjectMembers : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    gnLiveObjects = 0;
    CGrid::cells = {{{11, 12}, {21, 22}, {31, 32}}};
    m_pClass = NewClass(u"Native");
    m_pClass->m_pComponentClass = &m_native;
    m_pClass->m_nOwnerComponent = 14;
    m_pClass->m_nTypeIndex = 3;
    Finish(m_pClass);
    m_pInstance = CInstance::pNew(m_pClass);
  }
  void TearDown() override {
    EXPECT_EQ(m_pInstance->nObjectCount(), 1) << "every count taken was given back";
    EXPECT_EQ(gnLiveObjects, 0) << "every member object was released";
    CInstance::Release(m_pInstance, 0, nullptr, nullptr);
    Free({m_pClass});
    CRaisedErrorsTest::TearDown();
  }
  // Runs the code after the instance became the current object (local 0
  // holds it); the result slot is in h.result.
  bool bRunOnInstance(CInterpreterHarness& h, const std::string& code, bool bWithObject = true) {
    h.AddObjectLocal(111, m_pInstance);
    const std::string prefix = bWithObject ? "OP_LOCAL_TO_CURRENT_OBJECT 0\n" : "";
    h.Load(prefix + code + "\nOP_RETURN_VALUE", 600);
    const bool bDone = h.bRun();
    EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr) << "the holder is empty afterwards";
    return bDone;
  }

  CNativeMembers m_native;
  CClassDescription* m_pClass = nullptr;
  CInstance* m_pInstance = nullptr;
};

TEST_F(CurrentObjectMembers, MemberValuesAreReadByNumber) {
  for (uint16_t k : {0, 1}) {
    SCOPED_TRACE(k);
    CInterpreterHarness h;
    ASSERT_TRUE(bRunOnInstance(h, "OP_NATIVE_CLASS b:3 w:" + std::to_string(k))) << gRaised.nCode;
    EXPECT_EQ(h.result.nKind(), 8);
    EXPECT_EQ(h.result.Get<int32_t>(), m_native.values[k]);
    EXPECT_EQ(gRaised.nCount, 0);
  }
}

TEST_F(CurrentObjectMembers, AnAssignmentWritesTheMemberAndPopsTheValue) {
  CInterpreterHarness h;
  ASSERT_TRUE(bRunOnInstance(h, "OP_PUSH_INT32 5\nOP_PUSH_INT32 44\nOP_NATIVE_CLASS b:4 w:1"));
  EXPECT_EQ(m_native.values[1], 44);
  EXPECT_EQ(h.result.Get<int32_t>(), 5) << "the assigned value was popped";
}

// Member numbers at and beyond the table's count, and a member the native
// side refuses: each raised with the operation's error.
TEST_F(CurrentObjectMembers, MemberErrorsAreRaised) {
  struct Case {
    const char* pszCode;
    int32_t nError;
    const char16_t* pszDetail;
  } cases[] = {
      {"OP_NATIVE_CLASS b:3 w:3", 1050, u"A - 14 - 3 - 3 - 3"},
      {"OP_NATIVE_CLASS b:3 w:200", 1050, u"A - 14 - 3 - 200 - 3"},
      {"OP_PUSH_INT32 1\nOP_NATIVE_CLASS b:4 w:3", 1050, u"A - 14 - 3 - 3 - 3"},
      {"OP_NATIVE_CLASS b:8 w:3", 1050, u"A - 14 - 3 - 3 - 3"},
      {"OP_NATIVE_CLASS b:8 w:1", 1050, u"A - 14 - 3 - 1 - 3"},
      {"OP_NATIVE_CLASS b:9 w:3", 1050, u"A - 14 - 3 - 3 - 3"},
      {"OP_NATIVE_CLASS b:9 w:0", 1056, u""},
      {"OP_PUSH_INT32 1\nOP_PUSH_INT32 1\nOP_NATIVE_CLASS b:14 w:2 w:0", 1056, u""},
      {"OP_PUSH_INT32 1\nOP_PUSH_INT32 1\nOP_NATIVE_CLASS b:14 w:3 w:0", 1050, u"A - 14 - 3 - 3 - 3"},
      {"OP_NATIVE_CLASS b:3 w:2", 1021, u""},
      {"OP_PUSH_INT32 1\nOP_NATIVE_CLASS b:4 w:2", 1021, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszCode);
    gRaised = SRaised{};
    CInterpreterHarness h;
    bRunOnInstance(h, c.pszCode);
    EXPECT_EQ(gRaised.nCode, c.nError);
    EXPECT_NE(gRaised.details.find(c.pszDetail), std::u16string::npos);
    EXPECT_EQ(m_native.values[2], 9);
  }
}

TEST_F(CurrentObjectMembers, WithoutACurrentObjectNothingIsRead) {
  for (const char* pszCode : {"OP_NATIVE_CLASS b:3 w:0", "OP_NATIVE_CLASS b:8 w:0", "OP_NATIVE_CLASS b:9 w:1"}) {
    SCOPED_TRACE(pszCode);
    gRaised = SRaised{};
    CInterpreterHarness h;
    bRunOnInstance(h, pszCode, false);
    EXPECT_EQ(gRaised.nCode, 2401);
  }
}

TEST_F(CurrentObjectMembers, AMemberReferenceHoldsTheInstanceAndTheMemberObject) {
  CInterpreterHarness h;
  ASSERT_TRUE(bRunOnInstance(h, "OP_NATIVE_CLASS b:8 w:0")) << gRaised.nCode;
  ASSERT_EQ(h.result.nCode(), kSlotValueObject);
  auto* pReference = static_cast<CInstanceMemberRef*>(static_cast<IVariable*>(h.result.pPointer()));
  EXPECT_EQ(pReference->pInstance(), m_pInstance);
  EXPECT_EQ(pReference->pAccessor(), &m_native.ids[0]);
  EXPECT_EQ(pReference->nElementIndex(), -1);
  EXPECT_EQ(m_pInstance->nObjectCount(), 2) << "the reference counts the instance";
  EXPECT_EQ(gnLiveObjects, 1);
  h.result.Clear(&h.context);
}

TEST_F(CurrentObjectMembers, AnInterfaceMemberIsPushedAsItsObject) {
  CInterpreterHarness h;
  ASSERT_TRUE(bRunOnInstance(h, "OP_NATIVE_CLASS b:9 w:1")) << gRaised.nCode;
  ASSERT_EQ(h.result.nCode(), kSlotValueObject);
  auto* pNode = static_cast<CInstanceMemberRef*>(static_cast<IVariable*>(h.result.pPointer()));
  EXPECT_NE(dynamic_cast<CGrid*>(pNode->pCollection()), nullptr);
  EXPECT_EQ(m_pInstance->nObjectCount(), 2);
  h.result.Clear(&h.context);
}

// Reads at 1-based positions through the current object (14) and through
// the instance in the slot below the indexes (15), with the boundary rows.
TEST_F(CurrentObjectMembers, IndexedReads) {
  struct Case {
    bool bCurrent;
    int32_t nRow;
    int32_t nColumn;
    uint16_t nOption;
    int32_t nValue;  // or the error raised
  } cases[] = {
      {true, 1, 1, 0, 11},      {true, 3, 2, 0, 32},     {false, 2, 1, 0, 21},   {true, 0, 1, 0, 1154},
      {true, 4, 1, 0, 1155},    {false, 1, 0, 0, 1156},  {true, 1, 3, 0, 1157},  {true, 1, 1, 98, 1021},
      {false, 1, 1, 99, 1056},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bCurrent << " " << c.nRow << "," << c.nColumn << " " << c.nOption);
    gRaised = SRaised{};
    CInterpreterHarness h;
    std::string code = "OP_PUSH_INT32 77\n";
    if (!c.bCurrent) code += "OP_PUSH_LOCAL 0\n";
    code += "OP_PUSH_INT32 " + std::to_string(c.nRow) + "\nOP_PUSH_INT32 " + std::to_string(c.nColumn) +
            "\nOP_NATIVE_CLASS b:" + (c.bCurrent ? "14" : "15") + " w:1 w:" + std::to_string(c.nOption);
    const bool bDone = bRunOnInstance(h, code, c.bCurrent);
    if (c.nValue > 1000) {
      EXPECT_EQ(gRaised.nCode, c.nValue);
      continue;
    }
    ASSERT_TRUE(bDone) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), c.nValue);
    EXPECT_EQ(gRaised.nCount, 0);
  }
}

TEST_F(CurrentObjectMembers, IndexedWritesConvertToTheValueType) {
  struct Case {
    bool bCurrent;
    const char* pszValue;
    int32_t nStored;
  } cases[] = {{true, "OP_PUSH_INT32 5", 5}, {false, "OP_PUSH_TEXT t:\"66\" d:0", 66}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszValue);
    CInterpreterHarness h;
    std::string code = std::string("OP_PUSH_INT32 77\n") + c.pszValue + "\n";
    if (!c.bCurrent) code += "OP_PUSH_LOCAL 0\n";
    code += "OP_PUSH_INT32 3\nOP_PUSH_INT32 2\nOP_NATIVE_CLASS b:" + std::string(c.bCurrent ? "16" : "17") +
            " w:1 w:0 d:8";
    ASSERT_TRUE(bRunOnInstance(h, code, c.bCurrent)) << gRaised.nCode;
    EXPECT_EQ(CGrid::cells[2][1], c.nStored);
    EXPECT_EQ(CGrid::lastWrittenType, 8);
    EXPECT_EQ(h.result.Get<int32_t>(), 77) << "the value was popped";
  }
}

TEST_F(CurrentObjectMembers, AnUnknownSubOperationIsCodeTooRecent) {
  for (const char* pszSub : {"22", "255"}) {
    gRaised = SRaised{};
    CInterpreterHarness h;
    bRunOnInstance(h, std::string("OP_NATIVE_CLASS b:") + pszSub, false);
    EXPECT_EQ(gRaised.nCode, 1050);
  }
}

// A member by number of the instance pushed from the current object: a
// member reference holding the instance and the member's object.
TEST_F(CurrentObjectMembers, AnInstancesMemberByNumberIsAReferenceToIt) {
  const struct SCase {
    const char* what;
    const char* number;
    uint32_t nError;  // 0: the reference replaces the instance
  } cases[] = {
      {"a member with an object", "1", 0},
      {"a member without an object", "0", 1096},
      {"a member beyond the class", "5", 1050},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    CInterpreterHarness h;
    const bool bDone = bRunOnInstance(h, std::string("OP_PUSH_CURRENT\nOP_MEMBER_BY_NUMBER w:") + c.number);
    EXPECT_EQ(bDone, c.nError == 0);
    EXPECT_EQ(gRaised.nCode, int32_t(c.nError));
    if (c.nError) continue;
    ASSERT_EQ(h.result.nCode(), kSlotValueObject);
    auto* pNode = static_cast<CInstanceMemberRef*>(static_cast<IVariable*>(h.result.pPointer()));
    EXPECT_EQ(pNode->pInstance(), m_pInstance);
    EXPECT_NE(dynamic_cast<CGrid*>(pNode->pCollection()), nullptr);
    EXPECT_EQ(m_pInstance->nObjectCount(), 2) << "the reference's count only";
    h.result.Clear(&h.context);
  }
}

// A member path on the instance pushed from the current object (a class
// instance by value) is read from a temporary variable over a copy: a
// member its class lacks is refused, and the copy's count is given back.
TEST_F(CurrentObjectMembers, AnInstanceByValueLacksAnUnknownMemberPath) {
  const struct SCase {
    const char* name;
    int32_t nError;
  } cases[] = {{"Lost", 1180}, {"", 1056}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    gRaised = SRaised{};
    CInterpreterHarness h;
    EXPECT_FALSE(bRunOnInstance(h, std::string("OP_PUSH_CURRENT\nOP_MEMBER_PATH t:\"") + c.name + "\" d:0 b:0"));
    EXPECT_EQ(gRaised.nCode, c.nError);
  }
}

// A member path on the instance held by value reads a property of the
// copy the storage kind's entry names: 21 is the name of the instance's
// class, by name or by the table.
TEST_F(CurrentObjectMembers, AnInstanceByValueGivesThePropertyItsMemberPathNames) {
  const std::string table = "b:8 w:21 w:21 w:21 w:21 w:21 w:21 w:21 w:21";
  SetPropertyNameIndex([](int32_t, const char16_t* pszName) noexcept {
    return std::u16string(pszName) == u"ClassName" ? 21 : -1;
  });
  for (const std::string& path : {"t:\"Class\" d:0 " + table, std::string("t:\"ClassName\" d:0 b:0")}) {
    SCOPED_TRACE(path);
    gRaised = SRaised{};
    CInterpreterHarness h;
    ASSERT_TRUE(bRunOnInstance(h, "OP_PUSH_CURRENT\nOP_MEMBER_PATH " + path + "\nOP_DEREF")) << gRaised.nCode;
    ASSERT_EQ(h.result.nKind(), 16);
    EXPECT_EQ(std::u16string(static_cast<const CRefString*>(h.result.pValue())->pszGet()), u"Native");
    EXPECT_EQ(gRaised.nCount, 0);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
  }
  SetPropertyNameIndex(nullptr);
}

}  // namespace
