// Members by number and by a table of numbers per object kind, and an
// element made the current object, on value objects the test keeps: each
// instruction is assembled, run alone on a stack the test fills, and the
// references it takes are counted back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/loop/OpcodeTables.h"
#include "vm/variables/arrays/StructRef.h"
#include "vm/variables/model/MemberDescriptor.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

constexpr uint32_t kErrNoMember = 1056;
constexpr uint32_t kErrTooManyIndexes = 1151;
constexpr uint32_t kErrOwnLookup = 1180;  // any error of the object's own

// A member: it becomes the current object as a structure holder that
// designates it, which releases nothing.
class CMember final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return 99; }
  void DeleteThis(bool) noexcept override { delete this; }
  bool bToCurrentObject(SObjectHolder* pOut, CExecContext*, CXError* pError) noexcept override {
    if (bRefuseCurrent) {
      SetVmError(pError, kErrOwnLookup);
      return false;
    }
    *pOut = SObjectHolder{kHolderStructure, this, nullptr, nullptr};
    return true;
  }
  bool bRefuseCurrent = false;
};

// An object of an access kind whose members 5 and 25 exist; member 6 is
// refused with an error of its own, others are absent without one. Its
// element is its member; the numbers and indexes asked are kept.
class CObject final : public CVariableObject {
 public:
  explicit CObject(int32_t nKind) : m_nKind(nKind) {}
  int32_t nGetKind() noexcept override { return 98; }
  int32_t nGetAccessKind() noexcept override { return m_nKind; }
  void DeleteThis(bool) noexcept override { delete this; }
  IVariable* pGetProperty(int32_t nProperty, CXError* pError) noexcept override {
    asked.push_back(nProperty);
    if (nProperty == 6) SetVmError(pError, kErrOwnLookup);
    if (nProperty != 5 && nProperty != 25) return nullptr;
    member.AddRef();
    return &member;
  }
  // The compiled member path: its name is kept, its numbers become asked.
  IVariable* pGetMemberByDescriptor(const void* pDescriptor, CExecContext*, CXError* pError) noexcept override {
    const auto* pMember = static_cast<const SMemberDescriptor*>(pDescriptor);
    name = pMember->pszName;
    for (uint32_t i = 0; i < pMember->nKindCount; ++i)
      asked.push_back(pMember->pKindTable[2 * i] | pMember->pKindTable[2 * i + 1] << 8);
    if (name == u"none") {
      SetVmError(pError, kErrOwnLookup, pMember->pszName);
      return nullptr;
    }
    member.AddRef();
    return &member;
  }
  IVariable* pGetSubElement(const CStackEntry& index, CExecContext*, CXError*) noexcept override {
    asked.push_back(index.Get<int32_t>());
    member.AddRef();
    return &member;
  }
  std::vector<int32_t> asked;
  std::u16string name;
  CMember& member = *new CMember;

 private:
  ~CObject() { member.Release(); }
  int32_t m_nKind;
};

// A reference whose value is the object (as a value object); a reference
// without an object refuses the read with its own error.
class CReference final : public CVariableObject {
 public:
  explicit CReference(IVariable* pObject) : m_pObject(pObject) {}
  int32_t nGetKind() noexcept override { return 98; }
  int32_t nGetAccessKind() noexcept override { return 7; }
  void DeleteThis(bool) noexcept override { delete this; }
  bool bGetPropriete(CStackEntry* pOut, CExecContext*, CXError* pError, uint32_t) noexcept override {
    if (!m_pObject) {
      SetVmError(pError, kErrOwnLookup, u"read");
      return false;
    }
    m_pObject->AddRef();
    pOut->SetRaw(kSlotValueObject, &m_pObject, sizeof m_pObject, 1);
    return true;
  }

 private:
  IVariable* m_pObject;
};

using MemberNumberInstructionsTest = CRaisedErrorsTest;

