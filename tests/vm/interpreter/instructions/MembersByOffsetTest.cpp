// Members of the current object reached by the offset and type written in
// the code, in every form of every table: read, written through the type,
// and refused without an object that has storage.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/PointInstanceTest.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/code/codeinstances/CodeInstanceTestSupport.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/context/ContextCodeHost.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/types/instances/InstanceExtensions.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "common/strings/CRefString.h"

namespace {

constexpr uint16_t kObjectReference = 111;

class MembersByOffsetTest : public CPointInstanceTest {
 protected:
  // Runs the code with the instance in local 0; the answer of the run.
  bool bRun(const std::string& code, uint32_t nVersion, int32_t* pnResult = nullptr) {
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pInstance);
    h.Load(code, nVersion);
    const bool bDone = h.bRun();
    if (pnResult) *pnResult = h.result.Get<int32_t>();
    EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr) << "the access takes the current object";
    h.result.Clear(&h.context);
    return bDone;
  }
  // The offset of x in the base-table forms, which add the class part's
  // first offset (the data start) where the newer forms add the second.
  std::string BaseOffset() const { return std::to_string(point->nDataDisplacement()); }
};

const std::string kInt = " w:8 d:0";  // the member type: a 32-bit integer

TEST_F(MembersByOffsetTest, TheMemberIsReadInEveryForm) {
  struct SCase {
    uint32_t nVersion;
    std::string access;
  } const cases[] = {
      {100, "237 d:" + BaseOffset() + kInt},
      {300, "237 d:" + BaseOffset() + kInt},
      {100, "252 d:0 d:" + BaseOffset() + kInt},
      {300, "86 d:0 d:0 d:0 d:0" + kInt + " d:0"},
      {300, "93 b:1 d:0" + kInt + " d:0"},
      {600, "93 b:1 d:0" + kInt + " d:0"},
      {600, "93 b:2 d:0 d:4" + kInt + " d:0"},  // the first offset outside character mode 1
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.access);
    SetX(7);
    int32_t n = 0;
    EXPECT_TRUE(bRun("OP_LOCAL_TO_CURRENT_OBJECT 0\n" + c.access + "\nOP_RETURN_VALUE\n", c.nVersion, &n))
        << gRaised.nCode;
    EXPECT_EQ(n, 7);
  }
}

TEST_F(MembersByOffsetTest, TheTopSlotIsStoredThroughTheMembersType) {
  struct SCase {
    uint32_t nVersion;
    std::string access;
  } const cases[] = {
      {100, "238 d:" + BaseOffset() + kInt},
      {300, "253 d:0 d:" + BaseOffset() + kInt},
      {300, "87 d:0 d:0 d:0 d:0" + kInt + " d:0"},
      {600, "94 b:1 d:0" + kInt + " d:0"},
  };
  for (const SCase& c : cases) {
    // A value of the member's own type is stored as it is; a text and a
    // 64-bit integer convert to it. The slot is popped.
    const std::string text = c.nVersion == 600 ? "OP_PUSH_TEXT t:\"40\" d:0" : "OP_PUSH_TEXT_ADDR t:\"40\"";
    for (const std::string& value : {text, std::string("OP_PUSH_INT32 40"), std::string("OP_PUSH_INT32 -40"),
                                     std::string("OP_PUSH_TYPED_CONST w:9 w:2 i64:40")}) {
      SCOPED_TRACE(c.access + " from " + value);
      SetX(7);
      int32_t n = 0;
      EXPECT_TRUE(bRun(value + "\nOP_LOCAL_TO_CURRENT_OBJECT 0\n" + c.access + "\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n",
                       c.nVersion, &n))
          << gRaised.nCode;
      EXPECT_EQ(n, 1);
      EXPECT_EQ(nX(), value.find("-40") != std::string::npos ? -40 : 40);
    }
  }
}

