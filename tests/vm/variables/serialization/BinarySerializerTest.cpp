// The binary form: round trips of every simple kind, arrays, structures and
// shared instances; the stored header; and input that must be refused.
#include "vm/variables/serialization/BinarySerializer.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/errors/CXError.h"
#include "tests/vm/variables/serialization/FakeValueSets.h"
#include "tests/vm/variables/serialization/SerializationSupport.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/model/StringObject.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/storage/FixedStores.h"
#include "vm/variables/serialization/SerializerErrors.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "vm/types/sequences/SequenceContainer.h"

using namespace sertest;
using namespace testclasses;

namespace {

// One row drives a whole member through the first test: the member is declared from code and
// parameter, filled by make, then looked up again by name in both copies.
struct SSimpleCase {
  // Unique within the table, since members are found by name. The failure messages print four code
  // units starting here, so a name needs at least three characters plus its terminator, as "Day"
  // has.
  const char16_t* name;
  uint16_t code;
  uint32_t parameter;
  void (*make)(CTypedValue*);
};

// The double is copied in as raw bytes, so no text conversion can round it before the test starts.
// At about -1.23e-297 it is negative, very small and still a normal number.
void Real8(CTypedValue* v) {
  v->SetType(12);
  const double d = -1234.5678e-300;
  std::memcpy(v->pData(), &d, 8);
}
// All ten bytes differ from each other, so a swapped, dropped or repeated byte changes the result.
void Currency(CTypedValue* v) {
  v->SetType(10);
  const uint8_t bytes[10] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe, 0x01, 0x80};
  std::memcpy(v->pData(), bytes, 10);
}
// Minus one day, one hour, one minute, one second and one millisecond: 86400000 + 3600000 + 60000
// + 1000 + 1 = 90061001. The sign and every unit have to survive.
void Duration(CTypedValue* v) {
  v->SetType(27);
  const int64_t ms = -90061001;
  std::memcpy(v->pData(), &ms, 8);
}
// The year is stored low byte first, 0x07E8 = 2024, and the milliseconds likewise, 0x2710 = 10000,
// which is ten seconds after midnight.
void DateTime(CTypedValue* v) {
  v->SetType(26);
  const uint8_t bytes[8] = {31, 12, 0xE8, 0x07, 0x10, 0x27, 0x00, 0x00};  // day, month, year, ms
  std::memcpy(v->pData(), bytes, 8);
}
// The value is set as text and then converted in place to code 24. The text is a leap day, which
// exists only in a leap year.
void Date(CTypedValue* v) { v->SetString(u"20240229"), v->nConvert(24, 0, nullptr); }
// The last millisecond of a day, 23:59:59.999, brought to code 25 from its text form.
void Time(CTypedValue* v) { v->SetString(u"235959999"), v->nConvert(25, 0, nullptr); }
// Ten UTF-16 code units, because U+1F600 takes a surrogate pair. The text mixes an accented
// letter, a quote, a backslash and the euro sign, and it serves both the row with parameter 0 and
// the one with parameter 12.
void Wide(CTypedValue* v) { v->SetString(u"caf\u00e9 \"\\\u20ac\U0001F600"); }
// The control character in the middle must pass through as an ordinary byte.
void Ansi(CTypedValue* v) { v->SetAnsiText("plain \x01 text"); }
// The bytes start with a zero and hold another inside, so the content survives only if its length
// is stored and not taken from a terminator.
void Buffer(CTypedValue* v) {
  const uint8_t bytes[5] = {0, 0xff, 0x80, 0x00, 0x7f};
  v->SetType(28);
  v->nSetContent(bytes, 5);
}
// Only the top bit and the lowest three bits are set, 0x8000000000000007, so losing either 32-bit
// half changes the number.
void Int64(CTypedValue* v) { v->SetInt64(INT64_MIN + 7); }
void Boolean(CTypedValue* v) { v->SetBoolean(1); }
// 200 is above 127, so reading the byte as a signed one would give a different number.
void Byte(CTypedValue* v) { v->SetInt32(200), v->nConvert(2, 0, nullptr); }

// Code 16 occurs twice, once with parameter 0 and once with 12, because the two forms are stored
// differently in the structure.
const SSimpleCase kSimpleCases[] = {
    {u"Flag", 1, 0, Boolean},      {u"Small", 2, 0, Byte},       {u"Big", 9, 0, Int64},
    {u"Real", 12, 0, Real8},       {u"Money", 10, 0, Currency},  {u"Span", 27, 0, Duration},
    {u"Moment", 26, 0, DateTime},  {u"Day", 24, 0, Date},        {u"Hour", 25, 0, Time},
    {u"Text", 16, 0, Wide},        {u"Fixed", 16, 12, Wide},     {u"Narrow", 19, 0, Ansi},
    {u"Bytes", 28, 0, Buffer},
};

// Shared ground for the tests: the classes they create, a resolver over them, one byte buffer
// between writer and reader, and one error object. GoogleTest builds a new fixture for each test,
// so nothing carries over from one test to the next.
class BinarySerializer : public ::testing::Test {
 protected:
  // Runs after the test body, so the bodies release their CValueType first, while the class
  // description it refers to still exists.
  void TearDown() override { Free(classes); }

  // The class goes into the list as soon as it is made, so TearDown frees it without the test
  // keeping track of it.
  CClassDescription* NewStructure(const std::u16string& name) {
    classes.push_back(NewClass(name));
    return classes.back();
  }
  // Writes the root and reads it back into the second storage.
  bool RoundTrip(const void* from, void* to, const CValueType& type) {
    CBinarySerializer writer(nullptr, &error, kSerializeBinary);
    // A failed write returns before anything is read, so error then holds the writer's code. After
    // a success the bytes stay in buffer for tests that check the layout.
    if (!writer.bSerialize(from, type, &buffer)) return false;
    CBinarySerializer reader(nullptr, &error, kSerializeBinary);
    // The reader alone gets a resolver: the writer starts from the description in the type, while
    // the stored form carries classes by name.
    reader.SetClassResolver(&resolver);
    return reader.bDeserialize(&buffer, to, type);
  }
  // Reads whatever buffer holds now, so a test can write, alter or replace the bytes and then read
  // them, also into a type other than the one written.
  bool Read(void* to, const CValueType& type) {
    CBinarySerializer reader(nullptr, &error, kSerializeBinary);
    reader.SetClassResolver(&resolver);
    return reader.bDeserialize(&buffer, to, type);
  }

  std::vector<CClassDescription*> classes;
  // Must stay declared after classes, since members are initialised in declaration order and this
  // initialiser uses the list.
  CListResolver resolver{classes};
  CBytesVariable buffer;
  CXError error;
};