// One instruction assembled for a code version and run alone on the stack
// the test fills.
class CSoloRun {
 public:
  // Answers how many code bytes the instruction moved past.
  ptrdiff_t nRun(const std::string& line, OpcodeFn pfnHandler, uint32_t nVersion = 600) {
    h.Load(line + "\nOP_RETURN", nVersion);
    h.context.m_pCodeInstance = h.code.get();
    h.code->m_pContext = &h.context;
    const uint8_t* pStart = h.code->m_pIp;
    ++h.code->m_pIp;
    pfnHandler(&h.context);
    return h.code->m_pIp - pStart;
  }
  void PushObject(IVariable* pObject) {
    pObject->AddRef();
    h.context.m_pStackTop++->SetRaw(kSlotValueObject, &pObject, sizeof pObject, 1);
  }
  void PushInt(int32_t n) { h.context.m_pStackTop++->SetInt32(n); }
  // The member now on top, or null.
  IVariable* pTop() { return h.context.m_pStackTop[-1].pValueObjectOrNull(); }
  uint32_t nDepth() const { return h.context.nStackDepth(); }
  void PopAll() { h.context.PopN(h.context.nStackDepth()); }

  CInterpreterHarness h;
};

TEST(MemberNumberTablesTest, EachTableBindsTheInstructionsItHas) {
  const struct SCase {
    uint32_t nVersion;
    uint8_t nOpcode;
    OpcodeFn pfnHandler;
    bool bBound;
  } cases[] = {
      {102, 33, OpMemberByNumber, true},        {509, 33, OpMemberByNumber, true},
      {600, 33, OpMemberByNumber, true},        {102, 74, OpMemberByKind, true},
      {509, 74, OpMemberByKind, true},          {600, 74, OpMemberByKind, false},
      {102, 236, OpIndexToCurrentObject, true}, {509, 236, OpIndexToCurrentObject, true},
      {600, 236, OpIndexToCurrentObject, true}, {102, 107, OpMemberPath, false},
      {509, 107, OpMemberPath, true},           {600, 107, OpMemberPath, true},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(pOpcodeTableForVersion(c.nVersion)[c.nOpcode].pfnHandler == c.pfnHandler, c.bBound)
        << c.nVersion << " " << int(c.nOpcode);
}

TEST_F(MemberNumberInstructionsTest, AMemberByNumberReplacesTheObject) {
  CSoloRun r;
  CObject* pObject = new CObject(7);
  r.PushObject(pObject);
  EXPECT_EQ(r.nRun("OP_MEMBER_BY_NUMBER w:5", OpMemberByNumber), 3);
  ASSERT_EQ(r.nDepth(), 1u);
  EXPECT_EQ(r.pTop(), &pObject->member);
  EXPECT_EQ(pObject->asked, std::vector<int32_t>{5});
  EXPECT_EQ(pObject->nRefCount(), 1) << "the slot's reference on the object is given back";
  EXPECT_EQ(pObject->member.nRefCount(), 2);
  r.PopAll();
  EXPECT_EQ(pObject->member.nRefCount(), 1);
  EXPECT_EQ(gRaised.nCount, 0);
  pObject->Release();
}

TEST_F(MemberNumberInstructionsTest, AMissingMemberByNumberIsRaised) {
  const struct SCase {
    const char* what;
    int32_t nKind;  // -1: an integer in place of the object
    const char* line;
    uint32_t nError;
  } cases[] = {
      {"no member, no error of the lookup", 7, "OP_MEMBER_BY_NUMBER w:8", kErrNoMember},
      {"the lookup's own error", 7, "OP_MEMBER_BY_NUMBER w:6", kErrOwnLookup},
      {"a variable's argument member has no service", 2, "OP_MEMBER_BY_NUMBER w:25", kErrNoMember},
      {"a value that is no object", -1, "OP_MEMBER_BY_NUMBER w:5", kErrNoMember},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    CObject* pObject = new CObject(c.nKind);
    CSoloRun r;
    if (c.nKind < 0)
      r.PushInt(3);
    else
      r.PushObject(pObject);
    r.nRun(c.line, OpMemberByNumber);
    EXPECT_EQ(gRaised.nCode, int32_t(c.nError));
    EXPECT_EQ(r.nDepth(), 1u);
    r.PopAll();
    EXPECT_EQ(pObject->nRefCount(), 1);
    EXPECT_EQ(pObject->member.nRefCount(), 1);
    pObject->Release();
  }
}

TEST_F(MemberNumberInstructionsTest, TheEntryOfTheObjectsKindGivesTheMember) {
  // Entries {object kind, member number, two ignored bytes}.
  const struct SCase {
    const char* what;
    int32_t nKind;
    const char* table;
    std::vector<int32_t> asked;
    uint32_t nError;  // 0: the member replaces the object
  } cases[] = {
      {"the second entry is of the kind", 7, "b:2 w:3 w:6 w:0 w:7 w:5 w:0", {5}, 0},
      {"the first entry of the kind decides", 7, "b:2 w:7 w:8 w:0 w:7 w:5 w:0", {8}, kErrNoMember},
      {"the lookup's error", 7, "b:1 w:7 w:6 w:0", {6}, kErrOwnLookup},
      {"no entry of the kind", 7, "b:2 w:3 w:5 w:0 w:2 w:5 w:0", {}, kErrNoMember},
      {"an argument member's entry is passed over", 2, "b:2 w:2 w:25 w:0 w:2 w:5 w:0", {5}, 0},
      {"an empty table", 7, "b:0", {}, kErrNoMember},
  };
  for (const uint32_t nVersion : {102u, 509u}) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " in version " + std::to_string(nVersion));
      gRaised = SRaised{};
      CObject* pObject = new CObject(c.nKind);
      CSoloRun r;
      r.PushObject(pObject);
      const std::string line = std::string("OP_MEMBER_BY_KIND ") + c.table;
      const ptrdiff_t nEntries = c.table[2] - '0';
      EXPECT_EQ(r.nRun(line, OpMemberByKind, nVersion), 2 + 6 * nEntries) << "the code goes on after the table";
      EXPECT_EQ(pObject->asked, c.asked);
      EXPECT_EQ(gRaised.nCode, int32_t(c.nError));
      if (!c.nError) {
        EXPECT_EQ(r.pTop(), &pObject->member);
        EXPECT_EQ(pObject->nRefCount(), 1);
      }
      // A table without an entry of the object's kind pops the object.
      EXPECT_EQ(r.nDepth(), c.asked.empty() ? 0u : 1u);
      r.PopAll();
      EXPECT_EQ(pObject->nRefCount(), 1);
      EXPECT_EQ(pObject->member.nRefCount(), 1);
      pObject->Release();
    }
  }
}

