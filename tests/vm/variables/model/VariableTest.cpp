/*
 * Exercises variables allocated over storage that the caller provides: conversion on assignment,
 * compound assignment, steps, properties, refusals and cloning. Values enter through bSetPropriete
 * or are written straight into the storage, and come back through ReadText, ReadInt or a look at
 * the raw bytes. The field m_nProperty is shared state that turns reads, writes and steps towards
 * one part of the value; -1 stands for the whole, so tests put it back before they read the whole
 * value again. Refusals are checked by the returned result and by the code left in the error
 * object.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/datetime/DateTime.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// A variable over its own storage, prepared, released at the end.
struct SVariable {
  explicit SVariable(CValueType type, uint32_t nOptions = 0) {
    // The storage is already zeroed here, since member initializers run before the constructor
    // body. The variable keeps the address it is given, so the storage must stay in place as long
    // as p is used.
    p = pAllocVariable(type, storage, nullptr, nOptions);
    EXPECT_EQ(p->bInitVariable(0, nullptr, &error), 1);
  }
  ~SVariable() {
    // Freeing the storage lets go of the value, such as a held string; Release then gives up the
    // object itself. The order matters because the first call needs the object.
    p->FreeVariableStorage();
    p->Release();
  }
  alignas(8) uint8_t storage[64] = {};
  CVariable* p;
  CXError error;
};

// A stack entry that releases what it holds.
struct SEntry {
  SEntry() { e.SetEmpty(); }
  explicit SEntry(int32_t n) { e.SetInt32(n); }
  explicit SEntry(const char16_t* pText) {
    CRefString s;
    s.nAssignWideZ(pText);
    e.SetString(s);
  }
  // Two copies would both clear the same held value, so copying is ruled out.
  SEntry(const SEntry&) = delete;
  ~SEntry() { e.Clear(nullptr); }
  // Lets Int(5) or Text(u"x") be passed directly where a const CStackEntry& is expected.
  operator const CStackEntry&() const { return e; }
  CStackEntry e;
};

// Returning by value works without a copy constructor because C++17 builds the result directly in
// its destination. As an argument, the temporary lives until the end of the full expression, so
// its value is cleared only after the call.
SEntry Int(int32_t n) { return SEntry(n); }
SEntry Text(const char16_t* pText) { return SEntry(pText); }

// Reads whatever m_nProperty selects and converts it to text, so it also serves for numbers and
// dates: a numeric gives u"-0.50". The characters are copied into the result before the entry is
// cleared.
std::u16string ReadText(CVariable* p) {
  CStackEntry out;
  out.SetEmpty();
  CXError error;
  EXPECT_TRUE(p->bGetPropriete(&out, nullptr, &error, 0));
  CRefString s;
  EXPECT_EQ(out.nToRefString(&s, 0), 0);
  std::u16string text = s.pszGet();
  out.Clear(nullptr);
  return text;
}

int32_t ReadInt(CVariable* p) {
  CStackEntry out;
  out.SetEmpty();
  CXError error;
  EXPECT_TRUE(p->bGetPropriete(&out, nullptr, &error, 0));
  int32_t n = 0;
  // Only these two kinds are taken over; with another kind the result stays 0.
  if (out.nKind() == kTypeInt32 || out.nKind() == kTypeUInt8) n = out.nKind() == kTypeInt32 ? out.Get<int32_t>() : out.Get<uint8_t>();
  out.Clear(nullptr);
  return n;
}

class VariableTest : public ::testing::Test {
 protected:
  void SetUp() override { BindDecimalFactoryToValues(); }
};

TEST_F(VariableTest, ClassesFollowTheCodeAndTheReadOnlyOption) {
  const struct {
    uint16_t nCode;
    uint32_t nOptions;
    int32_t nKind;
  } cases[] = {{8, 0, kVarKindSimple}, {16, 0, kVarKindFull}, {26, 0, kVarKindFull}, {8, kAllocReadOnly, kVarKindReadOnly}};
  for (const auto& c : cases) {
    SVariable v(CValueType(c.nCode, 0), c.nOptions);
    EXPECT_EQ(v.p->nKind(), c.nKind) << c.nCode;
    // Comparing the masked flags with the same mask requires both bits, where a plain truth test
    // would accept one of them.
    EXPECT_EQ(v.p->m_nFlags & (kVarDefined | kVarStorageReady), kVarDefined | kVarStorageReady);
    EXPECT_EQ(v.p->m_nProperty, -1);
  }
}

TEST_F(VariableTest, AssignsByConversionAndReadsBack) {
  SVariable number(CValueType(kTypeInt32, 0));
  // The target's type decides the result: the text "42" is stored as a number, and below the
  // number 7 as the text "7".
  EXPECT_TRUE(number.p->bSetPropriete(Text(u"42"), nullptr, &number.error, 0));
  EXPECT_EQ(ReadInt(number.p), 42);

  SVariable text(CValueType(kTypeString, 0));
  EXPECT_TRUE(text.p->bSetPropriete(Int(7), nullptr, &text.error, 0));
  EXPECT_EQ(ReadText(text.p), u"7");
  // This write meets a string already held, so it covers replacing a value as well as setting a
  // first one.
  EXPECT_TRUE(text.p->bSetPropriete(Text(u"second"), nullptr, &text.error, 0));
  EXPECT_EQ(ReadText(text.p), u"second");
}

TEST_F(VariableTest, FixedStringsKeepTheirLength) {
  SVariable ansi(CValueType(kTypeAnsiString, 5));
  EXPECT_TRUE(ansi.p->bSetPropriete(Text(u"abcdefgh"), nullptr, &ansi.error, 0));
  // A string with a length keeps its characters in the storage itself, not behind a CRefString:
  // eight characters offered, five kept.
  EXPECT_STREQ(reinterpret_cast<const char*>(ansi.storage), "abcde");

  SVariable wide(CValueType(kTypeString, 5));
  EXPECT_TRUE(wide.p->bSetPropriete(Text(u"abc"), nullptr, &wide.error, 0));
  // The limit applies to the joined text: "abc" and "defg" make seven characters, of which the
  // first five remain.
  EXPECT_TRUE(wide.p->bAddAssign(Text(u"defg"), nullptr, &wide.error));
  EXPECT_EQ(ReadText(wide.p), u"abcde");
}

TEST_F(VariableTest, AnAppendedStringEndsWithTheValuesEndMarker) {
  // "+=" of a value ending with the end marker marks the result; appending
  // an unmarked value to a marked text clears it.
  for (const uint16_t nCode : {uint16_t(kTypeString), uint16_t(kTypeAnsiString)}) {
    SCOPED_TRACE(nCode);
    CRefString marked, plain;
    nCode == kTypeString ? marked.nAssignWideZ(u"z") : marked.nAssignAnsi("z", 1);
    nCode == kTypeString ? plain.nAssignWideZ(u"ab") : plain.nAssignAnsi("ab", 2);
    marked.SetFlags(kRefStringEndsWithMarker);
    SEntry markedValue, plainValue;
    markedValue.e.SetString(marked, nCode);
    plainValue.e.SetString(plain, nCode);
    SVariable v(CValueType(nCode, 0));
    // A string without a length keeps a CRefString in the storage, so this reference shows the
    // current text after every later operation.
    const auto& text = *reinterpret_cast<const CRefString*>(v.storage);
    EXPECT_TRUE(v.p->bSetPropriete(plainValue, nullptr, &v.error, 0));
    EXPECT_TRUE(v.p->bAddAssign(markedValue, nullptr, &v.error));
    // "ab" and "z" make three characters: 6 bytes when wide, 3 when 8-bit, with no end character
    // counted.
    EXPECT_EQ(text.nByteLength(), nCode == kTypeString ? 6u : 3u);
    EXPECT_TRUE(text.nFlags() & kRefStringEndsWithMarker);
    EXPECT_TRUE(v.p->bAddAssign(plainValue, nullptr, &v.error));
    EXPECT_FALSE(text.nFlags() & kRefStringEndsWithMarker);
    EXPECT_TRUE(marked.nFlags() & kRefStringEndsWithMarker) << "the value keeps its own";
  }
}

TEST_F(VariableTest, RefusalsSetTheirErrors) {
  SVariable readOnly(CValueType(kTypeInt32, 0), kAllocReadOnly);
  EXPECT_FALSE(readOnly.p->bSetPropriete(Int(1), nullptr, &readOnly.error, 0));
  EXPECT_EQ(readOnly.error.nCode, 1149);

  SVariable code32(CValueType(32, 0));
  EXPECT_FALSE(code32.p->bSetPropriete(Int(1), nullptr, &code32.error, 0));
  // This refusal shows only in the returned false; a caller that looks at the error alone would
  // take the write as done.
  EXPECT_FALSE(code32.error.bIsError());

  SVariable automation(CValueType(72, 0));
  CStackEntry null;
  null.SetEmpty();
  // With the null bit added to code 72 the value is accepted; the same code with real content is
  // refused below with 1200.
  null.m_type.SetCode(72 | kTypeNullBit);
  EXPECT_TRUE(automation.p->bSetPropriete(null, nullptr, &automation.error, 0));
  CStackEntry other;
  other.SetRaw(72, "\1\0\0\0", 4, 0);
  EXPECT_FALSE(automation.p->bSetPropriete(other, nullptr, &automation.error, 0));
  EXPECT_EQ(automation.error.nCode, 1200);

  SVariable text(CValueType(kTypeString, 0));
  EXPECT_FALSE(text.p->bAddInteger(1, &text.error));
  EXPECT_EQ(text.error.nCode, 1163);
}

TEST_F(VariableTest, CountedObjectVariableAdoptsTheFirstValuesType) {
  alignas(8) uint8_t storage[32] = {};
  CVariable* p = pAllocVariable(CValueType(kTypeCountedObject, 0), storage, nullptr, 0);
  CStackEntry boolean;
  boolean.SetBoolean(1);
  CXError error;
  // The entry passed here gives the variable its type: a counted object variable becomes a boolean
  // one, flagged kVarAdoptedType. Freeing the storage restores the declared type, which lets the
  // same object be prepared again below.
  EXPECT_EQ(p->bInitVariable(0, &boolean, &error), 1);
  EXPECT_EQ(p->m_type.nCode(), kTypeBoolean);
  EXPECT_TRUE(p->m_nFlags & kVarAdoptedType);
  p->FreeVariableStorage();
  EXPECT_EQ(p->m_type.nCode(), kTypeCountedObject);

  CStackEntry ansiText;
  ansiText.SetRaw(kTypeOwnAnsiText, "\0\0\0\0", 4, 0);
  // Preparation fails for this type, so there is no FreeVariableStorage before the Release that
  // follows.
  EXPECT_EQ(p->bInitVariable(0, &ansiText, &error), 0);
  EXPECT_EQ(error.nCode, 1192);
  p->Release();
}

TEST_F(VariableTest, CloneSharesStorageAndTheValueIsReleasedOnce) {
  SVariable text(CValueType(kTypeString, 0));
  ASSERT_TRUE(text.p->bSetPropriete(Text(u"shared"), nullptr, &text.error, 0));
  const CRefString& held = *reinterpret_cast<const CRefString*>(text.storage);
  EXPECT_EQ(held.nRefCount(), 1);
  alignas(8) uint8_t contextStandIn[8] = {};  // only compared, never used
  auto* pContext = reinterpret_cast<CExecContext*>(contextStandIn);
  // The context is set only around pClone and taken off both objects before anything could use it,
  // because it points to plain bytes and not to a real context.
  text.p->SetStorageContext(pContext);
  CVariable* pClone = text.p->pClone();
  text.p->SetStorageContext(nullptr);
  // Both objects point to one storage, so the clone brings no second reference to the string: the
  // count of "held" stays 1.
  EXPECT_EQ(pClone->m_pStorage, text.p->m_pStorage);
  EXPECT_TRUE(pClone->m_nFlags & kVarStorageReady);
  EXPECT_EQ(pClone->nKind(), kVarKindFull);
  EXPECT_EQ(pClone->pStorageContext(), pContext) << "a clone keeps the storage context";
  pClone->SetStorageContext(nullptr);
  // Freeing the clone's storage leaves the shared string to the original.
  pClone->FreeVariableStorage();
  pClone->Release();
  // Had the clone released the string, the original would now read a text that is gone.
  EXPECT_EQ(held.nRefCount(), 1);
  EXPECT_EQ(ReadText(text.p), u"shared");
}

TEST_F(VariableTest, IncrementsWrapAndStepNumerics) {
  SVariable byte(CValueType(kTypeUInt8, 0));
  // 255 plus 1 does not fit in a byte: the step reports success and leaves 0, with no overflow
  // error.
  byte.storage[0] = 255;
  EXPECT_TRUE(byte.p->bIncrement(nullptr, &byte.error));
  EXPECT_EQ(byte.storage[0], 0);

  // A numeric of 5 digits and 2 decimals holding 0.50 decremented gives -0.50.
  SVariable numeric(CValueType(kTypeNumeric, 0x0502));
  ASSERT_TRUE(numeric.p->bSetPropriete(Text(u"0.50"), nullptr, &numeric.error, 0));
  // The step is one whole unit, not one unit of the last decimal: 0.50 - 1 = -0.50.
  EXPECT_TRUE(numeric.p->bDecrement(nullptr, &numeric.error));
  EXPECT_EQ(ReadText(numeric.p), u"-0.50");

  SVariable number(CValueType(kTypeInt32, 0));
  ASSERT_TRUE(number.p->bSetPropriete(Int(41), nullptr, &number.error, 0));
  EXPECT_TRUE(number.p->bAddAssign(Int(1), nullptr, &number.error));
  EXPECT_EQ(ReadInt(number.p), 42);
  EXPECT_TRUE(number.p->bSubtractAssign(Int(2), nullptr, &number.error));
  EXPECT_EQ(ReadInt(number.p), 40);
}

TEST_F(VariableTest, DatesAndTimesStepByTheirParts) {
  SVariable date(CValueType(kTypeDateText, 0));
  ASSERT_TRUE(date.p->bSetPropriete(Text(u"20231231"), nullptr, &date.error, 0));
  EXPECT_TRUE(date.p->bIncrement(nullptr, &date.error));  // without a property: a day
  EXPECT_EQ(ReadText(date.p), u"20240101");

  SVariable time(CValueType(kTypeTimeText, 0));
  ASSERT_TRUE(time.p->bSetPropriete(Text(u"235959000"), nullptr, &time.error, 0));
  EXPECT_FALSE(time.p->bIncrement(nullptr, &time.error));  // a time needs a part
  // Property 5 selects the seconds: 23:59:59.000 plus one second wraps to midnight, as a time has
  // no day to carry into.
  time.p->m_nProperty = 5;
  EXPECT_TRUE(time.p->bIncrement(nullptr, &time.error));
  time.p->m_nProperty = -1;
  EXPECT_EQ(ReadText(time.p), u"000000000");
}

// The year, month and day parts of date texts (wide and 8-bit) follow the
// calendar; a result outside it, or a text that is no date, is refused and
// leaves the digits as they were.
TEST_F(VariableTest, DateTextPartsAddByTheCalendar) {
  // Parts 0, 1 and 2 are year, month and day. When the target month is shorter, the day moves back
  // to its last one: 20240229 plus a year gives 20250228, and 20240131 plus a month gives
  // 20240229. In the refused rows the end text equals the start text.
  const struct {
    uint16_t nCode;
    const char* pszStart;
    int32_t nPart;
    int32_t nAmount;
    bool bDone;
    const char16_t* pszEnd;
  } cases[] = {
      {kTypeDateText, "20240229", 0, 1, true, u"20250228"},
      {kTypeAnsiDateText, "20240131", 1, 1, true, u"20240229"},
      {kTypeDateText, "20240301", 2, -1, true, u"20240229"},
      {kTypeAnsiDateText, "99991231", 0, 1, false, u"99991231"},
      {kTypeDateText, "99991231", 2, 1, false, u"99991231"},
      {kTypeAnsiDateText, "00010101", 2, -1, false, u"00010101"},
      {kTypeDateText, "20241301", 0, 1, false, u"20241301"},
      {kTypeAnsiDateText, "2024013X", 2, 1, false, u"2024013X"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszStart);
    SVariable date(CValueType(c.nCode, 0));
    // Writing the digits straight into the storage gets texts such as "20241301" in without the
    // conversion of an assignment. A wide digit takes two bytes, an 8-bit one a single byte.
    for (size_t i = 0; i < 8; ++i) {
      if (c.nCode == kTypeDateText) std::memcpy(date.storage + 2 * i, std::u16string(1, c.pszStart[i]).data(), 2);
      else date.storage[i] = uint8_t(c.pszStart[i]);
    }
    date.p->m_nProperty = c.nPart;
    EXPECT_EQ(date.p->bAddAssign(Int(c.nAmount), nullptr, &date.error), c.bDone);
    // Without this reset, ReadText would return the selected part instead of the whole date.
    date.p->m_nProperty = -1;
    EXPECT_EQ(ReadText(date.p), c.pszEnd);
  }
}

TEST_F(VariableTest, CompoundAssignmentOfDateTimes) {
  SVariable dt(CValueType(kTypeDateTime, 0));
  // The date is given as day, month, year, and the time as milliseconds since midnight, here noon.
  SDateTime start{{31, 12, 2023}, 12 * 3600000u};
  std::memcpy(dt.storage, &start, sizeof start);
  CStackEntry day;
  // The duration's raw content is a count of milliseconds. One day added to 31 December 2023 must
  // carry through the month into the year 2024.
  day.SetRaw(kTypeDuration, &kMsPerDay, sizeof kMsPerDay, 0);
  EXPECT_TRUE(dt.p->bAddAssign(day, nullptr, &dt.error));
  SDateTime got;
  std::memcpy(&got, dt.storage, sizeof got);
  EXPECT_EQ(got.date.nYear, 2024);
  EXPECT_EQ(got.date.nDay, 1);

  // A plain number is refused for the whole value.
  EXPECT_FALSE(dt.p->bAddAssign(Int(1), nullptr, &dt.error));
  EXPECT_EQ(dt.error.nCode, 1014);

  // 30 hours on the hour part move the day on.
  dt.p->m_nProperty = 3;
  EXPECT_TRUE(dt.p->bAddAssign(Int(30), nullptr, &dt.error));
  // Noon plus 30 hours is hour 42, which is one day and 18 hours: the day goes from 1 to 2 and the
  // time to 18 * 3600000.
  std::memcpy(&got, dt.storage, sizeof got);
  EXPECT_EQ(got.date.nDay, 2);
  EXPECT_EQ(got.nTimeMs, 18 * 3600000u);
}

TEST_F(VariableTest, PropertiesOfDateTimesDurationsAndFlags) {
  SVariable dt(CValueType(kTypeDateTime, 0));
  // 3723004 ms is 3600000 + 120000 + 3000 + 4, so 1 h 2 min 3 s 4 ms, read below as "010203004".
  SDateTime start{{5, 3, 2021}, 3723004u};
  std::memcpy(dt.storage, &start, sizeof start);
  dt.p->m_nProperty = 7;
  EXPECT_EQ(ReadText(dt.p), u"20210305");
  // Property 7 covers the date alone; the checks below make sure that writing it leaves the time
  // at 3723004.
  EXPECT_TRUE(dt.p->bSetPropriete(Text(u"19991231"), nullptr, &dt.error, 0));
  dt.p->m_nProperty = 8;
  EXPECT_EQ(ReadText(dt.p), u"010203004");
  dt.p->m_nProperty = -1;
  SDateTime got;
  std::memcpy(&got, dt.storage, sizeof got);
  EXPECT_EQ(got.date.nYear, 1999);
  EXPECT_EQ(got.nTimeMs, 3723004u);

  SVariable number(CValueType(kTypeInt32, 0));
  number.p->m_nProperty = 25;
  number.p->m_nFlags |= kVarMarked;
  // Property 25 reads the kVarMarked flag, not the number held, which is why the result is "1".
  EXPECT_EQ(ReadText(number.p), u"1");
  number.p->m_nProperty = 23;
  EXPECT_FALSE(number.p->bSetPropriete(Int(1), nullptr, &number.error, 0));
  EXPECT_EQ(number.error.nCode, 1102);
  number.p->m_nProperty = 200;
  CStackEntry out;
  EXPECT_FALSE(number.p->bGetPropriete(&out, nullptr, &number.error, 0));
  EXPECT_EQ(number.error.nCode, 1050);
  number.p->m_nProperty = -1;
}

TEST_F(VariableTest, BytesAndBuffersOfStrings) {
  SVariable wide(CValueType(kTypeString, 0));
  ASSERT_TRUE(wide.p->bSetPropriete(Text(u"ab"), nullptr, &wide.error, 0));
  CRefString bytes;
  EXPECT_TRUE(wide.p->bGetBytes(&bytes));
  // Two characters take 4 bytes; the other 2 are the room of an end character, unlike the byte
  // length of a held string, which leaves it out.
  EXPECT_EQ(bytes.nByteLength(), 6u);

  SVariable empty(CValueType(kTypeString, 0));
  // A string that was never assigned still yields a pointer that can be read.
  EXPECT_NE(empty.p->pGetRawPointer(), nullptr);

  SVariable fixed(CValueType(kTypeAnsiString, 3));
  // Five bytes are offered to a length of three: the call succeeds and keeps the first three.
  EXPECT_TRUE(fixed.p->bSetBuffer("12345", 5, u"p", &fixed.error, false));
  EXPECT_STREQ(reinterpret_cast<const char*>(fixed.storage), "123");

  SVariable number(CValueType(kTypeInt32, 0));
  const void* p = nullptr;
  uint32_t n = 0;
  EXPECT_FALSE(number.p->bGetBuffer(&p, &n, u"p", &number.error, false));
  EXPECT_EQ(number.error.nCode, 2607);
}

TEST_F(VariableTest, VariantHoldsAWholeTypedValue) {
  SVariable variant(CValueType(kTypeVariant, 0));
  EXPECT_TRUE(variant.p->bSetPropriete(Text(u"held"), nullptr, &variant.error, 0));
  EXPECT_EQ(ReadText(variant.p), u"held");
  variant.p->m_nProperty = 20;
  // Property 20 gives the type code of the value inside the variant, so it changes with what was
  // last assigned.
  EXPECT_EQ(ReadInt(variant.p), kTypeString);
  variant.p->m_nProperty = -1;
}

}  // namespace
