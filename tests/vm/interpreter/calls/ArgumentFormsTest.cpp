#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "vm/code/conversions/ContextTemporaries.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

using namespace elementcalls;

enum class EAnswer { kSlot, kSecondWord, kEmpty };

// A slot of the code holding a text (wide or 8-bit), or nothing.
void SetText(CStackEntry* pSlot, const char16_t* pszText, uint16_t nCode) {
  CRefString text;
  if (pszText) {
    if (nCode == 19)
      text.nAssignAnsi("abc", 3);
    else
      text.nAssignWideZ(pszText);
  }
  pSlot->SetString(text, nCode);
}

TEST(ArgumentFormsTest, EachKindAnswersTheSlotItsSecondWordOrTheEmptyValue) {
  CInterpreterHarness h;
  struct SCase {
    const char* pszWhy;
    uint32_t nKind;
    uint16_t nCode;            // 0: an integer slot
    const char16_t* pszText;   // for text slots; null: the null text
    EAnswer answer;
  } const cases[] = {
      {"18 with an 8-bit text", 18, 19, u"abc", EAnswer::kSlot},
      {"18 with a null 8-bit text", 18, 19, nullptr, EAnswer::kEmpty},
      {"18 with a wide text", 18, 16, u"abc", EAnswer::kEmpty},
      {"18 with an integer", 18, 0, nullptr, EAnswer::kEmpty},
      {"18 with its prepared 8-bit copy", 18, 18, u"abc", EAnswer::kSlot},
      {"18 with an empty prepared copy", 18, 18, nullptr, EAnswer::kEmpty},
      {"110 with its prepared wide copy", 110, 110, u"abc", EAnswer::kSlot},
      {"110 with an 8-bit prepared copy", 110, 18, u"abc", EAnswer::kEmpty},
      {"110 with a wide text", 110, 16, u"x", EAnswer::kSlot},
      {"110 with a null wide text", 110, 16, nullptr, EAnswer::kEmpty},
      {"122 with an 8-bit text", 122, 19, u"abc", EAnswer::kEmpty},
      {"127 with an integer", 127, 0, nullptr, EAnswer::kEmpty},
      {"131 with a wide text", 131, 16, u"x", EAnswer::kSlot},
      {"110 with a procedure value", 110, kVtDynamicObject, nullptr, EAnswer::kSecondWord},
      {"76 addresses the second word", 76, 16, u"x", EAnswer::kSecondWord},
      {"76 with an integer addresses the second word", 76, 0, nullptr, EAnswer::kSecondWord},
      {"141 addresses the second word", 141, kVtDynamicObject, nullptr, EAnswer::kSecondWord},
      {"indirect 0x20084", 0x20084, 16, u"x", EAnswer::kSecondWord},
      {"indirect 0x30084", 0x30084, 16, u"x", EAnswer::kSecondWord},
      {"indirect 0x10084 is the slot", 0x10084, 16, u"x", EAnswer::kSlot},
      {"indirect 0x40084 is the slot", 0x40084, 16, u"x", EAnswer::kSlot},
      {"an integer parameter is the slot", 8, 0, nullptr, EAnswer::kSlot},
      {"89 with an integer is the second word", 89, 0, nullptr, EAnswer::kSecondWord},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    CStackEntry slot{};
    if (c.nCode == 16 || c.nCode == 19)
      SetText(&slot, c.pszText, c.nCode);
    else if (c.nCode == 18 || c.nCode == 110) {
      // A zero-terminated copy the slot points to (not owned here).
      const void* pCopy = c.pszText;
      slot.SetRaw(c.nCode, &pCopy, sizeof pCopy, 0);
    } else if (c.nCode)
      slot.SetRaw(c.nCode, "\0\0\0\0\0\0\0", 8, 0);
    else
      slot.SetInt32(5);
    void* pAnswer = h.context.pArgumentAs(c.nKind, &slot);
    switch (c.answer) {
      case EAnswer::kSlot: EXPECT_EQ(pAnswer, &slot); break;
      case EAnswer::kSecondWord: EXPECT_EQ(pAnswer, slot.m_abValue + 4); break;
      case EAnswer::kEmpty: {
        ASSERT_NE(pAnswer, nullptr);
        EXPECT_NE(pAnswer, &slot);
        const auto* pEmpty = static_cast<const CStackEntry*>(pAnswer);
        EXPECT_EQ(pEmpty->nCode(), 0);
        EXPECT_TRUE(static_cast<const CRefString*>(pEmpty->pValue())->bIsNull());
        break;
      }
    }
    slot.Clear(&h.context);
  }
}

