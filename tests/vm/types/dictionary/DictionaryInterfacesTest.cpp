// The dictionary's operation tables as another deliverable binds them: by
// slot number in the table, not by name.
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "tests/vm/types/dictionary/DictionaryFixture.h"

namespace {

using namespace dictionary_test;

// A null text becomes a visible word, so a test can tell it from an empty answer, and no string is
// built from a null pointer.
std::u16string Str(const char16_t* text) { return text ? text : u"(null)"; }

// Calls operation `slot` of an interface the way a caller that only knows
// the slot order does (the object is the first argument on this ABI).
template <class Result, class Interface, class... Args>
Result CallSlot(Interface* object, size_t slot, Args... args) {
  // The object's first word points to its table of function addresses, so operation n is table[n].
  void* const* table = *reinterpret_cast<void* const* const*>(object);
  // The cast switches off type checking: Result and the deduced argument types must match the real
  // operation exactly.
  return reinterpret_cast<Result (*)(Interface*, Args...)>(table[slot])(object, args...);
}

class DictionaryInterfacesTest : public ::testing::Test {
protected:
  void SetUp() override {
    uint32_t open = other.Names(u"fOuvre", u"fOpen");
    // The dotted name supplies the prefixes "Fen" and "Win" that the prefix queries look for.
    uint32_t dotted = other.Names(u"Fen.Ferme", u"Win.Close");
    other.AddFunction(open);
    other.AddFunction(dotted);
    other.AddConstant(other.Names(u"cVrai", u"cTrue"), 77);
    other.AddVariable(other.Names(u"vAbsente", u"vMissing"), false);
    other.settingsText = u"réglages";
    other.Seal();
    types = dictionary.pTypesInterface();
    // The casts fix the deduced argument types; a bare nullptr would be deduced as nullptr_t
    // instead of a CXError pointer.
    ASSERT_TRUE(CallSlot<bool>(types, 0, static_cast<IComponentRecord*>(&other), true, static_cast<CXError*>(nullptr)));
    FakeLoader loader;
    dictionary.bRegisterAllComponents(loader);
    elements = dictionary.pElementsInterface();
    names = dictionary.pNamesInterface();
  }