TEST_F(MemberNumberInstructionsTest, AnElementBecomesTheCurrentObject) {
  CSoloRun r;
  CObject* pObject = new CObject(7);
  r.PushObject(pObject);
  r.PushInt(4);
  EXPECT_EQ(r.nRun("OP_INDEX_TO_CURRENT_OBJECT b:1", OpIndexToCurrentObject), 2);
  EXPECT_EQ(r.nDepth(), 0u);
  EXPECT_EQ(pObject->asked, std::vector<int32_t>{4});
  SObjectHolder& current = r.h.context.m_CurrentObject;
  // The element is released at once: its structure data is held through a
  // counted reference on it, not by its bare address.
  ASSERT_EQ(current.nKind, uint32_t(kHolderStructureReference));
  EXPECT_EQ(static_cast<CStructRef*>(current.pObject)->pData(), reinterpret_cast<uint8_t*>(&pObject->member));
  EXPECT_EQ(pObject->nRefCount(), 1);
  EXPECT_EQ(pObject->member.nRefCount(), 1) << "the element's reference is given back";
  EXPECT_EQ(gRaised.nCount, 0);
  ReleaseObjectHolder(current, &r.h.context);
  pObject->Release();
}

TEST_F(MemberNumberInstructionsTest, AnElementThatCannotBeTheCurrentObjectIsRaised) {
  const struct SCase {
    const char* what;
    bool bObject;  // else an integer holds the place of the array
    bool bRefuse;
    uint32_t nIndexes;  // the count operand
    uint32_t nPushed;   // the index slots on the stack
    uint32_t nError;
    uint32_t nDepth;  // what is left on the stack
  } cases[] = {
      {"the element refuses", true, true, 1, 1, kErrOwnLookup, 2},
      {"a value without elements", false, false, 1, 1, kErrTooManyIndexes, 2},
      {"eleven indexes", true, false, 11, 11, kErrTooManyIndexes, 12},
      {"more indexes than the stack holds", true, false, 3, 2, kErrInvalidInstruction, 3},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    CObject* pObject = new CObject(7);
    pObject->member.bRefuseCurrent = c.bRefuse;
    CSoloRun r;
    if (c.bObject)
      r.PushObject(pObject);
    else
      r.PushInt(9);
    for (uint32_t i = 0; i < c.nPushed; ++i) r.PushInt(1);
    r.nRun("OP_INDEX_TO_CURRENT_OBJECT b:" + std::to_string(c.nIndexes), OpIndexToCurrentObject);
    EXPECT_EQ(gRaised.nCode, int32_t(c.nError));
    EXPECT_EQ(r.nDepth(), c.nDepth);
    r.PopAll();
    EXPECT_EQ(r.h.context.m_CurrentObject.pObject, nullptr);
    EXPECT_EQ(pObject->nRefCount(), 1);
    EXPECT_EQ(pObject->member.nRefCount(), 1);
    pObject->Release();
  }
}

