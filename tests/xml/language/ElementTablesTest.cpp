// The language tables the component declares: 55 functions with 90
// syntaxes, 59 constants, 19 type records and 20 descriptors, element
// numbers running without a gap from 0 to 230 across functions,
// constants, types, properties and members, and a name for each number.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "xml/language/ElementNames.h"
#include "xml/language/ElementTables.h"
#include "xml/language/TypeRecords.h"
#include "xml/language/TypeRoutines.h"

namespace {

TEST(XmlElementTables, InfoComposanteAnswersTheTables) {
  // The first argument selects the question. Numbers 24, 30, 32 and 34 answer with the counts of
  // constants, types, descriptors and functions, and 41 with the size of the names block. These
  // answers must move together with the tables. A selector without an answer, such as 77, gives 0.
  EXPECT_EQ(nXmlLanguageInfo(0, 0), 13u);
  EXPECT_EQ(nXmlLanguageInfo(1, 0), 4u);
  EXPECT_EQ(nXmlLanguageInfo(2, 0), 216u);
  EXPECT_EQ(nXmlLanguageInfo(3, 0), 1u);
  EXPECT_EQ(nXmlLanguageInfo(24, 0), 59u);
  EXPECT_EQ(nXmlLanguageInfo(30, 0), 19u);
  EXPECT_EQ(nXmlLanguageInfo(32, 0), 20u);
  EXPECT_EQ(nXmlLanguageInfo(34, 0), 55u);
  EXPECT_EQ(nXmlLanguageInfo(41, 0), XmlNamesBlock().size());
  EXPECT_GT(XmlNamesBlock().size(), 0u);
  EXPECT_EQ(nXmlLanguageInfo(77, 0), 0u);
}

TEST(XmlElementTables, FunctionsAndSyntaxes) {
  const SXmlElementRecord* functions = XmlFunctionTable();
  ASSERT_NE(functions, nullptr);
  uint32_t syntaxes = 0, handled = 0;
  for (uint32_t f = 0; f < kXmlFunctionCount; ++f) {
    // A record carries two counts: number starts at 1, while the low 16 bits of id hold the index
    // from 0. The first function thus has number 1 and index 0.
    EXPECT_EQ(functions[f].number, f + 1);
    EXPECT_EQ(functions[f].id & 0xFFFF, f);
    EXPECT_EQ((functions[f].id >> 16) & 0xFF, 4u);
    // The top byte of id is the number of syntaxes. It is the sole bound for walking the list,
    // whose address is stored as a plain integer in word28.
    const uint32_t count = functions[f].id >> 24;
    const auto* list = reinterpret_cast<const SXmlSyntaxRecord*>(functions[f].word28);
    for (uint32_t s = 0; s < count; ++s) {
      const auto* signature = reinterpret_cast<const uint32_t*>(list[s].signature);
      ASSERT_NE(signature, nullptr);
      // A signature is one result code, then as many parameter codes as the low seven bits of
      // flags say, then 0. With two parameters the closing 0 is at index 3.
      EXPECT_EQ(signature[1 + (list[s].flags & 0x7F)], 0u) << "the signature ends after its parameters";
      // A syntax may lack a handler, so those that have one are counted apart from the total.
      if (list[s].handler) ++handled;
    }
    syntaxes += count;
  }
  EXPECT_EQ(syntaxes, kXmlSyntaxCount);
  // Elements 29 (methods), 43, 44, 45, 46, 50 and 51 are this component's
  // own; the others belong to the named documents, feeds and web services.
  EXPECT_EQ(handled, 13u);
  // The index is one less than the number in the record: functions[42] is the record with number
  // 43.
  EXPECT_EQ(functions[42].flags, 0xC322C204u);
  EXPECT_EQ(functions[42].word20, 0x41u);
  EXPECT_EQ(functions[48].flags, 0xC1028400u);
}

// The signatures the packer reads: result code, parameter codes, then 0,
// for the component's own syntaxes and the longest ones of the others.
TEST(XmlElementTables, SignaturesHoldTheirCodes) {
  // Both function and syntax count from 0 and serve directly as indexes, unlike the numbers stored
  // in the records.
  struct Case {
    uint32_t function, syntax;
    std::vector<uint32_t> codes;
  };
  const uint32_t document = kXmlDocumentCode, node = kXmlNodeCode;
  const Case cases[] = {
      {43, 0, {document, 0x4D, 0}},
      {43, 1, {document, 0x4D, 8, 0}},
      {44, 0, {0, document, 0}},
      {44, 2, {0, document, 0x50, 8, 0}},
      {44, 3, {0, document, 8, 0}},
      {45, 0, {kXmlNamespaceCode, node, 16, 0}},
      {29, 4, {0x1F, document, 8, 0}},
      {50, 1, {1, document, 0x7F, 0}},
      {51, 0, {1, node, 0}},
      {22, 4, {1, 0x7A, 8, 0x1C, 0}},
      {54, 0, {8, XmlObjectCode(7), XmlObjectCode(6), XmlObjectCode(8), 0}},
  };
  const SXmlElementRecord* functions = XmlFunctionTable();
  ASSERT_NE(functions, nullptr);
  for (const Case& c : cases) {
    // Stops the test before the syntax list is indexed past its end.
    ASSERT_LT(c.syntax, functions[c.function].id >> 24) << c.function;
    const auto* list = reinterpret_cast<const SXmlSyntaxRecord*>(functions[c.function].word28);
    const auto* signature = reinterpret_cast<const uint32_t*>(list[c.syntax].signature);
    // The expected codes include the result and the closing 0, which are not parameters. For {0,
    // document, 0x50, 8, 0} that leaves 5 - 2 = 3.
    EXPECT_EQ(list[c.syntax].flags & 0x7F, c.codes.size() - 2) << c.function << "/" << c.syntax;
    EXPECT_EQ(std::vector<uint32_t>(signature, signature + c.codes.size()), c.codes) << c.function << "/" << c.syntax;
  }
}

TEST(XmlElementTables, ElementNumbersRunWithoutAGapAndAllHaveNames) {
  // A set keeps distinct numbers in order. If it holds 231 of them, the lowest being 1 and the
  // highest 231, no number in between can be missing.
  std::set<uintptr_t> numbers;
  const SXmlElementRecord* functions = XmlFunctionTable();
  const SXmlElementRecord* constants = XmlConstantTable();
  for (uint32_t i = 0; i < kXmlFunctionCount; ++i) numbers.insert(functions[i].number);
  for (uint32_t i = 0; i < kXmlConstantCount; ++i) numbers.insert(constants[i].number);
  const SXmlTypeRecord* const* types = XmlTypeRecords();
  ASSERT_NE(types, nullptr);
  for (uint32_t t = 0; t < kXmlTypeCount; ++t) {
    numbers.insert(types[t]->number);
    // Properties and members hang off their type as an address and a count. They draw on the same
    // numbering as functions, constants and types, so adding one shifts the totals checked below.
    const auto* properties = reinterpret_cast<const SXmlPropertyRecord*>(types[t]->properties);
    for (uint32_t p = 0; p < types[t]->propertyCount; ++p) numbers.insert(properties[p].number);
    const auto* members = reinterpret_cast<const SXmlMemberRecord*>(types[t]->members);
    for (uint32_t m = 0; m < types[t]->memberCount; ++m) numbers.insert(members[m].number);
  }
  EXPECT_EQ(numbers.size(), 231u);
  EXPECT_EQ(*numbers.begin(), 1u);
  EXPECT_EQ(*numbers.rbegin(), 231u);
  // Names are looked up with the stored number, which starts at 1, not with the element number,
  // which is one lower.
  for (uint32_t n = 1; n <= kXmlNameCount; ++n) EXPECT_NE(std::u16string(pszXmlElementName(n)), u"") << n;
  // Element 177 is stored as 178, the same offset of one as in the function table.
  EXPECT_EQ(types[10]->number, 178u) << "xmlDocument is element 177";
  EXPECT_EQ(std::u16string(pszXmlElementName(types[11]->number)), u"xmlNoeud");
  EXPECT_EQ(constants[10].word28, 0x804u);
  // Read as a signed number, the id has its 32 bits set, so it cannot be taken for an index as in
  // the function table.
  EXPECT_EQ(int32_t(constants[10].id), -1);
  EXPECT_EQ(constants[41].word28, 4u);
}

TEST(XmlElementTables, OnlyTheXmlTypesHaveCreators) {
  const SXmlTypeRecord* const* types = XmlTypeRecords();
  for (uint32_t t = 0; t < kXmlTypeCount; ++t) {
    // The records at 10 to 13 must have both a constructor and an assignment entry, and the other
    // types neither. Reordering the type table breaks this range.
    const bool own = t >= 10 && t <= 13;
    EXPECT_EQ(types[t]->constructors != 0, own) << t;
    EXPECT_EQ(types[t]->assign != 0, own) << t;
  }
  // The third field of a descriptor is the index of the type: xmlDocument has 10 and is types[10],
  // xmlNoeud has 11 and is types[11].
  EXPECT_STREQ(XmlTypeDescriptors()[0], "+:004:10:XML:xmlDocument");
  EXPECT_STREQ(XmlTypeDescriptors()[2], "+:004:11:XML:xmlNoeud");
}

}  // namespace