TEST(ArgumentFormsTest, AWideTextAskedAsKind89Or76PutsItsCharactersInTheSecondWord) {
  CInterpreterHarness h;
  for (uint32_t nKind : {89u, 76u}) {
    for (const char16_t* pszText : {u"hello", static_cast<const char16_t*>(nullptr)}) {
      SCOPED_TRACE(nKind);
      CStackEntry slot{};
      SetText(&slot, pszText, 16);
      const int32_t nCountBefore = pszText ? static_cast<const CRefString*>(slot.pValue())->nRefCount() : 0;
      auto* pWord = static_cast<const char16_t* const*>(h.context.pArgumentAs(nKind, &slot));
      ASSERT_EQ(static_cast<const void*>(pWord), slot.m_abValue + 4);
      EXPECT_EQ(std::u16string(*pWord), pszText ? pszText : u"");
      // The text stays the slot's: no reference is taken or dropped.
      if (pszText) {
        EXPECT_EQ(static_cast<const CRefString*>(slot.pValue())->nRefCount(), nCountBefore);
      }
      slot.Clear(&h.context);
    }
  }
}

TEST(ArgumentFormsTest, An8BitTextAskedAsKind76PutsItsBytesInTheSecondWordButNotAsKind89) {
  CInterpreterHarness h;
  CStackEntry slot{};
  SetText(&slot, u"abc", 19);
  auto* pWord = static_cast<const char* const*>(h.context.pArgumentAs(76, &slot));
  EXPECT_STREQ(*pWord, "abc");
  slot.Put(static_cast<const char*>(nullptr), 4);
  h.context.pArgumentAs(89, &slot);
  EXPECT_EQ(slot.Get<const char*>(4), nullptr) << "89 writes wide texts only";
  slot.Clear(&h.context);
}