  FakeComponent other{2};
  CLanguageDictionary dictionary;
  IDictionaryElements* elements = nullptr;
  IDictionaryTypes* types = nullptr;
  IElementNames* names = nullptr;
};

TEST_F(DictionaryInterfacesTest, FixedAnswersSitInTheirSlots) {
  // Each pair is a slot and its constant answer. The slot is printed on failure, which shows where
  // the order of the table has shifted.
  struct Case { size_t slot; int32_t answer; } cases[] = {{0, 12}, {1, 9}, {2, 0}, {11, 0}, {12, 0}, {13, 0}, {49, 15}};
  for (const Case& c : cases) EXPECT_EQ(CallSlot<int32_t>(elements, c.slot), c.answer) << c.slot;
  // These four operations return the very interface they are called on.
  for (size_t slot = 3; slot <= 6; ++slot) EXPECT_EQ(CallSlot<IDictionaryElements*>(elements, slot), elements) << slot;
  EXPECT_TRUE(CallSlot<bool>(elements, 51, 2, 0, uintptr_t(0)));
  IDictionaryMembers* members = dictionary.pMembersInterface();
  for (size_t slot = 5; slot <= 8; ++slot) EXPECT_EQ(CallSlot<int32_t>(members, slot), 0) << slot;
  EXPECT_EQ(CallSlot<int32_t>(names, 0), 1);
  EXPECT_EQ(Str(CallSlot<const char16_t*>(names, 5)), u"");
  EXPECT_EQ(Str(CallSlot<const char16_t*>(names, 6)), u"");

  int words[4] = {};
  // Slot 34 answers the address one int past its argument and slot 41 three ints past. Null must
  // stay null instead of being moved by the offset.
  EXPECT_EQ(CallSlot<void*>(elements, 34, static_cast<void*>(words)), &words[1]);
  EXPECT_EQ(CallSlot<void*>(elements, 41, static_cast<void*>(words)), &words[3]);
  EXPECT_EQ(CallSlot<void*>(elements, 34, static_cast<void*>(nullptr)), nullptr);
}

TEST_F(DictionaryInterfacesTest, LookupsBySlotReachTheRegisteredElements) {
  const SElementRecord* record = nullptr;
  uint32_t id = 0;
  ASSERT_TRUE(CallSlot<bool>(elements, 7, u"FOPEN", &record, &id));
  EXPECT_EQ(record, &other.functions[0]);
  EXPECT_EQ(id, other.functions[0].id);
  ASSERT_TRUE(CallSlot<bool>(elements, 8, u"cvrai", &record));
  EXPECT_EQ(record, &other.constants[0]);
  // Preset to a non-null record, so the null checked below proves that the lookup wrote its
  // result.
  record = &other.constants[0];
  EXPECT_TRUE(CallSlot<bool>(elements, 9, u"vMissing", &record));
  EXPECT_EQ(record, nullptr);  // known, but not available on this platform

  // SetUp registered two functions, one constant and one variable, and each has a name in column
  // 1.
  EXPECT_EQ(CallSlot<int32_t>(elements, 17, 1), 2);
  EXPECT_EQ(CallSlot<int32_t>(elements, 18, 1), 1);
  EXPECT_EQ(CallSlot<int32_t>(elements, 19, 1), 1);
  EXPECT_EQ(CallSlot<const SElementRecord*>(elements, 16, 0, 1), nullptr);
  CElementEntry* entry = CallSlot<CElementEntry*>(elements, 20, u"fouvre");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(CallSlot<const SElementRecord*>(elements, 22, u"fouvre", 5), &other.functions[0]);
  // Searching by name and searching by the value 77 must lead to the same entry, not to two equal
  // copies.
  EXPECT_EQ(CallSlot<CElementEntry*>(elements, 24, u"ctrue"), CallSlot<CElementEntry*>(elements, 48, uintptr_t(77)));
  // Component 2, function index 0 is fOuvre, so this reaches the entry found by name above.
  EXPECT_EQ(CallSlot<CElementEntry*>(elements, 42, 2, 0), entry);

  // "win" is a prefix through the function Win.Close. The constant and the variable have no dotted
  // names, so the two slots asked next say no.
  EXPECT_TRUE(CallSlot<bool>(elements, 35, u"win"));
  EXPECT_FALSE(CallSlot<bool>(elements, 36, u"win"));
  EXPECT_FALSE(CallSlot<bool>(elements, 32, u"win"));
  // The settings text is that of the component owning fOpen; an unknown name gives an empty text,
  // not null.
  EXPECT_EQ(Str(CallSlot<const char16_t*>(elements, 10, u"fopen")), u"réglages");
  EXPECT_EQ(Str(CallSlot<const char16_t*>(elements, 33, u"inconnu")), u"");

  CRefString text;
  text.nAssignWideZ(u"FEN.FERME");
  CNameRecord* byString = CallSlot<CNameRecord*>(elements, 50, static_cast<const CRefString*>(&text));
  ASSERT_NE(byString, nullptr);
  // The string object and the plain text differ in case, yet both must reach one shared name
  // record.
  EXPECT_EQ(byString, CallSlot<CNameRecord*>(elements, 37, u"fen.ferme"));
  EXPECT_EQ(CallSlot<CComponentElements*>(elements, 46, 2), dictionary.pComponentElements(2));
  EXPECT_EQ(CallSlot<int32_t>(elements, 45), 256);
}

TEST_F(DictionaryInterfacesTest, NamesBySlotAndBadArgumentsAnswerEmpty) {
  EXPECT_EQ(Str(CallSlot<const char16_t*>(names, 1, &other.functions[1], 1)), u"Win.Close");
  EXPECT_EQ(Str(CallSlot<const char16_t*>(names, 2, &other.constants[0], 0)), u"cVrai");
  // An unavailable variable can still be named from its record.
  EXPECT_EQ(Str(CallSlot<const char16_t*>(names, 3, &other.variables[0], 1)), u"vMissing");
  // The arguments are component 2, function index 1 and column 0. The names interface and the
  // elements interface offer the same answer in different slots.
  EXPECT_EQ(Str(CallSlot<const char16_t*>(names, 7, 2, 1, 0)), u"Fen.Ferme");
  EXPECT_EQ(Str(CallSlot<const char16_t*>(elements, 39, 2, 1, 0)), u"Fen.Ferme");

  const SElementRecord* none = nullptr;
  // Str would turn null into "(null)", so this requires a real empty text for a null record.
  EXPECT_EQ(Str(names->pszFunctionName(none, 0)), u"");
  EXPECT_EQ(Str(names->pszConstantName(none, 0)), u"");
  // Component 300 lies beyond the 256 slots and must be turned away before it is used as an index.
  EXPECT_EQ(Str(elements->pszFunctionNameAt(300, 0, 0)), u"");
  // Without a visitor the answer is 2, distinct from the 0 of a completed walk.
  EXPECT_EQ(elements->nEnumerate(nullptr, 0, kEnumFunctions), 2);
  EXPECT_FALSE(elements->bAnyModuleMember(2, nullptr));
  EXPECT_EQ(elements->pFindNameRecordOfString(nullptr), nullptr);
  EXPECT_EQ(elements->pRegisterTypeRecord(nullptr, nullptr, true), nullptr);
  EXPECT_FALSE(types->bRegisterComponent(nullptr, true, nullptr));
  EXPECT_FALSE(types->bFindTypeById(70, 0, nullptr));
}

}  // namespace