TEST_F(MemberNumberInstructionsTest, AMemberPathGivesTheObjectsMember) {
  const struct SCase {
    const char* what;
    uint16_t nSlot;  // the slot the object is pushed in; 0: an integer
    const char16_t* pszName;
    uint32_t nError;  // 0: the member replaces the top
  } cases[] = {
      {"a value object", kSlotValueObject, u"Size", 0},
      {"a variable", kSlotVariable, u"Size", 0},
      {"the object's own error", kSlotValueObject, u"none", kErrOwnLookup},
      {"a variable slot without its variable", kSlotVariable, nullptr, 3301},
  };
  for (const uint32_t nVersion : {509u, 600u}) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " in version " + std::to_string(nVersion));
      gRaised = SRaised{};
      CObject* pObject = new CObject(7);
      CSoloRun r;
      IVariable* pHeld = c.pszName ? pObject : nullptr;
      if (c.nSlot == kSlotValueObject)
        r.PushObject(pObject);
      else if (c.nSlot == kSlotVariable) {
        if (pHeld) pHeld->AddRef();  // the variable slot's own reference
        r.h.context.m_pStackTop++->SetRaw(kSlotVariable, &pHeld, sizeof pHeld, pHeld ? 1 : 0);
      }
      const std::u16string name = c.pszName ? c.pszName : u"Size";
      const std::string line = "OP_MEMBER_PATH t:\"" + std::string(name.begin(), name.end()) + "\" d:0 b:2 w:4 w:9";
      EXPECT_EQ(r.nRun(line, OpMemberPath, nVersion), 14) << "the code goes on after the numbers";
      EXPECT_EQ(gRaised.nCode, int32_t(c.nError));
      if (c.nSlot && c.pszName) {
        EXPECT_EQ(pObject->name, name);
        EXPECT_EQ(pObject->asked, (std::vector<int32_t>{4, 9}));
      }
      ASSERT_EQ(r.nDepth(), 1u);
      if (!c.nError) {
        EXPECT_EQ(r.pTop(), &pObject->member);
      }
      r.PopAll();
      EXPECT_EQ(pObject->nRefCount(), 1);
      EXPECT_EQ(pObject->member.nRefCount(), 1);
      pObject->Release();
    }
  }
}