// A member form right after the local is made current reads and writes as
// the same form after an instruction between them: the same value, member,
// count and error, also for a destroyed instance, and the object current
// before is given back.
// Members of every plain code read right after the local give the slot
// that the read after another instruction gives, byte for byte: the truth
// value normalised, the value area past the number zeroed.
TEST_F(MembersByOffsetTest, APlainMemberReadRightAfterTheLocalIsTheLoadedSlot) {
  const struct {
    uint16_t nCode;
    uint8_t abStored[10];
  } members[] = {{1, {5}},
                 {4, {1, 2, 3, 4}},
                 {5, {1, 0, 0, 0, 0, 0, 0, 0x80}},
                 {8, {0xff, 0xff, 0xff, 0xff}},
                 {9, {1, 2, 3, 4, 5, 6, 7, 8}},
                 {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
                 {11, {0xfe, 0xff, 0xff, 0xff}},
                 {12, {0, 0, 0, 0, 0, 0, 0xf0, 0x3f}},
                 {14, {0, 0, 0, 0x80}},
                 {26, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}},
                 {27, {9, 8, 7, 6, 5, 4, 3, 2}}};
  CClassDescription* wide = testclasses::NewClass(u"Wide");
  testclasses::AddVariable(wide, u"a", 0);
  testclasses::AddVariable(wide, u"b", 4);
  testclasses::AddVariable(wide, u"c", 8);
  testclasses::Finish(wide);
  CInstance* pWide = CInstance::pNew(wide);
  for (const auto& member : members) {
    std::memcpy(pWide->pDataBase() + wide->nDataDisplacement(), member.abStored, sizeof member.abStored);
    CStackEntry slots[2];
    for (int nBetween = 0; nBetween < 2; ++nBetween) {
      SCOPED_TRACE(std::to_string(member.nCode) + (nBetween ? " after another instruction" : " right after"));
      CInterpreterHarness h;
      h.AddObjectLocal(kObjectReference, pWide);
      h.Load(std::string("OP_LOCAL_TO_CURRENT_OBJECT 0\n") + (nBetween ? "OP_NOP\n" : "") + "93 b:1 d:0 w:" +
                 std::to_string(member.nCode) + " d:0 d:0\nOP_RETURN_VALUE\n",
             600);
      EXPECT_TRUE(h.bRun());
      slots[nBetween] = h.result;
    }
    EXPECT_EQ(slots[0].nCode(), member.nCode);
    EXPECT_EQ(slots[0].nCode(), slots[1].nCode());
    EXPECT_EQ(slots[0].m_nOwns, slots[1].m_nOwns);
    EXPECT_EQ(std::memcmp(slots[0].m_abValue, slots[1].m_abValue, sizeof slots[0].m_abValue), 0) << member.nCode;
  }
  EXPECT_EQ(pWide->nObjectCount(), 1);
  CInstance::Release(pWide, 0, nullptr, nullptr);
  testclasses::Free({wide});
}

