#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/loop/Instructions.h"

namespace {

std::u16string WideOf(const CStackEntry& slot) {
  const auto& text = *static_cast<const CRefString*>(slot.pValue());
  return text.pszGet() ? std::u16string(text.pszGet()) : std::u16string();
}

TEST(RangeInstructionsTest, PartsOfPlainValuesKeepTheirTextKind) {
  struct SCase {
    const char* pszCode;
    uint16_t nCode;
    const char16_t* pszText;
  };
  const SCase cases[] = {
      // Start on top, end below it.
      {"OP_PUSH_TEXT t:\"abcdef\" d:0\nOP_PUSH_INT32 4\nOP_PUSH_INT32 2\nOP_RANGE_READ b:5", kTypeString, u"bcd"},
      {"OP_PUSH_TEXT t:\"abcdef\" d:0\nOP_PUSH_INT32 3\nOP_RANGE_READ b:1", kTypeString, u"c"},
      {"OP_PUSH_TEXT t:\"abcdef\" d:0\nOP_PUSH_INT32 4\nOP_RANGE_REF b:2", kTypeString, u"def"},
      // A number is read as its text.
      {"OP_PUSH_INT32 12345\nOP_PUSH_INT32 2\nOP_RANGE_READ b:3", kTypeString, u"12"},
      // A kind outside 1-5 takes no operand and leaves the subject.
      {"OP_PUSH_TEXT t:\"abc\" d:0\nOP_RANGE_READ b:9", kTypeString, u"abc"},
  };
  for (const SCase& c : cases) {
    CInterpreterHarness h;
    h.Load(std::string(c.pszCode) + "\nOP_RETURN_VALUE", 600);
    EXPECT_TRUE(h.bRun()) << c.pszCode;
    EXPECT_EQ(h.result.nCode(), c.nCode) << c.pszCode;
    EXPECT_EQ(WideOf(h.result), c.pszText) << c.pszCode;
    EXPECT_EQ(h.context.nStackDepth(), 0u) << c.pszCode;
    h.result.Clear(&h.context);
  }
}

TEST(RangeInstructionsTest, AnAnsiSubjectStaysAnsi) {
  CInterpreterHarness h;
  h.Load("OP_PUSH_ANSI_TEXT n:\"abcdef\" d:0\nOP_PUSH_INT32 2\nOP_PUSH_INT32 3\nOP_RANGE_READ b:4\n"
         "OP_RETURN_VALUE",
         600);
  EXPECT_TRUE(h.bRun());
  ASSERT_EQ(h.result.nCode(), kTypeAnsiString);
  const auto& text = *static_cast<const CRefString*>(h.result.pValue());
  EXPECT_STREQ(text.pszGetA(), "cd");
  h.result.Clear(&h.context);
}

// A string local "abcdef" (local 0) and the code that follows.
std::string WithTextLocal(const std::string& code) {
  return "OP_PUSH_TEXT t:\"abcdef\" d:0\nOP_STORE_LOCAL 0\n" + code;
}

std::u16string LocalText(const CInterpreterHarness& h) {
  CRefString text;
  std::memcpy(static_cast<void*>(&text), h.pLocalStorage(0), sizeof text);
  std::u16string copy = text.pszGet() ? text.pszGet() : u"";
  std::memset(static_cast<void*>(&text), 0, sizeof text);  // the local keeps its reference
  return copy;
}

TEST(RangeInstructionsTest, AssignmentReplacesThePartOfAVariable) {
  struct SCase {
    const char* pszOperands;  // pushed after the reference, the start last
    uint8_t nKind;
    const char16_t* pszAfter;
  };
  const SCase cases[] = {
      {"OP_PUSH_INT32 2", 1, u"aXYcdef"},
      {"OP_PUSH_INT32 5", 2, u"abcdXY"},
      {"OP_PUSH_INT32 2", 3, u"XYcdef"},
      {"OP_PUSH_INT32 3\nOP_PUSH_INT32 2", 4, u"aXYef"},
      {"OP_PUSH_INT32 5\nOP_PUSH_INT32 2", 5, u"aXYf"},
  };
  for (const SCase& c : cases) {
    CInterpreterHarness h;
    CVariable* pLocal = h.AddLocal(kTypeString);
    h.Load(WithTextLocal("OP_PUSH_TEXT t:\"XY\" d:0\nOP_REF_LOCAL 0\n" + std::string(c.pszOperands) +
                         "\nOP_RANGE_ASSIGN b:" + std::to_string(c.nKind) + "\nOP_RETURN"),
           600);
    const int32_t nReferences = pLocal->nRefCount();
    EXPECT_TRUE(h.bRun()) << int(c.nKind);
    EXPECT_EQ(LocalText(h), c.pszAfter) << int(c.nKind);
    EXPECT_EQ(h.context.nStackDepth(), 0u) << int(c.nKind);
    EXPECT_EQ(pLocal->nRefCount(), nReferences) << int(c.nKind);
  }
}

TEST(RangeInstructionsTest, RangesOfReferencesAreReadAndAssignedThroughTheVariable) {
  struct SCase {
    const char* pszCode;
    const char16_t* pszResult;  // the value returned
    const char16_t* pszAfter;   // the local afterwards
  };
  const SCase cases[] = {
      // Read through the reference: the variable is not changed.
      {"OP_REF_LOCAL 0\nOP_PUSH_INT32 4\nOP_PUSH_INT32 2\nOP_RANGE_READ b:5\nOP_RETURN_VALUE", u"bcd", u"abcdef"},
      // A reference to a part, then read...
      {"OP_REF_LOCAL 0\nOP_PUSH_INT32 2\nOP_RANGE_REF b:3\nOP_DEREF\nOP_RETURN_VALUE", u"ab", u"abcdef"},
      // ...or assigned.
      {"OP_PUSH_TEXT t:\"Z\" d:0\nOP_REF_LOCAL 0\nOP_PUSH_INT32 3\nOP_RANGE_REF b:1\nOP_ASSIGN_REF\n"
       "OP_PUSH_LOCAL 0\nOP_RETURN_VALUE",
       u"abZdef", u"abZdef"},
  };
  for (const SCase& c : cases) {
    CInterpreterHarness h;
    CVariable* pLocal = h.AddLocal(kTypeString);
    h.Load(WithTextLocal(c.pszCode), 600);
    const int32_t nReferences = pLocal->nRefCount();
    EXPECT_TRUE(h.bRun()) << c.pszCode;
    EXPECT_EQ(h.result.nCode(), kTypeString) << c.pszCode;
    EXPECT_EQ(WideOf(h.result), c.pszResult) << c.pszCode;
    EXPECT_EQ(LocalText(h), c.pszAfter) << c.pszCode;
    EXPECT_EQ(h.context.nStackDepth(), 0u) << c.pszCode;
    h.result.Clear(&h.context);
    EXPECT_EQ(pLocal->nRefCount(), nReferences) << c.pszCode;
  }
}


// An assignment to a part of something that is no variable, or of a
// variable that holds no text, stops the code and changes nothing.
TEST(RangeInstructionsTest, AssignmentsThatCannotBeMadeStopTheCode) {
  struct SCase {
    const char* pszSubject;
    int32_t nError;
  };
  const SCase cases[] = {
      {"OP_PUSH_TEXT t:\"abc\" d:0", 1053},
      {"OP_REF_LOCAL 0", 1048},
  };
  InterpreterHooks().NotifyFatalError = RecordRaised;
  for (const SCase& c : cases) {
    gRaised.nCode = 0;
    CInterpreterHarness h;
    h.AddLocal(kTypeInt32);
    h.Load("OP_PUSH_INT32 1234\nOP_STORE_LOCAL 0\nOP_PUSH_TEXT t:\"9\" d:0\n" + std::string(c.pszSubject) +
               "\nOP_PUSH_INT32 2\nOP_RANGE_ASSIGN b:1\nOP_RETURN",
           600);
    EXPECT_FALSE(h.bRun()) << c.pszSubject;
    EXPECT_EQ(gRaised.nCode, c.nError) << c.pszSubject;
    EXPECT_EQ(h.nLocalInt32(0), 1234) << c.pszSubject;
  }
  InterpreterHooks().NotifyFatalError = nullptr;
}

// A component's value object (a string variable "abcdef" behind slot type
// 0xFE00) with the range instructions run one at a time on a stack the test
// fills. The object is not released by clearing its slot: the instructions
// hand its reference on themselves.
class CValueObjectRange {
 public:
  CValueObjectRange() {
    pObject = h.AddLocal(kTypeString);
    h.Load("OP_RETURN", 600);
    CRefString text;
    text.nAssignWideZ(u"abcdef");
    CStackEntry value;
    value.SetString(text);
    EXPECT_TRUE(pObject->bSetPropriete(value, &h.context, &h.context.m_clError, 0));
    value.Clear(&h.context);
    nReferences = pObject->nRefCount();
    h.context.m_pCodeInstance = h.code.get();
  }
  CStackEntry& Push() {
    CStackEntry& slot = *h.context.m_pStackTop++;
    slot.SetEmpty();
    return slot;
  }
  void PushObject() {
    IVariable* p = pObject;
    p->AddRef();
    Push().SetRaw(kSlotValueObject, &p, sizeof p, 1);
  }
  void PushInt(int32_t n) { Push().SetInt32(n); }
  // Runs the handler with its kind operand.
  void Run(OpcodeFn pfnHandler, uint8_t nKind) {
    m_operand[0] = nKind;
    h.code->m_pIp = m_operand;
    pfnHandler(&h.context);
  }