// The service instruction's sub-operation 60 reads the reference on top
// first and takes the path on the object it gives; a failed read is raised
// and the code goes on after the path's numbers.
TEST_F(MemberNumberInstructionsTest, AMemberPathAfterReadingTheReference) {
  const struct SCase {
    const char* what;
    bool bReference;  // the top is a reference to the object, else a variable slot of the object
    bool bReadable;
    uint32_t nError;
  } cases[] = {
      {"a reference to the object", true, true, 0},
      {"a variable slot, not read", false, true, 0},
      {"a reference that cannot be read", true, false, kErrOwnLookup},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    CObject* pObject = new CObject(7);
    CSoloRun r;
    if (c.bReference) {
      IVariable* pReference = new CReference(c.bReadable ? pObject : nullptr);
      r.PushObject(pReference);
      pReference->Release();
    } else {
      pObject->AddRef();  // the variable slot's own reference
      r.h.context.m_pStackTop++->SetRaw(kSlotVariable, &pObject, sizeof pObject, 1);
    }
    EXPECT_EQ(r.nRun("OP_SERVICE b:60 t:\"Size\" d:0 b:2 w:4 w:9", OpService), 15)
        << "the code goes on after the numbers";
    EXPECT_EQ(gRaised.nCode, int32_t(c.nError));
    ASSERT_EQ(r.nDepth(), 1u);
    if (!c.nError) {
      EXPECT_EQ(r.pTop(), &pObject->member);
      EXPECT_EQ(pObject->name, u"Size");
      EXPECT_EQ(pObject->asked, (std::vector<int32_t>{4, 9}));
    }
    r.PopAll();
    EXPECT_EQ(pObject->nRefCount(), 1);
    EXPECT_EQ(pObject->member.nRefCount(), 1);
    pObject->Release();
  }
}

// A plain value's member is read from a temporary variable over a copy of
// it and comes back held by a new value object; the value on top is given
// back whole.
TEST_F(MemberNumberInstructionsTest, APlainValuesMemberPathReadsItsProperty) {
  constexpr int64_t kDuration = 93780000;  // 1 day, 2 hours and 3 minutes
  const struct SCase {
    const char* what;
    std::string name;
    std::string numbers;  // the count and the property number for each storage kind
    uint32_t nError;       // 0: the member's value is on top
    int32_t nValue;
  } cases[] = {
      {"the hours of a duration", "Hour", "b:8 w:3 w:3 w:3 w:3 w:3 w:3 w:3 w:3", 0, 2},
      {"the minutes, found by name", "Minute", "b:0", 0, 3},
      {"an unknown member", "Lost", "b:8 w:65535 w:65535 w:65535 w:65535 w:65535 w:65535 w:65535 w:65535",
       kErrMemberNotFound, 0},
      {"an unnamed member", "", "b:8 w:65535 w:65535 w:65535 w:65535 w:65535 w:65535 w:65535 w:65535",
       kErrNoMember, 0},
      {"a table for fewer kinds than the runtime knows", "Hour", "b:1 w:3", 1050, 0},
  };
  SetPropertyNameIndex([](int32_t, const char16_t* pszName) noexcept {
    return std::u16string(pszName) == u"Minute" ? 4 : -1;
  });
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    CSoloRun r;
    r.h.context.m_pStackTop++->SetRaw(27, &kDuration, sizeof kDuration, 0);
    r.nRun("OP_MEMBER_PATH t:\"" + c.name + "\" d:0 " + c.numbers, OpMemberPath);
    EXPECT_EQ(gRaised.nCode, int32_t(c.nError));
    ASSERT_EQ(r.nDepth(), 1u);
    if (!c.nError) {
      IVariable* pMember = r.pTop();
      ASSERT_NE(pMember, nullptr);
      EXPECT_EQ(static_cast<CVariableObject*>(pMember)->nRefCount(), 1);
      CStackEntry read{};
      ASSERT_TRUE(pMember->bGetPropriete(&read, &r.h.context, &r.h.context.m_clError, 0));
      EXPECT_EQ(read.Get<int32_t>(), c.nValue);
      read.Clear(&r.h.context);
    } else {
      EXPECT_EQ(r.h.context.m_pStackTop[-1].Get<int64_t>(), kDuration) << "the value stays on top";
    }
    r.PopAll();
  }
  SetPropertyNameIndex(nullptr);
}

}  // namespace