TEST_F(MembersByOffsetTest, AFormRightAfterTheLocalActsAsAfterAnotherInstruction) {
  struct SForm {
    uint32_t nVersion;
    std::string code;
  } const forms[] = {{100, "237 d:" + BaseOffset() + kInt},
                     {600, "93 b:1 d:0" + kInt + " d:0"},
                     {100, "OP_PUSH_INT32 40\n238 d:" + BaseOffset() + kInt},
                     {300, "OP_PUSH_INT32 40\n87 d:0 d:0 d:0 d:0" + kInt + " d:0"},
                     {600, "OP_PUSH_INT32 40\n94 b:1 d:0" + kInt + " d:0"}};
  CInstance* pOther = CInstance::pNew(point);
  CInstance* pDestroyed = CInstance::pNew(point);
  CInstance::Destroy(pDestroyed, nullptr);
  for (CInstance* pTarget : {pInstance, pDestroyed})
    for (const auto& [nVersion, form] : forms) {
      struct SOutcome {
        bool bDone;
        int32_t nResult, nError, nX;
        uint32_t nDepth;
      } outcomes[2];
      for (int nBetween = 0; nBetween < 2; ++nBetween) {
        SCOPED_TRACE(form + (nBetween ? " after another instruction" : " right after") +
                     (pTarget == pInstance ? "" : " (destroyed)"));
        SetX(7);
        gRaised = SRaised{};
        CInterpreterHarness h;
        h.AddObjectLocal(kObjectReference, pTarget);
        h.AddObjectLocal(kObjectReference, pOther);
        const std::string value = form.substr(0, form.find('\n') + 1);
        const std::string access = form.substr(form.find('\n') + 1);
        const bool bWrite = form.find("OP_PUSH_INT32 40") == 0;
        // A write leaves the slot under its value on top.
        h.Load((bWrite ? "OP_PUSH_INT32 5\n" + value : "") + "OP_LOCAL_TO_CURRENT_OBJECT 1\nOP_LOCAL_TO_CURRENT_OBJECT 0\n" +
                   (nBetween ? "OP_NOP\n" : "") + (bWrite ? access : form) + "\nOP_RETURN_VALUE\n",
               nVersion);
        const bool bDone = h.bRun();
        outcomes[nBetween] = {bDone, h.result.Get<int32_t>(), gRaised.nCode, nX(), h.context.nStackDepth()};
        EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
        EXPECT_EQ(pOther->nObjectCount(), 1) << "the object current before was given back";
        h.result.Clear(&h.context);
      }
      EXPECT_EQ(outcomes[0].bDone, outcomes[1].bDone);
      EXPECT_EQ(outcomes[0].nResult, outcomes[1].nResult);
      EXPECT_EQ(outcomes[0].nError, outcomes[1].nError);
      EXPECT_EQ(outcomes[0].nX, outcomes[1].nX);
      EXPECT_EQ(outcomes[0].nDepth, outcomes[1].nDepth);
      EXPECT_EQ(outcomes[0].bDone, pTarget == pInstance);
      if (outcomes[0].bDone) EXPECT_EQ(outcomes[0].nResult, form.find("OP_PUSH_INT32 40") == 0 ? 5 : 7);
    }
  CInstance::Release(pOther, 0, nullptr, nullptr);
  CInstance::Release(pDestroyed, 0, nullptr, nullptr);
}

TEST_F(MembersByOffsetTest, WithoutAnObjectNothingIsReadOrWritten) {
  for (const std::string& access : {"237 d:0" + kInt, "93 b:1 d:0" + kInt + " d:0", "OP_PUSH_INT32 5\n238 d:0" + kInt,
                                    "OP_PUSH_INT32 5\n94 b:1 d:0" + kInt + " d:0"}) {
    SCOPED_TRACE(access);
    SetX(7);
    EXPECT_FALSE(bRun(access + "\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n", 300));
    EXPECT_EQ(gRaised.nCode, 2418);
    EXPECT_EQ(nX(), 7);
  }
}