  CInterpreterHarness h;
  CVariable* pObject = nullptr;
  int32_t nReferences = 0;

 private:
  uint8_t m_operand[1] = {0};
};

std::u16string TextOf(IVariable* pVariable, CExecContext* pContext) {
  CStackEntry value;
  value.SetEmpty();
  EXPECT_TRUE(pVariable->bGetPropriete(&value, pContext, nullptr, 0));
  const std::u16string text = value.nCode() == kTypeString ? WideOf(value) : u"?";
  value.Clear(pContext);
  return text;
}

TEST(RangeInstructionsTest, RangesOfValueObjectsGoThroughAPartOfTheObject) {
  {
    CValueObjectRange r;  // read: the part's value replaces the object
    r.PushObject();
    r.PushInt(4);
    r.PushInt(2);
    r.Run(OpRangeRead, 5);
    ASSERT_EQ(r.h.context.nStackDepth(), 1u);
    EXPECT_EQ(WideOf(r.h.context.m_pStackTop[-1]), u"bcd");
    r.h.context.Pop();
    EXPECT_EQ(r.pObject->nRefCount(), r.nReferences);
  }
  {
    CValueObjectRange r;  // reference: a reference to a variable standing for the part
    r.PushObject();
    r.PushInt(2);
    r.Run(OpRangeRef, 3);
    ASSERT_EQ(r.h.context.nStackDepth(), 1u);
    CStackEntry& top = r.h.context.m_pStackTop[-1];
    ASSERT_EQ(top.nCode(), kSlotVariableRef);
    IVariable* pPart = static_cast<CVariable*>(top.pPointer());
    ASSERT_NE(pPart, static_cast<IVariable*>(r.pObject));
    EXPECT_EQ(TextOf(pPart, &r.h.context), u"ab");
    CRefString text;
    text.nAssignWideZ(u"XY");
    CStackEntry value;
    value.SetString(text);
    EXPECT_TRUE(pPart->bSetPropriete(value, &r.h.context, &r.h.context.m_clError, 0));
    value.Clear(&r.h.context);
    EXPECT_EQ(TextOf(r.pObject, &r.h.context), u"XYcdef");
    CStackEntry duplicate{};
    duplicate.Duplicate(top);
    r.h.context.Pop();
    EXPECT_EQ(TextOf(static_cast<CVariable*>(duplicate.pPointer()), &r.h.context), u"XY")
        << "a duplicate holds its own reference";
    duplicate.Clear(&r.h.context);
    EXPECT_EQ(r.pObject->nRefCount(), r.nReferences) << "the part held the slot's reference";
  }
  {
    CValueObjectRange r;  // assignment: the value below replaces the part
    CRefString text;
    text.nAssignWideZ(u"Z");
    r.Push().SetString(text);
    r.PushObject();
    r.PushInt(2);
    r.Run(OpRangeAssign, 1);
    EXPECT_EQ(r.h.context.nStackDepth(), 0u);
    EXPECT_EQ(TextOf(r.pObject, &r.h.context), u"aZcdef");
    EXPECT_EQ(r.pObject->nRefCount(), r.nReferences);
  }
}

}  // namespace
