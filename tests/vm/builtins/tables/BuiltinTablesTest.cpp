/*
 * Checks the tables the machine publishes, first read directly and then searched through a
 * language dictionary. A function record's position is its element number, its id leads to the
 * element it stands for, and word28 holds the address of that element's syntax entries, whose
 * signatures begin with the result code. Property and constant records share the structure but
 * give id and word28 other meanings, so a reader must know which table a record came from. The
 * fixture registers the same tables as component 0 before a lookup by name can succeed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/builtins/tables/MachineComponent.h"
#include "vm/builtins/frame/BuiltinFrame.h"
#include "vm/builtins/tables/BuiltinTables.h"
#include "vm/builtins/typerecords/VmTypeRecords.h"
#include "vm/startup/components/VmExports.h"
#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/types/dictionary/MemberObjects.h"
#include "vm/types/dictionary/NamesBlock.h"

namespace {

using namespace machinecomponent;

class BuiltinTablesTest : public ::testing::Test {
 protected:
  // The machine's own record is registered first, then everything the loader offers. The loader is
  // declared before the dictionary and so is destroyed after it, which keeps the machine record
  // alive for as long as the dictionary exists.
  void SetUp() override {
    ASSERT_TRUE(dictionary.bRegisterComponent(loader.machine, true, nullptr));
    ASSERT_TRUE(dictionary.bRegisterAllComponents(loader));
  }
  CMachineLoader loader;
  CLanguageDictionary dictionary;
};

// Rebuilds the text from bytes, low byte first, because the block stores names as a byte sequence:
// E9 00 becomes the unit 0x00E9. The length counts 16-bit units, so the loop reads twice as many
// bytes.
std::u16string ItemText(const SNamesBlockItem& item) {
  std::u16string text;
  for (uint32_t i = 0; i < item.length; ++i) text += char16_t(item.text[2 * i] | item.text[2 * i + 1] << 8);
  return text;
}

// Entries of one element lie next to each other, so index n of the result is its syntax n, counted
// from 0. The record must have at least one syntax, since word28 is 0 otherwise.
const SOverloadEntry* Syntaxes(const SElementRecord& record) {
  return reinterpret_cast<const SOverloadEntry*>(record.word28);
}

TEST(BuiltinTablesQueries, TheMachinePublishesItsTablesThroughInfoComposante) {
  EXPECT_EQ(InfoComposante(kInfoFunctionCount, 0), 343u);
  EXPECT_EQ(InfoComposante(kInfoPropertyCount, 0), 39u);
  EXPECT_EQ(InfoComposante(kInfoConstantCount, 0), BuiltinConstantRecords().size());
  // The published address is that of the table itself, so records read through the query and
  // through the accessor are the same objects.
  EXPECT_EQ(InfoComposante(kInfoFunctions, 0), reinterpret_cast<uintptr_t>(BuiltinFunctionRecords().data()));
  EXPECT_NE(InfoComposante(kInfoNamesBlock, 0), 0u);
  EXPECT_EQ(InfoComposante(kInfoNamesBlockSize, 0), BuiltinNamesBlock().size());
  EXPECT_EQ(InfoComposante(kInfoTypeDescriptorCount, 0), 13u);
}

// Sorts the records into three kinds: no syntax at all, an element with its own entries, and a
// further name that points to another element. Names are numbered from 1 and positions from 0,
// hence the difference of one.
TEST(BuiltinTablesQueries, EveryRecordSitsAtItsElementNumberWithConsecutiveSyntaxes) {
  const auto records = BuiltinFunctionRecords();
  ASSERT_EQ(records.size(), kBuiltinFunctionRecordCount);
  size_t syntaxes = 0;
  for (size_t position = 0; position < records.size(); ++position) {
    const SElementRecord& record = records[position];
    EXPECT_EQ(record.name, position + 1);
    EXPECT_EQ(nElementComponent(record.id), 0u);
    const uint32_t count = nElementOverloadCount(record.id);
    // Added for every record and taken back below for further names, so that shared entries count
    // once and the total can equal the size of the entry table.
    syntaxes += count;
    if (count == 0) {
      EXPECT_EQ(record.word28, 0u);
      continue;
    }
    // An id that leads back to its own position marks the element itself; any other index marks a
    // further name.
    if (nElementIndex(record.id) == position) {
      EXPECT_EQ(record.flags2, kFunctionRecordKind);
      continue;
    }
    syntaxes -= count;  // a further name repeats an earlier element's entries
    const SElementRecord& named = records[nElementIndex(record.id)];
    EXPECT_EQ(record.id, named.id) << position;
    EXPECT_EQ(record.word28, named.word28) << position;
  }
  EXPECT_EQ(syntaxes, BuiltinOverloadEntries().size());
}

// The numbers no function uses hold the further names of elements, in the
// order of the elements they name.
TEST(BuiltinTablesQueries, UnusedNumbersHoldTheFurtherNames) {
  const auto records = BuiltinFunctionRecords();
  // Position 157 repeats element 5, for example, and 259 and 264 both repeat 141, so one element
  // can have several further names.
  const struct {
    uint16_t position, element;
  } cases[] = {{157, 5}, {158, 95}, {159, 96}, {162, 135}, {259, 141}, {264, 141}};
  for (const auto& c : cases) {
    const SElementRecord& record = records[c.position];
    EXPECT_EQ(nElementIndex(record.id), c.element) << c.position;
    EXPECT_NE(nElementOverloadCount(record.id), 0u) << c.position;
    EXPECT_EQ(record.word28, records[c.element].word28) << c.position;
  }
}

TEST(BuiltinTablesQueries, SyntaxCountsHandlersAndSignatures) {
  const auto records = BuiltinFunctionRecords();
  // The low seven bits of firstFlags count the fixed parameters and 0x80 admits further values:
  // 0x81 is one parameter followed by more, while 2 is exactly two.
  struct SCase {
    uint16_t element;
    uint32_t syntaxes;
    bool handler;
    uint32_t firstFlags;
    uint32_t resultCode;
  };
  const SCase cases[] = {
      {189, 2, true, 0x80, 1},  // constant false, any arguments
      {114, 3, true, 0x80, 8},  // constant zero
      {155, 3, true, 0x80, 16},  // constant empty text
      {214, 3, true, 0x80, 0},  // not available here
      {19, 1, false, 0x80, 0},  // no handler in this build
      {339, 1, false, 0x80, 0},  // the last element without handler
      {12, 2, true, 1, 0},  // raise an error: code, then code and message
      {169, 2, true, 0x81, 0},  // trace: a text (or any value) and further values
      {254, 1, true, 0, 8},
  };
  for (const SCase& c : cases) {
    const SElementRecord& record = records[c.element];
    // Stops the test on a wrong count, because the first entry is read next and would not exist
    // for an element without syntaxes.
    ASSERT_EQ(nElementOverloadCount(record.id), c.syntaxes) << c.element;
    const SOverloadEntry& first = Syntaxes(record)[0];
    EXPECT_EQ(first.handler != 0, c.handler) << c.element;
    EXPECT_EQ(first.flags, c.firstFlags) << c.element;
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(first.signature)[0], c.resultCode) << c.element;
  }
  // The second syntax of element 12 has two parameters, so signature word 0 is the result, word 1
  // the code (8) and word 2 the message (16).
  const SOverloadEntry& withMessage = Syntaxes(records[12])[1];
  const auto* signature = reinterpret_cast<const uint32_t*>(withMessage.signature);
  EXPECT_EQ(withMessage.flags, 2u);
  EXPECT_EQ(signature[1], 8u);
  EXPECT_EQ(signature[2], 16u);
  const SOverloadEntry& traceValue = Syntaxes(records[169])[1];
  EXPECT_EQ(traceValue.flags, 0x81u);
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(traceValue.signature)[1], 73u);
  // A function that is not available still has a handler, unlike element 19 above, whose handler
  // is 0.
  EXPECT_EQ(Syntaxes(records[100])[0].handler, reinterpret_cast<uintptr_t>(&NotAvailableHere));
}

// An object of one of the machine's types is written 111 with the type's
// position in the type-descriptor list in bits 16-31; a parameter that
// takes either signal type has no position.
TEST(BuiltinTablesQueries, ObjectCodesCarryTheTypesPosition) {
  const auto records = BuiltinFunctionRecords();
  // The shift binds tighter than the or, so kApi is 4 * 65536 + 111 = 262255. The plain 111 in the
  // last case is the code without a position.
  constexpr uint32_t kApi = 111 | 4 << 16, kComObject = 111 | 5 << 16, kGuid = 111 | 6 << 16;
  const struct {
    uint16_t element;
    uint32_t syntax;
    std::vector<uint32_t> words;  // the result, then the parameters
  } cases[] = {
      {90, 3, {31, kApi}},
      {90, 4, {31, kApi}},
      {84, 1, {31, 8, kApi}},
      {220, 0, {kComObject, 16, 16}},
      {220, 2, {kComObject, kGuid, kGuid}},
      {221, 0, {31, kComObject, 8}},
      {221, 1, {31, kComObject, kApi}},
      {238, 2, {kComObject, kComObject, kGuid}},
      {74, 2, {1, 111}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.element) + "/" + std::to_string(c.syntax));
    const SElementRecord& record = records[c.element];
    ASSERT_LT(c.syntax, nElementOverloadCount(record.id));
    const SOverloadEntry& entry = Syntaxes(record)[c.syntax];
    // The result takes the first word, so a case with three words must belong to a syntax with two
    // parameters. The check comes before the loop, which would otherwise read past a shorter
    // signature.
    ASSERT_EQ(entry.flags & 0x7f, c.words.size() - 1);
    const auto* signature = reinterpret_cast<const uint32_t*>(entry.signature);
    for (size_t i = 0; i < c.words.size(); ++i) EXPECT_EQ(signature[i], c.words[i]) << "word " << i;
  }
}

TEST(BuiltinTablesQueries, PropertyRecordsCarryTypeCodesAndFlags) {
  const auto properties = BuiltinPropertyRecords();
  ASSERT_EQ(properties.size(), 39u);
  // For a property the id is the type code of its value, and word28 is the property's own index
  // rather than an address. Names run on from 992, so property 38 has name 1030.
  struct SCase {
    uint32_t property;
    uint32_t typeCode;
    uint32_t flags;
  };
  const SCase cases[] = {
      {0, 8, 0x01000000},   {6, 8, 0x01000000},   {7, 24, 0x01000000},  {8, 25, 0x01000000},
      {9, 121, 0},          {10, 8, 0x00200000},  {12, 1, 0x00200000},  {19, 1, 0x00200000},
      {20, 8, 0x01000000},  {21, 121, 0x01000000}, {22, 8, 0x00200000}, {23, 8, 0x01000000},
      {28, 13, 0x01000000}, {31, 13, 0x01000000}, {32, 9, 0x01000000},  {34, 1, 0x01000000},
      {35, 31, 0x01000000}, {36, 61, 0x01000000}, {37, 61, 0x01000000}, {38, 31, 0x01000000},
  };
  for (const SCase& c : cases) {
    const SElementRecord& record = properties[c.property];
    EXPECT_EQ(record.name, 992 + c.property);
    EXPECT_EQ(record.id, c.typeCode) << c.property;
    EXPECT_EQ(record.flags, c.flags) << c.property;
    EXPECT_EQ(record.word28, c.property);
  }
}

TEST(BuiltinTablesQueries, TheNamesBlockOpensAndNamesEveryPosition) {
  const auto sealed = BuiltinNamesBlock();
  CBinaryStream opened;
  // The published block is sealed, and its count and items can be read only from the opened copy
  // in the stream.
  ASSERT_TRUE(bOpenNamesBlock(sealed.data(), uint32_t(sealed.size()), opened));
  // The names of the type records follow those of the built-in elements in one numbering, so the
  // last valid number is the sum of both counts.
  const uint32_t count = kBuiltinNamedCount + uint32_t(VmTypeRecordNames().size());
  EXPECT_EQ(nNamesBlockCount(opened.pData(), opened.nSize()), count);
  std::vector<SNamesBlockItem> items;
  // Name numbers are one higher than element numbers, as in the function records.
  ASSERT_TRUE(bReadNamesBlockItems(opened.pData(), opened.nSize(), 13, items));  // element 12
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(ItemText(items[0]), u"ErreurDéclenche");
  EXPECT_EQ(items[2].exactColumn, 1);
  // A number without names is still a valid number: the read succeeds and leaves the list empty,
  // dropping the items of the previous read. Only a number past the count, as in the last check,
  // makes the read fail.
  ASSERT_TRUE(bReadNamesBlockItems(opened.pData(), opened.nSize(), 277, items));  // unused number 276
  EXPECT_TRUE(items.empty());
  ASSERT_TRUE(bReadNamesBlockItems(opened.pData(), opened.nSize(), kFirstTypeRecordName, items));  // "Cadre"
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(ItemText(items[0]), u"Cadre");
  ASSERT_TRUE(bReadNamesBlockItems(opened.pData(), opened.nSize(), count, items));
  EXPECT_FALSE(bReadNamesBlockItems(opened.pData(), opened.nSize(), count + 1, items));
}

TEST_F(BuiltinTablesTest, FunctionsAreFoundByNameInEveryColumn) {
  struct SCase {
    const char16_t* name;
    uint32_t element;
  };
  // Names match without regard to case or accents, so erreurdeclenche finds the same element as
  // ErreurDéclenche. French and English names are searched alike.
  const SCase cases[] = {
      {u"ErreurDéclenche", 12}, {u"ErrorRaise", 12}, {u"erreurdeclenche", 12}, {u"Trace", 169},
      {u"FinProgramme", 17},    {u"EndWithValue", 287}, {u"AssertionEnabled", 134}, {u"ConstantFalse342", 342},
      {u"WithoutHandler19", 19}, {u"NotAvailable333", 333}, {u"LaunchMode", 5}, {u"TesteCondition", 95},
      {u"ValidateTruthValue", 96}, {u"FlagStart40", 135}, {u"BibliothèquesCode", 141}, {u"LibraryList", 141},
  };
  for (const SCase& c : cases) {
    const SElementRecord* record = nullptr;
    uint32_t id = 0;
    // The failure label takes the first four units of the name, so a name added to the cases needs
    // at least that many.
    ASSERT_TRUE(dictionary.bFindFunction(c.name, &record, &id)) << std::string(c.name, c.name + 4);
    // Compares the index in the id, not the record's position, so that a record found under a
    // further name counts as the element it repeats.
    EXPECT_EQ(nElementIndex(record->id), c.element);
  }
  EXPECT_EQ(std::u16string(dictionary.pszFunctionNameAt(0, 12, kColumnEnglish)), u"ErrorRaise");
  // The Chinese column answers with the English name for this element instead of an empty text.
  EXPECT_EQ(std::u16string(dictionary.pszFunctionNameAt(0, 12, kColumnChinese)), u"ErrorRaise");
  const SElementRecord* record = nullptr;
  uint32_t id = 0;
  // Position 157 holds a further name of element 5, so no function answers to a placeholder name
  // with that number.
  EXPECT_FALSE(dictionary.bFindFunction(u"SansTraitement157", &record, &id));
}

// A constant keeps its value in id and the kind of that value in word28. A truth value is stored
// directly as 1 or 0, while a wide text is stored as the address of its zero-terminated units, so
// the kind must be known before id is used.
TEST_F(BuiltinTablesTest, ConstantsAreFoundByNameWithTheirValues) {
  const SElementRecord* record = nullptr;
  ASSERT_TRUE(dictionary.bFindConstant(u"Vrai", &record));
  EXPECT_EQ(record->id, 1u);
  EXPECT_EQ(record->word28, kConstantTruth);
  ASSERT_TRUE(dictionary.bFindConstant(u"False", &record));
  EXPECT_EQ(record->id, 0u);
  ASSERT_TRUE(dictionary.bFindConstant(u"TAB", &record));
  EXPECT_EQ(record->word28, kConstantWideText);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(uintptr_t(record->id))), u"\t");
}

// The machine's properties become member objects of its module slot, each
// readable and writable on every one of its object types, with the value
// type of its record.
TEST_F(BuiltinTablesTest, TheMachinesPropertiesBecomeMembers) {
  // Answering false refuses each member and keeps the walk going, so the visitor sees all of them
  // and the walk itself ends with false. The pointers refer to the dictionary's own members and
  // are used only while the fixture lives.
  struct SCollect final : IMemberTest {
    bool bTest(const CMemberDesc& member) override {
      members.push_back(&member);
      return false;
    }
    std::vector<const CMemberDesc*> members;
  } collect;
  constexpr int32_t kMachineSlot = 2;
  EXPECT_FALSE(dictionary.bAnyModuleMember(kMachineSlot, collect));
  ASSERT_EQ(collect.members.size(), kBuiltinPropertyCount);
  for (const CMemberDesc* member : collect.members) {
    EXPECT_EQ(member->restrictions, 0u) << member->nMemberIndex();
    EXPECT_EQ(member->component, 0);
    // Object types are numbered from 0, so 0 and 19 are the two ends of the machine's twenty types
    // and 20 is the first number outside.
    EXPECT_TRUE(member->bReadableBy(0) && member->bWritableBy(19)) << member->nMemberIndex();
    EXPECT_FALSE(member->bReadableBy(20)) << "past the machine's types";
  }
  EXPECT_EQ(collect.members[9]->nMemberIndex(), 9u);
  // The same codes stand in the property records: 121 for property 9 and 9 for property 32.
  EXPECT_EQ(collect.members[9]->nCode(), 121u);
  EXPECT_EQ(collect.members[32]->nCode(), 9u);
}

}  // namespace
