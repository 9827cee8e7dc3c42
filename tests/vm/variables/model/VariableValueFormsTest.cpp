/*
 * Follows a variable's value into the forms it takes elsewhere: a typed value, a data source name
 * and a saved run of bytes, with the formatting of indexed names beside them. The fixture writes
 * text through a stack entry and reads it back through nConvertToTypedValue, so a round trip
 * crosses both paths. bSaveValue and nLoadValue form a pair that needs the same type code on both
 * sides: loading answers 1 when done, 2 for a header it does not accept and 3 for another code.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/variables/model/IndexedName.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// A prepared variable over its own storage.
struct SVariable {
  explicit SVariable(CValueType type) {
    p = pAllocVariable(type, storage, nullptr, 0);
    EXPECT_EQ(p->bInitVariable(0, nullptr, &error), 1);
  }
  ~SVariable() {
    p->FreeVariableStorage();
    p->Release();
  }
  void SetText(const char16_t* pszText) {
    CRefString text;
    text.nAssignWideZ(pszText);
    CStackEntry entry;
    entry.SetString(text);
    EXPECT_TRUE(p->bSetPropriete(entry, nullptr, &error, 0));
    // The entry is cleared right after the write, so the variable must hold the text on its own
    // from here on.
    entry.Clear(nullptr);
  }
  std::u16string Text() {
    CTypedValue value;
    // Here 0 means success, the reverse of the bool methods such as bSetPropriete.
    EXPECT_EQ(p->nConvertToTypedValue(&value, nullptr, &error), 0);
    CRefString text;
    value.nGetRefString(&text);
    return text.pszGet();
  }
  alignas(8) uint8_t storage[64] = {};
  CVariable* p;
  CXError error;
};

class VariableValueFormsTest : public ::testing::Test {
 protected:
  void SetUp() override { BindDecimalFactoryToValues(); }
};

TEST(IndexedNameTest, NameThenIndicesInBrackets) {
  // The index arrays must outlive the table, since the designators only point to them.
  const int32_t two[] = {2, 5};
  const int32_t one[] = {-7};
  const struct {
    SNameDesignator designator;
    std::u16string expected;
  } cases[] = {
      {{u"T", 0, nullptr}, u"T"},
      {{u"T", 2, two}, u"T[2,5]"},
      {{u"Liste", 1, one}, u"Liste[-7]"},
      {{nullptr, 1, one}, u"[-7]"},
  };
  for (const auto& c : cases) {
    // The formatted name is a heap string that the caller frees with HStrFree. With no index there
    // are no brackets, and a null name leaves the brackets alone, as in "[-7]".
    char16_t* pszName = nullptr;
    FormatIndexedName(c.designator, &pszName);
    EXPECT_EQ(std::u16string(pszName ? pszName : u""), c.expected);
    HStrFree(&pszName);
  }
}

TEST_F(VariableValueFormsTest, SimpleCodesConvertToTypedValues) {
  SVariable integer(CValueType(kTypeInt32, 0));
  CStackEntry entry;
  entry.SetInt32(-12);
  ASSERT_TRUE(integer.p->bSetPropriete(entry, nullptr, &integer.error, 0));
  CTypedValue value;
  EXPECT_EQ(integer.p->nConvertToTypedValue(&value, nullptr, &integer.error), 0);
  EXPECT_EQ(value.nType(), kTypeInt32);
  int32_t n = 0;
  value.nGetInt32(&n);
  EXPECT_EQ(n, -12);

  SVariable text(CValueType(kTypeString, 0));
  text.SetText(u"abc");
  EXPECT_EQ(text.Text(), u"abc");

  SVariable fixed(CValueType(kTypeString, 4));
  // The length of 4 cuts the text at the write, so the typed value can only show "abcd".
  fixed.SetText(u"abcdef");
  EXPECT_EQ(fixed.Text(), u"abcd");

  // A variant hands out a copy of the typed value it holds.
  SVariable variant(CValueType(kTypeVariant, 0));
  variant.SetText(u"dans le variant");
  EXPECT_EQ(variant.Text(), u"dans le variant");
  EXPECT_EQ(variant.Text(), u"dans le variant") << "the variant keeps its value";

  // A property is read as such: the year of a date.
  SVariable date(CValueType(kTypeDateText, 0));
  date.SetText(u"20240315");
  // Property 0 turns the conversion to the year, which comes out as an integer and not as text:
  // "20240315" gives 2024.
  date.p->m_nProperty = 0;
  CTypedValue year;
  EXPECT_EQ(date.p->nConvertToTypedValue(&year, nullptr, &date.error), 0);
  int32_t nYear = 0;
  EXPECT_EQ(year.nGetInt32(&nYear), 0);
  EXPECT_EQ(nYear, 2024);
  date.p->m_nProperty = -1;

  // A counted object has no typed-value form here.
  SVariable object(CValueType(kTypeCountedObject, 0));
  CTypedValue none;
  // An answer above 99 is a failure here, and the error object is filled along with it.
  EXPECT_GT(object.p->nConvertToTypedValue(&none, nullptr, &object.error), 99);
  EXPECT_TRUE(object.error.bIsError());
}

TEST_F(VariableValueFormsTest, DataSourceNamesOfCodes20And134) {
  CRefString wide;
  wide.nAssignWideZ(u"Clients");
  CRefString ansi;
  ansi.nAssignAnsi("Caf\xe9", 4);
  const struct {
    uint16_t code;
    const CRefString* held;
    bool found;
    std::u16string expected;
  } cases[] = {
      {20, &wide, true, u"Clients"},
      {134, &ansi, true, u"Caf\u00e9"},
      {kTypeString, &wide, false, u""},
  };
  for (const auto& c : cases) {
    SVariable v(CValueType(c.code, 0));
    // Building the CRefString in place bypasses bSetPropriete, so no conversion touches the text
    // and the code alone decides the result.
    new (v.storage) CRefString(*c.held);  // the storage holds a reference
    CRefString name;
    EXPECT_EQ(bGetDataSourceName(*v.p, &name), c.found) << c.code;
    // The 8-bit name of code 134 comes out wide, with byte 0xE9 turned into U+00E9. For the
    // refused code the name stays empty.
    EXPECT_EQ(std::u16string(name.pszGet()), c.expected) << c.code;
    v.p->m_nProperty = 2;
    EXPECT_FALSE(bGetDataSourceName(*v.p, &name)) << "a property designates no data source";
    v.p->m_nProperty = -1;
  }
}

TEST_F(VariableValueFormsTest, SavedValuesLoadBackIntoTheSameCode) {
  SVariable source(CValueType(kTypeString, 0));
  source.SetText(u"valeur sauvée");
  CRefString saved;
  // Starting from 0 makes the -1 checked below proof that the call has set it.
  int32_t nKind = 0;
  ASSERT_TRUE(source.p->bSaveValue(&saved, 0, nullptr, &source.error, &nKind));
  EXPECT_EQ(nKind, -1);
  // The chunk header's first 8 bytes stay plain.
  const uint8_t plain[8] = {12, 0, 0, 0, 2, 0, 0, 0};
  // This must stop the test when it fails, as the next line reads 8 bytes.
  ASSERT_GE(saved.nByteLength(), 8u);
  EXPECT_EQ(std::vector<uint8_t>(saved.pBytes(), saved.pBytes() + 8), std::vector<uint8_t>(plain, plain + 8));

  SVariable target(CValueType(kTypeString, 0));
  // Reset, so that the -1 checked below comes from the load and not from the save.
  nKind = 0;
  EXPECT_EQ(target.p->nLoadValue(saved, 0, nullptr, &target.error, &nKind), 1);
  EXPECT_EQ(nKind, -1);
  EXPECT_EQ(target.Text(), u"valeur sauvée");

  SVariable integer(CValueType(kTypeInt32, 0));
  CStackEntry entry;
  entry.SetInt32(77);
  ASSERT_TRUE(integer.p->bSetPropriete(entry, nullptr, &integer.error, 0));
  CRefString savedInteger;
  ASSERT_TRUE(integer.p->bSaveValue(&savedInteger, 0, nullptr, &integer.error, &nKind));
  SVariable integerTarget(CValueType(kTypeInt32, 0));
  EXPECT_EQ(integerTarget.p->nLoadValue(savedInteger, 0, nullptr, &integerTarget.error, &nKind), 1);
  CTypedValue value;
  integerTarget.p->nConvertToTypedValue(&value, nullptr, &integerTarget.error);
  int32_t n = 0;
  value.nGetInt32(&n);
  EXPECT_EQ(n, 77);

  // Another code answers 3 and leaves the variable alone.
  EXPECT_EQ(integerTarget.p->nLoadValue(saved, 0, nullptr, &integerTarget.error, &nKind), 3);
}

TEST_F(VariableValueFormsTest, DamagedSavedFormsAreRefused) {
  SVariable source(CValueType(kTypeString, 0));
  source.SetText(u"abc");
  CRefString saved;
  int32_t nKind = 0;
  ASSERT_TRUE(source.p->bSaveValue(&saved, 0, nullptr, &source.error, &nKind));
  std::vector<uint8_t> bytes(saved.pBytes(), saved.pBytes() + saved.nByteLength());

  // Each call loads into a fresh variable, so one refused form cannot influence the next.
  auto load = [](const std::vector<uint8_t>& form) {
    CRefString text;
    text.nAssignBytes(form.data(), int32_t(form.size()));
    SVariable target(CValueType(kTypeString, 0));
    int32_t nKind = 0;
    return target.p->nLoadValue(text, 0, nullptr, &target.error, &nKind);
  };
  // Each form differs from a good one in a single way. Byte 4 is the version, 2 in what bSaveValue
  // writes, and six bytes are too few for the 8 plain ones at the start.
  std::vector<uint8_t> newer = bytes;
  newer[4] = 3;  // version 3
  std::vector<uint8_t> shortHeader(bytes.begin(), bytes.begin() + 6);
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
  EXPECT_EQ(load(newer), 2);
  EXPECT_EQ(load(shortHeader), 2);
  EXPECT_EQ(load({}), 2);
  // The cut takes the last three bytes and leaves the header whole; the test only requires that
  // such a form does not count as loaded.
  EXPECT_NE(load(cut), 1);
}

}  // namespace