// Code of character mode 1 or 2 reads the member type's narrow codes as
// the wide ones, and opcodes 93 and 94 take their second offset in mode 1
// only. Class "Pair" holds x and, four bytes on, y.
class MemberCharacterModesTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    pair = testclasses::NewClass(u"Pair");
    testclasses::AddVariable(pair, u"x", 0);
    testclasses::AddVariable(pair, u"y", 4);
    testclasses::Finish(pair);
    pInstance = CInstance::pNew(pair);
  }
  void TearDown() override {
    EXPECT_EQ(pInstance->nObjectCount(), 1) << "every reference was given back";
    CInstance::Release(pInstance, 0, nullptr, nullptr);
    testclasses::Free({pair});
    CRaisedErrorsTest::TearDown();
  }
  int32_t* pMember(uint32_t nOffset) const {
    return reinterpret_cast<int32_t*>(pInstance->pDataBase() + pair->nDataDisplacement() + nOffset);
  }
  // Runs the code with the instance in local 0, as a module's code of the
  // character mode; the result slot is in h.result.
  bool bRunInMode(CInterpreterHarness& h, uint32_t nMode, const std::string& code, uint32_t nVersion) {
    gRaised = SRaised{};
    h.AddObjectLocal(kObjectReference, pInstance);
    h.Load(code, nVersion);
    fixture::CodeModuleSpec spec;
    spec.codeId = 0x00010001;
    const fixture::CodeBytes block = fixture::WriteCodeModule(spec);
    ModulePtr module(pLoadCodeModule(uint32_t(spec.objectId), uint32_t(spec.objectId >> 32), spec.codeId, block.data(),
                                     uint32_t(block.size()), SStringMode{nMode, 0}, &h.context.m_clError));
    EXPECT_TRUE(module);
    if (!module) return false;
    EXPECT_EQ(module->StringMode().nCharacterMode, nMode);
    CContextCodeHost host(h.context);
    InstancePtr instance(CCodeInstance::pNew(module.get(), &host));
    h.code->m_pInstance = instance.get();
    const bool bDone = h.bRun();
    h.code->m_pInstance = nullptr;
    EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr) << "the access takes the current object";
    return bDone;
  }
  std::string BaseOffset() const { return std::to_string(pair->nDataDisplacement()); }

  CClassDescription* pair = nullptr;
  CInstance* pInstance = nullptr;
};

// Each form with an 8-bit character member type (17) and, for 93 and 94,
// the offsets of y then x: in modes 1 and 2 the member is a 16-bit
// character (81); mode 1 takes x, the other modes y.
struct SModeForm {
  uint32_t nVersion;
  std::string form;
  bool bAlternative;  // opcode 93 or 94
};

const std::string kChar = " w:17 d:0";

TEST_F(MemberCharacterModesTest, ReadsTakeTheWideTypeAndTheModesOffset) {
  const SModeForm forms[] = {
      {100, "237 d:" + BaseOffset() + kChar, false},
      {100, "252 d:0 d:" + BaseOffset() + kChar, false},
      {300, "86 d:0 d:0 d:0 d:0" + kChar + " d:0", false},
      {600, "93 b:2 d:4 d:0" + kChar + " d:0", true},
  };
  for (const SModeForm& f : forms)
    for (uint32_t nMode : {1u, 2u, 3u})
      for (const std::string between : {"", "OP_NOP\n"}) {
        SCOPED_TRACE(f.form + " in mode " + std::to_string(nMode) +
                     (between.empty() ? "" : " after another instruction"));
        *pMember(0) = 0x263A;
        *pMember(4) = 0x2642;
        CInterpreterHarness h;
        ASSERT_TRUE(bRunInMode(h, nMode, "OP_LOCAL_TO_CURRENT_OBJECT 0\n" + between + f.form + "\nOP_RETURN_VALUE\n",
                               f.nVersion))
            << gRaised.nCode;
        const bool bWide = nMode != 3;
        const bool bSecond = !f.bAlternative || nMode == 1;  // x
        EXPECT_EQ(h.result.nCode(), bWide ? 81 : 17);
        const uint16_t nWide = bSecond ? 0x263A : 0x2642;
        EXPECT_EQ(bWide ? h.result.Get<uint16_t>() : h.result.Get<uint8_t>(), bWide ? nWide : nWide & 0xFF);
        h.result.Clear(&h.context);
      }
}

