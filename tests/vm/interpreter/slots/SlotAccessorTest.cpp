// The accessor through which components read and write one stack slot:
// its setters, its raw loads and conversions (also through its own table),
// and multiple values read through their first element.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/slots/SlotAccessor.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceImplementation.h"

namespace {

// The returned handle is the only reference to its text, so a test can read a count of 1 as
// "nobody else holds it".
CRefString Text(const char16_t* pszText) {
  CRefString text;
  text.nAssignWideZ(pszText);
  return text;
}

// Reinterprets the slot's value bytes as a string handle without checking the code or taking a
// reference, so it may be used only on slots that hold a string. A handle with no text reads as
// empty.
std::u16string TextOf(const CStackEntry& slot) {
  const auto* pText = reinterpret_cast<const CRefString*>(slot.m_abValue);
  return pText->pszGet() ? pText->pszGet() : u"";
}

CStackEntry IntSlot(int32_t n) {
  CStackEntry slot{};
  slot.SetInt32(n);
  return slot;
}

// The slot takes its own reference, which outlives the temporary handle. The caller has to clear
// the slot to give it back.
CStackEntry TextSlot(const char16_t* pszText) {
  CStackEntry slot{};
  slot.SetString(Text(pszText), kTypeString);
  return slot;
}

// A multiple value (140) owning copies of the given slots.
CStackEntry MultipleValue(std::initializer_list<CStackEntry> values) {
  auto* pBlock = static_cast<CStackEntry*>(std::calloc(values.size(), sizeof(CStackEntry)));
  uint32_t n = 0;
  // The bytes are moved without counting, so the references of the given slots pass to the block.
  // The callers therefore hand in temporaries and do not clear them; clearing one as well would
  // release its string twice.
  for (const CStackEntry& value : values) std::memcpy(static_cast<void*>(&pBlock[n++]), &value, sizeof value);
  CStackEntry slot{};
  slot.SetRaw(kSlotMultipleValues, &pBlock, sizeof pBlock, 1);
  // The element count lies at byte 4 of the value, behind the block pointer written at its start.
  slot.Put(n, 4);
  return slot;
}

std::u16string Debug(const CXError& error) { return error.pszDebug ? error.pszDebug : u""; }

// Every case writes to a fresh zeroed slot, so the code and ownership seen afterwards come from
// that one setter. The lambdas capture nothing, which lets them be stored as plain function
// pointers; what they need arrives as arguments.
TEST(SlotAccessorTest, SettersWriteTheirCodeAndOwnership) {
  const CRefString shared = Text(u"kept");
  struct SCase {
    const char* pszName;
    void (*Set)(CSlotAccessor& accessor, const CRefString& shared);
    uint16_t nCode;
    // 1 where the slot holds a reference that clearing must give back, 0 for plain values and for
    // the null object.
    int32_t nOwns;
    int32_t nWord;           // for plain values
    const char16_t* pszText;  // for strings
  } cases[] = {
      {"int32", [](CSlotAccessor& a, const CRefString&) { a.SetInt32(-7); }, kTypeInt32, 0, -7, nullptr},
      {"boolean kept as given", [](CSlotAccessor& a, const CRefString&) { a.SetBoolean(5); }, 1, 0, 5, nullptr},
      {"string copied", [](CSlotAccessor& a, const CRefString&) { a.SetString(u"ab"); }, kTypeString, 1, 0, u"ab"},
      {"null string", [](CSlotAccessor& a, const CRefString&) { a.SetString(nullptr); }, kTypeString, 1, 0, u""},
      {"shared wide", [](CSlotAccessor& a, const CRefString& s) { a.SetSharedString(s); }, kTypeString, 1, 0,
       u"kept"},
      {"shared 8-bit", [](CSlotAccessor& a, const CRefString& s) { a.SetSharedAnsiString(s); }, 19, 1, 0, u"kept"},
      {"no dynamic object", [](CSlotAccessor& a, const CRefString&) { a.SetDynamicObject(nullptr); },
       kSlotInstanceReference, 0, 0, nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    CStackEntry slot{};
    CPlainSlotAccessor accessor(nullptr, &slot);
    c.Set(accessor, shared);
    EXPECT_EQ(slot.nCode(), c.nCode);
    EXPECT_EQ(slot.m_nOwns, c.nOwns);
    // A null expectation means the value is compared as a word. The null string case expects an
    // empty text, not a null one, and so still goes through the string check.
    if (c.pszText) {
      EXPECT_EQ(TextOf(slot), c.pszText);
    } else {
      // The cast lets the word compare as a signed number, as needed for -7.
      EXPECT_EQ(int32_t(accessor.GetWord()), c.nWord);
    }
    slot.Clear(nullptr);
  }
  EXPECT_EQ(shared.nRefCount(), 1);  // each shared handle was given back
}

// The slot starts out sharing a string with a local handle, so that string's count shows whether a
// write released the old content before replacing it. Each way of writing gets a case, since a
// single one that skipped the release would leak.
TEST(SlotAccessorTest, AWriteGivesBackWhatTheSlotHeld) {
  const CRefString first = Text(u"first");
  const CRefString second = Text(u"second");
  const int32_t nStored = 3;
  struct SCase {
    const char* pszName;
    void (*Write)(CSlotAccessor& accessor, const CRefString& second, const int32_t* pnStored);
  } cases[] = {
      {"int32", [](CSlotAccessor& a, const CRefString&, const int32_t*) { a.SetInt32(1); }},
      {"boolean", [](CSlotAccessor& a, const CRefString&, const int32_t*) { a.SetBoolean(1); }},
      {"string", [](CSlotAccessor& a, const CRefString&, const int32_t*) { a.SetString(u"new"); }},
      {"shared wide", [](CSlotAccessor& a, const CRefString& s, const int32_t*) { a.SetSharedString(s); }},
      {"shared 8-bit", [](CSlotAccessor& a, const CRefString& s, const int32_t*) { a.SetSharedAnsiString(s); }},
      {"no dynamic object", [](CSlotAccessor& a, const CRefString&, const int32_t*) { a.SetDynamicObject(nullptr); }},
      {"raw", [](CSlotAccessor& a, const CRefString&, const int32_t* p) { a.bSetRaw(p, kTypeInt32, 4, 0, nullptr); }},
      {"typed value",
       [](CSlotAccessor& a, const CRefString&, const int32_t*) { a.bFromTypedValue(CTypedValue(), nullptr); }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    CStackEntry slot{};
    // From here the count of the first string is 2, one for the local handle and one for the slot.
    slot.SetString(first, kTypeString);
    CPlainSlotAccessor accessor(nullptr, &slot);
    c.Write(accessor, second, &nStored);
    EXPECT_EQ(first.nRefCount(), 1);  // the replaced string was given back
    // The slot is cleared before the second string is checked, because the two shared cases still
    // hold a reference to it until then. In the other cases its count stays at 1 throughout.
    slot.Clear(nullptr);
    EXPECT_EQ(second.nRefCount(), 1);  // the new one is given back once
  }
}

// The slot holds the only reference to its string here. A setter that released the old content
// before taking the new reference would free the very text it was asked to store.
TEST(SlotAccessorTest, AWriteOfTheSlotsOwnStringKeepsIt) {
  CStackEntry slot = TextSlot(u"own");
  CPlainSlotAccessor accessor(nullptr, &slot);
  // The argument is the slot's own value bytes seen as a handle, so it also changes as soon as the
  // setter overwrites the slot.
  accessor.SetSharedString(*reinterpret_cast<const CRefString*>(slot.m_abValue));
  EXPECT_EQ(TextOf(slot), u"own");
  slot.Clear(nullptr);
}

// An outside object that counts the references held on it.
class COutsideObject final : public IInstanceImplementation, public IImplementationClass {
 public:
  explicit COutsideObject(CClassDescription* pClass) : m_pClass(pClass) {}
  void AddRef() noexcept override { ++nRefs; }
  // Reaching zero deletes nothing, since the object lives on the stack of the test; the counter
  // exists only to be compared.
  void Release() noexcept override { --nRefs; }
  int32_t nInterfaceVersion() noexcept override { return 4; }
  // The object serves as its own class, so one stub answers both interfaces.
  IImplementationClass* pClass() noexcept override { return this; }
  IInstanceSite* pRegisteredSite() noexcept override { return m_pSite; }
  // The site is kept as a bare pointer, without a reference.
  void RegisterSite(IInstanceSite* pSite, int32_t) noexcept override { m_pSite = pSite; }
  uint32_t nFirstWord() noexcept override { return 0; }
  uint32_t nSecondWord() noexcept override { return 0; }
  void ReleaseWith(SImplementationCallBlock*) noexcept override { --nRefs; }
  IElement* pElement() noexcept override { return nullptr; }
  bool bAccepts(const void* pRequester) noexcept override { return pRequester == this; }
  CClassDescription* pDescription() noexcept override { return m_pClass; }

  // The first reference stands for the test itself, so a count of 1 means that no instance holds
  // the object any more.
  int nRefs = 1;

 private:
  CClassDescription* m_pClass;
  IInstanceSite* m_pSite = nullptr;
};

TEST(SlotAccessorTest, ADynamicObjectIsHeldByTheSlotAlone) {
  // The class has to be finished before an instance is made of it and freed only after the last
  // one is gone. The inner block ends the lives of the object and the slot before that.
  CClassDescription* pClass = testclasses::NewClass(u"Outside");
  testclasses::Finish(pClass);
  {
    COutsideObject object(pClass);
    const CRefString replaced = Text(u"replaced");
    CStackEntry slot{};
    slot.SetString(replaced, kTypeString);
    CPlainSlotAccessor accessor(nullptr, &slot);
    // The slot cannot hold the outside object directly: the setter wraps it in an instance, and it
    // is this instance that takes the reference on the object.
    accessor.SetDynamicObject(&object);
    EXPECT_EQ(replaced.nRefCount(), 1);
    ASSERT_EQ(slot.nCode(), kSlotInstanceReference);
    CInstance* pInstance = slot.pGetInstance();
    ASSERT_NE(pInstance, nullptr);
    EXPECT_EQ(pInstance->nObjectCount(), 1);  // the slot's count only
    EXPECT_EQ(object.nRefs, 2);               // the instance holds the object
    // This drops the instance's only count, and with it the reference on the object, which goes
    // from 2 back to 1. The instance pointer must not be used after this line.
    slot.Clear(nullptr);
    EXPECT_EQ(object.nRefs, 1);
  }
  testclasses::Free({pClass});
}

// The direct method and the entry of the accessor's table take the same arguments and must give
// the same result, so both run through the same checks.
TEST(SlotAccessorTest, RawValuesLoadThroughEitherEntry) {
  const int32_t nStored = 1234;
  for (bool bThroughTable : {false, true}) {
    SCOPED_TRACE(bThroughTable);
    CStackEntry slot{};
    CPlainSlotAccessor accessor(nullptr, &slot);
    CXError error;
    const bool bLoaded = bThroughTable ? accessor.Call1(&nStored, kTypeInt32, 4, 0, &error)
                                       : accessor.bSetRaw(&nStored, kTypeInt32, 4, 0, &error);
    ASSERT_TRUE(bLoaded);
    EXPECT_EQ(slot.nCode(), kTypeInt32);
    EXPECT_EQ(slot.Get<int32_t>(), 1234);
  }
  CStackEntry slot{};
  CPlainSlotAccessor accessor(nullptr, &slot);
  // Bit 0x100 in the code marks a null. The load still succeeds although an address with a value
  // is given, and the slot then reports null.
  ASSERT_TRUE(accessor.bSetRaw(&nStored, kTypeInt32 | 0x100, 4, 0, nullptr));
  EXPECT_TRUE(slot.bIsNull());
}

TEST(SlotAccessorTest, ReadsConvertIntoTheWantedCodeOrReportThePlace) {
  for (bool bThroughTable : {false, true}) {
    SCOPED_TRACE(bThroughTable);
    CStackEntry number = IntSlot(42);
    CPlainSlotAccessor numberAccessor(nullptr, &number);
    CRefString text;
    CXError error;
    // The integer 42 has to be turned into text here, because the wanted code differs from the
    // slot's own.
    ASSERT_TRUE(bThroughTable ? numberAccessor.Call2(&text, kTypeString, 0, 0, &error, nullptr)
                              : numberAccessor.bGetRaw(&text, kTypeString, 0, 0, &error, nullptr));
    EXPECT_EQ(std::u16string(text.pszGet()), u"42");

    // A list of slots has no plain value to convert.
    CStackEntry word{};
    // Setting the code alone is enough: the value stays zeroed, and the read must fail on the kind
    // of slot.
    word.m_type.SetCode(kSlotList);
    CPlainSlotAccessor wordAccessor(nullptr, &word);
    int32_t n = 0;
    EXPECT_FALSE(bThroughTable ? wordAccessor.Call2(&n, kTypeInt32, 0, 0, &error, nullptr)
                               : wordAccessor.bGetRaw(&n, kTypeInt32, 0, 0, &error, nullptr));
    EXPECT_TRUE(error.bIsError());
    // Failing is not enough: the debug text must also carry the mark of the place that raised the
    // error.
    EXPECT_NE(Debug(error).find(u"UEL = 67"), std::u16string::npos);
  }
}

TEST(SlotAccessorTest, AMultipleValueIsReadThroughItsFirstElement) {
  // The elements have different types so that the result shows which one was read: 9 can come only
  // from the first.
  CStackEntry slot = MultipleValue({IntSlot(9), TextSlot(u"second")});
  CPlainSlotAccessor accessor(nullptr, &slot);
  CStackEntry* pSeen = nullptr;
  uint16_t nCode = 0;
  // The pointer received leads to an element inside the slot's block. It is borrowed, so it is
  // neither cleared nor used after the slot is cleared.
  accessor.GetSlot(&pSeen, &nCode);
  EXPECT_EQ(nCode, kTypeInt32);
  EXPECT_EQ(pSeen->Get<int32_t>(), 9);
  CTypedValue value;
  ASSERT_TRUE(accessor.bToTypedValue(&value, nullptr));
  EXPECT_EQ(value.nType(), kTypeInt32);
  CRefString text;
  // A conversion also starts from the first element, so the integer 9 gives the text "9" and not
  // "second".
  ASSERT_TRUE(accessor.bGetRaw(&text, kTypeString, 0, 0, nullptr, nullptr));
  EXPECT_EQ(std::u16string(text.pszGet()), u"9");
  EXPECT_EQ(slot.nKind(), kSlotMultipleValues);  // left in place
  slot.Clear(nullptr);
}

// With nothing to resolve, the read must hand out the string without taking it from the slot. The
// slot still owns its reference afterwards and is cleared as usual.
TEST(SlotAccessorTest, AResolvedReadLeavesAPlainSlotAsItIs) {
  CStackEntry slot = TextSlot(u"plain");
  CPlainSlotAccessor accessor(nullptr, &slot);
  CTypedValue value;
  ASSERT_TRUE(accessor.bResolveToTypedValue(&value, nullptr));
  EXPECT_EQ(value.nType(), kTypeString);
  EXPECT_EQ(TextOf(slot), u"plain");
  slot.Clear(nullptr);
}

}  // namespace
