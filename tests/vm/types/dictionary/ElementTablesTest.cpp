/*
 * Exercises the dictionary's element tables, from the names a component publishes to the entries
 * found by name, value, record or position. Each test fills and seals its components before
 * registering them, because registration reads the finished tables. Results are compared with the
 * addresses of the fixture's own records, so a match means that very element was found. The later
 * tests cover input that must be left out or refused: excluded flags, damaged names, numbers out
 * of range and a failed element check.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "tests/vm/types/dictionary/DictionaryFixture.h"

namespace {

using namespace dictionary_test;

std::u16string Str(const char16_t* text) { return text ? text : u"(null)"; }

class ElementTablesTest : public ::testing::Test {
protected:
  // Declared before the dictionary, so they are destroyed after it. All three exist in every test,
  // so RegisterAll also registers those a test leaves empty.
  FakeComponent vm{0}, controls{1}, other{2};
  CLanguageDictionary dictionary;
};

TEST_F(ElementTablesTest, FunctionsAreFoundInEveryColumnIgnoringCaseAndAccents) {
  uint32_t replace = other.Names({{0, 0, 0, u"ChaîneRemplace"}, {1, 1, 1, u"StringReplace"}, {2, 2, 2, u"替换"}});
  uint32_t length = other.Names(u"Taille", u"Length");
  // With two overloads the id is 0x02020000: count 2, component 2, index 0. The checks below take
  // these three parts out again.
  other.AddFunction(replace, 0, 2);
  other.AddFunction(length);
  other.Seal();
  RegisterAll(dictionary);

  struct Case { const char16_t* name; uint32_t index; } cases[] = {
      {u"ChaîneRemplace", 0}, {u"chaineremplace", 0}, {u"STRINGREPLACE", 0}, {u"替换", 0}, {u"taille", 1}, {u"LENGTH", 1}};
  for (const Case& c : cases) {
    const SElementRecord* record = nullptr;
    uint32_t id = 0;
    // The first UTF-16 unit is printed as a number to identify the failing case.
    ASSERT_TRUE(dictionary.bFindFunction(c.name, &record, &id)) << int(c.name[0]);
    EXPECT_EQ(record, &other.functions[c.index]);
    EXPECT_EQ(nElementIndex(id), c.index);
    EXPECT_EQ(nElementComponent(id), 2u);
  }
  EXPECT_EQ(nElementOverloadCount(other.functions[0].id), 2u);
  // "Remplace" is only the end of a registered name, and a lookup matches whole names. Null output
  // pointers are accepted when the caller wants just the answer.
  EXPECT_FALSE(dictionary.bFindFunction(u"Remplace", nullptr, nullptr));
  EXPECT_EQ(dictionary.nNameCount(kFamilyFunction, 1), 2);
}

TEST_F(ElementTablesTest, MissingColumnsTakeTheNearestLowerNameAndRunColumnFollowsTheLanguage) {
  uint32_t frenchOnly = other.Names({{0, 0, 0, u"Seul"}});
  uint32_t two = other.Names(u"Ouvre", u"Open");
  other.AddFunction(frenchOnly);
  other.AddFunction(two);
  other.Seal();
  RegisterAll(dictionary);

  // Only column 0 was given, so columns 1 and 2 both fall back to it.
  for (int column = 0; column < 3; ++column) EXPECT_EQ(Str(dictionary.pszFunctionNameAt(2, 0, column)), u"Seul");
  // Column 2 is missing here too, but column 1 is nearer than column 0, so the answer is "Open"
  // and not "Ouvre".
  EXPECT_EQ(Str(dictionary.pszFunctionNameAt(2, 1, 2)), u"Open");
  EXPECT_EQ(Str(dictionary.pszFunctionNameAt(2, 1, 7)), u"Ouvre");  // 3 and above read column 0
  struct Case { int32_t language; const char16_t* name; } cases[] = {{12, u"Ouvre"}, {4, u"Open"}, {9, u"Open"}};
  for (const Case& c : cases) {
    // The language is changed after registration: kColumnOfRun is resolved when the name is read,
    // not when the index is built.
    dictionary.SetLanguageCode(c.language);
    EXPECT_EQ(Str(dictionary.pszFunctionName(&other.functions[1], kColumnOfRun)), c.name) << c.language;
  }
  // Index 5 is past the two functions, and no component 3 exists; both give an empty text.
  EXPECT_EQ(Str(dictionary.pszFunctionNameAt(2, 5, 0)), u"");
  EXPECT_EQ(Str(dictionary.pszFunctionNameAt(3, 0, 0)), u"");
}

TEST_F(ElementTablesTest, ConstantsAndVariablesByNameAndByRecord) {
  other.AddConstant(other.Names(u"Vrai", u"True"), 1);
  other.AddConstant(other.Names(u"Faux", u"False"), 0x2A);
  other.AddVariable(other.Names(u"MaVariable", u"MyVariable"));
  other.AddVariable(other.Names(u"Absente", u"Missing"), false);
  other.Seal();
  RegisterAll(dictionary);

  const SElementRecord* record = nullptr;
  ASSERT_TRUE(dictionary.bFindConstant(u"false", &record));
  EXPECT_EQ(record, &other.constants[1]);
  EXPECT_EQ(Str(dictionary.pszConstantName(&other.constants[1], 0)), u"Faux");
  // 0x2A is the value given to the second constant, so the search by value must reach "Faux" and
  // "False".
  ASSERT_NE(dictionary.pConstantByValue(0x2A), nullptr);
  EXPECT_EQ(Str(dictionary.pConstantByValue(0x2A)->names[1]), u"False");
  ASSERT_TRUE(dictionary.bFindVariable(u"MYVARIABLE", &record));
  EXPECT_EQ(record, &other.variables[0]);
  // Known, but not available on this platform.
  ASSERT_TRUE(dictionary.bFindVariable(u"Missing", &record));
  // The variable is reported as found, but the record is overwritten with null; it still pointed
  // to variables[0] from the lookup above.
  EXPECT_EQ(record, nullptr);
  EXPECT_EQ(Str(dictionary.pszVariableName(&other.variables[1], 1)), u"Missing");
}

TEST_F(ElementTablesTest, PrefixesOfDottedNames) {
  other.AddFunction(other.Names({{0, 0, 0, u"Fichier.Ouvre"}}));
  other.AddFunction(other.Names({{0, 0, 0, u"fichier.Ferme"}}));
  other.AddFunction(other.Names({{0, 0, 0, u"Base.Table.Lit"}}));
  other.AddFunction(other.Names({{0, 0, 0, u".Point"}}));
  other.AddFunction(other.Names({{0, 0, 0, u"SansPoint"}}));
  other.AddConstant(other.Names({{0, 0, 0, u"Fichier.Mode"}}), 3);
  other.Seal();
  RegisterAll(dictionary);

  // The prefix is all that precedes the last dot, so "Base.Table.Lit" gives "Base.Table".
  // "fichier" repeats "Fichier" once case is ignored, and the first spelling is kept. ".Point" has
  // nothing before its dot and adds no prefix.
  EXPECT_EQ(dictionary.Prefixes(kFamilyFunction), (std::vector<std::u16string>{u"Fichier", u"Base.Table"}));
  EXPECT_TRUE(dictionary.bIsPrefix(kFamilyFunction, u"FICHIER"));
  // Prefixes are kept per family: Fichier.Mode makes this one true for constants, while variables
  // have none.
  EXPECT_TRUE(dictionary.bIsPrefix(kFamilyConstant, u"fichier"));
  EXPECT_FALSE(dictionary.bIsPrefix(kFamilyVariable, u"Fichier"));
  // An inner part of a longer prefix does not count as a prefix itself.
  EXPECT_FALSE(dictionary.bIsPrefix(kFamilyFunction, u"Base"));
  EXPECT_FALSE(dictionary.bIsPrefix(kFamilyFunction, u"SansPoint"));
}

TEST_F(ElementTablesTest, NameRecordKeepsTheFirstRegisteredElement) {
  other.AddFunction(other.Names({{0, 0, 0, u"Élément"}}));
  other.AddFunction(other.Names({{0, 0, 0, u"ELEMENT"}}));
  other.Seal();
  RegisterAll(dictionary);
  CNameRecord* record = dictionary.pFindNameRecord(u"element");
  ASSERT_NE(record, nullptr);
  // "Élément" and "ELEMENT" are equal once case and accents are ignored, so they share one name
  // record, and the later function does not replace the first.
  EXPECT_EQ(record->entries[kFamilyFunction]->records[0], &other.functions[0]);
  EXPECT_EQ(dictionary.pFindNameRecord(u"absent"), nullptr);
}

TEST_F(ElementTablesTest, FlagsAdjustedByComponent) {
  controls.AddFunction(controls.Names({{0, 0, 0, u"Fenêtre"}}), 0x400);
  controls.Seal();
  other.AddFunction(other.Names({{0, 0, 0, u"Autre"}}), 0x400);
  other.Seal();
  RegisterAll(dictionary);
  CElementEntry* inControls = dictionary.pFindEntry(kFamilyFunction, u"Fenetre");
  CElementEntry* inOther = dictionary.pFindEntry(kFamilyFunction, u"Autre");
  ASSERT_NE(inControls, nullptr);
  ASSERT_NE(inOther, nullptr);
  // Both functions start with 0x400. Component 1 loses that bit and ends with 0xFC002000, while
  // component 2 keeps it and ends with 0xFC002400.
  EXPECT_EQ(inControls->flagsLow, 0xFC000000u | 0x2000);
  EXPECT_EQ(inOther->flagsLow, 0xFC000000u | 0x2000 | 0x400);
  EXPECT_EQ(inOther->flagsHigh, 1u);
}

TEST_F(ElementTablesTest, ColumnFlagsLimitTheNameList) {
  // Both functions share this list, and their flags decide which column each one enters: the first
  // only "Ouvre", the second only "Open". Each column therefore counts one name, not two.
  uint32_t names = other.Names(u"Ouvre", u"Open");
  other.AddFunction(names, kElementColumn0Only);
  other.AddFunction(names, kElementColumn1Only);
  other.Seal();
  RegisterAll(dictionary);
  EXPECT_EQ(dictionary.nNameCount(kFamilyFunction, 0), 1);
  EXPECT_EQ(dictionary.nNameCount(kFamilyFunction, 1), 1);
  EXPECT_EQ(dictionary.pSearch(kFamilyFunction, u"Ouvre", 0)->records[0], &other.functions[0]);
  EXPECT_EQ(dictionary.pSearch(kFamilyFunction, u"Open", 1)->records[0], &other.functions[1]);
}

TEST_F(ElementTablesTest, ExcludedAndUnnamedElementsAreNotRegistered) {
  other.AddFunction(other.Names({{0, 0, 0, u"Exclue"}}), 0x100);
  // An empty name adds nothing to the name list, so the count below stays at 0 for this function
  // too.
  other.AddFunction(other.Names({{0, 0, 0, u""}}));
  other.Seal();
  // Set ahead of registration, where elements are taken in or left out. The mask shares bit 0x100
  // with the first function's flags.
  dictionary.SetExclusionMask(0x100);
  RegisterAll(dictionary);
  EXPECT_FALSE(dictionary.bFindFunction(u"Exclue", nullptr, nullptr));
  EXPECT_EQ(dictionary.nNameCount(kFamilyFunction, 0), 0);
}

TEST_F(ElementTablesTest, InRecordNamesAreNarrowTexts) {
  other.inRecordNames = true;
  // The literal is split before the final "e" because a hex escape takes every hex digit that
  // follows, and "e" is one. The bytes C3 A9 are "é" in UTF-8.
  static const char french[] = "Entr\xC3\xA9" "e", english[] = "ENTREE";
  SElementRecord& record = other.AddFunction(0);
  // In this mode the two words hold addresses of texts instead of an index into a names block. The
  // arrays are static, so the addresses stay valid.
  record.name = reinterpret_cast<uintptr_t>(french);
  record.word4 = reinterpret_cast<uintptr_t>(english);
  RegisterAll(dictionary);
  CComponentElements* table = dictionary.pComponentElements(2);
  ASSERT_NE(table, nullptr);
  CArena arena;
  CNameList names;
  ASSERT_EQ(table->nGetNames(&record, 0, names, arena), 2);
  EXPECT_EQ(Str(names[0].names[0]), u"Entrée");
  // "ENTREE" is spelled differently from "Entrée", so it keeps its own column when spelling counts
  // exactly.
  EXPECT_EQ(names[1].exactColumn, 1);
  EXPECT_EQ(names[1].foldedColumn, 0);  // equal ignoring case and accents
  EXPECT_TRUE(dictionary.bFindFunction(u"entree", nullptr, nullptr));
}

TEST_F(ElementTablesTest, DamagedNamesBlockGivesEmptyNames) {
  other.AddFunction(other.Names({{0, 0, 0, u"Nom"}}));
  other.Seal();
  // Changing one byte after sealing leaves a block of the right size whose content no longer
  // matches its seal. Names then read as empty and nothing enters the index.
  other.sealed[0] ^= 0xFF;
  RegisterAll(dictionary);
  EXPECT_EQ(Str(dictionary.pszFunctionNameAt(2, 0, 0)), u"");
  EXPECT_FALSE(dictionary.bFindFunction(u"Nom", nullptr, nullptr));
}

TEST_F(ElementTablesTest, ComponentSlotsAndRepeatedRegistration) {
  // A FakeComponent cannot carry these numbers, since its constructor uses the number as an index
  // into a table of 256 slots.
  struct Outside : IComponentRecord {
    int32_t number;
    explicit Outside(int32_t n) : number(n) {}
    int32_t nComponentNumber() noexcept override { return number; }
    InfoComposanteFn pInfoComposante() noexcept override { return kInfoTable[0]; }
    ExecutionFn pExecution() noexcept override { return nullptr; }
  };
  // These are the nearest numbers on either side of the valid range 0 to 255.
  for (int32_t number : {256, -1}) {
    Outside outside(number);
    EXPECT_EQ(dictionary.pGetComponentElements(outside), nullptr);
    EXPECT_FALSE(dictionary.bRegisterComponent(outside, true, nullptr));
  }
  other.Seal();
  EXPECT_TRUE(dictionary.bRegisterComponent(other, true, nullptr));
  CComponentElements* table = dictionary.pComponentElements(2);
  EXPECT_TRUE(dictionary.bRegisterComponent(other, true, nullptr));
  // Registering the same component again succeeds and keeps the existing table, so pointers to it
  // obtained earlier remain usable.
  EXPECT_EQ(dictionary.pComponentElements(2), table);
}

// Only the element check gets the refusing answer 2; any other request gets 0, so the failure can
// come from that check alone.
uintptr_t RefuseElements(uint32_t code, uintptr_t, uintptr_t) noexcept { return code == kExecCheckElements ? 2 : 0; }

TEST_F(ElementTablesTest, RefusedElementCheckFailsTheRegistration) {
  other.Seal();
  other.execution = RefuseElements;
  CXError error;
  // Registered directly because RegisterAll passes no error object and drops the result.
  EXPECT_FALSE(dictionary.bRegisterComponent(other, true, &error));
  EXPECT_EQ(error.nCode, 3017);
  ASSERT_NE(error.pszDebug, nullptr);
  // Searches within the debug text, so the wording around this part may change.
  EXPECT_NE(std::u16string(error.pszDebug).find(u"UEL = 125"), std::u16string::npos);
}

struct CountingVisitor : IDictionaryVisitor {
  int functions = 0, records = 0;
  // The second entry visited answers 2 and the others 0; an answer other than 0 ends the walk and
  // becomes its result.
  int32_t nVisitEntry(ElementFamily, CElementEntry&) override { return ++functions == 2 ? 2 : 0; }
  int32_t nVisitNameRecord(CNameRecord&) override { ++records; return 0; }
};

TEST_F(ElementTablesTest, EnumerationVisitsAndStops) {
  for (const char16_t* name : {u"Un", u"Deux", u"Trois"}) other.AddFunction(other.Names({{0, 0, 0, name}}));
  other.Seal();
  RegisterAll(dictionary);
  CountingVisitor visitor;
  // Each name is a record of its own, and the visitor answers 0 every time, so the walk covers all
  // three and returns 0.
  EXPECT_EQ(dictionary.nEnumerate(visitor, 0, kEnumNameRecords), 0);
  EXPECT_EQ(visitor.records, 3);
  EXPECT_EQ(dictionary.nEnumerate(visitor, 0, kEnumFunctions), 2);
  // Three functions exist, but the walk ended at the second.
  EXPECT_EQ(visitor.functions, 2);
  // The counter already stands at 2, so a further visit would answer 0. The 2 returned here
  // therefore comes from the enumeration itself, which refuses the argument 3.
  EXPECT_EQ(dictionary.nEnumerate(visitor, 3, kEnumFunctions), 2);
}

}  // namespace