TEST_F(MemberCharacterModesTest, WritesStoreThroughTheWideTypeAtTheModesOffset) {
  const SModeForm forms[] = {
      {100, "238 d:" + BaseOffset() + kChar, false},
      {100, "253 d:0 d:" + BaseOffset() + kChar, false},
      {300, "87 d:0 d:0 d:0 d:0" + kChar + " d:0", false},
      {600, "94 b:2 d:4 d:0" + kChar + " d:0", true},
  };
  for (const SModeForm& f : forms)
    for (uint32_t nMode : {1u, 2u, 3u})
      for (const std::string between : {"", "OP_NOP\n"}) {
        SCOPED_TRACE(f.form + " in mode " + std::to_string(nMode) +
                     (between.empty() ? "" : " after another instruction"));
        *pMember(0) = 0x11111111;
        *pMember(4) = 0x11111111;
        const std::string text = f.nVersion == 600 ? "OP_PUSH_TEXT t:\"Z\" d:0" : "OP_PUSH_TEXT_ADDR t:\"Z\"";
        CInterpreterHarness h;
        ASSERT_TRUE(bRunInMode(
            h, nMode,
            text + "\nOP_LOCAL_TO_CURRENT_OBJECT 0\n" + between + f.form + "\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n",
            f.nVersion))
            << gRaised.nCode;
        EXPECT_EQ(h.result.Get<int32_t>(), 1) << "the value was popped";
        const bool bX = !f.bAlternative || nMode == 1;
        // Two bytes stored (one in mode 3): the rest keeps what it held.
        EXPECT_EQ(*pMember(bX ? 0 : 4), nMode != 3 ? 0x1111005A : 0x1111115A);
        EXPECT_EQ(*pMember(bX ? 4 : 0), 0x11111111);
        h.result.Clear(&h.context);
      }
}

// A plain member (a 32-bit integer) is reached in place right after the
// local is made current: the offset of 93 and 94 follows the mode there as
// after another instruction.
TEST_F(MemberCharacterModesTest, APlainMembersAlternativeOffsetFollowsTheMode) {
  for (uint32_t nMode : {1u, 2u, 3u})
    for (const std::string between : {"", "OP_NOP\n"}) {
      SCOPED_TRACE("mode " + std::to_string(nMode) + (between.empty() ? "" : " after another instruction"));
      *pMember(0) = 7;
      *pMember(4) = 9;
      const std::string prefix = "OP_LOCAL_TO_CURRENT_OBJECT 0\n" + between;
      CInterpreterHarness read;
      ASSERT_TRUE(bRunInMode(read, nMode, prefix + "93 b:2 d:4 d:0" + kInt + " d:0\nOP_RETURN_VALUE\n", 600))
          << gRaised.nCode;
      EXPECT_EQ(read.result.Get<int32_t>(), nMode == 1 ? 7 : 9);
      CInterpreterHarness write;
      ASSERT_TRUE(bRunInMode(write, nMode,
                             "OP_PUSH_INT32 40\n" + prefix + "94 b:2 d:4 d:0" + kInt + " d:0\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n",
                             600))
          << gRaised.nCode;
      EXPECT_EQ(*pMember(0), nMode == 1 ? 40 : 7);
      EXPECT_EQ(*pMember(4), nMode == 1 ? 9 : 40);
    }
}

// A text member written twice and read back: the member keeps the last
// text, the one it held before is given back, and the instance frees what
// it holds when it goes.
using MemberStorageTest = CRaisedErrorsTest;

TEST_F(MemberStorageTest, ATextMemberKeepsTheLastTextStored) {
  CClassDescription* named = testclasses::NewClass(u"Named");
  testclasses::AddVariable(named, u"s", 0)->type.SetCode(16);
  testclasses::Finish(named);
  CInstance* pNamed = CInstance::pNew(named);
  const std::string offset = std::to_string(named->nDataDisplacement());
  for (const std::string& write : {"238 d:" + offset + " w:16 d:0", "253 d:0 d:" + offset + " w:16 d:0",
                                   std::string("87 d:0 d:0 d:0 d:0 w:16 d:0 d:0"), std::string("94 b:1 d:0 w:16 d:0 d:0")}) {
    SCOPED_TRACE(write);
    const uint32_t nVersion = write[0] == '9' ? 600 : 300;
    const std::string push = nVersion == 600 ? "OP_PUSH_TEXT t:\"%\" d:0\n" : "OP_PUSH_TEXT_ADDR t:\"%\"\n";
    std::string code;
    for (const char* text : {"first", "second"}) {
      std::string line = push;
      line.replace(line.find('%'), 1, text);
      code += line + "OP_LOCAL_TO_CURRENT_OBJECT 0\n" + write + "\n";
    }
    const std::string read = nVersion == 600 ? "93 b:1 d:0 w:16 d:0 d:0" : "237 d:" + offset + " w:16 d:0";
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pNamed);
    h.Load(code + "OP_LOCAL_TO_CURRENT_OBJECT 0\n" + read + "\nOP_RETURN_VALUE\n", nVersion);
    EXPECT_TRUE(h.bRun()) << gRaised.nCode;
    CRefString text;
    EXPECT_EQ(h.result.nToRefString(&text, 0), 0);
    EXPECT_EQ(std::u16string(text.pszGet() ? text.pszGet() : u""), u"second");
    h.result.Clear(&h.context);
  }
  EXPECT_EQ(pNamed->nObjectCount(), 1);
  CInstance::Release(pNamed, 0, nullptr, nullptr);
  testclasses::Free({named});
}