TEST(ArgumentFormsTest, AValueObjectIsReadAsTheIntegerOfItsValue) {
  CInterpreterHarness h;
  CVariable* pNumber = h.AddLocal(8);
  CVariable* pText = h.AddLocal(16);
  struct SCase {
    const char* pszWhy;
    CVariable* pVariable;
    const char16_t* pszValue;  // null: the integer 42
    bool bDone;
    int32_t nValue;
  } const cases[] = {
      {"an integer variable", pNumber, nullptr, true, 42},
      {"a text of digits", pText, u"-17", true, -17},
      {"a text of letters converts as a plain text does", pText, u"abc", true, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    CStackEntry value{};
    if (c.pszValue)
      SetText(&value, c.pszValue, 16);
    else
      value.SetInt32(42);
    CXError error;
    ASSERT_TRUE(c.pVariable->bSetPropriete(value, &h.context, &error, 0));
    value.Clear(&h.context);
    IVariable* pObject = c.pVariable;
    const int32_t nCount = (pObject->AddRef(), pObject->Release());
    (h.context.m_pStackTop++)->SetRaw(kSlotValueObject, &pObject, sizeof pObject, 0);
    int32_t n = 0;
    EXPECT_EQ(h.context.bGetInt32At(0, &n), c.bDone);
    if (c.bDone) {
      EXPECT_EQ(n, c.nValue);
    }
    EXPECT_EQ(h.context.m_clError.bIsError(), !c.bDone);
    EXPECT_EQ(h.context.nStackDepth(), 1u) << "the slot stays as it was";
    EXPECT_EQ(h.context.m_pStackTop[-1].nCode(), kSlotValueObject);
    h.context.Pop();
    EXPECT_EQ((pObject->AddRef(), pObject->Release()), nCount) << "the object's count is given back";
    h.context.m_clError.Reset();
  }
}

TEST(ArgumentFormsTest, AValueObjectWithoutItsObjectIsAConversionFailure) {
  CInterpreterHarness h;
  void* pNone = nullptr;
  (h.context.m_pStackTop++)->SetRaw(kSlotValueObject, &pNone, sizeof pNone, 0);
  int32_t n = 0;
  EXPECT_FALSE(h.context.bGetInt32At(0, &n));
  EXPECT_TRUE(h.context.m_clError.bIsError());
  h.context.Pop();
}

TEST(ArgumentFormsTest, AnArgumentBelowTheStackIsAFailureNotARead) {
  CInterpreterHarness h;
  (h.context.m_pStackTop++)->SetInt32(3);
  int32_t n = 0;
  EXPECT_TRUE(h.context.bGetInt32At(0, &n));
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(h.context.bGetInt32At(1, &n)) << "one slot only";
  EXPECT_TRUE(h.context.m_clError.bIsError());
  h.context.m_clError.Reset();
  h.context.Pop();
}

class ArgumentFormsCallTest : public CRaisedErrorsTest {
 protected:
  SElementCallHarness e;
};

TEST_F(ArgumentFormsCallTest, An8BitTextParameterReadsTheCopyItsPreparationMadeAndTheCopyIsFreed) {
  std::string seen;
  const uint32_t nElement = e.component.Add(
      {{{0, 18}, 1}}, [&](CElementCallRecord* pCall, CComponentBase*, void** ppArguments) {
        seen = *static_cast<const char* const*>(ppArguments[0]);
        ResultSlot(pCall).SetInt32(1);
      });
  e.h.Load("OP_PUSH_EMPTY\nOP_PUSH_TEXT t:\"wide\" d:0\nOP_PUSH_INT32 1\n"
           "OP_CALL_FUNCTION 9 " + std::to_string(nElement) + " 0 1 0\nOP_RETURN_VALUE",
           600);
  ASSERT_TRUE(e.h.bRun()) << gRaised.nCode;
  EXPECT_EQ(seen, "wide");
  EXPECT_EQ(e.h.context.nStackDepth(), 0u);
}

TEST(ArgumentFormsTest, AnOwnTextSlotIsCopiedWhenDuplicatedAndFreedWhenCleared) {
  CInterpreterHarness h;
  struct SCase {
    uint16_t nCode;
    std::vector<uint8_t> bytes;  // with the terminating zero
  } const cases[] = {
      {18, {'a', 'b', 0}},
      {110, {'a', 0, 'b', 0, 0, 0}},
      {18, {0}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nCode);
    void* pText = std::malloc(c.bytes.size());
    std::memcpy(pText, c.bytes.data(), c.bytes.size());
    CStackEntry slot{};
    slot.SetRaw(c.nCode, &pText, sizeof pText, 1);
    CStackEntry copy{};
    copy.Duplicate(slot);
    ASSERT_NE(copy.pPointer(), nullptr);
    EXPECT_NE(copy.pPointer(), pText) << "the duplicate holds its own copy";
    EXPECT_EQ(std::memcmp(copy.pPointer(), c.bytes.data(), c.bytes.size()), 0);
    slot.Clear(&h.context);
    copy.Clear(&h.context);
  }
}

TEST_F(ArgumentFormsCallTest, AnElementHandlerReceivesTheFormOfEachParameter) {
  std::u16string seenText;
  int32_t nSeen = 0;
  const uint32_t nElement = e.component.Add(
      {{{0, 89, 8}, 2}}, [&](CElementCallRecord* pCall, CComponentBase*, void** ppArguments) {
        // The text's characters through the second word; the integer slot itself.
        seenText = *static_cast<const char16_t* const*>(ppArguments[0]);
        EXPECT_EQ(ppArguments[1], static_cast<void*>(pCall->pContext->m_pStackTop - 1));
        nSeen = Int32Argument(ppArguments, 1);
        ResultSlot(pCall).SetInt32(1);
      });
  e.h.Load("OP_PUSH_EMPTY\nOP_PUSH_TEXT t:\"abc\" d:0\nOP_PUSH_INT32 6\nOP_PUSH_INT32 2\n"
           "OP_CALL_FUNCTION 9 " + std::to_string(nElement) + " 0 1 0\nOP_RETURN_VALUE",
           600);
  ASSERT_TRUE(e.h.bRun()) << gRaised.nCode;
  EXPECT_EQ(seenText, u"abc");
  EXPECT_EQ(nSeen, 6);
  EXPECT_EQ(e.h.context.nStackDepth(), 0u);
}

// Kinds 31 and 73 hand the handler a typed value made from the slot, not
// the slot; it lives among the call's temporaries and goes with them.
TEST(ArgumentFormsTest, AValueKindGetsATypedValueOfItsOwnKeptUntilTheCallEnds) {
  CInterpreterHarness h;
  for (uint32_t nKind : {31u, 73u}) {
    SCOPED_TRACE(nKind);
    CStackEntry number{}, text{};
    number.SetInt32(-7);
    SetText(&text, u"abc", 16);
    const int32_t nTextCount = static_cast<const CRefString*>(text.pValue())->nRefCount();
    auto* pNumber = static_cast<CTypedValue*>(h.context.pArgumentAs(nKind, &number));
    auto* pText = static_cast<CTypedValue*>(h.context.pArgumentAs(nKind, &text));
    ASSERT_NE(pNumber, nullptr);
    ASSERT_NE(pText, nullptr);
    EXPECT_NE(static_cast<void*>(pNumber), static_cast<void*>(&number));
    int32_t n = 0;
    EXPECT_EQ(pNumber->nGetInt32(&n), 0);
    EXPECT_EQ(n, -7);
    CRefString seen;
    EXPECT_EQ(pText->nGetRefString(&seen), 0);
    EXPECT_EQ(std::u16string(seen.pszGet()), u"abc");
    seen = CRefString();
    EXPECT_EQ(nContextTemporaryCount(&h.context), 2u);
    h.context.ReleaseCallTemporaries();
    EXPECT_EQ(nContextTemporaryCount(&h.context), 0u);
    EXPECT_EQ(static_cast<const CRefString*>(text.pValue())->nRefCount(), nTextCount) << "the value gave its text back";
    text.Clear(&h.context);
    EXPECT_FALSE(h.context.m_clError.bIsError());
  }
}

TEST(ArgumentFormsTest, AValueKindOfASlotThatCannotBeReadAnswersNullWithTheError) {
  CInterpreterHarness h;
  CStackEntry slot{};
  void* pNone = nullptr;
  slot.SetRaw(kSlotValueObject, &pNone, sizeof pNone, 0);
  EXPECT_EQ(h.context.pArgumentAs(73, &slot), nullptr);
  EXPECT_TRUE(h.context.m_clError.bIsError());
  h.context.m_clError.Reset();
  h.context.ReleaseCallTemporaries();
}

// Through the call: the handler of a value parameter reads the typed value;
// none is left once the call is over.
TEST_F(ArgumentFormsCallTest, AValueParameterReachesTheHandlerAsATypedValue) {
  std::u16string seen;
  const uint32_t nElement = e.component.Add(
      {{{0, 73}, 1}}, [&](CElementCallRecord* pCall, CComponentBase*, void** ppArguments) {
        CRefString text;
        EXPECT_EQ(static_cast<const CTypedValue*>(ppArguments[0])->nGetRefString(&text), 0);
        seen = text.pszGet() ? text.pszGet() : u"";
        EXPECT_EQ(nContextTemporaryCount(pCall->pContext), 1u);
        ResultSlot(pCall).SetInt32(1);
      });
  e.h.Load("OP_PUSH_EMPTY\nOP_PUSH_TEXT t:\"given\" d:0\nOP_PUSH_INT32 1\n"
           "OP_CALL_FUNCTION 9 " + std::to_string(nElement) + " 0 1 0\nOP_RETURN_VALUE",
           600);
  ASSERT_TRUE(e.h.bRun()) << gRaised.nCode;
  EXPECT_EQ(seen, u"given");
  EXPECT_EQ(nContextTemporaryCount(&e.h.context), 0u);
  EXPECT_EQ(e.h.context.nStackDepth(), 0u);
}

// An argument the preparation refuses: message 1190 in front of a fatal
// error, and the temporaries made for the arguments before it given back.
TEST(ArgumentFormsTest, ARefusedArgumentFailsTheCallWithItsNumberAndGivesBackTheTemporaries) {
  const struct {
    const char* pszCase;
    uint32_t nSecondKind;
    bool bUnreadable;
  } cases[] = {
      {"a value that cannot be read", 73, true},
      {"by reference without a reference form", 8 | 0x4000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszCase);
    CInterpreterHarness h;
    const std::vector<uint32_t> signature{0, 73, c.nSecondKind};
    SOverloadEntry syntax{};
    syntax.signature = reinterpret_cast<uintptr_t>(signature.data());
    syntax.flags = 2;
    CStackEntry* pFirst = h.context.m_pStackTop;
    SetText(h.context.m_pStackTop++, u"first", 16);
    CStackEntry& second = *h.context.m_pStackTop++;
    void* pNone = nullptr;
    if (c.bUnreadable)
      second.SetRaw(kSlotValueObject, &pNone, sizeof pNone, 0);
    else
      second.SetInt32(2);
    void* apArguments[2] = {};
    EXPECT_EQ(h.context.PrepareElementArguments(pFirst, syntax, 0, apArguments, 0), 0);
    EXPECT_TRUE(h.context.m_clError.bIsError());
    EXPECT_EQ(h.context.m_clError.nMessageId(0), 1190u);
    EXPECT_EQ(nContextTemporaryCount(&h.context), 0u) << "the first argument's value is given back";
    h.context.m_clError.Reset();
    h.context.Pop();
    h.context.Pop();
  }
}

}  // namespace