// All kinds sit side by side in one structure, so a member read with the wrong length or offset
// also shows up in its neighbours.
TEST_F(BinarySerializer, StructureOfEverySimpleKindReadsBackExactly) {
  CClassDescription* shape = NewStructure(u"AllKinds");
  for (const SSimpleCase& c : kSimpleCases) AddMember(shape, c.name, CValueType(c.code, c.parameter));
  // Comes after the last AddMember and before m_nInstanceSize is read, because both storages are
  // sized from it.
  Finish(shape);
  CValueType type(kVtStructure, 0);
  type.SetDescription(shape);
  // The target starts as zero bytes while each source value is non-zero, so a member the reader
  // left out fails the comparison below.
  std::vector<uint8_t> from(shape->m_nInstanceSize), to(shape->m_nInstanceSize);
  for (const SSimpleCase& c : kSimpleCases) {
    CTypedValue value;
    c.make(&value);
    Put(MemberAt(shape, from.data(), c.name), MemberType(shape, c.name), value);
  }
  ASSERT_TRUE(RoundTrip(from.data(), to.data(), type)) << error.nCode;
  for (const SSimpleCase& c : kSimpleCases) {
    const CValueType& memberType = MemberType(shape, c.name);
    const CTypedValue a = Get(MemberAt(shape, from.data(), c.name), memberType);
    const CTypedValue b = Get(MemberAt(shape, to.data(), c.name), memberType);
    EXPECT_EQ(a.nType(), b.nType()) << std::string(c.name, c.name + 4);
    // A member that holds a handle has different bytes in the two copies even when the texts are
    // equal, so it is compared by content, and so are fixed-length members. The rest hold their
    // value in place and must match byte for byte.
    if (bStorageHoldsHandle(memberType) || nFixedLength(memberType))
      EXPECT_EQ(Content(a), Content(b)) << std::string(c.name, c.name + 4);
    else
      EXPECT_EQ(0, std::memcmp(MemberAt(shape, from.data(), c.name), MemberAt(shape, to.data(), c.name),
                               memberType.nStorageSize()));
  }
  // The structures are plain byte vectors without destructors, so what the members hold has to be
  // freed member by member, in the source and in the target.
  for (const SSimpleCase& c : kSimpleCases) {
    FreeStorageForType(MemberType(shape, c.name), MemberAt(shape, from.data(), c.name));
    FreeStorageForType(MemberType(shape, c.name), MemberAt(shape, to.data(), c.name));
  }
  type.Release();
}

// The sizes nest and count their own four bytes. Member block: 4 + 14 for the name + 2 for the
// code = 20. Entry: 4 + 4 for the id + 15 + 4 + 20 + 12 + 15 = 74. Table: 4 for the count + 74 =
// 78. Value area: 4 for the record id + 4 for the tag + 4 for the entry id + 4 data bytes + 4 for
// the closing tag = 20.
TEST_F(BinarySerializer, HeaderAndClassTableFollowTheStoredLayout) {
  CClassDescription* shape = NewStructure(u"Pt");
  AddMember(shape, u"X", CValueType(8, 0));
  Finish(shape);
  CValueType type(kVtStructure, 0);
  type.SetDescription(shape);
  // Stands for the whole structure, which is one 4-byte integer. Four different bytes show that
  // the value is stored in the order it has in memory.
  uint8_t data[4] = {1, 2, 3, 4};
  CBinarySerializer writer(nullptr, &error, kSerializeBinary);
  ASSERT_TRUE(writer.bSerialize(data, type, &buffer));
  type.Release();
  // Written by hand from the layout: header, class table, value area.
  const std::vector<uint8_t> expected = {
      'M', 'R', 'V', 0, 6, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 78, 0, 0, 0, 20, 0, 0, 0,
      1, 0, 0, 0,                                                        // one entry
      74, 0, 0, 0, 0, 0, 0, 0,                                           // its block, id 0
      0xFF, 0xCE, 0x88, 0xF1, 15, 0, 0, 0, 'P', 't', 0, 0xFE, 0xED, 0x98, 0xE1,  // short name
      1, 0, 0, 0, 20, 0, 0, 0,                                           // one member
      0xFF, 0xCE, 0x88, 0xF1, 14, 0, 0, 0, 'X', 0, 0xFE, 0xED, 0x98, 0xE1, 8, 0,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                // no bases, object or collection members
      0xFF, 0xCE, 0x88, 0xF1, 15, 0, 0, 0, 'P', 't', 0, 0xFE, 0xED, 0x98, 0xE1,  // qualified name
      0, 0, 0, 0,                                                        // the root: record 0
      'C', 'L', 'A', '1', 0, 0, 0, 0, 1, 2, 3, 4, 'C', 'L', 'A', '2',
  };
  // The whole buffer is compared, so any change to the stored form fails here, even one that the
  // reader would follow without loss.
  EXPECT_EQ(buffer.bytes, expected);
}