// A member of a fixed length takes its length from the type's parameter
// bytes in the code: a text is stored into its room of four characters and
// a terminating zero (the rest cleared, the bytes after it untouched) and
// read back as the text it holds.
TEST_F(MemberStorageTest, AFixedTextMemberTakesItsLengthFromTheCode) {
  CClassDescription* fixed = testclasses::NewClass(u"Fixed");
  CVariableEntry* pText = testclasses::AddVariable(fixed, u"f", 0);
  pText->type.SetCode(19);
  pText->type.SetParameters(4);
  testclasses::AddVariable(fixed, u"after", 8);
  testclasses::Finish(fixed);
  CInstance* pFixed = CInstance::pNew(fixed);
  uint8_t* pData = pFixed->pDataBase() + fixed->nDataDisplacement();
  const std::string offset = std::to_string(fixed->nDataDisplacement());
  const std::string type = " w:19 d:4";
  struct SCase {
    uint32_t nVersion;
    std::string write;
    std::string read;
  } const cases[] = {
      {300, "238 d:" + offset + type, "237 d:" + offset + type},
      {300, "253 d:0 d:" + offset + type, "252 d:0 d:" + offset + type},
      {300, "87 d:0 d:0 d:0 d:0" + type + " d:0", "86 d:0 d:0 d:0 d:0" + type + " d:0"},
      {600, "94 b:1 d:0" + type + " d:0", "93 b:1 d:0" + type + " d:0"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.write);
    std::memset(pData, 0x11, 12);
    std::string code;
    for (const char* pszText : {"wxyz", "ab"}) {
      code += c.nVersion == 600 ? std::string("OP_PUSH_TEXT t:\"") + pszText + "\" d:0\n"
                                : std::string("OP_PUSH_TEXT_ADDR t:\"") + pszText + "\"\n";
      code += "OP_LOCAL_TO_CURRENT_OBJECT 0\n" + c.write + "\n";
    }
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pFixed);
    h.Load(code + "OP_LOCAL_TO_CURRENT_OBJECT 0\n" + c.read + "\nOP_RETURN_VALUE\n", c.nVersion);
    EXPECT_TRUE(h.bRun()) << gRaised.nCode;
    EXPECT_EQ(std::vector<int>(pData, pData + 12), (std::vector<int>{'a', 'b', 0, 0, 0, 17, 17, 17, 17, 17, 17, 17}));
    CRefString text;
    EXPECT_EQ(h.result.nToRefString(&text, 0), 0);
    EXPECT_EQ(std::u16string(text.pszGet() ? text.pszGet() : u""), u"ab");
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    h.result.Clear(&h.context);
  }
  EXPECT_EQ(pFixed->nObjectCount(), 1);
  CInstance::Release(pFixed, 0, nullptr, nullptr);
  testclasses::Free({fixed});
}

