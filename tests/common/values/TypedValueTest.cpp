/*
 * Exercises CTypedValue, which holds a type code, marker bits and data that may be a number, a
 * text, an array or a counted object. Most tests set a type first, because it decides how raw
 * bytes and texts are taken, and then read back through getters that answer 0 on success and
 * another number on refusal. Marker bits are part of what nType returns, so comparisons with it
 * include them. The record tests write values to bytes and read them through a position that moves
 * past each record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "common/values/TypedValueRecord.h"

namespace {

// A null pointer becomes an empty text, because a std::u16string must not be built from null.
std::u16string WideText(CTypedValue& v) {
  const char16_t* p = nullptr;
  EXPECT_EQ(v.nGetTextW(&p), 0);
  return p ? p : u"";
}

TEST(TypedValueTest, TypeSwitchAndInitialData) {
  CTypedValue v;
  EXPECT_EQ(v.nType(), kTypeEmpty);
  v.SetType(15);
  EXPECT_EQ(v.nType(), kTypeInt32);
  // Not every code is stored as given: 20 leaves the value empty.
  v.SetType(20);
  EXPECT_TRUE(v.bIsEmpty());
  // A new time text starts as nine zeros in both widths, whereas a new date text is empty.
  v.SetType(kTypeTimeText);
  EXPECT_EQ(WideText(v), u"000000000");
  v.SetType(kTypeDateText);
  EXPECT_EQ(WideText(v), u"");
  v.SetType(kTypeAnsiTimeText);
  const char* a = nullptr;
  ASSERT_EQ(v.nGetTextA(&a), 0);
  EXPECT_STREQ(a, "000000000");
  v.SetType(kTypeEnumeration);
  EXPECT_EQ(v.nType(), kTypeEnumeration);
}

TEST(TypedValueTest, SetTypeKeepsDataOnlyForTheSameCodeWithMarkers) {
  CTypedValue v;
  v.SetInt32(7);
  v.SetType(kTypeInt32);
  int32_t n = 0;
  ASSERT_EQ(v.nGetInt32(&n), 0);
  EXPECT_EQ(n, 7);
  // The marker bits take part in the comparison: the same code with the null bit keeps the 7, but
  // dropping the bit counts as a change of type and zeroes the data.
  v.SetMarkerBits(kTypeNullBit);
  v.SetType(kTypeInt32 | kTypeNullBit);
  EXPECT_EQ(*reinterpret_cast<int32_t*>(v.pData()), 7);
  v.SetType(kTypeInt32);
  EXPECT_EQ(*reinterpret_cast<int32_t*>(v.pData()), 0);
}

TEST(TypedValueTest, IncrementAndDecrementReportLeavingTheRange) {
  struct Case { uint16_t type; uint64_t start; bool up; uint64_t expected; int result; };
  // Result 1 comes with the wrapped value, as in 255 + 1 = 0 for kTypeUInt8. The 64-bit rows
  // differ: kTypeInt64 passes INT64_MAX with result 0, while kTypeUInt64 answers 1 at that same
  // point although its value simply goes on counting.
  const Case cases[] = {
      {kTypeUInt8, 255, true, 0, 1},
      {kTypeUInt32, 0, false, 4294967295u, 1},
      {kTypeUInt16, 7, true, 8, 0},
      {kTypeInt8, 127, true, uint8_t(-128), 1},
      {kTypeInt32, uint32_t(INT32_MIN), false, uint32_t(INT32_MAX), 1},
      {kTypeInt64, uint64_t(INT64_MAX), true, uint64_t(INT64_MIN), 0},
      {kTypeUInt64, uint64_t(INT64_MAX), true, uint64_t(INT64_MAX) + 1, 1},
      {kTypeInt32Wide, 41, true, 42, 0},
  };
  for (const Case& c : cases) {
    CTypedValue v;
    v.SetType(c.type);
    // Eight bytes are copied whatever the width of the type, so pData must offer that much room.
    // On a little-endian machine a narrow number lies in the first of them.
    std::memcpy(v.pData(), &c.start, 8);
    EXPECT_EQ(c.up ? v.nIncrement() : v.nDecrement(), c.result) << c.type;
    uint32_t size = 0;
    v.nGetRawSize(&size);
    uint64_t got = 0;
    std::memcpy(&got, v.pData(), size);
    // Size 8 is handled apart because shifting a 64-bit number by 64 is undefined. For size 1 the
    // mask is 0xff, which limits the comparison to the byte the type owns.
    uint64_t mask = size == 8 ? ~0ull : ((1ull << (8 * size)) - 1);
    EXPECT_EQ(got, c.expected & mask) << c.type;
  }
  CTypedValue s;
  s.SetString(u"x");
  // 105 is the answer when the type does not support the operation.
  EXPECT_EQ(s.nIncrement(), 105);
  CTypedValue f;
  f.SetType(kTypeReal32);
  // Near the top of the float range a step of 1 is lost in rounding, and no range exit is
  // reported.
  float big = 3.4028234e38f;
  f.nSetRaw(&big);
  EXPECT_EQ(f.nIncrement(), 0);
}

TEST(TypedValueTest, CurrencyStepsByOneUnitExactly) {
  CTypedValue v;
  v.SetType(kTypeCurrency);
  // One currency unit is stored as 1000000, so zero minus one gives -1000000 in the low eight
  // bytes. The number is ten bytes long, and its sign must reach byte 9 as 0xff.
  EXPECT_EQ(v.nDecrement(), 0);
  int64_t low = 0;
  std::memcpy(&low, v.pData(), 8);
  EXPECT_EQ(low, -1000000);
  EXPECT_EQ(v.pData()[9], 0xff);
  EXPECT_EQ(v.bIsNonNegative(), 0);
  EXPECT_EQ(v.nIncrement(), 0);
  // All ten bytes are checked, since a lost carry would leave 0xff in the top two.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(v.pData()[i], 0);
}

TEST(TypedValueTest, TextAccessByKind) {
  CTypedValue w, a;
  w.SetString(u"wide");
  a.SetAnsiText("narrow");
  const char* pa = nullptr;
  const char16_t* pw = nullptr;
  // The text getters do not convert: a wide text refuses the 8-bit getter and the other way round.
  EXPECT_EQ(w.nGetTextA(&pa), 105);
  EXPECT_EQ(a.nGetTextW(&pw), 105);
  uint32_t n = 0;
  ASSERT_EQ(w.nGetLength(&n), 0);
  EXPECT_EQ(n, 4u);
  ASSERT_EQ(w.nGetContentSize(&n), 0);
  // The content size is in bytes and includes the terminator: (4 + 1) * 2 = 10 for the wide text,
  // 6 + 1 = 7 for the 8-bit one.
  EXPECT_EQ(n, 10u);
  ASSERT_EQ(a.nGetContentSize(&n), 0);
  EXPECT_EQ(n, 7u);
  CTypedValue d;
  d.SetType(kTypeDateText);
  EXPECT_EQ(d.nGetLength(&n), 105);
  CTypedValue e;
  EXPECT_EQ(e.nGetRawSize(&n), 102);
  CTypedValue own;
  // Setting the type alone already gives a readable, terminated empty text, not a null pointer.
  own.SetType(kTypeOwnWideText);
  ASSERT_EQ(own.nGetTextW(&pw), 0);
  EXPECT_EQ(pw[0], 0);
}

TEST(TypedValueTest, BytesAndIntegers) {
  struct Case { uint16_t type; int64_t value; int result; uint8_t byte; };
  // A byte is given only for a number from 0 to 255 without the null mark: 200 held as kTypeInt32
  // passes, while 300, -1 and a marked 1 answer 115.
  for (Case c : {Case{kTypeUInt16, 300, 115, 0}, Case{kTypeInt16, -1, 115, 0}, Case{kTypeInt32, 200, 0, 200},
                 Case{kTypeUInt8, 255, 0, 255}, Case{kTypeInt32 | kTypeNullBit, 1, 115, 0}}) {
    CTypedValue v;
    // The mask strips the null bit so that the plain type is set first; the marks follow once the
    // data is in place.
    v.SetType(c.type & 0xff);
    std::memcpy(v.pData(), &c.value, 8);
    v.SetMarkerBits(c.type);
    uint8_t b = 0;
    EXPECT_EQ(v.nGetByte(&b), c.result) << c.type;
    if (c.result == 0) EXPECT_EQ(b, c.byte);
  }
  CTypedValue s;
  s.SetType(kTypeInt8);
  // Widening must keep the sign: the stored byte 0xFB has to read as -5, not 251.
  int8_t m = -5;
  s.nSetRaw(&m);
  int32_t n = 0;
  ASSERT_EQ(s.nGetInt32(&n), 0);
  EXPECT_EQ(n, -5);
  CTypedValue r;
  r.SetType(kTypeReal64);
  EXPECT_EQ(r.nGetInt32(&n), 105);
}

TEST(TypedValueTest, UnsignedSixtyFourBitsFromTwoWordsClearMarkers) {
  CTypedValue v;
  v.SetString(u"text");
  v.SetMarkerBits(kTypeMarkerBits);
  // The low word comes first, the high word second. The call must also drop the string and the
  // marks held before.
  v.SetUInt64(0x89ABCDEFu, 0xFFFFFFFFu);
  EXPECT_EQ(v.nType(), kTypeUInt64);
  uint64_t n = 0;
  ASSERT_EQ(v.nGetRaw(&n), 0);
  EXPECT_EQ(n, 0xFFFFFFFF89ABCDEFull);
  v.SetMarkerBits(kTypeNullBit);
  v.SetUInt64(1, 0);
  EXPECT_EQ(v.nType(), kTypeUInt64);
  ASSERT_EQ(v.nGetRaw(&n), 0);
  EXPECT_EQ(n, 1u);
}

TEST(TypedValueTest, CopiesShareStringsAndCarryMarkers) {
  CTypedValue a;
  a.SetString(u"text");
  a.SetMarkerBits(kTypeMarkerBits);
  CTypedValue b(a);
  EXPECT_EQ(b.nType(), kTypeString | kTypeMarkerBits);
  EXPECT_EQ(WideText(b), u"text");
  CRefString s;
  ASSERT_EQ(b.nGetRefString(&s), 0);
  // Three holders share one string: a, b and s.
  EXPECT_EQ(s.nRefCount(), 3);
  // Self-assignment must not release the shared text before taking it again.
  b.Assign(b);
  EXPECT_EQ(WideText(b), u"text");
  CTypedValue empty;
  empty.SetMarkerBits(kTypeNullBit);
  // The null bit of an empty value is carried over too, so the type becomes that bit alone.
  b.Assign(empty);
  EXPECT_EQ(b.nType(), kTypeNullBit);
  CTypedValue names;
  names.SetType(kTypeEnumName);
  names.nSetTextW(u"ab", 4);
  // A copy does not always keep the type: an enumeration name is copied as a plain string.
  CTypedValue copy(names);
  EXPECT_EQ(copy.nType(), kTypeString);
}

TEST(TypedValueTest, ArraysAndOwnedTextsCopyDeeply) {
  CTypedValue elements[2];
  elements[0].SetInt32(1);
  elements[1].SetAnsiText("two");
  CTypedValue arr;
  arr.SetType(kTypeValueArray);
  ASSERT_EQ(arr.nSetContent(elements, 2), 0);
  CTypedValue copy(arr);
  const void* p = nullptr;
  ASSERT_EQ(copy.nGetContentPtr(&p), 0);
  auto* items = static_cast<const CTypedValue*>(p);
  const void* pa = nullptr;
  ASSERT_EQ(arr.nGetContentPtr(&pa), 0);
  // Different addresses show that the copy owns its own elements. Sharing them would have both
  // arrays release the same storage.
  EXPECT_NE(p, pa);
  const char* t = nullptr;
  ASSERT_EQ(const_cast<CTypedValue&>(items[1]).nGetTextA(&t), 0);
  EXPECT_STREQ(t, "two");
  CRefString bytes;
  // The text "two" is no byte value, so the whole conversion is refused. Once it is replaced by
  // 250, each element yields one byte.
  EXPECT_EQ(nRefStringFromByteValues(&bytes, elements, 2), 115);
  elements[1].SetInt32(250);
  ASSERT_EQ(nRefStringFromByteValues(&bytes, elements, 2), 0);
  EXPECT_EQ(bytes.nByteLength(), 2u);
  EXPECT_EQ(bytes.pBytes()[1], 250);
}

// Records its own destruction through a counter that lives in the test, so the count can still be
// read after the object is gone.
class CTestObject final : public ICountedObject {
 public:
  explicit CTestObject(int* deleted) : m_deleted(deleted) {}
  void DeleteThis() noexcept override {
    // Counting comes before delete because m_deleted is itself a member of the object.
    ++*m_deleted;
    delete this;
  }
  int* m_deleted;
};

TEST(TypedValueTest, CountedObjectsAreSharedAndReleased) {
  int deleted = 0;
  auto* o = new CTestObject(&deleted);
  {
    CTypedValue a;
    a.SetType(kTypeSharedData);
    ICountedObject* p = o;
    // The raw setter takes the address of the pointer and adds a reference of its own. After the
    // creator's reference is released, a and its copy b hold the remaining two, and the end of the
    // block must drop both.
    a.nSetRaw(&p);
    o->Release();
    CTypedValue b(a);
    EXPECT_EQ(o->m_nRefs.load(), 2);
  }
  EXPECT_EQ(deleted, 1);
}

TEST(TypedValueTest, CharactersAndTextSettersConvertIn1252) {
  CTypedValue c;
  c.SetType(kTypeChar);
  // Only the first character is kept; the euro sign is byte 0x80 in code page 1252.
  c.nSetTextWZ(u"\u20ACx");
  EXPECT_EQ(c.pData()[0], 0x80);
  CTypedValue w;
  w.SetType(kTypeWideChar);
  w.nSetTextA("\x80", 1);
  EXPECT_EQ(WideText(w), u"\u20AC");
  CTypedValue s;
  s.SetType(kTypeString);
  s.nSetTextAZ("caf\xe9");
  EXPECT_EQ(WideText(s), u"caf\u00e9");
  CTypedValue own;
  own.SetType(kTypeOwnWideText);
  // The count 2 cuts abc to ab.
  own.nSetTextEx(u"abc", 2, 1);
  EXPECT_EQ(WideText(own), u"ab");
  CTypedValue d;
  d.SetType(kTypeDateText);
  // A date text keeps eight characters and drops the rest.
  d.nSetTextAZ("20240229xyz");
  EXPECT_EQ(WideText(d), u"20240229");
}

std::vector<uint8_t> Record(const CTypedValue& v) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(bWriteTypedValueRecord(v, &out));
  return out;
}

TEST(TypedValueTest, RecordsRoundTrip) {
  std::vector<CTypedValue> values(6);
  values[0].SetString(u"");
  values[1].SetString(u"h\u00e9llo");
  values[2].SetType(kTypeInt32Wide);
  int32_t minus = -3;
  values[2].nSetRaw(&minus);
  values[3].SetInt64(-1234567890123ll);
  values[3].SetMarkerBits(kTypeNullBit);
  values[4].SetType(kTypeTimeText);
  values[5].SetAnsiText("owned");
  for (CTypedValue& v : values) {
    std::vector<uint8_t> bytes = Record(v);
    CTypedValue back;
    size_t pos = 0;
    ASSERT_EQ(nReadTypedValueRecord(&back, bytes.data(), bytes.size(), &pos), 0);
    // The position must stop exactly at the end of the record, or a following record would be read
    // from the wrong place.
    EXPECT_EQ(pos, bytes.size());
    EXPECT_EQ(back.nType(), v.nType());
    uint32_t n1 = 0, n2 = 0;
    v.nGetDataSize(&n1);
    back.nGetDataSize(&n2);
    ASSERT_EQ(n1, n2);
    // Four zeroed spare bytes follow the reported size and are compared as well.
    std::vector<uint8_t> d1(n1 + 4), d2(n2 + 4);
    v.nCopyData(d1.data());
    back.nCopyData(d2.data());
    EXPECT_EQ(d1, d2) << v.nType();
  }
  // Ten bytes precede the data: tag 2, size 4, header length 2 and type code 2.
  EXPECT_EQ(Record(values[0]).size(), 12u);  // an empty string stores 2 data bytes
  EXPECT_EQ(Record(values[2]).size(), 18u);  // type 14 stores 8 bytes
}

TEST(TypedValueTest, RecordReaderHonoursHeaderAndSize) {
  // Header length 6 (2 unknown bytes), size 8 + 2 extra trailing bytes.
  const uint8_t longer[] = {0x01, 0x80, 12, 0, 0, 0, 6, 0, 8, 0, 0xEE, 0xEE, 42, 0, 0, 0, 9, 9, 0x55};
  CTypedValue v;
  size_t pos = 0;
  ASSERT_EQ(nReadTypedValueRecord(&v, longer, sizeof longer, &pos), 0);
  int32_t n = 0;
  ASSERT_EQ(v.nGetInt32(&n), 0);
  EXPECT_EQ(n, 42);
  // The size 12 is counted from the header length field, so the record ends at 2 + 4 + 12 = 18.
  // The unknown header bytes and the two extra data bytes are skipped, and 0x55 stays unread.
  EXPECT_EQ(pos, 18u);
  // A record whose data is shorter than its type needs, and an unknown type.
  const uint8_t shortData[] = {0x01, 0x80, 6, 0, 0, 0, 4, 0, 9, 0, 7, 0, 0x01, 0x80, 5, 0, 0, 0, 4, 0, 99, 0, 1};
  pos = 0;
  // Size 6 less the 4 header bytes leaves 2 data bytes where a 64-bit number needs 8. The type is
  // kept and the read still succeeds.
  ASSERT_EQ(nReadTypedValueRecord(&v, shortData, sizeof shortData, &pos), 0);
  EXPECT_EQ(v.nType(), kTypeInt64);
  EXPECT_EQ(pos, 12u);
  ASSERT_EQ(nReadTypedValueRecord(&v, shortData, sizeof shortData, &pos), 0);
  // An unknown code gives an empty value, yet the position moves past the record so that reading
  // can go on.
  EXPECT_TRUE(v.bIsEmpty());
  EXPECT_EQ(pos, sizeof shortData);
  // A size beyond the data is an error, never a read past it.
  const uint8_t truncated[] = {0x01, 0x80, 50, 0, 0, 0, 4, 0, 16, 0, 'a', 0};
  pos = 0;
  EXPECT_EQ(nReadTypedValueRecord(&v, truncated, sizeof truncated, &pos), 114);
  EXPECT_TRUE(v.bIsEmpty());
  // Without a tag the untagged form is read: code, count, bytes.
  const uint8_t untagged[] = {19, 0, 4, 0, 0, 0, 'a', 'b', 'c', 0};
  pos = 0;
  ASSERT_EQ(nReadTypedValueRecord(&v, untagged, sizeof untagged, &pos), 0);
  const char* t = nullptr;
  ASSERT_EQ(v.nGetTextA(&t), 0);
  EXPECT_STREQ(t, "abc");
  EXPECT_EQ(pos, sizeof untagged);
  // Stored bytes never become object pointers, and a short count is not overread.
  const uint8_t pointer[] = {30, 0, 4, 0, 0, 0, 0xEF, 0xBE, 0xAD, 0xDE, 8, 0, 9, 0, 0, 0, 7};
  pos = 0;
  ASSERT_EQ(nReadTypedValueRecord(&v, pointer, sizeof pointer, &pos), 0);
  EXPECT_EQ(v.nType(), kTypeSharedData);
  EXPECT_EQ(*reinterpret_cast<void**>(v.pData()), nullptr);
  // The second value claims 9 bytes but a single one is left; that byte becomes the low part of
  // the number, 7.
  ASSERT_EQ(nReadTypedValueRecord(&v, pointer, sizeof pointer, &pos), 0);
  ASSERT_EQ(v.nGetInt32(&n), 0);
  EXPECT_EQ(n, 7);
}

TEST(TypedValueTest, FontDescriptionDefaults) {
  auto* f = new CFontDesc;
  EXPECT_EQ(std::u16string(f->szFace), u"Arial");
  EXPECT_EQ(f->nSize, 12);
  EXPECT_EQ(f->nRecordSize, 108);
  EXPECT_EQ(f->m_nRefs.load(), 1);
  // The object starts with one reference, so this release frees it.
  f->Release();
}

TEST(TypedValueTest, TextTypeBases) {
  struct Case { uint16_t code; bool want8; uint16_t base; uint32_t cp; };
  // The wanted width picks the base: 18 turns into 19 for 8-bit text and stays 18 for wide text,
  // and 122 gives 16 or 110. Code 8 is returned unchanged.
  for (Case c : {Case{18, true, 19, 0}, Case{18, false, 18, 0}, Case{110, true, 16, 0}, Case{121, false, 16, 1252},
                 Case{122, false, 110, 1252}, Case{122, true, 16, 1252}, Case{127, false, 110, 0}, Case{8, true, 8, 0}}) {
    uint16_t base = 0;
    // Starting at 99 shows that a code page of 0 is really written.
    uint32_t cp = 99, flags = 0;
    nTextTypeBase(c.code, c.want8, true, &base, &cp, &flags);
    EXPECT_EQ(base, c.base) << c.code;
    EXPECT_EQ(cp, c.cp) << c.code;
  }
}

}  // namespace

namespace {

TEST(TypedValueTest, AssignUnicodeMakesAnOwnedWideTextWithoutMarks) {
  CTypedValue v;
  v.SetInt32(5);
  v.SetMarkerBits(kTypeMarkerBits);
  char16_t text[] = u"Chart";
  v.SetUnicodeString(text);
  // Changing the source afterwards would show up as Xhart if the value merely pointed at the
  // buffer.
  text[0] = u'X';
  EXPECT_EQ(v.nType(), kTypeOwnWideText) << "null and conversion marks cleared";
  EXPECT_EQ(WideText(v), u"Chart") << "a copy of the text";
  // A null source is accepted and reads back as an empty text.
  v.SetUnicodeString(nullptr);
  EXPECT_EQ(WideText(v), u"");
}

}  // namespace