// Buffers of older versions: names in code page 1252, entries holding only
// the fields their version had.
TEST_F(BinarySerializer, OlderVersionsAreReadWithTheirNamesAndFields) {
  CClassDescription* shape = NewStructure(u"Pt");
  AddMember(shape, u"X", CValueType(8, 0));
  AddMember(shape, u"N\u00e9", CValueType(16, 0));
  Finish(shape);
  CValueType type(kVtStructure, 0);
  type.SetDescription(shape);
  // Older names are bare text up to a zero byte, without the marker and length that surround names
  // in the current form. The + 1 copies that zero.
  const auto name = [](std::vector<uint8_t>& b, const char* text) { b.insert(b.end(), text, text + std::strlen(text) + 1); };
  // Appends the low byte first, whatever the byte order of the machine: 300 becomes 44, 1, 0, 0.
  const auto put32 = [](std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  // Builds a complete buffer from the inside out, since each size field can only be written once
  // the part it measures exists: member blocks, entry, table, value area, and the header last.
  const auto container = [&](uint32_t version, uint32_t oldest) {
    std::vector<uint8_t> entry;
    put32(entry, 0);
    // The stored name carries the prefix "Lib." while the class in the test is plain "Pt", and the
    // read must succeed all the same.
    name(entry, "Lib.Pt");
    put32(entry, 2);
    // The second name ends in the single byte E9, which code page 1252 maps to U+00E9. Without
    // that conversion the member would not be found. Its stored code is 19 while the class
    // declares 16, so the text is converted too.
    for (const auto& [member, code] : {std::pair<const char*, uint8_t>{"X", 8}, {"N\xE9", 19}}) {
      std::vector<uint8_t> block;
      name(block, member);
      block.push_back(code), block.push_back(0);
      // The size counts its own four bytes: "X" gives 2 + 2 + 4 = 8 and the two-letter name gives
      // 3 + 2 + 4 = 9.
      put32(entry, uint32_t(block.size() + 4));
      entry.insert(entry.end(), block.begin(), block.end());
    }
    // From here the fields depend on the version. An entry of version 1 ends after its members,
    // version 2 adds the count of bases, and version 4 has all the fields. Writing one the version
    // did not have would shift everything behind it.
    if (version > 1) put32(entry, 0);                   // bases
    if (version > 2) put32(entry, 0), put32(entry, 0);  // object and collection members
    if (version > 3) name(entry, "Lib.Pt");
    std::vector<uint8_t> table;
    put32(table, 1);
    // For version 4 the entry has 51 bytes, so 55 is written here and the table comes to 59. For
    // version 1 the numbers are 32, 36 and 40.
    put32(table, uint32_t(entry.size() + 4));
    table.insert(table.end(), entry.begin(), entry.end());
    std::vector<uint8_t> values;
    put32(values, 0);
    for (char c : std::string("CLA1")) values.push_back(uint8_t(c));
    // In order: the entry id 0, the value of X, then the head of the string record, a zero word
    // and the length 3.
    put32(values, 0), put32(values, uint32_t(-41)), put32(values, 0), put32(values, 3);
    // The literal is split on purpose. A hex escape takes all hex digits that follow, so without
    // the break the C of the tag would become part of the escape.
    for (char c : std::string("ab\xE9" "CLA2")) values.push_back(uint8_t(c));
    std::vector<uint8_t> whole = {'M', 'R', 'V', 0};
    // Five words behind the four magic bytes make up the 24-byte header. The last two are the
    // sizes of the class table and the value area.
    for (uint32_t v : {version, oldest, 0u, uint32_t(table.size()), uint32_t(values.size())}) put32(whole, v);
    whole.insert(whole.end(), table.begin(), table.end());
    whole.insert(whole.end(), values.begin(), values.end());
    return whole;
  };
  for (const uint32_t version : {4u, 2u, 1u}) {
    buffer.bytes = container(version, 1);
    std::vector<uint8_t> data(shape->m_nInstanceSize);
    // The error object is shared by all passes of the loop, so it is cleared before each read.
    error.Reset();
    CBinarySerializer reader(nullptr, &error, kSerializeBinary);
    ASSERT_TRUE(reader.bDeserialize(&buffer, data.data(), type)) << version << " " << error.nCode;
    EXPECT_EQ(LoadStorage<int32_t>(MemberAt(shape, data.data(), u"X")), -41) << version;
    CTypedValue text;
    // The stored bytes "ab" and E9 are narrow, but the member is wide, so the expected text has
    // U+00E9 in third place.
    text.SetString(u"ab\u00e9");
    EXPECT_EQ(Content(Get(MemberAt(shape, data.data(), u"N\u00e9"), CValueType(16, 0))), Content(text)) << version;
    FreeStorageForType(CValueType(16, 0), MemberAt(shape, data.data(), u"N\u00e9"));
  }
  // Both ends of the range are refused. Version 0 lies below the first one, and the other buffer
  // states 7 as its version and also as the oldest, above the 6 that the writer stores itself.
  for (const auto& [version, oldest] : {std::pair<uint32_t, uint32_t>{0, 1}, {7, 7}}) {
    buffer.bytes = container(version, oldest);
    std::vector<uint8_t> data(shape->m_nInstanceSize);
    CXError failure;
    CBinarySerializer reader(nullptr, &failure, kSerializeBinary);
    EXPECT_FALSE(reader.bDeserialize(&buffer, data.data(), type)) << version;
    EXPECT_EQ(failure.nCode, int32_t(kErrBinaryUnrecognised)) << version;
  }
  type.Release();
}

// A class instance root must be usable: error 2401 for none, 2402 for a
// released one; a null member is only an absent value (-1).
TEST_F(BinarySerializer, NullOrReleasedInstanceIsRefusedAsTheRoot) {
  CClassDescription* node = NewStructure(u"Node");
  Finish(node);
  CValueType type(kVtClassReference, 0);
  type.SetDescription(node);
  // Zero bytes stand for a reference that holds no instance.
  uint8_t slot[12] = {};
  {
    CBinarySerializer writer(nullptr, &error, kSerializeBinary);
    EXPECT_FALSE(writer.bSerialize(slot, type, &buffer));
    EXPECT_EQ(error.nCode, int32_t(kErrRootInstanceNull));
  }
  CInstance* instance = CInstance::pCreate(node, nullptr, u"n", &error);
  ASSERT_NE(instance, nullptr);
  // Ends the instance but leaves its memory in place until ReleaseStorage below. The writer can
  // therefore still look at it and must notice that it has been released.
  CInstance::Destroy(instance, nullptr);
  StoreStorage(slot, instance);
  {
    // A separate error object, because the fixture's one still holds the code of the first
    // refusal.
    CXError released;
    CBinarySerializer writer(nullptr, &released, kSerializeBinary);
    EXPECT_FALSE(writer.bSerialize(slot, type, &buffer));
    EXPECT_EQ(released.nCode, int32_t(kErrRootInstanceReleased));
  }
  // Gives back the memory only after the writer has looked at it. Done earlier, the slot would
  // point to freed memory.
  instance->ReleaseStorage();
  type.Release();
}

// The bytes of the first record from its opening tag to its closing one.
std::vector<uint8_t> TaggedRecord(const std::vector<uint8_t>& bytes, const char* pszOpen, const char* pszClose) {
  // The range constructor keeps embedded zero bytes, so the search covers the whole buffer and
  // does not stop at the first zero.
  const std::string text(bytes.begin(), bytes.end());
  // The closing tag is looked for only behind the opening one. If the opening tag is absent, the
  // second search starts at npos and also finds nothing, so the check below covers both cases.
  const size_t from = text.find(pszOpen), to = text.find(pszClose, from);
  if (from == std::string::npos || to == std::string::npos) return {};
  // Tags are four bytes long, and the + 4 includes the closing one in the result.
  return std::vector<uint8_t>(bytes.begin() + from, bytes.begin() + to + 4);
}

std::vector<uint8_t> VariantRecord(const std::vector<uint8_t>& bytes) { return TaggedRecord(bytes, "VAR1", "VAR2"); }

// The length word of a variant record counts what lies between itself and the closing tag. For the
// integer that is 2 for the code + 4 for the content length + 4 for the content = 10, and for the
// date 2 + 4 + 8 = 14. Without content only the code is left, so the length is 2.
TEST_F(BinarySerializer, VariantRecordsFollowTheLayoutAndReadBack) {
  struct SCase {
    const char* what;
    void (*make)(CTypedValue*);
    std::vector<uint8_t> record;  // written by hand from the layout
  };
  const SCase cases[] = {
      {"integer", [](CTypedValue* v) { v->SetInt32(-2); },
       {'V', 'A', 'R', '1', 10, 0, 0, 0, 8, 0, 4, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff, 'V', 'A', 'R', '2'}},
      {"wide text", [](CTypedValue* v) { v->SetString(u"h\u00e9"); },
       {'V', 'A', 'R', '1', 10, 0, 0, 0, 16, 0, 4, 0, 0, 0, 'h', 0, 0xe9, 0, 'V', 'A', 'R', '2'}},
      {"date: stored as code 128", [](CTypedValue* v) { v->SetString(u"20240229"), v->nConvert(24, 0, nullptr); },
       {'V', 'A', 'R', '1', 14, 0, 0, 0, 128, 0, 8, 0, 0, 0, '2', '0', '2', '4', '0', '2', '2', '9', 'V', 'A', 'R', '2'}},
      {"8-byte integer: no content", [](CTypedValue* v) { v->SetType(14); },
       {'V', 'A', 'R', '1', 2, 0, 0, 0, 14, 0, 'V', 'A', 'R', '2'}},
      {"empty", [](CTypedValue* v) { v->SetType(0); }, {'V', 'A', 'R', '1', 2, 0, 0, 0, 0, 0, 'V', 'A', 'R', '2'}},
  };
  CClassDescription* shape = NewStructure(u"Holder");
  AddMember(shape, u"V", CValueType(kTypeVariant, 0));
  Finish(shape);
  CValueType type(kVtStructure, 0);
  type.SetDescription(shape);
  // Refers to the type held inside shape, which stays alive until TearDown.
  const CValueType& variant = MemberType(shape, u"V");
  for (const SCase& c : cases) {
    std::vector<uint8_t> from(shape->m_nInstanceSize), to(shape->m_nInstanceSize);
    // A variant has to be initialised in both structures before anything is stored in it or read
    // into it.
    InitStorageForType(MemberAt(shape, from.data(), u"V"), variant);
    InitStorageForType(MemberAt(shape, to.data(), u"V"), variant);
    CTypedValue value;
    c.make(&value);
    PutVariant(MemberAt(shape, from.data(), u"V"), value);
    ASSERT_TRUE(RoundTrip(from.data(), to.data(), type)) << c.what << " " << error.nCode;
    EXPECT_EQ(VariantRecord(buffer.bytes), c.record) << c.what;
    const CTypedValue a = Get(MemberAt(shape, from.data(), u"V"), variant);
    const CTypedValue b = Get(MemberAt(shape, to.data(), u"V"), variant);
    // For the date this means that the stored code 128 is turned back into the code the value had
    // before it was written.
    EXPECT_EQ(a.nType(), b.nType()) << c.what;
    EXPECT_EQ(Content(a), Content(b)) << c.what;
    // Each pass has its own vectors, so the variants are freed before these go out of scope.
    FreeStorageForType(variant, MemberAt(shape, from.data(), u"V"));
    FreeStorageForType(variant, MemberAt(shape, to.data(), u"V"));
  }
  type.Release();
}

// One member "X" of the type in a structure named "S"; the member's storage.
struct SOneMember {
  // The class belongs to this object and is not added to the fixture's list. Two objects therefore
  // have two separate descriptions, both named "S", and a read from one into the other must match
  // them by what is stored.
  explicit SOneMember(const CValueType& member) {
    shape = NewClass(u"S");
    AddMember(shape, u"X", member);
    Finish(shape);
    type = CValueType(kVtStructure, 0);
    type.SetDescription(shape);
    // Filled with zeros, so the member starts out holding nothing.
    data.resize(shape->m_nInstanceSize);
  }
  // The type lets go of the class before the class is freed. The member's own value is not
  // released here, so a test that stores a text or an object in it clears it first.
  ~SOneMember() {
    type.Release();
    std::vector<CClassDescription*> list{shape};
    Free(list);
  }
  // Points into data, so it stays valid only as long as that vector is not resized.
  uint8_t* X() { return MemberAt(shape, data.data(), u"X"); }
  CClassDescription* shape;
  CValueType type;
  std::vector<uint8_t> data;
};

// Builds the length, the character count and then the UTF-16 units low byte first. The caller
// passes the length, which covers the count and the text. Both numbers are written as single
// bytes, so neither may exceed 255.
std::vector<uint8_t> Utf16Record(uint32_t nLength, const std::u16string& text) {
  std::vector<uint8_t> bytes = {uint8_t(nLength), 0, 0, 0, uint8_t(text.size()), 0, 0, 0};
  for (char16_t c : text) bytes.push_back(uint8_t(c)), bytes.push_back(uint8_t(c >> 8));
  return bytes;
}

TEST_F(BinarySerializer, EnumerationsAndCombinationsTravelAsTheirNames) {
  // Puts the known sets in place for the rest of the test. Without them the writer refuses such a
  // value with 2326, as a later test shows.
  fakesets::CInstalled installed;
  struct SCase {
    uint16_t code;
    const void* value;
    std::u16string text;
  };
  const SCase cases[] = {
      {kVtEnumeration, &fakesets::kColours[2], u"Blue"},
      {kVtCombination, &fakesets::kOptions[5], u"A+C"},
      {kVtCombination, &fakesets::kOptions[0], u""},
  };
  for (const SCase& c : cases) {
    SOneMember from(CValueType(c.code, 0)), to(CValueType(c.code, 0));
    fakesets::Hold(from.X(), c.value);
    ASSERT_TRUE(RoundTrip(from.data.data(), to.data.data(), from.type)) << error.nCode;
    // Compares pointers: the reader must return the very same value object, not another one with
    // an equal name.
    EXPECT_EQ(fakesets::Held(to.X()), c.value);
    std::vector<uint8_t> record = {'C', 'L', 'A', '1', 0, 0, 0, 0};
    // Four bytes for the count plus two per character: "Blue" gives 12, "A+C" gives 10 and the
    // empty combination 4, with a count of 0.
    const std::vector<uint8_t> text = Utf16Record(uint32_t(4 + 2 * c.text.size()), c.text);
    record.insert(record.end(), text.begin(), text.end());
    record.insert(record.end(), {'C', 'L', 'A', '2'});
    EXPECT_EQ(TaggedRecord(buffer.bytes, "CLA1", "CLA2"), record);
  }
}

// The payload starts with its length and a two-byte mark. Mark 0 is followed by two words and the
// text, so the two-letter text gives 2 + 4 + 4 + 4 = 14. Mark 1 stands alone and gives 2. An empty
// text and a missing object are stored alike, so both read back as no object.
TEST_F(BinarySerializer, TextObjectsTravelAsAWideRecordOrAnEmptyMark) {
  struct SCase {
    const char* what;
    const char16_t* text;
    std::vector<uint8_t> payload;  // after the record's tag and entry id
    const char16_t* readBack;
  };
  const SCase cases[] = {
      {"a text", u"h\u00e9", {14, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 2, 0, 0, 0, 'h', 0, 0xe9, 0}, u"h\u00e9"},
      {"an empty text", u"", {2, 0, 0, 0, 1, 0}, u"(none)"},
      {"no object", nullptr, {2, 0, 0, 0, 1, 0}, u"(none)"},
  };
  for (const SCase& c : cases) {
    SOneMember from(CValueType(kTypeSharedData, 0)), to(CValueType(kTypeSharedData, 0));
    HoldTextObject(from.X(), c.text);
    // The target already holds a text, so the cases that store the empty mark also prove that the
    // reader clears what was there.
    HoldTextObject(to.X(), u"before");
    ASSERT_TRUE(RoundTrip(from.data.data(), to.data.data(), from.type)) << c.what << " " << error.nCode;
    std::vector<uint8_t> record = {'C', 'L', 'A', '1', 0, 0, 0, 0};
    record.insert(record.end(), c.payload.begin(), c.payload.end());
    record.insert(record.end(), {'C', 'L', 'A', '2'});
    EXPECT_EQ(TaggedRecord(buffer.bytes, "CLA1", "CLA2"), record) << c.what;
    EXPECT_EQ(TextObjectText(to.X()), c.readBack) << c.what;
    // Both objects are given up before the byte vectors that point to them disappear.
    HoldTextObject(from.X(), nullptr);
    HoldTextObject(to.X(), nullptr);
  }

  // A length beyond the record, or an unknown mark, is refused.
  SOneMember from(CValueType(kTypeSharedData, 0)), to(CValueType(kTypeSharedData, 0));
  HoldTextObject(from.X(), u"abc");
  CBinarySerializer writer(nullptr, &error, kSerializeBinary);
  ASSERT_TRUE(writer.bSerialize(from.data.data(), from.type, &buffer));
  // Skips the tag and the entry id, four bytes each, and so points at the length word of the
  // payload.
  const size_t at = std::string(buffer.bytes.begin(), buffer.bytes.end()).find("CLA1") + 8;
  // Offset 0 raises the length to 127, far more than the record holds. Offset 4 changes the mark
  // to 2, which is neither of the two written forms.
  for (const auto& [offset, byte] : {std::pair<size_t, uint8_t>{0, 0x7f}, {4, 2}}) {
    // A copy of the good bytes. After the swap only the bytes in buffer are damaged, and the
    // second swap at the end of the pass brings the good ones back for the next case.
    std::vector<uint8_t> damaged = buffer.bytes;
    std::swap(buffer.bytes, damaged);
    buffer.bytes[at + offset] = byte;
    EXPECT_FALSE(Read(to.data.data(), to.type)) << offset;
    std::swap(buffer.bytes, damaged);
  }
  // The target was empty at the start, and neither refused read may leave an object in it.
  EXPECT_EQ(TextObjectText(to.X()), u"(none)");
  HoldTextObject(from.X(), nullptr);
}

TEST_F(BinarySerializer, TextObjectsAndWideStringsReadIntoEachOther) {
  const CValueType wide(kTypeString, 0), object(kTypeSharedData, 0);
  {
    SOneMember from(object), to(wide);
    HoldTextObject(from.X(), u"abc");
    CBinarySerializer writer(nullptr, &error, kSerializeBinary);
    ASSERT_TRUE(writer.bSerialize(from.data.data(), from.type, &buffer));
    ASSERT_TRUE(Read(to.data.data(), to.type)) << error.nCode;
    CTypedValue text = Get(to.X(), wide);
    const char16_t* read = nullptr;
    ASSERT_EQ(text.nGetTextW(&read), 0);
    EXPECT_EQ(std::u16string(read), u"abc");
    HoldTextObject(from.X(), nullptr);
    FreeStorageForType(wide, to.X());
  }
  SOneMember from(wide), to(object);
  CTypedValue text;
  text.SetString(u"xyz");
  Put(from.X(), wide, text);
  HoldTextObject(to.X(), u"old");
  CStringObject* old = LoadStorage<CStringObject*>(to.X());
  // The extra reference keeps the old object alive after the reader replaces it, so its count can
  // still be read. A count of 1 then means that only this reference is left.
  old->AddRef();
  CBinarySerializer writer(nullptr, &error, kSerializeBinary);
  ASSERT_TRUE(writer.bSerialize(from.data.data(), from.type, &buffer));
  ASSERT_TRUE(Read(to.data.data(), to.type)) << error.nCode;
  EXPECT_EQ(TextObjectText(to.X()), u"xyz") << "the text object receives the string";
  EXPECT_EQ(old->m_nRefs.load(), 1) << "the object held before is released";
  old->Release();
  HoldTextObject(to.X(), nullptr);
  FreeStorageForType(wide, from.X());
}

// The read succeeds in all four cases. A target that is an enumeration or a combination falls back
// to the first value of its own set, while the integer keeps what it held.
TEST_F(BinarySerializer, EnumerationsAndCombinationsReadBackOnlyIntoTheirOwnCode) {
  fakesets::CInstalled installed;
  // The value stored in the integer case, the one row whose written pointer is null.
  int32_t seven = 7;
  struct SCase {
    const char* what;
    uint16_t stored, target;
    const void* written;     // a pointer held, or the integer's bytes
    const void* expected;    // null: the target keeps its bytes
  };
  const SCase cases[] = {
      {"enumeration into a combination: emptied", kVtEnumeration, kVtCombination, &fakesets::kColours[1],
       &fakesets::kOptions[0]},
      {"combination into an enumeration: first value", kVtCombination, kVtEnumeration, &fakesets::kOptions[3],
       &fakesets::kColours[0]},
      {"integer into an enumeration: first value", 8, kVtEnumeration, nullptr, &fakesets::kColours[0]},
      {"enumeration into an integer: skipped", kVtEnumeration, 8, &fakesets::kColours[2], nullptr},
  };
  for (const SCase& c : cases) {
    SOneMember from(CValueType(c.stored, 0)), to(CValueType(c.target, 0));
    if (c.written) fakesets::Hold(from.X(), c.written);
    else std::memcpy(from.X(), &seven, 4);
    // The slot is filled with 99 first, so a fallback value must really have been written and a
    // skipped member can be recognised by its unchanged bytes.
    const int32_t kept = 99;
    std::memcpy(to.X(), &kept, 4);
    CBinarySerializer writer(nullptr, &error, kSerializeBinary);
    ASSERT_TRUE(writer.bSerialize(from.data.data(), from.type, &buffer)) << c.what;
    ASSERT_TRUE(Read(to.data.data(), to.type)) << c.what << " " << error.nCode;
    if (c.expected) EXPECT_EQ(fakesets::Held(to.X()), c.expected) << c.what;
    else EXPECT_EQ(0, std::memcmp(to.X(), &kept, 4)) << c.what;
  }
}

TEST_F(BinarySerializer, EnumerationsThatCannotBeNamedOrFoundAreRefused) {
  SOneMember from(CValueType(kVtEnumeration, 0)), to(CValueType(kVtEnumeration, 0));
  // Done before the sets are installed, so the first write meets a value that nothing can name.
  fakesets::Hold(from.X(), &fakesets::kColours[1]);
  {
    CBinarySerializer writer(nullptr, &error, kSerializeBinary);
    EXPECT_FALSE(writer.bSerialize(from.data.data(), from.type, &buffer)) << "no layer names the value";
    EXPECT_EQ(error.nCode, 2326u);
  }
  fakesets::CInstalled installed;
  // This value has a name that can be written, so the write succeeds and it is the reader that has
  // to reject it.
  fakesets::Hold(from.X(), &fakesets::kUnknownColour);
  CBinarySerializer writer(nullptr, &error, kSerializeBinary);
  ASSERT_TRUE(writer.bSerialize(from.data.data(), from.type, &buffer));
  EXPECT_FALSE(Read(to.data.data(), to.type)) << "a name outside the set is not read as another value";
  // A character count larger than the stored text must not read past it.
  fakesets::Hold(from.X(), &fakesets::kColours[1]);
  CBinarySerializer valid(nullptr, &error, kSerializeBinary);
  ASSERT_TRUE(valid.bSerialize(from.data.data(), from.type, &buffer));
  // Shows that the bytes are good before the next step changes one of them, so the refusal can
  // only come from that change.
  ASSERT_TRUE(Read(to.data.data(), to.type));
  // Skips the tag, the entry id and the length word, 4 + 4 + 4 bytes, and so points at the
  // character count.
  const size_t at = std::string(buffer.bytes.begin(), buffer.bytes.end()).find("CLA1") + 12;
  buffer.bytes[at] = 0x7f;
  EXPECT_FALSE(Read(to.data.data(), to.type));
}

TEST_F(BinarySerializer, AssociativeArrayMemberReadsBackInInsertionOrder) {
  CClassDescription* basket = NewStructure(u"Basket");
  AddMember(basket, u"Prices", CValueType(62, 0));
  // Lies behind the array in the structure and receives the right value only if the reader
  // consumes the array's record exactly.
  AddMember(basket, u"After", CValueType(8, 0));
  Finish(basket);
  CValueType type(kVtStructure, 0);
  type.SetDescription(basket);
  std::vector<uint8_t> from(basket->m_nInstanceSize), to(basket->m_nInstanceSize);
  CAssociativeArray* written = pMakeArray(8, 8);
  CAssociativeArray* read = pMakeArray(8, 8);
  ASSERT_TRUE(written && read);
  // The larger key goes in first, so insertion order and sorted order differ and the order check
  // below can tell them apart.
  ASSERT_TRUE(bPut(*written, IntKey(7), IntEntry(70), nullptr));
  ASSERT_TRUE(bPut(*written, IntKey(3), IntEntry(30), nullptr));
  ASSERT_TRUE(bPut(*read, IntKey(9), IntEntry(90), nullptr)) << "replaced by the stored elements";
  // The test keeps its references to both arrays and releases them itself at the end, so the
  // members are not freed through FreeStorageForType.
  StoreStorage(MemberAt(basket, from.data(), u"Prices"), written);
  StoreStorage(MemberAt(basket, to.data(), u"Prices"), read);
  StoreStorage<int32_t>(MemberAt(basket, from.data(), u"After"), 5);
  ASSERT_TRUE(RoundTrip(from.data(), to.data(), type)) << error.nCode;
  // Written by hand from the layout: header {key type, options, type
  // block}, the count, then each element {length, key record, value}.
  const std::vector<uint8_t> record = {
      'A', 'S', 'S', '1', 81, 0, 0, 0, 13, 0, 0, 0, 8, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 8, 0, 2, 0, 0, 0,
      26, 0, 0, 0, 'V', 'A', 'R', '1', 10, 0, 0, 0, 8, 0, 4, 0, 0, 0, 7, 0, 0, 0, 'V', 'A', 'R', '2', 70, 0, 0, 0,
      26, 0, 0, 0, 'V', 'A', 'R', '1', 10, 0, 0, 0, 8, 0, 4, 0, 0, 0, 3, 0, 0, 0, 'V', 'A', 'R', '2', 30, 0, 0, 0,
      'A', 'S', 'S', '2'};
  // The length 81 is 4 + 13 for the header, 4 for the count and twice 4 + 26 for the elements. The
  // 13 is 2 + 4 + 4 + 3, and the 26 is a 22-byte key record plus a 4-byte value.
  EXPECT_EQ(TaggedRecord(buffer.bytes, "ASS1", "ASS2"), record);
  EXPECT_EQ(read->nCount(), 2u) << "the element held before is gone";
  EXPECT_EQ(nGetInt(*read, IntKey(7), nullptr), 70);
  EXPECT_EQ(nGetInt(*read, IntKey(3), nullptr), 30);
  const std::vector<int32_t> order = read->LiveEntriesInOrder();
  ASSERT_EQ(order.size(), 2u);
  int32_t nFirst = 0;
  read->pEntry(order[0])->pGivenKey()->nGetInt32(&nFirst);
  EXPECT_EQ(nFirst, 7) << "insertion order kept";
  EXPECT_EQ(LoadStorage<int32_t>(MemberAt(basket, to.data(), u"After")), 5) << "the member after it is in step";
  // Damaged: the record cut short is refused without reading past it.
  const size_t nAss = std::search(buffer.bytes.begin(), buffer.bytes.end(), "ASS1", "ASS1" + 4) - buffer.bytes.begin();
  // The search returns the end when the tag is missing, so an index below the size proves that it
  // was found.
  ASSERT_LT(nAss, buffer.bytes.size());
  // The low byte of the record's length goes from 81 to 255, which reaches beyond the end of the
  // buffer.
  buffer.bytes[nAss + 4] = 0xff;
  EXPECT_FALSE(Read(to.data(), type));
  written->Release();
  read->Release();
  type.Release();
}

TEST_F(BinarySerializer, QueueMemberReadsBackItsItemsInOrder) {
  CClassDescription* holder = NewStructure(u"Holder");
  AddMember(holder, u"Waiting", CValueType(113, 0));
  AddMember(holder, u"After", CValueType(8, 0));
  Finish(holder);
  CValueType type(kVtStructure, 0);
  type.SetDescription(holder);
  std::vector<uint8_t> from(holder->m_nInstanceSize), to(holder->m_nInstanceSize);
  CSequenceContainer* written = CSequenceContainer::pCreate(kSequenceQueue, CValueType(8, 0));
  CSequenceContainer* read = CSequenceContainer::pCreate(kSequenceQueue, CValueType(8, 0));
  ASSERT_TRUE(written && read);
  for (int32_t n : {4, 5, 6}) ASSERT_TRUE(written->bAddOne(IntEntry(n), nullptr, nullptr));
  // Present before the read, so the check of the items also shows that the reader replaces the
  // content and does not append to it.
  ASSERT_TRUE(read->bAddOne(IntEntry(99), nullptr, nullptr)) << "replaced by the stored items";
  StoreStorage(MemberAt(holder, from.data(), u"Waiting"), written);
  StoreStorage(MemberAt(holder, to.data(), u"Waiting"), read);
  StoreStorage<int32_t>(MemberAt(holder, from.data(), u"After"), 8);
  ASSERT_TRUE(RoundTrip(from.data(), to.data(), type)) << error.nCode;
  const std::vector<uint8_t> record = {'C', '0', '0', '1', 20, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0,
                                       4,   0,   0,   0,   5,  0, 0, 0, 6, 0, 0, 0, 'C', '0', '0', '2'};
  // The length 20 is 4 for the zero word + 4 for the count + three items of 4 bytes each.
  EXPECT_EQ(TaggedRecord(buffer.bytes, "C001", "C002"), record) << "no own header, the count, the bare items";
  std::vector<int32_t> items;
  // The lambda captures nothing, so the vector reaches it through the user pointer.
  read->bVisit([](void* pUser, void* pStorage, const CValueType&) noexcept {
    static_cast<std::vector<int32_t>*>(pUser)->push_back(LoadStorage<int32_t>(pStorage));
    return true;
  }, &items);
  EXPECT_EQ(items, (std::vector<int32_t>{4, 5, 6}));
  EXPECT_EQ(LoadStorage<int32_t>(MemberAt(holder, to.data(), u"After")), 8);
  written->Release();
  read->Release();
  type.Release();
}

TEST_F(BinarySerializer, AssociativeArraysAndQueuesAreAcceptedAsTheRoot) {
  CAssociativeArray* prices = pMakeArray(8, 8);
  CAssociativeArray* pricesRead = pMakeArray(8, 8);
  CSequenceContainer* queue = CSequenceContainer::pCreate(kSequenceQueue, CValueType(8, 0));
  CSequenceContainer* queueRead = CSequenceContainer::pCreate(kSequenceQueue, CValueType(8, 0));
  ASSERT_TRUE(prices && pricesRead && queue && queueRead);
  ASSERT_TRUE(bPut(*prices, IntKey(7), IntEntry(70), nullptr));
  for (int32_t n : {4, 5}) ASSERT_TRUE(queue->bAddOne(IntEntry(n), nullptr, nullptr));
  // Four bytes that hold the container pointer itself. No structure surrounds it, and the type
  // passed along carries no class description.
  uint8_t from[4], to[4];
  StoreStorage(from, prices), StoreStorage(to, pricesRead);
  ASSERT_TRUE(RoundTrip(from, to, CValueType(62, 0))) << error.nCode;
  EXPECT_EQ(nGetInt(*pricesRead, IntKey(7), nullptr), 70);
  // The same storage now holds the queues. The arrays are still owned through their own pointers
  // and are released at the end.
  StoreStorage(from, queue), StoreStorage(to, queueRead);
  ASSERT_TRUE(RoundTrip(from, to, CValueType(113, 0))) << error.nCode;
  EXPECT_EQ(queueRead->nCount(), 2u);
  prices->Release(), pricesRead->Release(), queue->Release(), queueRead->Release();
}

TEST_F(BinarySerializer, NumericsAndInPlaceEightBitStringsReadBackExactly) {
  struct SCase {
    const char16_t* name;
    CValueType type;
    const char16_t* text;
  };
  const SCase cases[] = {
      {u"Amount", CValueType(kTypeNumeric, (10 << 8) | 2), u"-12345678.91"},
      {u"Huge", CValueType(kTypeNumeric, 0), u"-1234567890123456789012345.6789"},
      {u"Prefixed", CValueType(21, 12), u"abc"},
      {u"Fixed", CValueType(22, 4), u"wxyz"},
      {u"Terminated", CValueType(23, 12), u"d\u00e9f"},
  };
  CClassDescription* shape = NewStructure(u"Forms");
  for (const SCase& c : cases) AddMember(shape, c.name, c.type);
  Finish(shape);
  CValueType type(kVtStructure, 0);
  type.SetDescription(shape);
  // Zero bytes in both copies, since the comparison covers the full size of each member, including
  // the room behind a text shorter than its field.
  std::vector<uint8_t> from(shape->m_nInstanceSize, 0), to(shape->m_nInstanceSize, 0);
  for (const SCase& c : cases) {
    CTypedValue value;
    value.SetString(c.text);
    uint8_t* p = MemberAt(shape, from.data(), c.name);
    // The eight-bit forms lie inside the structure and are filled through nStoreFixedForm, whose
    // result is checked. The numerics go through Put like ordinary values.
    if (c.type.nCode() == kTypeNumeric) Put(p, c.type, value);
    else ASSERT_EQ(kStoreDone, nStoreFixedForm({value.pData(), value.nType()}, p, c.type));
  }
  ASSERT_TRUE(RoundTrip(from.data(), to.data(), type)) << error.nCode;
  for (const SCase& c : cases)
    EXPECT_EQ(0, std::memcmp(MemberAt(shape, from.data(), c.name), MemberAt(shape, to.data(), c.name),
                             c.type.nStorageSize()))
        << std::string(c.name, c.name + 4);
  // The numeric of 10 digits: precision, scale, then its 5 packed bytes.
  const std::vector<uint8_t> amount = {10, 2, 0x2d, 0xfd, 0x69, 0xb6, 0xff};  // -1234567891
  // With scale 2 the point is dropped, and -1234567891 is 0xB669FD2D in 32 bits. It is stored low
  // byte first, and the fifth byte, ff, extends the sign.
  EXPECT_NE(std::search(buffer.bytes.begin(), buffer.bytes.end(), amount.begin(), amount.end()), buffer.bytes.end());
  // The length-prefixed string: a string record of its 3 bytes.
  const std::vector<uint8_t> prefixed = {0, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'};
  // Three bytes are stored for "abc", although the field is declared with 12.
  EXPECT_NE(std::search(buffer.bytes.begin(), buffer.bytes.end(), prefixed.begin(), prefixed.end()),
            buffer.bytes.end());
  type.Release();
}

// A holder of two instance members and an array of integers.
class BinaryInstances : public BinarySerializer {
 protected:
  // Builds a base class, a class derived from it and a holder with two slots declared for the
  // base, so that a slot can receive either class.
  void SetUp() override {
    node = NewStructure(u"Node");
    AddMember(node, u"Value", CValueType(8, 0));
    Finish(node);
    // Made with NewClass because it needs a base, which NewStructure does not take, and therefore
    // added to the list by hand.
    derived = NewClass(u"Leaf", {node});
    classes.push_back(derived);
    AddMember(derived, u"Extra", CValueType(8, 0));
    Finish(derived);
    holder = NewStructure(u"Holder");
    CValueType ref(kVtClassInstance, 0);
    ref.SetDescription(node);
    AddMember(holder, u"First", ref);
    AddMember(holder, u"Second", ref);
    ref.Release();
    Finish(holder);
    type = CValueType(kVtStructure, 0);
    type.SetDescription(holder);
    from.assign(holder->m_nInstanceSize, 0);
    to.assign(holder->m_nInstanceSize, 0);
  }
  // The slots are emptied first, while the class descriptions their instances depend on still
  // exist. Then the type is released, and last the base fixture frees the classes.
  void TearDown() override {
    for (auto* data : {&from, &to})
      for (const char16_t* name : {u"First", u"Second"})
        CObjectSlot(MemberAt(holder, data->data(), name)).bAssignUnchecked(nullptr, nullptr, nullptr);
    type.Release();
    BinarySerializer::TearDown();
  }
  // The slot keeps the instance alive. Tests compare the pointer or read through it and do not
  // release it.
  CInstance* Slot(std::vector<uint8_t>& data, const char16_t* name) {
    return CObjectSlot(MemberAt(holder, data.data(), name)).pInstance();
  }
  // Always stores into from. GoogleTest's ASSERT needs a function returning void, and a failure
  // leaves only this function, not the test that called it.
  void Store(const char16_t* name, CInstance* instance) {
    ASSERT_TRUE(CObjectSlot(MemberAt(holder, from.data(), name)).bAssignUnchecked(instance, nullptr, nullptr));
  }
  CClassDescription* node = nullptr;
  CClassDescription* derived = nullptr;
  CClassDescription* holder = nullptr;
  CValueType type;
  std::vector<uint8_t> from, to;
};

TEST_F(BinaryInstances, SharedInstanceIsWrittenOnceAndBothPlacesReceiveOneObject) {
  CInstance* shared = CInstance::pCreate(derived, nullptr, u"x", &error);
  ASSERT_NE(shared, nullptr);
  // The inherited member lies at the data displacement plus the offset of the base, while the
  // derived class's own member needs the displacement alone.
  StoreStorage<int32_t>(MemberAt(node, shared->pDataBase() + derived->nDataDisplacement() + derived->m_bases[0].nOffset,
                                 u"Value"), 41);
  StoreStorage<int32_t>(MemberAt(derived, shared->pDataBase() + derived->nDataDisplacement(), u"Extra"), -7);
  Store(u"First", shared);
  Store(u"Second", shared);
  // Drops the creator's reference. From here on only the two slots keep the instance alive.
  CInstance::Release(shared, 0, nullptr, nullptr);
  ASSERT_TRUE(RoundTrip(from.data(), to.data(), type)) << error.nCode;
  CInstance* first = Slot(to, u"First");
  ASSERT_NE(first, nullptr);
  // Sharing must survive: two equal but separate objects would fail here. The next check makes
  // sure it is a new object and not the one that was written.
  EXPECT_EQ(first, Slot(to, u"Second"));
  EXPECT_NE(first, Slot(from, u"First"));
  EXPECT_EQ(first->pDescription(), derived);  // the stored, derived class is rebuilt
  uint8_t* data = first->pDataBase() + derived->nDataDisplacement();
  EXPECT_EQ(LoadStorage<int32_t>(MemberAt(node, data + derived->m_bases[0].nOffset, u"Value")), 41);
  EXPECT_EQ(LoadStorage<int32_t>(MemberAt(derived, data, u"Extra")), -7);
  // The older stored form is not written: the run is refused, never
  // written in the current form under the older form's name.
  CXError refused;
  CBinarySerializer older(nullptr, &refused, kSerializeBinary | CBinarySerializer::kOptionOlderForm);
  CBytesVariable none;
  EXPECT_FALSE(older.bSerialize(from.data(), type, &none));
  EXPECT_EQ(refused.nCode, 2601u);
  EXPECT_TRUE(none.bytes.empty());
  // One serializer writing twice starts each run with fresh records.
  CBinarySerializer writer(nullptr, &error, kSerializeBinary);
  CBytesVariable again;
  ASSERT_TRUE(writer.bSerialize(from.data(), type, &again));
  ASSERT_TRUE(writer.bSerialize(from.data(), type, &again));
  // buffer was filled by another writer in RoundTrip, so the second run must give the same bytes
  // as a first one and must replace the old content instead of adding to it.
  EXPECT_EQ(again.bytes, buffer.bytes);
}

TEST_F(BinaryInstances, NullReferenceStaysNull) {
  CInstance* one = CInstance::pCreate(node, nullptr, u"x", &error);
  Store(u"First", one);
  CInstance::Release(one, 0, nullptr, nullptr);
  ASSERT_TRUE(RoundTrip(from.data(), to.data(), type)) << error.nCode;
  EXPECT_NE(Slot(to, u"First"), nullptr);
  EXPECT_EQ(Slot(to, u"Second"), nullptr);
}

// A place that registers its object (composition 4, association 8) has no
// holder while reading: the instance read for it is refused with 2433.
TEST_F(BinaryInstances, InstanceForAPlaceThatRegistersItsObjectIsRefused) {
  CInstance* one = CInstance::pCreate(node, nullptr, u"x", &error);
  Store(u"First", one);
  CInstance::Release(one, 0, nullptr, nullptr);
  CBinarySerializer writer(nullptr, &error, kSerializeBinary);
  // Written once and read twice below. The slot flags are set on the target alone, so the stored
  // bytes are the same for both cases.
  ASSERT_TRUE(writer.bSerialize(from.data(), type, &buffer));
  const std::pair<uint32_t, const char16_t*> cases[] = {{kSlotComposition, u"UEL = 144"},
                                                        {kSlotAssociation, u"UEL = 143"}};
  for (const auto& [flags, line] : cases) {
    SCOPED_TRACE(flags);
    CXError refused;
    // A fresh target for each case, apart from the fixture's own, so a flag set in one pass is not
    // present in the next.
    std::vector<uint8_t> target(holder->m_nInstanceSize, 0);
    CObjectSlot(MemberAt(holder, target.data(), u"First")).SetFlags(flags);
    CBinarySerializer reader(nullptr, &refused, kSerializeBinary);
    reader.SetClassResolver(&resolver);
    EXPECT_FALSE(reader.bDeserialize(&buffer, target.data(), type));
    EXPECT_EQ(refused.nCode, 2433);
    // Checked with ASSERT, since building a string from a null pointer in the next line would be
    // undefined.
    ASSERT_NE(refused.pszDebug, nullptr);
    EXPECT_NE(std::u16string(refused.pszDebug).find(line), std::u16string::npos);
    EXPECT_EQ(CObjectSlot(MemberAt(holder, target.data(), u"First")).pInstance(), nullptr);
  }
  // Also shows that the instances made during the two refused reads were destroyed again and did
  // not just stay out of the slots.
  EXPECT_EQ(node->m_nLiveInstances.load(), 1);  // only the one written
}

// A class named in the input that is neither the declared class nor derived
// from it is refused, and no instance is made of it.
TEST_F(BinaryInstances, StoredClassUnrelatedToTheDeclaredOneIsRefused) {
  // Has the same member as Node in name and type, and the second holder repeats the name and
  // member names of the first, so the class of the instance is what sets the input apart.
  CClassDescription* other = NewStructure(u"Other");
  AddMember(other, u"Value", CValueType(8, 0));
  Finish(other);
  CClassDescription* otherHolder = NewStructure(u"Holder");
  CValueType ref(kVtClassInstance, 0);
  ref.SetDescription(other);
  AddMember(otherHolder, u"First", ref);
  AddMember(otherHolder, u"Second", ref);
  ref.Release();
  Finish(otherHolder);
  CValueType otherType(kVtStructure, 0);
  otherType.SetDescription(otherHolder);
  std::vector<uint8_t> data(otherHolder->m_nInstanceSize, 0);
  CInstance* one = CInstance::pCreate(other, nullptr, u"x", &error);
  CObjectSlot(MemberAt(otherHolder, data.data(), u"First")).bAssignUnchecked(one, nullptr, nullptr);
  CInstance::Release(one, 0, nullptr, nullptr);
  CBinarySerializer writer(nullptr, &error, kSerializeBinary);
  ASSERT_TRUE(writer.bSerialize(data.data(), otherType, &buffer));
  // TearDown empties the slots of from and to only, so this one is cleared here, before its vector
  // and type go away.
  CObjectSlot(MemberAt(otherHolder, data.data(), u"First")).bAssignUnchecked(nullptr, nullptr, nullptr);
  otherType.Release();
  EXPECT_FALSE(Read(to.data(), type));
  EXPECT_EQ(error.nCode, int32_t(kErrSerializeBadInput));
  EXPECT_EQ(Slot(to, u"First"), nullptr);
}

// A negative delta works through unsigned wrap-around: adding uint32_t(-1) to 78 gives 77.
void AddToWord(std::vector<uint8_t>& b, size_t at, int32_t delta) {
  StoreStorage<uint32_t>(&b[at], LoadStorage<uint32_t>(&b[at]) + uint32_t(delta));
}

// The first entry's name record starts at 36; its length is at 40.
size_t FirstMemberBlock(const std::vector<uint8_t>& b) { return 36 + LoadStorage<uint32_t>(&b[40]) + 4; }

// Each row changes a copy of one valid buffer. The value area starts at 24 plus the table size
// stored at 16, and its first word is the root's record id, which is how the row with the unknown
// id finds its place.
TEST_F(BinaryInstances, DamagedInputIsRefusedWithoutReadingPastIt) {
  CInstance* one = CInstance::pCreate(node, nullptr, u"x", &error);
  Store(u"First", one);
  CInstance::Release(one, 0, nullptr, nullptr);
  CBinarySerializer writer(nullptr, &error, kSerializeBinary);
  ASSERT_TRUE(writer.bSerialize(from.data(), type, &buffer));
  const std::vector<uint8_t> good = buffer.bytes;
  struct SDamage {
    const char* what;
    void (*apply)(std::vector<uint8_t>&);
    // Broken sizes, counts or magic expect kErrBinaryUnrecognised. A record id or type code that
    // is not known expects kErrSerializeBadInput.
    uint32_t error;
  };
  // Off by one: the header's table and value sizes at 16 and 20, the entry
  // count at 24, the first entry's block size at 28, its first member block
  // behind its name and member count.
  const SDamage damages[] = {
      {"truncated", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }, kErrBinaryUnrecognised},
      {"header one byte short", [](std::vector<uint8_t>& b) { b.resize(23); }, kErrBinaryUnrecognised},
      {"class table one byte short of its entries", [](std::vector<uint8_t>& b) {
         // One byte moves from the table to the value area, so the two sizes still add up to the
         // length of the buffer and only the entries can show the damage.
         AddToWord(b, 16, -1);
         AddToWord(b, 20, 1);
       }, kErrBinaryUnrecognised},
      {"entry count one more than the entries", [](std::vector<uint8_t>& b) { AddToWord(b, 24, 1); },
       kErrBinaryUnrecognised},
      {"entry block one byte short of its fields", [](std::vector<uint8_t>& b) { AddToWord(b, 28, -1); },
       kErrBinaryUnrecognised},
      {"member block one byte short of its type code", [](std::vector<uint8_t>& b) {
         // The name record's length counts the whole record. With one of 15 bytes, as "Pt" has,
         // the member count lies at 36 + 15 = 51 and the first member block at 55.
         AddToWord(b, FirstMemberBlock(b), -1);
       }, kErrBinaryUnrecognised},
      {"bad magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, kErrBinaryUnrecognised},
      {"huge entry count", [](std::vector<uint8_t>& b) { b[27] = 0x7f; }, kErrBinaryUnrecognised},
      {"huge member count", [](std::vector<uint8_t>& b) { b[24 + 4 + 4 + 4 + 16 + 3] = 0x7f; }, kErrBinaryUnrecognised},
      {"unknown record id", [](std::vector<uint8_t>& b) { b[24 + LoadStorage<uint32_t>(&b[16])] = 0x55; }, kErrSerializeBadInput},
      {"unknown stored code", [](std::vector<uint8_t>& b) {
         // The first member's type code in the class table becomes 200.
         for (size_t i = 24; i + 1 < b.size(); ++i)
           if (b[i] == 'F' && b[i + 1] == 'i') { b[i + 11] = 200; break; }
       }, kErrSerializeBadInput},
  };
  for (const SDamage& d : damages) {
    // Every case starts again from the undamaged bytes, so no two kinds of damage add up.
    buffer.bytes = good;
    d.apply(buffer.bytes);
    CXError failure;
    CBinarySerializer reader(nullptr, &failure, kSerializeBinary);
    EXPECT_FALSE(reader.bDeserialize(&buffer, to.data(), type)) << d.what;
    EXPECT_EQ(failure.nCode, int32_t(d.error)) << d.what;
  }
}

}  // namespace