// Opcode 94 gives the member it writes the current instance's owner link:
// an instance stored into a composition member is owned by that instance,
// and leaves its owners when the member goes.
TEST_F(MemberStorageTest, TheAlternativeWriteGivesTheMemberItsOwner) {
  CClassDescription* holder = testclasses::NewClass(u"Holder");
  testclasses::AddVariable(holder, u"part", 0)->type.SetCode(kVtClassReference);
  testclasses::AddVariable(holder, u"pad", 8);
  testclasses::Finish(holder);
  CInstance* pHolder = CInstance::pNew(holder);
  CInstance* pPart = CInstance::pNew(holder);
  uint8_t* pSlot = pHolder->pDataBase() + holder->nDataDisplacement();
  CObjectSlot(pSlot).SetFlags(kSlotComposition);
  {
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddObjectLocal(kVtClassInstance, pHolder);
    h.AddObjectLocal(kVtClassReference, pPart);
    h.Load("OP_PUSH_LOCAL 1\nOP_LOCAL_TO_CURRENT_OBJECT 0\n94 b:1 d:0 w:4133 d:0 d:0\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n",
           600);
    EXPECT_TRUE(h.bRun()) << gRaised.nCode << " " << std::string(gRaised.details.begin(), gRaised.details.end());
    EXPECT_EQ(CObjectSlot(pSlot).pInstance(), pPart);
    ASSERT_NE(pPart->pExtensions(), nullptr);
    EXPECT_EQ(pPart->pExtensions()->Owners(), std::vector<CInstance*>{pHolder});
  }
  CInstance::Release(pHolder, 0, nullptr, nullptr);
  EXPECT_TRUE(pPart->pExtensions()->Owners().empty()) << "the member's instance left its owner";
  EXPECT_EQ(pPart->nObjectCount(), 1);
  CInstance::Release(pPart, 0, nullptr, nullptr);
  testclasses::Free({holder});
}

// A reference member written by offset passes the value on to the variable
// it refers to, which converts it (a variable reference converts to no
// number): the offset forms never make the member take a reference (the
// reference assignment by name does), so they make no member refer into its
// own instance, and every count taken is given back.
TEST_F(MemberStorageTest, AReferenceMemberWrittenByOffsetPassesTheValueOn) {
  CClassDescription* node = testclasses::NewClass(u"Node");
  testclasses::AddVariable(node, u"x", 0);
  testclasses::AddVariable(node, u"r", 4)->type.SetCode(kSlotVariableRef);
  testclasses::Finish(node);
  CInstance* pNode = CInstance::pNew(node);
  int32_t nTarget = 0;
  CVariable* pTarget = pAllocVariable(CValueType(8, 0), &nTarget, nullptr, 0);
  uint8_t* pReference = pNode->pDataBase() + node->nDataDisplacement() + 4;
  StoreStorage<IVariable*>(pReference, pTarget);  // the member's count
  pTarget->AddRef();
  const std::string offset = std::to_string(node->nDataDisplacement() + 4);
  const struct {
    const char* pszValue;
    std::string write;
    uint32_t nVersion;
    int32_t nError;
  } cases[] = {
      {"OP_PUSH_INT32 40", "238 d:" + offset + " w:138 d:0", 300, 0},
      {"OP_REF_LOCAL 1", "238 d:" + offset + " w:138 d:0", 300, 1021},
      {"OP_PUSH_INT32 40", "94 b:1 d:4 w:138 d:0 d:0", 600, 0},
      {"OP_REF_LOCAL 1", "94 b:1 d:4 w:138 d:0 d:0", 600, 1021},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pszValue) + " / " + c.write);
    nTarget = 0;
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.AddObjectLocal(kObjectReference, pNode);
    CVariable* pLocal = h.AddLocal(8);
    StoreStorage<int32_t>(const_cast<uint8_t*>(h.pLocalStorage(1)), 40);
    h.Load(std::string(c.pszValue) + "\nOP_LOCAL_TO_CURRENT_OBJECT 0\n" + c.write + "\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\n",
           c.nVersion);
    const int32_t nLocalCount = pLocal->nRefCount();
    EXPECT_EQ(h.bRun(), c.nError == 0);
    EXPECT_EQ(gRaised.nCode, c.nError);
    EXPECT_EQ(nTarget, c.nError ? 0 : 40) << "the value reached the variable referred to";
    EXPECT_EQ(LoadStorage<IVariable*>(pReference), pTarget) << "the member still refers to it";
    EXPECT_EQ(pTarget->nRefCount(), 2);
    EXPECT_EQ(pLocal->nRefCount(), nLocalCount) << "the pushed reference was given back";
    h.result.Clear(&h.context);
  }
  EXPECT_EQ(pNode->nObjectCount(), 1);
  CInstance::Release(pNode, 0, nullptr, nullptr);
  EXPECT_EQ(pTarget->nRefCount(), 1) << "the member gave its count back with the instance";
  pTarget->Release();
  testclasses::Free({node});
}

// The data of a structure start at the object itself (no class part is
// added); a kind without storage, or a structure without its object, has
// none to give: nothing is pushed and the code stays on the member type.
TEST_F(MemberStorageTest, TheCurrentObjectsKindGivesTheMembersStorage) {
  int32_t data[2] = {3, 7};
  struct SCase {
    const char* pszWhat;
    uint32_t nKind;
    void* pObject;
    int32_t nError;  // 0: the second word is read
  } const cases[] = {
      {"element", 1, data, 0},
      {"structure", kHolderStructure, data, 0},
      {"structure without its object", kHolderStructure, nullptr, 2418},
      {"structure instance without one", kHolderStructureInstance, nullptr, 2418},
      {"a kind without storage", 2, data, 2418},
  };
  // Opcode 237's operands: member offset 4, a 32-bit integer.
  const uint8_t operands[] = {4, 0, 0, 0, 8, 0, 0, 0, 0, 0};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.Load("OP_RETURN", 300);
    h.context.m_pCodeInstance = h.code.get();
    h.RunOperands(operands, sizeof operands);
    h.context.m_CurrentObject = {c.nKind, c.pObject, nullptr, nullptr};
    OpGetMember(&h.context);
    EXPECT_EQ(gRaised.nCode, c.nError);
    EXPECT_EQ(h.context.nStackDepth(), c.nError ? 0u : 1u);
    EXPECT_EQ(h.code->m_pIp, operands + (c.nError ? 4 : sizeof operands));
    if (!c.nError && h.context.nStackDepth() == 1) EXPECT_EQ(Top(&h.context).Get<int32_t>(), 7);
    EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr) << "the access takes the current object";
    while (h.context.nStackDepth()) h.context.Pop();
    h.context.m_pCodeInstance = nullptr;
  }
}

// Without storage, opcode 238 stays on the member type and keeps the value
// on the stack; the other write forms move past the instruction and pop.
TEST_F(MemberStorageTest, AFailedStorageCheckMovesOnAndPopsAsEachWriteFormDoes) {
  struct SCase {
    const char* pszWhat;
    OpcodeFn pfn;
    std::vector<uint8_t> operands;  // the member type is a 32-bit integer
    uint32_t nIpAfter;
    uint32_t nDepthAfter;
  } const cases[] = {
      {"238", &OpSetMember, {0, 0, 0, 0, 8, 0, 0, 0, 0, 0}, 4, 1},
      {"253", &OpSetMember2, {0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0}, 14, 0},
      {"87", &OpSetMemberV7, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 26, 0},
      {"94", &OpSetMemberAlt, {1, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 15, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.Load("OP_RETURN", 300);
    h.context.m_pCodeInstance = h.code.get();
    h.RunOperands(c.operands.data(), uint32_t(c.operands.size()));
    (h.context.m_pStackTop++)->SetInt32(5);
    c.pfn(&h.context);
    EXPECT_EQ(gRaised.nCode, 2418);
    EXPECT_EQ(h.code->m_pIp, c.operands.data() + c.nIpAfter);
    EXPECT_EQ(h.context.nStackDepth(), c.nDepthAfter);
    while (h.context.nStackDepth()) h.context.Pop();
    h.context.m_pCodeInstance = nullptr;
  }
}

}  // namespace
