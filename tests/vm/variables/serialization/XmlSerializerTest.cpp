// The XML forms (SOAP-encoded and simple): exact round trips of every simple
// kind, arrays and shared instances; the text written, checked by xmllint;
// and input that must be refused.
#include "vm/variables/serialization/XmlSerializer.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "common/errors/CXError.h"
#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "tests/vm/variables/serialization/FakeValueSets.h"
#include "tests/vm/variables/serialization/SerializationSupport.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/variables/model/StringObject.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/variables/serialization/SerializerErrors.h"
#include "vm/variables/serialization/XmlManagerGate.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "vm/variables/storage/StructInstance.h"

using namespace sertest;
using namespace testclasses;

namespace {

// The XML component's manager, as the component manager would hand it over.
class XmlEnvironment : public ::testing::Environment {
 public:
  // Each step needs the one before: the library handle gives the entry point, which gives the
  // manager, and the gate is set last. A fatal failure in a global environment makes GoogleTest
  // skip the tests, so no test runs with an unset gate. RTLD_LOCAL keeps the library's symbols out
  // of the global scope, which is why the entry point is looked up through the handle.
  void SetUp() override {
    m_handle = dlopen(KP_FRAMEWORK_DIR "/kp200xml.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(m_handle, nullptr) << dlerror();
    auto query = reinterpret_cast<void* (*)(uint32_t)>(dlsym(m_handle, "pQueryProxy"));
    ASSERT_NE(query, nullptr);
    void* manager = query(10);
    ASSERT_NE(manager, nullptr);
    SetXmlManagerGate(manager);
  }
  // The query's own reference stays with the component's shared manager.
  void TearDown() override { SetXmlManagerGate(nullptr); }

 private:
  // Nothing closes this handle, so the component and what it loaded stay mapped until the process
  // ends. EncodingAliasesAreRegistered relies on that: it asks for libxml2 with RTLD_NOLOAD and
  // gets a handle only while the library is still in memory.
  void* m_handle = nullptr;
};
// Environments must be registered before RUN_ALL_TESTS, and the initialiser of a namespace-scope
// variable runs early enough. The pointer itself is not read anywhere; GoogleTest owns and deletes
// the environment.
const auto* const gXml = ::testing::AddGlobalTestEnvironment(new XmlEnvironment);

// What two values hold: a buffer's bytes, else their text.
std::u16string Held(const CTypedValue& value) {
  // Each byte becomes one char16_t, so zero bytes and the length take part in the comparison. The
  // five bytes made by Buffer() give a string of five units, although the first of them is zero.
  if (value.nLowType() == 28) {
    const std::vector<uint8_t> bytes = Content(value);
    return std::u16string(bytes.begin(), bytes.end());
  }
  // nConvert changes the value it is called on, so the conversion to text (code 16) runs on a copy
  // and the value under test keeps its type for the checks that follow.
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  // A conversion result of 100 or more, a non-zero result of nGetTextW and a null text all give
  // "?". On success the text is copied into the returned string before the local copy is
  // destroyed.
  if (copy.nConvert(16, 0, nullptr) >= 100 || copy.nGetTextW(&text) != 0 || !text) return u"?";
  return text;
}

// Drops the array object that storage of code 4130 holds.
void ReleaseArray(uint8_t* storage) {
  // Storage of all zeros holds no array and is accepted. Setting the place to null after the
  // release means that a second call does nothing, so a test may call this whether or not a read
  // stored an array.
  if (CArray* array = LoadStorage<CArray*>(storage)) array->Release(nullptr);
  StoreStorage<CArray*>(storage, nullptr);
}

std::string Text(const CBytesVariable& v) { return std::string(v.bytes.begin(), v.bytes.end()); }

// Whether xmllint takes the text as well-formed XML.
bool bXmllintAccepts(const std::string& text) {
  // mkstemp writes the final name over the six X's, so this has to be a writable array and not a
  // pointer to a literal. The same array then names the file for xmllint and for the removal.
  char path[] = "/tmp/kp_xml_serializer_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return false;
  // A short write counts as a failure, so xmllint is not run on a cut file, whose verdict would
  // say nothing about the serializer's text.
  const bool bWritten = write(fd, text.data(), text.size()) == ssize_t(text.size());
  close(fd);
  // Only exit status 0 counts as accepted. If xmllint cannot be started, the shell returns a
  // non-zero status and the result is false, so a machine without it fails these checks instead of
  // passing them silently. The file is removed on both paths.
  const int rc = bWritten ? std::system(("/usr/bin/xmllint --noout " + std::string(path) + " 2>/dev/null").c_str()) : -1;
  std::remove(path);
  return rc == 0;
}

// Write leaves its text in `buffer` and Read takes its input from there, so a Write followed by a
// Read is a round trip without passing anything along. Both report into the shared `error`, which
// neither of them resets; a test that looks at the code after an earlier failure must call Reset
// itself or go through ReadText.
class XmlSerializer : public ::testing::Test {
 protected:
  // The descriptions are freed only here, after the test body. Instances, values and types that
  // refer to them must be gone by then, which is why the derived fixtures empty their places first
  // and call this TearDown last.
  void TearDown() override { Free(classes); }

  // The new description belongs to `classes`, and the caller gets a borrowed pointer. The pointer
  // stays valid when the vector grows, because the vector moves its pointers and not the
  // descriptions. Members are added by the caller, who then calls Finish to complete the layout.
  CClassDescription* NewStructure(const std::u16string& name, std::vector<CClassDescription*> bases = {}) {
    classes.push_back(NewClass(name, bases));
    return classes.back();
  }
  // A new serializer is made for each call, so record numbers start again at id0 every time.
  // Options of 0 give the SOAP form; kXmlSimpleForm gives the inline form without ids.
  bool Write(const void* from, const CValueType& type, uint32_t options) {
    CXmlSerializer writer(nullptr, &error, kSerializeXml | options);
    return writer.bSerialize(from, type, &buffer);
  }
  // Only reading needs the resolver: a SOAP record names its class in its element name, and the
  // reader must turn that name into a description. Writing starts from descriptions that the
  // values already carry.
  bool Read(void* to, const CValueType& type, uint32_t options) {
    CXmlSerializer reader(nullptr, &error, kSerializeXml | options);
    reader.SetClassResolver(&resolver);
    return reader.bDeserialize(&buffer, to, type);
  }
  // The text replaces whatever the last Write left in the buffer. The error is reset first, so a
  // code or level seen afterwards comes from this read and not from the case before it in a table.
  bool ReadText(const std::string& text, void* to, const CValueType& type, uint32_t options = 0) {
    buffer.bytes.assign(text.begin(), text.end());
    error.Reset();
    return Read(to, type, options);
  }

  std::vector<CClassDescription*> classes;
  // It is initialised from `classes`, so it has to be declared after it: members are constructed
  // in the order of their declaration. The list is still empty at that moment and is filled later
  // by NewStructure.
  CListResolver resolver{classes};
  CBytesVariable buffer;
  CXError error;
};

// One row gives both the member and its value: `code` and `parameter` make the declared type,
// `name` becomes the element name, and `make` builds the value. For code 31 the declared type is a
// variant, and `make` decides what the variant holds.
struct SSimpleCase {
  const char16_t* name;
  uint16_t code;
  uint32_t parameter;
  void (*make)(CTypedValue*);
};

// The sum is 0.30000000000000004. A writer that stopped at 15 digits would print 0.3, which reads
// back as a different double, and the byte comparison in the round trip would fail.
void Real8(CTypedValue* v) {
  v->SetType(12);
  const double d = 0.1 + 0.2;  // needs 17 digits
  std::memcpy(v->pData(), &d, 8);
}
// This is the lowest finite float. Text rounded away from zero, such as -3.403e38, would lie
// outside the range of a float when read back, so the writer needs enough digits here too.
void Real4(CTypedValue* v) {
  v->SetType(11);
  const float f = -3.4028235e38f;
  std::memcpy(v->pData(), &f, 4);
}
// Made by converting text, so that the value is exact in its own type and does not pass through a
// double. Its sign and all four decimals must survive the round trip.
void Currency(CTypedValue* v) {
  v->SetString(u"-12345678.9012");
  v->nConvert(10, 0, nullptr);
}
// Minus one day, one hour, one minute, one second and one millisecond: 86400000 + 3600000 + 60000
// + 1000 + 1 = 90061001. Each unit is non-zero, so a unit lost or swapped in the text changes the
// value, and the sign has to apply to the whole.
void Duration(CTypedValue* v) {
  v->SetType(27);
  const int64_t ms = -90061001;
  std::memcpy(v->pData(), &ms, 8);
}
void DateTime(CTypedValue* v) {
  v->SetType(26);
  const uint8_t bytes[8] = {31, 12, 0xE8, 0x07, 0x01, 0x27, 0x00, 0x00};  // day, month, year, ms
  std::memcpy(v->pData(), bytes, 8);
}
// The 29th of February exists only in a leap year, so a date check that ignores leap years would
// refuse it.
void Date(CTypedValue* v) { v->SetString(u"20240229"), v->nConvert(24, 0, nullptr); }
// 23:59:59.990. The trailing zero of the milliseconds matters: a fraction written as .99 has to be
// read as 990 and not as 99.
void Time(CTypedValue* v) { v->SetString(u"235959990"), v->nConvert(25, 0, nullptr); }
// The text mixes markup characters that need escaping, an accented letter, and a character outside
// the 16-bit range, which takes two char16_t units. The CR LF pair is the subtle part: an XML
// parser turns a literal CR LF into a single LF, so the CR only survives if it is written as a
// character reference.
void Wide(CTypedValue* v) { v->SetString(u"caf\u00e9 \"<&>'\r\n\t\u20ac\U0001F600"); }
// The byte 0xE9 followed by a space is not valid UTF-8, and the document declares no encoding, so
// the bytes cannot be copied into the text as they are. They must be converted on the way out and
// back again on the way in.
void Ansi(CTypedValue* v) { v->SetAnsiText("plain \xE9 text"); }
// The content begins with a zero byte and has another inside, so it keeps its five bytes only if
// the length is carried along and no step looks for a terminator.
void Buffer(CTypedValue* v) {
  const uint8_t bytes[5] = {0, 0xff, 0x80, 0x00, 0x7f};
  v->SetType(28);
  v->nSetContent(bytes, 5);
}
// INT64_MIN + 7 is -9223372036854775801. It needs more than the 53 bits of a double, so a detour
// through floating point would change the last digits.
void Int64(CTypedValue* v) { v->SetInt64(INT64_MIN + 7); }
// 18446744073709551614 lies above the range of int64_t; read through a signed type it would
// overflow or turn into -2.
void UInt64(CTypedValue* v) {
  v->SetType(5);
  const uint64_t n = UINT64_MAX - 1;
  std::memcpy(v->pData(), &n, 8);
}
void Boolean(CTypedValue* v) { v->SetBoolean(1); }
// 200 does not fit in a signed byte, where it would become -56, so the value shows that code 2 is
// treated as unsigned.
void Byte(CTypedValue* v) { v->SetInt32(200), v->nConvert(2, 0, nullptr); }
void Negative(CTypedValue* v) { v->SetInt32(-32768), v->nConvert(7, 0, nullptr); }
void Numeric(CTypedValue* v) { v->SetString(u"-123.45"), v->nConvert(13, 0, nullptr); }
void Empty(CTypedValue* v) { v->SetString(u""); }
void HeldInt(CTypedValue* v) { v->SetInt32(-5); }
void HeldText(CTypedValue* v) { v->SetString(u"x<y"); }

// The rows set the member order of the structure, and the test walks them again to fill, compare
// and free, so a new simple kind needs just one row. Wide is used twice on purpose: "Text" holds
// it with parameter 0, "Fixed" with 40, and the two are stored differently.
const SSimpleCase kSimpleCases[] = {
    {u"Flag", 1, 0, Boolean},    {u"Small", 2, 0, Byte},        {u"Short", 7, 0, Negative},
    {u"Big", 9, 0, Int64},       {u"Huge", 5, 0, UInt64},       {u"Real", 12, 0, Real8},
    {u"Single", 11, 0, Real4},   {u"Money", 10, 0, Currency},   {u"Span", 27, 0, Duration},
    {u"Moment", 26, 0, DateTime}, {u"Day", 24, 0, Date},        {u"Hour", 25, 0, Time},
    {u"Text", 16, 0, Wide},      {u"Fixed", 16, 40, Wide},      {u"Narrow", 19, 0, Ansi},
    {u"Bytes", 28, 0, Buffer},   {u"None", 16, 0, Empty},       {u"Decimal", 13, 0x0502, Numeric},
    {u"AnyInt", 31, 0, HeldInt}, {u"AnyText", 31, 0, HeldText},
};

// Every simple kind, in both forms, reads back exactly and the text is XML.
TEST_F(XmlSerializer, StructureOfEverySimpleKindReadsBackExactlyInBothForms) {
  CClassDescription* shape = NewStructure(u"AllKinds");
  for (const SSimpleCase& c : kSimpleCases) AddMember(shape, c.name, CValueType(c.code, c.parameter));
  Finish(shape);
  // The type gets its description through SetDescription and gives it back through Release at the
  // end of the test. The tests below follow the same pairing for each type with a description that
  // they build.
  CValueType type(kVtStructure, 0);
  type.SetDescription(shape);
  std::vector<uint8_t> from(shape->m_nInstanceSize);
  for (const SSimpleCase& c : kSimpleCases) {
    CTypedValue value;
    c.make(&value);
    uint8_t* p = MemberAt(shape, from.data(), c.name);
    // A variant member is a CTypedValue object inside the raw bytes, so it has to exist as an
    // object before Assign can store into it. Other kinds are plain storage and go through Put
    // with the member's declared type.
    if (c.code == 31) {
      CTypedValue held;
      std::memcpy(p, &held, sizeof held);  // an empty variant, then the value
      reinterpret_cast<CTypedValue*>(p)->Assign(value);
    } else {
      Put(p, MemberType(shape, c.name), value);
    }
  }
  // The same source is written in both forms, while each pass reads into fresh, zeroed storage. A
  // value left over from the first form can therefore not hide a member that the second form fails
  // to read.
  for (uint32_t options : {0u, uint32_t(kXmlSimpleForm)}) {
    SCOPED_TRACE(options);
    std::vector<uint8_t> to(shape->m_nInstanceSize);
    // The reader assigns into variant members, and these must already be constructed objects. For
    // the other kinds the zero bytes of the vector are a valid empty state.
    for (const SSimpleCase& c : kSimpleCases)
      if (c.code == 31) new (MemberAt(shape, to.data(), c.name)) CTypedValue();
    ASSERT_TRUE(Write(from.data(), type, options)) << error.nCode;
    EXPECT_TRUE(bXmllintAccepts(Text(buffer))) << Text(buffer);
    ASSERT_TRUE(Read(to.data(), type, options)) << error.nCode << "\n" << Text(buffer);
    for (const SSimpleCase& c : kSimpleCases) {
      const std::string name(c.name, c.name + std::char_traits<char16_t>::length(c.name));
      const CValueType& memberType = MemberType(shape, c.name);
      uint8_t* a = MemberAt(shape, from.data(), c.name);
      uint8_t* b = MemberAt(shape, to.data(), c.name);
      // Variants are compared through the values they hold, then destroyed by hand, because they
      // were built with placement new. The `continue` keeps them away from the storage comparison
      // and from FreeStorageForType below.
      if (c.code == 31) {
        const auto& x = *reinterpret_cast<const CTypedValue*>(a);
        const auto& y = *reinterpret_cast<const CTypedValue*>(b);
        // The simple form carries no type: a variant reads back as its text.
        if (options == 0) {
          EXPECT_EQ(x.nLowType(), y.nLowType()) << name;
        }
        // In the simple form the held integer -5 comes back as the text "-5". Held() turns both
        // sides into text, so this check is valid for both forms, while the type check above is
        // limited to the SOAP form.
        EXPECT_EQ(Held(x), Held(y)) << name;
        reinterpret_cast<CTypedValue*>(b)->~CTypedValue();
        continue;
      }
      const CTypedValue x = Get(a, memberType), y = Get(b, memberType);
      EXPECT_EQ(x.nType(), y.nType()) << name;
      // Storage that holds a handle contains an address, which differs between the two structures,
      // so such members are compared by content, and fixed-length texts and code 13 likewise. The
      // remaining kinds must agree in every byte, which is stricter than equal text: the last bit
      // of "Real" counts.
      if (bStorageHoldsHandle(memberType) || nFixedLength(memberType) || c.code == 13)
        EXPECT_EQ(Held(x), Held(y)) << name;
      else
        EXPECT_EQ(0, std::memcmp(a, b, memberType.nStorageSize())) << name << "\n" << Text(buffer);
      FreeStorageForType(memberType, b);
    }
  }
  // The source is needed for both forms, so it is freed only after the loop. Variants go through
  // their destructor and the rest through FreeStorageForType, the same split as for the values
  // read back.
  for (const SSimpleCase& c : kSimpleCases) {
    uint8_t* p = MemberAt(shape, from.data(), c.name);
    if (c.code == 31)
      reinterpret_cast<CTypedValue*>(p)->~CTypedValue();
    else
      FreeStorageForType(MemberType(shape, c.name), p);
  }
  type.Release();
}

// The whole document is compared, including tabs and CR LF line ends. The root is only a reference
// to record id0, and the structure follows as that record. X carries no type attribute because its
// declaration already fixes it, while V must say type="date", since a variant's declaration does
// not tell what it holds.
TEST_F(XmlSerializer, SoapDocumentCarriesTheEnvelopeAndTypedVariants) {
  CClassDescription* shape = NewStructure(u"Pt");
  AddMember(shape, u"X", CValueType(8, 0));
  AddMember(shape, u"V", CValueType(31, 0));
  Finish(shape);
  CValueType type(kVtStructure, 0);
  type.SetDescription(shape);
  std::vector<uint8_t> data(shape->m_nInstanceSize);
  StoreStorage<int32_t>(MemberAt(shape, data.data(), u"X"), -3);
  // The variant is constructed in the zeroed bytes and destroyed by hand before the vector goes
  // away, as the vector knows nothing about the object in its storage.
  auto* held = new (MemberAt(shape, data.data(), u"V")) CTypedValue();
  held->SetString(u"20240229");
  // Converting to code 24 makes this a date and not a text, so it is written with dashes as
  // 2024-02-29 and labelled accordingly.
  held->nConvert(24, 0, nullptr);
  ASSERT_TRUE(Write(data.data(), type, 0));
  EXPECT_EQ(Text(buffer),
            "<?xml version=\"1.0\"?>\r\n"
            "<DOCUMENT xmlns:SOAP_ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">\r\n"
            "\t<value href=\"#id0\"/>\r\n"
            "\t<Pt id=\"id0\">\r\n"
            "\t\t<X>-3</X>\r\n"
            "\t\t<V type=\"date\">2024-02-29</V>\r\n"
            "\t</Pt>\r\n"
            "</DOCUMENT>\r\n");
  held->~CTypedValue();
  type.Release();
}

TEST_F(XmlSerializer, ArraysCarryTheirSoapTypeAndNestedArraysReadBack) {
  // A structure holding a 2 by 3 array of integers, a fixed array of three
  // reals and an array of arrays of texts.
  CClassDescription* shape = NewStructure(u"Grid");
  CValueType cells = ArrayType(kVtDynamicArray, CValueType(8, 0));
  // A fixed array lies inside the structure itself, here three doubles or 24 bytes, whereas the
  // dynamic ones are pointers to array objects. That difference decides below how the elements are
  // filled, compared and released.
  CValueType fixed = ArrayType(kVtFixedArray, CValueType(12, 0), 3);
  CValueType inner = ArrayType(kVtDynamicArray, CValueType(16, 0));
  CValueType outer = ArrayType(kVtDynamicArray, inner);
  AddMember(shape, u"Cells", cells);
  AddMember(shape, u"Fixed", fixed);
  AddMember(shape, u"Rows", outer);
  Finish(shape);
  CValueType type(kVtStructure, 0);
  type.SetDescription(shape);
  std::vector<uint8_t> from(shape->m_nInstanceSize), to(shape->m_nInstanceSize);

  CArray* grid = pNewArray(kArrayInstantiated, CValueType(8, 0));
  const int32_t sizes[2] = {2, 3};
  ASSERT_TRUE(grid->bInitDimensions(2, sizes, kArrayInstantiated, nullptr, nullptr, &error));
  // The elements are reached by their linear index over both dimensions and get -20, -9, 2, 13, 24
  // and 35. All six differ, so an exchange of rows and columns in the text would be noticed.
  for (uint32_t i = 0; i < 6; ++i) StoreStorage<int32_t>(grid->pElementAtLinear(i), int32_t(i * 11) - 20);
  // The creation reference goes over to the structure: there is no Release here, and ReleaseArray
  // drops it at the end. The array of rows and the rows inside it are stored in the same way.
  StoreStorage(MemberAt(shape, from.data(), u"Cells"), grid);
  // The values are 1.5, 0.75 and 0.5, written straight into the structure at steps of 8 bytes,
  // because no array object stands between the structure and its elements.
  for (uint32_t i = 0; i < 3; ++i) StoreStorage<double>(MemberAt(shape, from.data(), u"Fixed") + 8 * i, 1.5 / (i + 1));
  CArray* rows = pNewArray(kArrayInstantiated, inner);
  const int32_t two = 2;
  ASSERT_TRUE(rows->bInitDimensions(1, &two, kArrayInstantiated, nullptr, nullptr, &error));
  // The rows have different lengths: row 0 holds one text, row 1 holds two. A reader that took the
  // length of the first row for every row would fail the count check below.
  for (uint32_t r = 0; r < 2; ++r) {
    CArray* row = pNewArray(kArrayInstantiated, CValueType(16, 0));
    const int32_t n = int32_t(r + 1);
    ASSERT_TRUE(row->bInitDimensions(1, &n, kArrayInstantiated, nullptr, nullptr, &error));
    for (int32_t k = 0; k < n; ++k) {
      CTypedValue text;
      text.SetString(r ? u"second" : u"first");
      Put(row->pElementAtLinear(uint32_t(k)), CValueType(16, 0), text);
    }
    StoreStorage(rows->pElementAtLinear(r), row);
  }
  StoreStorage(MemberAt(shape, from.data(), u"Rows"), rows);

  ASSERT_TRUE(Write(from.data(), type, 0)) << error.nCode;
  const std::string text = Text(buffer);
  // The sizes appear in the order of the dimensions, [2,3] for two by three. The outer array of
  // "Rows" only says that its items are arrays; each row states its own element type and size,
  // since the lengths differ.
  EXPECT_NE(text.find("<Cells SOAP_ENC:arrayType=\"int[2,3]\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<Fixed SOAP_ENC:arrayType=\"double[3]\">"), std::string::npos) << text;
  EXPECT_NE(text.find("<Rows SOAP_ENC:arrayType=\"mrv:array[2]\">"), std::string::npos) << text;
  EXPECT_TRUE(bXmllintAccepts(text));
  ASSERT_TRUE(Read(to.data(), type, 0)) << error.nCode;

  CArray* back = LoadStorage<CArray*>(MemberAt(shape, to.data(), u"Cells"));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->nDimensions(), 2u);
  EXPECT_EQ(back->nSize(0), 2);
  EXPECT_EQ(back->nSize(1), 3);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(LoadStorage<int32_t>(back->pElementAtLinear(i)), int32_t(i * 11) - 20);
  // 24 is three doubles of 8 bytes. The comparison is bytewise, which is possible because the
  // elements lie in the structure itself.
  EXPECT_EQ(0, std::memcmp(MemberAt(shape, from.data(), u"Fixed"), MemberAt(shape, to.data(), u"Fixed"), 24));
  CArray* backRows = LoadStorage<CArray*>(MemberAt(shape, to.data(), u"Rows"));
  ASSERT_NE(backRows, nullptr);
  ASSERT_EQ(backRows->nCount(), 2u);
  for (uint32_t r = 0; r < 2; ++r) {
    CArray* row = LoadStorage<CArray*>(backRows->pElementAtLinear(r));
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->nCount(), r + 1);
    // The texts are compared by content, because each array holds its own text objects and their
    // handles differ.
    EXPECT_EQ(Content(Get(row->pElementAtLinear(0), CValueType(16, 0))),
              Content(Get(LoadStorage<CArray*>(rows->pElementAtLinear(r))->pElementAtLinear(0), CValueType(16, 0))));
  }
  // Only "Cells" and "Rows" hold a reference to an array object. "Fixed" consists of plain doubles
  // in the structure and leaves nothing to release.
  for (auto* data : {&from, &to})
    for (const char16_t* name : {u"Cells", u"Rows"}) ReleaseArray(MemberAt(shape, data->data(), name));
  for (CValueType* t : {&cells, &fixed, &inner, &outer, &type}) t->Release();
}

// A holder of two instance members of class Node (Leaf derives from it).
class XmlInstances : public XmlSerializer {
 protected:
  // Node is finished before Leaf is created from it, because the layout of Leaf has to place a
  // complete base. Both members are declared as Node, so a stored Leaf shows whether the writer
  // names the declared class or the actual one.
  void SetUp() override {
    node = NewStructure(u"Node");
    AddMember(node, u"Value", CValueType(8, 0));
    Finish(node);
    derived = NewStructure(u"Leaf", {node});
    AddMember(derived, u"Extra", CValueType(16, 0));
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
    // An object slot of zero bytes holds no instance, so both structures start with empty places.
    // TearDown can therefore clear all four slots without knowing which of them a test has filled.
    from.assign(holder->m_nInstanceSize, 0);
    to.assign(holder->m_nInstanceSize, 0);
  }
  // The order matters: assigning null drops the references to the instances while their class
  // descriptions still exist, then the type lets go of the holder, and only then does the base
  // fixture free the classes.
  void TearDown() override {
    for (auto* data : {&from, &to})
      for (const char16_t* name : {u"First", u"Second"})
        CObjectSlot(MemberAt(holder, data->data(), name)).bAssignUnchecked(nullptr, nullptr, nullptr);
    type.Release();
    XmlSerializer::TearDown();
  }
  CInstance* Slot(std::vector<uint8_t>& data, const char16_t* name) {
    return CObjectSlot(MemberAt(holder, data.data(), name)).pInstance();
  }
  // The slot takes a reference of its own, so the caller still owns the one from pCreate and has
  // to release it afterwards, as StoreSharedLeaf does.
  void Store(const char16_t* name, CInstance* instance) {
    ASSERT_TRUE(CObjectSlot(MemberAt(holder, from.data(), name)).bAssignUnchecked(instance, nullptr, nullptr));
  }
  // A Leaf with Value 41 and Extra "leaf", stored in both members.
  void StoreSharedLeaf() {
    CInstance* shared = CInstance::pCreate(derived, nullptr, u"x", &error);
    ASSERT_NE(shared, nullptr);
    uint8_t* data = shared->pDataBase() + derived->nDataDisplacement();
    // Value belongs to the base class, so its address is built in steps: the start of the instance
    // data, the displacement of Leaf's data, then the offset of the Node part inside Leaf. Extra
    // is a member of Leaf itself and needs no base offset.
    StoreStorage<int32_t>(MemberAt(node, data + derived->m_bases[0].nOffset, u"Value"), 41);
    CTypedValue text;
    text.SetString(u"leaf");
    Put(MemberAt(derived, data, u"Extra"), CValueType(16, 0), text);
    Store(u"First", shared);
    Store(u"Second", shared);
    // This gives up the creation reference. From here on the two slots alone keep the Leaf alive,
    // and emptying both destroys it.
    CInstance::Release(shared, 0, nullptr, nullptr);
  }
  CClassDescription* node = nullptr;
  CClassDescription* derived = nullptr;
  CClassDescription* holder = nullptr;
  CValueType type;
  std::vector<uint8_t> from, to;
};

// The writer recognises the same instance behind both members and gives it one id. The record is
// named Leaf, the actual class, although the members are declared as Node, and the inherited Value
// comes before Leaf's own Extra.
TEST_F(XmlInstances, SharedInstanceIsOneRecordAndBothPlacesReceiveOneObject) {
  StoreSharedLeaf();
  ASSERT_TRUE(Write(from.data(), type, 0)) << error.nCode;
  EXPECT_EQ(Text(buffer),
            "<?xml version=\"1.0\"?>\r\n"
            "<DOCUMENT xmlns:SOAP_ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">\r\n"
            "\t<value href=\"#id0\"/>\r\n"
            "\t<Holder id=\"id0\">\r\n"
            "\t\t<First href=\"#id1\"/>\r\n"
            "\t\t<Second href=\"#id1\"/>\r\n"
            "\t</Holder>\r\n"
            "\t<Leaf id=\"id1\">\r\n"
            "\t\t<Value>41</Value>\r\n"
            "\t\t<Extra>leaf</Extra>\r\n"
            "\t</Leaf>\r\n"
            "</DOCUMENT>\r\n");
  ASSERT_TRUE(Read(to.data(), type, 0)) << error.nCode;
  CInstance* first = Slot(to, u"First");
  ASSERT_NE(first, nullptr);
  // Equal pointers inside `to` show that the id was resolved to one object. The next check shows
  // that this object was newly made and is not the source instance.
  EXPECT_EQ(first, Slot(to, u"Second"));
  EXPECT_NE(first, Slot(from, u"First"));
  EXPECT_EQ(first->pDescription(), derived);  // the stored, derived class is rebuilt
  uint8_t* data = first->pDataBase() + derived->nDataDisplacement();
  EXPECT_EQ(LoadStorage<int32_t>(MemberAt(node, data + derived->m_bases[0].nOffset, u"Value")), 41);
  EXPECT_EQ(Held(Get(MemberAt(derived, data, u"Extra"), CValueType(16, 0))), u"leaf");
}

TEST_F(XmlInstances, SimpleFormWritesInlineAndReadsIntoTheDeclaredClass) {
  StoreSharedLeaf();
  {
    // Write() has no way to pass a root name, so the writer is made here. Read() sets no name
    // either and still takes the document, so the reader does not insist on a particular root
    // element.
    CXmlSerializer writer(nullptr, &error, uint32_t(kSerializeXml) | kXmlSimpleForm);
    writer.SetRootName(u"Root");
    ASSERT_TRUE(writer.bSerialize(from.data(), type, &buffer)) << error.nCode;
  }
  const std::string text = Text(buffer);
  // rfind with position 0 can only match at the very start, so this is a test for a prefix. The
  // rest of the document is left out of this comparison.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\r\n<Root>\r\n\t<First>\r\n\t\t<Value>41</Value>", 0), 0u) << text;
  EXPECT_EQ(text.find("href"), std::string::npos);
  EXPECT_TRUE(bXmllintAccepts(text));
  ASSERT_TRUE(Read(to.data(), type, kXmlSimpleForm)) << error.nCode;
  ASSERT_NE(Slot(to, u"First"), nullptr);
  EXPECT_NE(Slot(to, u"First"), Slot(to, u"Second"));  // no ids: two objects
  // The simple form writes no class name, so the reader can only create the declared class. The
  // Leaf that was written comes back as a Node, and its Extra has no member to go to.
  EXPECT_EQ(Slot(to, u"First")->pDescription(), node);
}

// "First" holds a Node and "Second" nothing, so one document shows both outcomes. The second pass
// reads over the result of the first, which means that an already filled First and an empty Second
// must come out the same again.
TEST_F(XmlInstances, NullReferenceIsAnEmptyElementAndStaysNull) {
  CInstance* one = CInstance::pCreate(node, nullptr, u"x", &error);
  Store(u"First", one);
  CInstance::Release(one, 0, nullptr, nullptr);
  for (uint32_t options : {0u, uint32_t(kXmlSimpleForm)}) {
    ASSERT_TRUE(Write(from.data(), type, options)) << error.nCode;
    EXPECT_NE(Text(buffer).find("<Second/>"), std::string::npos);
    ASSERT_TRUE(Read(to.data(), type, options)) << error.nCode;
    EXPECT_NE(Slot(to, u"First"), nullptr);
    EXPECT_EQ(Slot(to, u"Second"), nullptr);
  }
}

// Finds a class only under its qualified name (owner, ".", name).
class CQualifiedResolver final : public IClassResolver {
 public:
  CQualifiedResolver(std::u16string qualified, CClassDescription* found) : m_qualified(std::move(qualified)), m_found(found) {}
  // The plain class name in the first parameter is ignored, so a lookup succeeds only when the
  // reader has put the owner and the name together correctly. Any other name gives null, the
  // resolver's answer for an unknown class.
  CClassDescription* pFindClass(const char16_t*, const char16_t* pszQualified, CXError*) noexcept override {
    return m_qualified == pszQualified ? m_found : nullptr;
  }

 private:
  std::u16string m_qualified;
  CClassDescription* m_found;
};

TEST_F(XmlInstances, RecordClassIsFoundByItsOwnerWhenItsNameAloneFindsNone) {
  CQualifiedResolver qualified(u"Shapes.Leaf", derived);
  // The reader joins the ctx attribute and the element name: "Shapes" and "Leaf" give
  // "Shapes.Leaf", the one name the resolver knows. Without ctx, or with "Other", the class stays
  // unknown and the whole read is refused.
  const struct {
    const char* ctx;
    bool read;
  } cases[] = {{" ctx=\"Shapes\"", true}, {"", false}, {" ctx=\"Other\"", false}};
  for (const auto& c : cases) {
    const std::string text =
        "<?xml version=\"1.0\"?><DOCUMENT><value href=\"#id0\"/><Holder id=\"id0\"><First href=\"#id1\"/></Holder>"
        "<Leaf id=\"id1\"" + std::string(c.ctx) + "><Value>5</Value></Leaf></DOCUMENT>";
    buffer.bytes.assign(text.begin(), text.end());
    error.Reset();
    // Read() would set the fixture's resolver, which knows the classes by their listing, so the
    // reader is set up by hand with the qualified one.
    CXmlSerializer reader(nullptr, &error, kSerializeXml);
    reader.SetClassResolver(&qualified);
    EXPECT_EQ(reader.bDeserialize(&buffer, to.data(), type), c.read) << c.ctx;
    CInstance* first = Slot(to, u"First");
    // The place must hold an instance exactly when the read succeeded; after a refused read it has
    // to be null, as it was before.
    ASSERT_EQ(first != nullptr, c.read) << c.ctx;
    if (!first) continue;
    EXPECT_EQ(first->pDescription(), derived);
    uint8_t* data = first->pDataBase() + derived->nDataDisplacement();
    EXPECT_EQ(LoadStorage<int32_t>(MemberAt(node, data + derived->m_bases[0].nOffset, u"Value")), 5);
    // The slot is emptied after a successful case, because the following cases expect null after
    // their refusal and would otherwise find the instance of this one.
    CObjectSlot(MemberAt(holder, to.data(), u"First")).bAssignUnchecked(nullptr, nullptr, nullptr);
  }
}

// A class named in the input must be the declared one or derive from it;
// ids, counts and nesting are checked against what the document holds.
TEST_F(XmlInstances, DamagedDocumentsAreRefusedWithoutChangingThePlaces) {
  const std::string head =
      "<?xml version=\"1.0\"?><DOCUMENT xmlns:SOAP_ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
      "<value href=\"#id0\"/>";
  // Other has the same member as Node, with the same name and type, but does not derive from it.
  // It is in `classes` like the others and differs in this from the name Nobody, which has no
  // description at all, so its refusal rests on the class relation and not on a failed lookup.
  CClassDescription* other = NewStructure(u"Other");
  AddMember(other, u"Value", CValueType(8, 0));
  Finish(other);
  // The references probe both sides of the limit: with records id0 and id1 present, "#id2" is the
  // first one that is too high, and "#id99999999" lies far beyond. The document that is one byte
  // short lacks only its last ">", so there the parser refuses it before any record is looked at.
  const struct {
    const char* what;
    std::string text;
    bool badInput;  // error 2601, else the parser's own error
  } cases[] = {
      {"unrelated class", head + "<Holder id=\"id0\"><First href=\"#id1\"/></Holder><Other id=\"id1\"/></DOCUMENT>", true},
      {"unknown class", head + "<Holder id=\"id0\"><First href=\"#id1\"/></Holder><Nobody id=\"id1\"/></DOCUMENT>", true},
      {"id beyond the records", head + "<Holder id=\"id0\"><First href=\"#id99999999\"/></Holder></DOCUMENT>", true},
      {"record missing", head + "<Holder id=\"id0\"><First href=\"#id1\"/></Holder></DOCUMENT>", true},
      {"wrong record id", head + "<Holder id=\"id0\"><First href=\"#id1\"/></Holder><Node id=\"id7\"/></DOCUMENT>", true},
      {"href of another form", head + "<Holder id=\"id0\"><First href=\"id1\"/></Holder><Node id=\"id1\"/></DOCUMENT>", true},
      {"id one past the last record", head + "<Holder id=\"id0\"><First href=\"#id2\"/></Holder><Node id=\"id1\"/></DOCUMENT>", true},
      {"document one byte short", head + "<Holder id=\"id0\"><First href=\"#id1\"/></Holder><Node id=\"id1\"/></DOCUMENT", false},
      {"not XML", "<DOCUMENT><value", false},
      {"empty input", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ReadText(c.text, to.data(), type)) << c.what;
    EXPECT_TRUE(error.bIsError()) << c.what;
    if (c.badInput) {
      EXPECT_EQ(error.nCode, int32_t(kErrSerializeBadInput)) << c.what;
    }
    // `to` starts with empty slots and no case may fill one, so this also shows that an instance
    // created before the fault was found is not left behind in the place.
    EXPECT_EQ(Slot(to, u"First"), nullptr) << c.what;
  }
}

// For the dynamic array the count in the attribute must be backed by items in the document, so a
// huge number cannot ask for a huge allocation. 65536 times 65536 is 2 to the power of 32, which
// is 0 in 32 bits; the product has to be judged without wrapping. The fixed array knows its size
// from its type: the attribute must be there and agree, while a third item beyond the two is
// ignored.
TEST_F(XmlSerializer, ArrayCountsAndUnknownCodesAreChecked) {
  CValueType ints = ArrayType(kVtDynamicArray, CValueType(8, 0));
  CValueType fixed = ArrayType(kVtFixedArray, CValueType(8, 0), 2);
  const std::string head =
      "<?xml version=\"1.0\"?><DOCUMENT xmlns:SOAP_ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">";
  const struct {
    const char* what;
    const CValueType* type;
    std::string body;
    bool ok;
  } cases[] = {
      {"sizes match the items", &ints, "<v SOAP_ENC:arrayType=\"int[2]\"><item>1</item><item>2</item></v>", true},
      {"more sizes than items", &ints, "<v SOAP_ENC:arrayType=\"int[1000000000]\"><item>1</item></v>", false},
      {"size one more than the items", &ints, "<v SOAP_ENC:arrayType=\"int[3]\"><item>1</item><item>2</item></v>", false},
      {"product beyond the items", &ints, "<v SOAP_ENC:arrayType=\"int[65536,65536]\"><item>1</item></v>", false},
      {"size not a number", &ints, "<v SOAP_ENC:arrayType=\"int[x]\"><item>1</item></v>", false},
      {"negative size", &ints, "<v SOAP_ENC:arrayType=\"int[-1]\"/>", false},
      {"fixed size matches", &fixed, "<v arrayType=\"int[2]\"><item>1</item><item>2</item><item>3</item></v>", true},
      {"fixed size differs", &fixed, "<v SOAP_ENC:arrayType=\"int[3]\"><item>1</item></v>", false},
      {"fixed without type", &fixed, "<v><item>1</item></v>", false},
  };
  for (const auto& c : cases) {
    // Eight bytes serve both types: the pointer to a dynamic array, or the two 32-bit elements of
    // the fixed one. They are zeroed for each case, so ReleaseArray finds null if the read stored
    // nothing.
    uint8_t storage[8] = {};
    EXPECT_EQ(ReadText(head + c.body + "</DOCUMENT>", storage, *c.type), c.ok) << c.what << " " << error.nCode;
    if (c.ok && c.type == &fixed) {
      // Offset 4 is the second element of the fixed array. It must be 2, the second item, which
      // also shows that the surplus third item did not overwrite it.
      EXPECT_EQ(LoadStorage<int32_t>(storage + 4), 2);
    }
    // This runs for refused cases as well, because a read that fails may still have stored an
    // array before it stopped.
    if (c.type == &ints) ReleaseArray(storage);
  }
  ints.Release();
  fixed.Release();
}

TEST_F(XmlSerializer, ReadingToleratesOtherWritersWithinTheRules) {
  CClassDescription* shape = NewStructure(u"Pt");
  AddMember(shape, u"X", CValueType(8, 0));
  AddMember(shape, u"Y", CValueType(8, 0));
  AddMember(shape, u"T", CValueType(16, 0));
  Finish(shape);
  CValueType type(kVtStructure, 0);
  type.SetDescription(shape);
  std::vector<uint8_t> data(shape->m_nInstanceSize);
  // A value other than zero is needed here: the document has no Y element, and only 77 can show
  // that the reader left the member alone instead of clearing it.
  StoreStorage<int32_t>(MemberAt(shape, data.data(), u"Y"), 77);
  // No envelope: the root element itself; a missing member keeps its value,
  // an extra one is ignored, a lone 0xE9 is read as "_".
  ASSERT_TRUE(ReadText("<?xml version=\"1.0\"?><Pt><X>5</X><Z>9</Z><T>caf\xE9</T></Pt>", data.data(), type))
      << error.nCode;
  EXPECT_EQ(LoadStorage<int32_t>(MemberAt(shape, data.data(), u"X")), 5);
  EXPECT_EQ(LoadStorage<int32_t>(MemberAt(shape, data.data(), u"Y")), 77);
  EXPECT_EQ(Held(Get(MemberAt(shape, data.data(), u"T"), CValueType(16, 0))), u"caf_");
  // The read stored a text object in T, and it has to be freed through the member's type. X and Y
  // are plain integers and need nothing.
  FreeStorageForType(CValueType(16, 0), MemberAt(shape, data.data(), u"T"));
  type.Release();
}

// The 8-bit strings held in place read as an assignment fills them: cut to
// their room, the space-padded one filled with spaces.
TEST_F(XmlSerializer, InPlaceEightBitStringsReadAsAssignmentFillsThem) {
  CClassDescription* shape = NewStructure(u"Forms");
  AddMember(shape, u"Prefixed", CValueType(21, 4));
  AddMember(shape, u"Padded", CValueType(22, 6));
  AddMember(shape, u"Terminated", CValueType(23, 4));
  Finish(shape);
  CValueType type(kVtStructure, 0);
  type.SetDescription(shape);
  // The bytes are filled with 0xAA and not zero, so each expected byte must really have been
  // written by the read. With zeroed storage a missing terminator would go unnoticed.
  std::vector<uint8_t> data(shape->m_nInstanceSize, 0xAA);
  ASSERT_TRUE(ReadText("<?xml version=\"1.0\"?><Forms><Prefixed>abcdef</Prefixed><Padded>ab</Padded>"
                       "<Terminated>abcdef</Terminated></Forms>",
                       data.data(), type))
      << error.nCode;
  // Parameter 4 gives room for four characters after the length byte, so "abcdef" becomes the
  // length 4 and "abcd", five bytes in all. The literal is split because the letters a to d are
  // hex digits and would otherwise be taken as part of the \x04 escape.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(MemberAt(shape, data.data(), u"Prefixed")), 5), "\x04" "abcd");
  // Parameter 6 means six characters and no terminator: "ab" is followed by four spaces, and the
  // comparison covers exactly these six bytes.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(MemberAt(shape, data.data(), u"Padded")), 6), "ab    ");
  // Here the terminator counts as part of the room of 4, so only three characters remain. The
  // expected string is built with an explicit length, since the zero at its end would otherwise
  // not be compared.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(MemberAt(shape, data.data(), u"Terminated")), 4),
            std::string("abc\0", 4));
  type.Release();
}

// Loading the component made its libxml2 set-up: the encoding aliases are
// known to the libxml2 the component uses.
TEST(XmlComponentLoad, EncodingAliasesAreRegistered) {
  // RTLD_NOLOAD gives a handle only if the library is already in the process. Without it a missing
  // set-up could be covered up by loading libxml2 here, and the test would no longer show that the
  // component itself brought it in.
  void* libxml = dlopen("libxml2.so.2", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(libxml, nullptr) << "the component loaded libxml2";
  // The lookup returns null for a name that was not registered as an alias, so a non-null answer
  // shows that the component's set-up ran on this copy of the library. The comparison below then
  // checks the target of each alias.
  auto alias = reinterpret_cast<const char* (*)(const char*)>(dlsym(libxml, "xmlGetEncodingAlias"));
  ASSERT_NE(alias, nullptr);
  const struct {
    const char* alias;
    const char* name;
  } cases[] = {{"UNICODE", "UTF-16"}, {"ISO8859-1", "ISO-8859-1"}, {"ISO8859-9", "ISO-8859-9"}, {"8859-1", "ISO-8859-1"}};
  for (const auto& c : cases) {
    const char* name = alias(c.alias);
    ASSERT_NE(name, nullptr) << c.alias;
    EXPECT_STREQ(name, c.name) << c.alias;
  }
  // dlopen added a reference even with RTLD_NOLOAD. This drops just that one, and the library
  // stays loaded through the component.
  dlclose(libxml);
}

// XML 1.0 does not allow U+0004 at all, not even as a character reference, so the writer cannot
// escape it as it does with "<". It must fail and say why, since leaving the character out would
// change the text without notice.
TEST_F(XmlSerializer, ControlCharacterStopsTheWrite) {
  CClassDescription* shape = NewStructure(u"Pt");
  AddMember(shape, u"T", CValueType(16, 0));
  Finish(shape);
  CValueType type(kVtStructure, 0);
  type.SetDescription(shape);
  std::vector<uint8_t> data(shape->m_nInstanceSize);
  CTypedValue text;
  text.SetString(u"end\x04");
  Put(MemberAt(shape, data.data(), u"T"), CValueType(16, 0), text);
  EXPECT_FALSE(Write(data.data(), type, 0));
  EXPECT_EQ(error.nCode, int32_t(kErrXmlBadCharacter));
  FreeStorageForType(CValueType(16, 0), MemberAt(shape, data.data(), u"T"));
  type.Release();
}

// An instance that holds itself cannot be written inline: the write fails
// instead of recursing without end.
TEST_F(XmlSerializer, SimpleFormRefusesACycleOfInstances) {
  CClassDescription* loop = NewStructure(u"Loop");
  CValueType ref(kVtClassInstance, 0);
  // The member refers to the very class it is added to, so the reference type is built before
  // Finish. The same type later serves as the type of the root.
  ref.SetDescription(loop);
  AddMember(loop, u"Next", ref);
  Finish(loop);
  CInstance* one = CInstance::pCreate(loop, nullptr, u"x", &error);
  ASSERT_NE(one, nullptr);
  uint8_t* next = MemberAt(loop, one->pDataBase() + loop->nDataDisplacement(), u"Next");
  ASSERT_TRUE(CObjectSlot(next).bAssignUnchecked(one, nullptr, nullptr));
  uint8_t root[12] = {};
  ASSERT_TRUE(CObjectSlot(root).bAssignUnchecked(one, nullptr, nullptr));
  // After this, two references remain: one in `root` and one in the instance's own Next slot,
  // which closes the cycle.
  CInstance::Release(one, 0, nullptr, nullptr);
  // Written inline, each Next would contain another complete Loop without end. The SOAP form
  // passes below because the second visit to the instance finds its id and writes a reference
  // instead of the content.
  EXPECT_FALSE(Write(root, ref, kXmlSimpleForm));
  EXPECT_TRUE(error.bIsError());
  error.Reset();
  EXPECT_TRUE(Write(root, ref, 0)) << error.nCode;  // the SOAP form refers to it by id
  // Next is cleared first, while `root` still keeps the instance alive. In the opposite order the
  // instance's last reference would be the one in its own slot, and clearing that slot would
  // destroy the object that contains it.
  CObjectSlot(next).bAssignUnchecked(nullptr, nullptr, nullptr);
  CObjectSlot(root).bAssignUnchecked(nullptr, nullptr, nullptr);
  ref.Release();
}

}  // namespace

namespace {

// A parse failure of level 2 is raised to level 3 unless the option keeps it.
TEST_F(XmlSerializer, ParseFailureLevelFollowsTheOption) {
  CClassDescription* shape = NewStructure(u"Pt");
  AddMember(shape, u"X", CValueType(8, 0));
  Finish(shape);
  CValueType type(kVtStructure, 0);
  type.SetDescription(shape);
  uint8_t data[4] = {};
  // The closing tag of Pt is missing, so the parser itself reports the fault. The same text is
  // read twice and only the option differs; ReadText resets the error between the two, so each
  // level belongs to its own read.
  EXPECT_FALSE(ReadText("<Pt><X>1</X>", data, type));
  EXPECT_EQ(error.nLevel, 3);
  EXPECT_FALSE(ReadText("<Pt><X>1</X>", data, type, kXmlKeepParseLevel));
  EXPECT_EQ(error.nLevel, 2);
  type.Release();
}

// Kinds whose XML form is not built are refused rather than dropped; kinds
// without any XML form write nothing and the write goes on.
TEST_F(XmlSerializer, MembersWithoutAnXmlFormAreSkippedOrRefused) {
  // A procedure value has no form and is skipped; a null text object leaves
  // only a line end, a null structure reference an empty element; a
  // structure without its description cannot be written.
  const struct {
    uint16_t code;
    bool written;
    const char* odd;  // what is written for the member, or nothing
  } cases[] = {{61, true, nullptr}, {30, true, nullptr}, {4132, true, "<Odd/>"}, {kVtStructure, false, nullptr}};
  for (const auto& c : cases) {
    CClassDescription* shape = NewStructure(u"S");
    AddMember(shape, u"X", CValueType(8, 0));
    AddMember(shape, u"Odd", CValueType(c.code, 0));
    Finish(shape);
    CValueType type(kVtStructure, 0);
    type.SetDescription(shape);
    std::vector<uint8_t> data(shape->m_nInstanceSize + 32);
    // Write does not reset the error, and the case before may have left one. Without this line the
    // code checked for the refused kind could come from an earlier round.
    error.Reset();
    EXPECT_EQ(Write(data.data(), type, 0), c.written) << c.code;
    if (c.written) {
      // The two sides must agree: the name "Odd" appears in the text exactly when an element is
      // expected for it. For codes 61 and 30 the write succeeds and still leaves no trace of the
      // name.
      EXPECT_EQ(Text(buffer).find("Odd") != std::string::npos, c.odd != nullptr) << c.code;
      if (c.odd) EXPECT_NE(Text(buffer).find(c.odd), std::string::npos) << c.code;
      EXPECT_NE(Text(buffer).find("<X>0</X>"), std::string::npos);
    } else {
      EXPECT_EQ(error.nCode, int32_t(kErrNotSerializable)) << c.code;
    }
    type.Release();
  }
}

TEST_F(XmlSerializer, NamesOptionWritesAndMatchesNamesInCodePage1252) {
  CClassDescription* shape = NewStructure(u"Caf\u00e9");
  AddMember(shape, u"Pr\u00e9", CValueType(8, 0));
  // With names in code page 1252 this member's name becomes the bytes C3 A9, the same bytes as the
  // UTF-8 form of a single e with acute accent. The element read below can therefore mean two
  // different names, and the option decides which.
  AddMember(shape, u"\u00c3\u00a9", CValueType(8, 0));  // its 1252 bytes are the UTF-8 of U+00E9
  Finish(shape);
  CValueType type(kVtStructure, 0);
  type.SetDescription(shape);
  std::vector<uint8_t> data(shape->m_nInstanceSize);
  StoreStorage<int32_t>(MemberAt(shape, data.data(), u"Pr\u00e9"), 5);
  // Both rows read the same element, whose name is the bytes C3 A9. Without the option it is the
  // one letter U+00E9, which no member is called, so the member stays 0. With it the bytes match
  // the member's name in code page 1252, and the member takes 9.
  const struct {
    uint32_t options;
    const char* record;
    const char* member;
    int32_t read;  // what the member named in 1252 takes from an element named in UTF-8
  } cases[] = {{0, "<Caf\xC3\xA9 id=\"id0\">", "<Pr\xC3\xA9>5</Pr\xC3\xA9>", 0},
               {kXmlNames1252, "<Caf\xE9 id=\"id0\">", "<Pr\xE9>5</Pr\xE9>", 9}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Write(data.data(), type, c.options)) << error.nCode;
    EXPECT_NE(Text(buffer).find(c.record), std::string::npos) << c.options;
    EXPECT_NE(Text(buffer).find(c.member), std::string::npos) << c.options;
    std::vector<uint8_t> to(shape->m_nInstanceSize);
    // The root is called S and not like the class, and it is taken all the same; only the names of
    // the members are matched here.
    ASSERT_TRUE(ReadText("<?xml version=\"1.0\"?><S><\xC3\xA9>9</\xC3\xA9></S>", to.data(), type, c.options))
        << error.nCode;
    EXPECT_EQ(LoadStorage<int32_t>(MemberAt(shape, to.data(), u"\u00c3\u00a9")), c.read) << c.options;
  }
  type.Release();
}

// A structure reference held in place (one more count), the old one released.
void HoldStructure(uint8_t* p, CStructInstance* structure) {
  // The new reference is taken before the old one is released. If the place already holds the same
  // structure, its count cannot fall to zero in between.
  if (structure) structure->AddRef();
  ReleaseStructureInstance(LoadStorage<CStructInstance*>(p), nullptr);
  StoreStorage(p, structure);
}

// Text objects, enumerations, combinations and structure references: the
// text, the set's names, and the referenced members (one record per
// structure in the SOAP form, inline in the simple form).
TEST_F(XmlSerializer, TextObjectsValueSetsAndStructureReferencesReadBackInBothForms) {
  // Declared first, so it is destroyed last, after the other locals of the test; the two
  // enumeration members refer to entries of its sets until then.
  fakesets::CInstalled installed;
  CClassDescription* point = NewStructure(u"Point");
  AddMember(point, u"N", CValueType(8, 0));
  Finish(point);
  CValueType reference(kVtDynamicStructure, 0);
  reference.SetDescription(point);
  CClassDescription* shape = NewStructure(u"Shape");
  AddMember(shape, u"Note", CValueType(kTypeSharedData, 0));
  AddMember(shape, u"Blank", CValueType(kTypeSharedData, 0));
  AddMember(shape, u"Colour", CValueType(kVtEnumeration, 0));
  AddMember(shape, u"Flags", CValueType(kVtCombination, 0));
  for (const char16_t* name : {u"Here", u"There", u"Nowhere"}) AddMember(shape, name, reference);
  Finish(shape);
  CValueType type(kVtStructure, 0);
  type.SetDescription(shape);
  std::vector<uint8_t> from(shape->m_nInstanceSize), to(shape->m_nInstanceSize);
  auto at = [&](std::vector<uint8_t>& data, const char16_t* name) { return MemberAt(shape, data.data(), name); };
  auto structure = [&](std::vector<uint8_t>& data, const char16_t* name) {
    return LoadStorage<CStructInstance*>(at(data, name));
  };
  // "Blank" and "Nowhere" are left at zero on purpose: they stand for a null text object and a
  // null structure reference.
  HoldTextObject(at(from, u"Note"), u"caf\u00e9 <1>");
  fakesets::Hold(at(from, u"Colour"), &fakesets::kColours[2]);
  fakesets::Hold(at(from, u"Flags"), &fakesets::kOptions[5]);
  CStructInstance* shared = CStructInstance::pNew(point);
  StoreStorage<int32_t>(MemberAt(point, shared->pData(), u"N"), 7);
  HoldStructure(at(from, u"Here"), shared);
  HoldStructure(at(from, u"There"), shared);
  // Drops the creation reference. "Here" and "There" now hold the only two counts, which keep
  // `shared` valid for the comparison further down.
  ReleaseStructureInstance(shared, nullptr);

  ASSERT_TRUE(Write(from.data(), type, 0)) << error.nCode;
  // The shared structure becomes one record, Point with id1, and both members refer to it.
  // Enumerations and combinations are written as names with no line end behind them, so Colour,
  // Flags and the start of Here stand on one line. Changing that would break this exact
  // comparison.
  EXPECT_EQ(Text(buffer),
            "<?xml version=\"1.0\"?>\r\n"
            "<DOCUMENT xmlns:SOAP_ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">\r\n"
            "\t<value href=\"#id0\"/>\r\n"
            "\t<Shape id=\"id0\">\r\n"
            "\t\t<Note>caf\xC3\xA9 &lt;1&gt;</Note>\r\n"
            "\r\n"  // the blank text object
            "\t\t<Colour>Blue</Colour>\t\t<Flags>A+C</Flags>\t\t<Here href=\"#id1\"/>\r\n"
            "\t\t<There href=\"#id1\"/>\r\n"
            "\t\t<Nowhere/>\r\n"
            "\t</Shape>\r\n"
            "\t<Point id=\"id1\">\r\n"
            "\t\t<N>7</N>\r\n"
            "\t</Point>\r\n"
            "</DOCUMENT>\r\n");
  for (uint32_t options : {0u, uint32_t(kXmlSimpleForm)}) {
    SCOPED_TRACE(options);
    ASSERT_TRUE(Write(from.data(), type, options)) << error.nCode;
    EXPECT_TRUE(bXmllintAccepts(Text(buffer)));
    if (options) EXPECT_NE(Text(buffer).find("<Here>\r\n\t\t<N>7</N>\r\n\t</Here>"), std::string::npos);
    // What the places held before is replaced, or released for none; a
    // blank text object has no element and leaves its place as it was.
    for (const char16_t* name : {u"Here", u"There"}) HoldStructure(at(to, name), nullptr);
    HoldTextObject(at(to, u"Blank"), u"before");
    // "Nowhere" is given a structure so that the read has something to release: its empty element
    // must set the place to null. Only the place holds the structure after the next two lines.
    CStructInstance* old = CStructInstance::pNew(point);
    HoldStructure(at(to, u"Nowhere"), old);
    ReleaseStructureInstance(old, nullptr);
    ASSERT_TRUE(Read(to.data(), type, options)) << error.nCode;
    EXPECT_EQ(TextObjectText(at(to, u"Note")), u"caf\u00e9 <1>");
    EXPECT_EQ(TextObjectText(at(to, u"Blank")), u"before");
    EXPECT_EQ(fakesets::Held(at(to, u"Colour")), &fakesets::kColours[2]);
    EXPECT_EQ(fakesets::Held(at(to, u"Flags")), &fakesets::kOptions[5]);
    ASSERT_NE(structure(to, u"Here"), nullptr);
    ASSERT_NE(structure(to, u"There"), nullptr);
    EXPECT_NE(structure(to, u"Here"), shared);
    EXPECT_EQ(structure(to, u"Here") == structure(to, u"There"), options == 0);  // no ids: two structures
    EXPECT_EQ(LoadStorage<int32_t>(MemberAt(point, structure(to, u"There")->pData(), u"N")), 7);
    EXPECT_EQ(structure(to, u"Nowhere"), nullptr);
  }
  // The envelope here has no root reference and no ids, and the Shape element is taken as the root
  // directly. Each row contains one faulty member; "#id1" is refused because the document has no
  // second record.
  const struct {
    const char* what;
    const char* member;
  } refused[] = {{"a name the set does not know", "<Colour>Mauve</Colour>"},
                 {"an href of another form", "<Here href=\"id1\"/>"},
                 {"a record missing", "<Here href=\"#id1\"/>"}};
  for (const auto& c : refused) {
    const std::string text = "<?xml version=\"1.0\"?><DOCUMENT><Shape>" + std::string(c.member) + "</Shape></DOCUMENT>";
    EXPECT_FALSE(ReadText(text, to.data(), type)) << c.what;
    EXPECT_EQ(error.nCode, int32_t(kErrSerializeBadInput)) << c.what;
  }
  // Both structures are emptied while the description of Point still exists. Passing null releases
  // what a place holds and is harmless for places that are already empty.
  for (auto* data : {&from, &to}) {
    for (const char16_t* name : {u"Note", u"Blank"}) HoldTextObject(at(*data, name), nullptr);
    for (const char16_t* name : {u"Here", u"There", u"Nowhere"}) HoldStructure(at(*data, name), nullptr);
  }
  reference.Release();
  type.Release();
}

}  // namespace

namespace {

// The text stored for a key of an associative array of texts.
std::u16string TextAt(CAssociativeArray* array, int32_t key) {
  // The key has to be brought into the array's own form before nFindKey can match it. The two
  // failures return different texts, "?" for a key that cannot be normalised and "(none)" for one
  // that is absent, so a failed comparison tells which of them happened.
  CTypedValue k;
  k.SetInt32(key);
  int32_t matches = 0;
  if (!array->bNormaliseKey(&k, nullptr)) return u"?";
  const int32_t index = array->nFindKey(k, 0, &matches);
  return index < 0 ? u"(none)" : Held(Get(array->pEntry(index)->pSlot(), array->ElementType()));
}

TEST_F(XmlSerializer, AssociativeArrayReadsBackKeysAndValuesInBothForms) {
  // This array only describes the member type; the entries go into a clone of it. The reference
  // taken on the next line is given back at the end of the test, after the types built from it
  // have been released.
  auto* declared = new CAssociativeArray(CValueType(16, 0), 8, 0, 0);
  declared->AddRef();
  CValueType member;
  ASSERT_TRUE(bMakeAssociativeType(declared, &member));
  CClassDescription* shape = NewStructure(u"Book");
  AddMember(shape, u"Pages", member);
  Finish(shape);
  CValueType type(kVtStructure, 0);
  type.SetDescription(shape);
  std::vector<uint8_t> from(shape->m_nInstanceSize);
  CAssociativeArray* array = declared->pClone(-1);
  ASSERT_TRUE(array->bInitialise(&error));
  // The clone's reference goes over to the structure, and FreeStorageForType releases it at the
  // end.
  StoreStorage(MemberAt(shape, from.data(), u"Pages"), array);
  // The rows cover a negative key, a text with markup characters and an empty text. The entry for
  // 100 must come back as an entry holding "", which TextAt can tell from a missing key.
  const std::pair<int32_t, const char16_t*> entries[] = {{7, u"seven"}, {-2, u"minus <two>"}, {100, u""}};
  for (const auto& [key, text] : entries) {
    CTypedValue k, v;
    k.SetInt32(key);
    // Adding returns 0 on failure. It only creates the entry, so the key is normalised and looked
    // up again to find the slot that takes the text. The index needs no check here, because the
    // key has just been added.
    ASSERT_NE(array->pAddKey(k, nullptr, &error), 0u);
    ASSERT_TRUE(array->bNormaliseKey(&k, &error));
    int32_t matches = 0;
    v.SetString(text);
    Put(array->pEntry(array->nFindKey(k, 0, &matches))->pSlot(), CValueType(16, 0), v);
  }
  for (uint32_t options : {0u, uint32_t(kXmlSimpleForm)}) {
    std::vector<uint8_t> to(shape->m_nInstanceSize);
    ASSERT_TRUE(Write(from.data(), type, options)) << error.nCode;
    EXPECT_TRUE(bXmllintAccepts(Text(buffer))) << Text(buffer);
    if (options == 0) {
      // In the SOAP form a key states its own type, so -2 can be read back as an integer and not
      // as a text. The simple form writes no such types, and the integer keys must still be found
      // after the read.
      EXPECT_NE(Text(buffer).find("<key type=\"int\">-2</key>"), std::string::npos) << Text(buffer);
    }
    ASSERT_TRUE(Read(to.data(), type, options)) << error.nCode << Text(buffer);
    CAssociativeArray* back = pStoredAssociativeArray(MemberAt(shape, to.data(), u"Pages"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->nCount(), 3u);
    for (const auto& [key, text] : entries) EXPECT_EQ(TextAt(back, key), text) << key;
    FreeStorageForType(member, MemberAt(shape, to.data(), u"Pages"));
  }
  // An element that is not an item with a key first is refused.
  std::vector<uint8_t> to(shape->m_nInstanceSize);
  // The item holds the right two elements in the wrong order. The reader needs the key first, to
  // have an entry in which to put the value, and it refuses the item instead of searching ahead.
  EXPECT_FALSE(ReadText("<Book><Pages><item><value>x</value><key>1</key></item></Pages></Book>", to.data(), type,
                        kXmlSimpleForm));
  EXPECT_EQ(error.nCode, int32_t(kErrSerializeBadInput));
  // The refused read may already have stored an array in the place, so the storage is freed here
  // just as after a success.
  FreeStorageForType(member, MemberAt(shape, to.data(), u"Pages"));
  FreeStorageForType(member, MemberAt(shape, from.data(), u"Pages"));
  member.Release();
  type.Release();
  declared->Release();
}

}  // namespace

namespace {

// A holder structure with two object members (code 111) of type Gadget.
class XmlObjects : public XmlSerializer {
 protected:
  // Gadget is the class of both members. Other has a member Size as well but is not related to
  // Gadget, so a record of it can be refused only because of its class. `from` and `to` start as
  // zeros, which stands for no object.
  void SetUp() override {
    gadget = NewStructure(u"Gadget");
    AddMember(gadget, u"Size", CValueType(8, 0));
    AddMember(gadget, u"Label", CValueType(16, 0));
    Finish(gadget);
    other = NewStructure(u"Other");
    AddMember(other, u"Size", CValueType(8, 0));
    Finish(other);
    holder = NewStructure(u"Box");
    AddGadgetPair(holder);
    Finish(holder);
    type = CValueType(kVtStructure, 0);
    type.SetDescription(holder);
    from.assign(holder->m_nInstanceSize, 0);
    to.assign(holder->m_nInstanceSize, 0);
  }
  // Placing null releases the objects while the Gadget description is still there. The type and
  // then the base fixture follow, in the same order as in XmlInstances.
  void TearDown() override {
    for (auto* data : {&from, &to})
      for (const char16_t* name : {u"Left", u"Right"}) Place(*data, name, nullptr);
    type.Release();
    XmlSerializer::TearDown();
  }
  // A member of this kind is a plain pointer to the instance, not an object slot, so it is loaded
  // directly. The result is borrowed: the place keeps its reference.
  CInstance* At(std::vector<uint8_t>& data, const char16_t* name) {
    return LoadStorage<CInstance*>(MemberAt(holder, data.data(), name));
  }
  void Place(std::vector<uint8_t>& data, const char16_t* name, CInstance* instance) {
    uint8_t* slot = MemberAt(holder, data.data(), name);
    // The count is raised before the old instance is released, so placing the instance that is
    // already there does not destroy it. Null is allowed and just empties the place.
    if (instance) instance->AddRef();
    if (CInstance* old = LoadStorage<CInstance*>(slot)) CInstance::Release(old, 0, nullptr, nullptr);
    StoreStorage(slot, instance);
  }
  // One Gadget (Size 7, Label "g") in both members.
  void StoreShared() {
    CInstance* shared = CInstance::pCreate(gadget, nullptr, u"g", &error);
    ASSERT_NE(shared, nullptr);
    uint8_t* data = shared->pDataBase() + gadget->nDataDisplacement();
    StoreStorage<int32_t>(MemberAt(gadget, data, u"Size"), 7);
    CTypedValue text;
    text.SetString(u"g");
    Put(MemberAt(gadget, data, u"Label"), CValueType(16, 0), text);
    Place(from, u"Left", shared);
    Place(from, u"Right", shared);
    // The creation reference is given up here, and the two members keep the Gadget alive.
    CInstance::Release(shared, 0, nullptr, nullptr);
  }
  // Drops the object member "S" of a structure.
  void StoreObjectIn(std::vector<uint8_t>& data, CClassDescription* scope, CInstance* instance) {
    // Unlike Place, this adds no reference: the caller's own reference goes over to the structure.
    // A new instance can be passed straight from pCreate, and null only releases what is there.
    uint8_t* slot = MemberAt(scope, data.data(), u"S");
    if (CInstance* old = LoadStorage<CInstance*>(slot)) CInstance::Release(old, 0, nullptr, nullptr);
    StoreStorage(slot, instance);
  }
  CClassDescription* gadget = nullptr;
  CClassDescription* other = nullptr;
  CClassDescription* holder = nullptr;
  CValueType type;
  std::vector<uint8_t> from, to;
};

// The two equal pointers lead to one record, and the ids lead back to one object. The content is
// checked as well, because a reader could create the object and fail to fill its members.
TEST_F(XmlObjects, SharedObjectIsOneRecordAndReadsBackAsOneObject) {
  StoreShared();
  ASSERT_TRUE(Write(from.data(), type, 0)) << error.nCode;
  const std::string text = Text(buffer);
  EXPECT_EQ(text,
            "<?xml version=\"1.0\"?>\r\n"
            "<DOCUMENT xmlns:SOAP_ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">\r\n"
            "\t<value href=\"#id0\"/>\r\n"
            "\t<Box id=\"id0\">\r\n"
            "\t\t<Left href=\"#id1\"/>\r\n"
            "\t\t<Right href=\"#id1\"/>\r\n"
            "\t</Box>\r\n"
            "\t<Gadget id=\"id1\">\r\n"
            "\t\t<Size>7</Size>\r\n"
            "\t\t<Label>g</Label>\r\n"
            "\t</Gadget>\r\n"
            "</DOCUMENT>\r\n");
  EXPECT_TRUE(bXmllintAccepts(text));
  ASSERT_TRUE(Read(to.data(), type, 0)) << error.nCode;
  CInstance* left = At(to, u"Left");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left, At(to, u"Right"));
  EXPECT_NE(left, At(from, u"Left"));
  EXPECT_EQ(left->pDescription(), gadget);
  EXPECT_EQ(SizeOf(left), 7);
  EXPECT_EQ(Held(Get(MemberAt(gadget, left->pDataBase() + gadget->nDataDisplacement(), u"Label"), CValueType(16, 0))),
            u"g");
}

TEST_F(XmlObjects, SimpleFormWritesObjectsInlineAndReadsTwoObjects) {
  StoreShared();
  {
    // The root name given through the serializer's own table.
    CXmlSerializer writer(nullptr, &error, uint32_t(kSerializeXml) | kXmlSimpleForm);
    static_cast<ISerializer&>(writer).SetRootName(u"Crate");
    ASSERT_TRUE(writer.bSerialize(from.data(), type, &buffer)) << error.nCode;
  }
  const std::string text = Text(buffer);
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\"?>\r\n<Crate>\r\n\t<Left>\r\n\t\t<Size>7</Size>", 0), 0u) << text;
  EXPECT_TRUE(bXmllintAccepts(text));
  // The reader is given no root name although the document says Crate. Left and Right hold full
  // copies of the same Gadget in the text, so each of them yields an object of its own.
  ASSERT_TRUE(Read(to.data(), type, kXmlSimpleForm)) << error.nCode;
  ASSERT_NE(At(to, u"Left"), nullptr);
  ASSERT_NE(At(to, u"Right"), nullptr);
  EXPECT_NE(At(to, u"Left"), At(to, u"Right"));  // no ids: two objects
  EXPECT_EQ(SizeOf(At(to, u"Right")), 7);
}

TEST_F(XmlObjects, RecordsOfAnotherClassOrDamagedReferencesAreRefused) {
  // The head refers to id1 without containing it, and each case supplies a different ending: a
  // wrong class, an unknown class, no record at all, or a record with another id. The last case
  // has a complete record and fails only because its href lacks the "#".
  const std::string head =
      "<DOCUMENT><value href=\"#id0\"/><Box id=\"id0\"><Left href=\"#id1\"/></Box>";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"class not of the declared type", head + "<Other id=\"id1\"><Size>1</Size></Other></DOCUMENT>"},
      {"class nobody knows", head + "<Nowhere id=\"id1\"><Size>1</Size></Nowhere></DOCUMENT>"},
      {"record missing", head + "</DOCUMENT>"},
      {"id of another record", head + "<Gadget id=\"id5\"/></DOCUMENT>"},
      {"href of another form",
       "<DOCUMENT><value href=\"#id0\"/><Box id=\"id0\"><Left href=\"id1\"/></Box><Gadget id=\"id1\"/></DOCUMENT>"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(ReadText(c.text, to.data(), type)) << c.name;
    EXPECT_EQ(error.nCode, int32_t(kErrSerializeBadInput)) << c.name;
    EXPECT_EQ(At(to, u"Left"), nullptr) << c.name;
  }
  // No href leaves no object.
  StoreShared();
  // Both places are filled beforehand, since an empty place could not show the difference checked
  // below. Left appears as an element without href and is cleared; Right does not appear at all
  // and keeps its object.
  Place(to, u"Left", At(from, u"Left"));
  Place(to, u"Right", At(from, u"Right"));
  ASSERT_TRUE(ReadText("<DOCUMENT><value href=\"#id0\"/><Box id=\"id0\"><Left/></Box></DOCUMENT>", to.data(), type))
      << error.nCode;
  EXPECT_EQ(At(to, u"Left"), nullptr);
  EXPECT_EQ(At(to, u"Right"), At(from, u"Right"));  // missing element: unchanged
}

// Variants holding an array of integers and an object.
TEST_F(XmlObjects, VariantsHoldingArraysAndObjectsReadBackAsArraysAndObjects) {
  StoreShared();
  CClassDescription* bag = NewStructure(u"Bag");
  AddMember(bag, u"A", CValueType(31, 0));
  AddMember(bag, u"O", CValueType(31, 0));
  Finish(bag);
  CValueType bagType(kVtStructure, 0);
  bagType.SetDescription(bag);
  std::vector<uint8_t> data(bag->m_nInstanceSize), back(bag->m_nInstanceSize);
  // Both structures get constructed variants: the source because PutVariant assigns into them, the
  // target because the reader does.
  for (auto* d : {&data, &back})
    for (const char16_t* name : {u"A", u"O"}) new (MemberAt(bag, d->data(), name)) CTypedValue();
  CArray* numbers = pNewArray(kArrayInstantiated, CValueType(8, 0));
  const int32_t three = 3;
  ASSERT_TRUE(numbers->bInitDimensions(1, &three, kArrayInstantiated, nullptr, nullptr, &error));
  for (uint32_t i = 0; i < 3; ++i) StoreStorage<int32_t>(numbers->pElementAtLinear(i), int32_t(i) * 7 - 5);
  CTypedValue held;
  // The variant takes a reference of its own, so the creation reference is released on the next
  // line and the array lives on in `held`. The same variable is then reused for the instance.
  ASSERT_TRUE(CArray::bStoreInTypedValue(numbers, &held, nullptr, &error));
  numbers->Release(nullptr);
  PutVariant(MemberAt(bag, data.data(), u"A"), held);
  ASSERT_TRUE(bStoreInstanceInValue(At(from, u"Left"), &held));
  PutVariant(MemberAt(bag, data.data(), u"O"), held);

  ASSERT_TRUE(Write(data.data(), bagType, 0)) << error.nCode;
  const std::string text = Text(buffer);
  // The elements are -5, 2 and 9. Inside a variant the array needs two attributes: one says that
  // the value is an array, the other gives element type and size, which the declaration of the
  // member cannot supply.
  EXPECT_NE(text.find("\t\t<A type=\"mrv:array\" SOAP_ENC:arrayType=\"int[3]\">\r\n"
                      "\t\t\t<item>-5</item>\r\n\t\t\t<item>2</item>\r\n\t\t\t<item>9</item>\r\n\t\t</A>\r\n"),
            std::string::npos)
      << text;
  // The object is not written inside the variant. The member carries a reference and its type, and
  // the Gadget follows the Bag as a record of its own, in the same way as for a declared object
  // member.
  EXPECT_NE(text.find("\t\t<O href=\"#id1\" type=\"mrv:object\"/>\r\n\t</Bag>\r\n\t<Gadget id=\"id1\">"),
            std::string::npos)
      << text;
  EXPECT_TRUE(bXmllintAccepts(text));

  ASSERT_TRUE(Read(back.data(), bagType, 0)) << error.nCode;
  CArray* array = CArray::pFromTypedValue(Get(MemberAt(bag, back.data(), u"A"), CValueType(31, 0)));
  ASSERT_NE(array, nullptr);
  ASSERT_EQ(array->nCount(), 3u);
  // The member is only declared as a variant, so the element type 8 can only have come from the
  // "int" in the document.
  EXPECT_EQ(array->ElementType().nCode(), 8);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(LoadStorage<int32_t>(array->pElementAtLinear(i)), int32_t(i) * 7 - 5);
  CInstance* object = pInstanceFromValue(Get(MemberAt(bag, back.data(), u"O"), CValueType(31, 0)));
  ASSERT_NE(object, nullptr);
  EXPECT_NE(object, At(from, u"Left"));
  EXPECT_EQ(object->pDescription(), gadget);
  EXPECT_EQ(SizeOf(object), 7);

  // Damaged variants are refused.
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"array without array type", "<A type=\"mrv:array\"><item>1</item></A>"},
      {"array of an unknown type", "<A type=\"mrv:array\" SOAP_ENC:arrayType=\"nothing[1]\"><item>1</item></A>"},
      {"array larger than its items", "<A type=\"mrv:array\" SOAP_ENC:arrayType=\"int[4]\"><item>1</item></A>"},
      {"object href of another form", "<O type=\"mrv:object\" href=\"id1\"/>"},
      {"object record missing", "<O type=\"mrv:object\" href=\"#id1\"/>"},
  };
  // `back` still holds the values of the successful read, so only the refusal and its code are
  // checked. The variants are emptied afterwards, whatever state the damaged documents left them
  // in.
  for (const auto& c : cases) {
    const std::string doc = "<DOCUMENT><value href=\"#id0\"/><Bag id=\"id0\">" + c.body + "</Bag></DOCUMENT>";
    EXPECT_FALSE(ReadText(doc, back.data(), bagType)) << c.name;
    EXPECT_EQ(error.nCode, int32_t(kErrSerializeBadInput)) << c.name;
  }
  // Storing an empty value makes the variants let go of their arrays and objects. This has to
  // happen before the classes are freed in TearDown.
  const CTypedValue empty;
  for (auto* d : {&data, &back})
    for (const char16_t* name : {u"A", u"O"}) PutVariant(MemberAt(bag, d->data(), name), empty);
  bagType.Release();
}

// Arrays of variants, of structures and of class instances, each held in a
// variant, read back with the element types their array types name.
TEST_F(XmlObjects, ArraysOfVariantsStructuresAndInstancesInVariantsRoundTrip) {
  StoreShared();
  CClassDescription* pt = NewStructure(u"Pt");
  AddMember(pt, u"X", CValueType(8, 0));
  Finish(pt);
  CClassDescription* bag = NewStructure(u"Bag");
  for (const char16_t* name : {u"A", u"B", u"C"}) AddMember(bag, name, CValueType(31, 0));
  Finish(bag);
  CValueType bagType(kVtStructure, 0);
  bagType.SetDescription(bag);
  std::vector<uint8_t> data(bag->m_nInstanceSize), back(bag->m_nInstanceSize);
  for (auto* d : {&data, &back})
    for (const char16_t* name : {u"A", u"B", u"C"}) new (MemberAt(bag, d->data(), name)) CTypedValue();
  // The helper builds an array of `count` elements, calls `fill` with the raw storage and index of
  // each one, and puts the result into the named variant of the source. How an element is prepared
  // is up to `fill`, because it depends on the element type.
  const auto hold = [&](const char16_t* name, const CValueType& element, int32_t count, auto fill) {
    PutVariant(MemberAt(bag, data.data(), name), ArrayInVariant(element, count, fill, &error));
  };
  CTypedValue numbers;
  {
    CArray* two = pNewArray(kArrayInstantiated, CValueType(8, 0));
    const int32_t n = 2;
    ASSERT_TRUE(two->bInitDimensions(1, &n, kArrayInstantiated, nullptr, nullptr, &error));
    StoreStorage<int32_t>(two->pElementAtLinear(1), 42);
    ASSERT_TRUE(CArray::bStoreInTypedValue(two, &numbers, nullptr, &error));
    two->Release(nullptr);
  }
  // The storage is raw, so each variant is constructed before anything is assigned to it. The four
  // elements hold an integer, a text, an object and another array, so a single document covers
  // variants nested within an array within a variant.
  hold(u"A", CValueType(31, 0), 4, [&](uint8_t* p, int32_t i) {
    new (p) CTypedValue();
    CTypedValue v;
    if (i == 0) v.SetInt32(-12);
    if (i == 1) v.SetString(u"x<y");
    if (i == 2) bStoreInstanceInValue(At(from, u"Left"), &v);
    if (i == 3) v = numbers;
    PutVariant(p, v);
  });
  CValueType ptType(kVtStructure, 0);
  ptType.SetDescription(pt);
  // Structures lie directly in the array's storage, and only X has to be set: 5 in the first
  // element and 6 in the second.
  hold(u"B", ptType, 2, [&](uint8_t* p, int32_t i) { StoreStorage<int32_t>(MemberAt(pt, p, u"X"), 5 + i); });
  CValueType gadgetRef(kVtClassReference, 0);
  gadgetRef.SetDescription(gadget);
  CInstance* member = CInstance::pCreate(gadget, nullptr, u"m", &error);
  StoreStorage<int32_t>(MemberAt(gadget, member->pDataBase() + gadget->nDataDisplacement(), u"Size"), 3);
  hold(u"C", gadgetRef, 3, [&](uint8_t* p, int32_t i) {
    // The slot is cleared before the assignment, which would otherwise treat leftover bytes as an
    // instance to be released. Elements 0 and 2 hold the same instance and element 1 holds none,
    // so the test sees both sharing and null inside an array.
    std::memset(p, 0, CObjectSlot::kSize);
    CObjectSlot(p).bAssignUnchecked(i == 1 ? nullptr : member, nullptr, nullptr);
  });
  CInstance::Release(member, 0, nullptr, nullptr);

  ASSERT_TRUE(Write(data.data(), bagType, 0)) << error.nCode;
  const std::string text = Text(buffer);
  // An array of variants is labelled "item" and each element states its own type. For structures
  // and instances the label names only the kind, "mrv:structure" or "mrv:class"; the class itself
  // is the name of the record the items refer to. The null instance is an empty item.
  for (const char* fragment :
       {"<A type=\"mrv:array\" SOAP_ENC:arrayType=\"item[4]\">\r\n\t\t\t<item type=\"int\">-12</item>\r\n"
        "\t\t\t<item type=\"string\">x&lt;y</item>\r\n",
        "<item type=\"mrv:array\" SOAP_ENC:arrayType=\"int[2]\">",
        "<B type=\"mrv:array\" SOAP_ENC:arrayType=\"mrv:structure[2]\">\r\n\t\t\t<item href=\"#id",
        "<C type=\"mrv:array\" SOAP_ENC:arrayType=\"mrv:class[3]\">", "\t\t\t<item/>\r\n"})
    EXPECT_NE(text.find(fragment), std::string::npos) << fragment << "\n" << text;
  EXPECT_TRUE(bXmllintAccepts(text)) << text;

  ASSERT_TRUE(Read(back.data(), bagType, 0)) << error.nCode;
  const auto array = [&](const char16_t* name) {
    return CArray::pFromTypedValue(Get(MemberAt(bag, back.data(), name), CValueType(31, 0)));
  };
  CArray* variants = array(u"A");
  ASSERT_NE(variants, nullptr);
  ASSERT_EQ(variants->nCount(), 4u);
  const auto item = [&](uint32_t i) { return Get(variants->pElementAtLinear(i), CValueType(31, 0)); };
  EXPECT_EQ(item(0).nLowType(), 8);
  EXPECT_EQ(Held(item(0)), u"-12");
  EXPECT_EQ(Held(item(1)), u"x<y");
  CInstance* object = pInstanceFromValue(item(2));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(SizeOf(object), 7);
  CArray* inner = CArray::pFromTypedValue(item(3));
  ASSERT_NE(inner, nullptr);
  ASSERT_EQ(inner->nCount(), 2u);
  EXPECT_EQ(LoadStorage<int32_t>(inner->pElementAtLinear(1)), 42);

  CArray* structures = array(u"B");
  ASSERT_NE(structures, nullptr);
  ASSERT_EQ(structures->nCount(), 2u);
  EXPECT_EQ(structures->ElementType().nCode(), kVtStructure);
  // The array type in the text does not name the class, so this shows that the reader took it from
  // a record. The cast gives both sides the same pointer type, the interface through which types
  // hold their description.
  EXPECT_EQ(structures->ElementType().pDescription(), static_cast<IValueTypeDescription*>(pt));
  for (uint32_t i = 0; i < 2; ++i)
    EXPECT_EQ(LoadStorage<int32_t>(MemberAt(pt, structures->pElementAtLinear(i), u"X")), int32_t(5 + i));

  CArray* instances = array(u"C");
  ASSERT_NE(instances, nullptr);
  ASSERT_EQ(instances->nCount(), 3u);
  CInstance* first = CObjectSlot(instances->pElementAtLinear(0)).pInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->pDescription(), gadget);
  EXPECT_EQ(SizeOf(first), 3);
  EXPECT_EQ(CObjectSlot(instances->pElementAtLinear(1)).pInstance(), nullptr);
  EXPECT_EQ(CObjectSlot(instances->pElementAtLinear(2)).pInstance(), first);  // one record, one object

  // The class of a structure array comes from its first item's record.
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"structure record of an unknown class",
       "<B type=\"mrv:array\" SOAP_ENC:arrayType=\"mrv:structure[1]\"><item href=\"#id1\"/></B></Bag>"
       "<Nobody id=\"id1\"><X>1</X></Nobody>"},
      {"structure item without href",
       "<B type=\"mrv:array\" SOAP_ENC:arrayType=\"mrv:structure[1]\"><item><X>1</X></item></B></Bag>"},
      {"structure item beyond the records",
       "<B type=\"mrv:array\" SOAP_ENC:arrayType=\"mrv:structure[1]\"><item href=\"#id9\"/></B></Bag>"},
      {"inline instance of no known class",
       "<C type=\"mrv:array\" SOAP_ENC:arrayType=\"mrv:class[1]\"><item><Size>1</Size></item></C></Bag>"},
  };
  for (const auto& c : cases) {
    const std::string doc = "<DOCUMENT><value href=\"#id0\"/><Bag id=\"id0\">" + c.body + "</DOCUMENT>";
    EXPECT_FALSE(ReadText(doc, back.data(), bagType)) << c.name;
    EXPECT_EQ(error.nCode, int32_t(kErrSerializeBadInput)) << c.name;
  }
  // Emptying the variants releases the arrays with all they hold, before the types and then the
  // classes go.
  const CTypedValue empty;
  for (auto* d : {&data, &back})
    for (const char16_t* name : {u"A", u"B", u"C"}) PutVariant(MemberAt(bag, d->data(), name), empty);
  for (CValueType* t : {&bagType, &ptType, &gadgetRef}) t->Release();
}

// An associative collection of instances, walked by its enumerator.
class CInstanceMap final : public IAccessorSource, public IMemberValueEnumerator {
 public:
  // Counting does nothing because the map is a local variable of the test and must outlive its
  // registration. The object is its own enumerator with a single position, so only one walk can be
  // under way at a time.
  void AddRef() noexcept override {}
  void Release() noexcept override {}
  IMemberValueEnumerator* pEnumerator(CCallBlock*, CXError*) noexcept override { return this; }
  // A result of 0 means that there is a current element and 1 that the walk is over. For an empty
  // map nFirst already returns 1, so bCurrentValue, which indexes without a check, must only be
  // called after a 0.
  int32_t nFirst(CCallBlock*, CXError*) noexcept override { return (at = 0) < items.size() ? 0 : 1; }
  int32_t nNext(CCallBlock*, CXError*) noexcept override { return ++at < items.size() ? 0 : 1; }
  bool bCurrentValue(CStackEntry* out, CCallBlock*, CXError*) noexcept override {
    SetInstanceEntry(out, items[at], nullptr, 111);
    return true;
  }
  // The pointers are borrowed: the map neither adds nor drops references. Each instance must be
  // kept alive by someone else for as long as it is listed here.
  std::vector<CInstance*> items;
  size_t at = 0;
};

ICollectionSource* GiveMap(CInstance*, const CCollectionMember& member, CExecContext*, CXError*) noexcept {
  // The accessor data comes back as void*, so the cast has to name exactly the type that was
  // stored, CInstanceMap. Only then can the compiler find the IAccessorSource part within an
  // object that has two bases.
  return static_cast<IAccessorSource*>(static_cast<CInstanceMap*>(member.m_pAccessorData));
}

// An object of class Shelf whose collection member "Items" holds Gadgets;
// its associative member "Map" is written, not read.
TEST_F(XmlObjects, CollectionMembersOfObjectsReadBackIntoTheirCollections) {
  // Shelf has no ordinary members, so all that is written for it comes from the registered
  // collection members. The list, the map, the member descriptions and the table are locals, and
  // the class must be unregistered before they go out of scope.
  CClassDescription* shelf = NewStructure(u"Shelf");
  Finish(shelf);
  collectiontest::CVectorList list;
  CCollectionMember items = collectiontest::ItemsMember(shelf, &list);
  CInstanceMap map;
  CCollectionMember keyed;
  keyed.m_pOwner = shelf;
  keyed.m_name = u"Map";
  keyed.m_nKind = kCollectionMap;
  keyed.m_pfnAccessor = GiveMap;
  keyed.m_pAccessorData = &map;
  CCollectionMemberTable table;
  table.m_members.push_back(&items);
  table.m_members.push_back(&keyed);
  RegisterCollectionMembers(shelf, &table);
  collectiontest::CTestHost host(gadget);

  CClassDescription* box = NewStructure(u"Case");
  // The member's type knows its class only by the name "Shelf". The type keeps the named
  // description alive after SetDescription, so the creation reference is released at once.
  CValueType object(kVtNamedType, 0);
  auto* named = new CNamedObjectType(u"Shelf");
  object.SetDescription(named);
  named->Release();
  AddMember(box, u"S", object);
  object.Release();
  Finish(box);
  CValueType boxType(kVtStructure, 0);
  boxType.SetDescription(box);
  std::vector<uint8_t> data(box->m_nInstanceSize), back(box->m_nInstanceSize);
  CInstance* one = CInstance::pCreate(shelf, nullptr, u"s", &error);
  ASSERT_NE(one, nullptr);
  // The creation reference of the shelf goes into the structure, so no Release follows here;
  // emptying the member at the end drops it.
  StoreObjectIn(data, box, one);
  AddSized(list, gadget, {7, 9}, &error);
  // An empty map is an empty element; one instance in it, an element of its class.
  ASSERT_TRUE(Write(data.data(), boxType, 0)) << error.nCode;
  EXPECT_NE(Text(buffer).find("\t\t</Items>\r\n\t\t<Map/>\r\n\t</Shelf>"), std::string::npos) << Text(buffer);
  map.items.push_back(list.items[1]);
  ASSERT_TRUE(Write(data.data(), boxType, 0)) << error.nCode;
  EXPECT_NE(Text(buffer).find("\t\t<Map>\r\n\t\t\t<Gadget>\r\n\t\t\t\t<Size>9</Size>"), std::string::npos)
      << Text(buffer);
  // The map only borrows the second Gadget. The reads below replace the elements of the list and
  // release the old ones, after which this pointer would no longer be valid, so it has to go
  // first.
  map.items.clear();

  // Every Shelf reaches the same list through the registration, so reading a new shelf replaces
  // the elements that the source shelf shows as well. The second pass therefore writes the Gadgets
  // that the first pass read, still 7 and 9.
  for (const uint32_t form : {0u, uint32_t(kXmlSimpleForm)}) {
    SCOPED_TRACE(form);
    ASSERT_TRUE(Write(data.data(), boxType, form)) << error.nCode;
    const std::string text = Text(buffer);
    const std::string tabs = "\t\t";
    EXPECT_NE(text.find(tabs + "<Items>\r\n" + tabs + "\t<Gadget>\r\n" + tabs + "\t\t<Size>7</Size>\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("<Size>9</Size>"), std::string::npos) << text;
    EXPECT_TRUE(bXmllintAccepts(text));
    std::vector<CInstance*> before = list.items;
    ASSERT_TRUE(Read(back.data(), boxType, form)) << error.nCode;
    CInstance* read = LoadStorage<CInstance*>(MemberAt(box, back.data(), u"S"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->pDescription(), shelf);
    ASSERT_EQ(list.items.size(), 2u);  // replaced, not appended
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(list.items[i]->pDescription(), gadget);
      EXPECT_EQ(SizeOf(list.items[i]), int32_t(7 + 2 * i));
    }
    StoreObjectIn(back, box, nullptr);
  }
  // A collection that cannot be edited refuses the input and keeps its elements.
  list.editable = false;
  EXPECT_FALSE(ReadText("<DOCUMENT><value href=\"#id0\"/><Case id=\"id0\"><S href=\"#id1\"/></Case>"
                        "<Shelf id=\"id1\"><Items><Gadget><Size>1</Size></Gadget></Items></Shelf></DOCUMENT>",
                        back.data(), boxType));
  EXPECT_EQ(error.nCode, int32_t(kErrSerializeBadInput));
  EXPECT_EQ(list.items.size(), 2u);
  list.editable = true;
  StoreObjectIn(back, box, nullptr);
  StoreObjectIn(data, box, nullptr);  // the creation's reference
  // The registration points to local variables and is removed while they still exist. The list
  // then releases its Gadgets before TearDown frees their class.
  UnregisterCollectionMembers(shelf);
  list.nDeleteAll(nullptr, nullptr);
  boxType.Release();
}

// One instance held as an object and as a class instance: one record.
TEST_F(XmlObjects, InstanceHeldAsObjectAndAsClassInstanceIsOneRecord) {
  StoreShared();
  CClassDescription* pair = NewStructure(u"Pair");
  CValueType gadgetRef(kVtClassReference, 0);
  gadgetRef.SetDescription(gadget);
  AddMember(pair, u"O", CValueType(31, 0));
  AddMember(pair, u"R", gadgetRef);
  Finish(pair);
  CValueType pairType(kVtStructure, 0);
  pairType.SetDescription(pair);
  std::vector<uint8_t> data(pair->m_nInstanceSize), back(pair->m_nInstanceSize);
  for (auto* d : {&data, &back}) new (MemberAt(pair, d->data(), u"O")) CTypedValue();
  CTypedValue held;
  // The same Gadget is stored in two ways: in a variant as an object and in a slot as a class
  // instance. Both must lead to the same id, otherwise the read would make two objects of one.
  ASSERT_TRUE(bStoreInstanceInValue(At(from, u"Left"), &held));
  PutVariant(MemberAt(pair, data.data(), u"O"), held);
  ASSERT_TRUE(CObjectSlot(MemberAt(pair, data.data(), u"R")).bAssignUnchecked(At(from, u"Left"), nullptr, nullptr));
  ASSERT_TRUE(Write(data.data(), pairType, 0)) << error.nCode;
  ASSERT_TRUE(Read(back.data(), pairType, 0)) << error.nCode << Text(buffer);
  CInstance* object = pInstanceFromValue(Get(MemberAt(pair, back.data(), u"O"), CValueType(31, 0)));
  ASSERT_NE(object, nullptr);
  // The record is read once for two places of different kinds, and the slot must get the very
  // object the variant holds, not a copy with the same content.
  EXPECT_EQ(CObjectSlot(MemberAt(pair, back.data(), u"R")).pInstance(), object);
  EXPECT_EQ(SizeOf(object), 7);
  const CTypedValue empty;
  for (auto* d : {&data, &back}) {
    PutVariant(MemberAt(pair, d->data(), u"O"), empty);
    CObjectSlot(MemberAt(pair, d->data(), u"R")).bAssignUnchecked(nullptr, nullptr, nullptr);
  }
  pairType.Release();
  gadgetRef.Release();
}

// An instance handed over as the root variable is an object: a reference
// and its record in the SOAP form, refused as the root of the simple form.
TEST_F(XmlObjects, InstanceAsTheRootIsAnObjectOfTheSoapFormOnly) {
  StoreShared();
  CInstance* source = At(from, u"Left");
  {
    CXmlSerializer writer(nullptr, &error, kSerializeXml);
    // The instance is itself the root, so it takes id0, and the document starts with a reference
    // to it just as it does for a structure.
    ASSERT_TRUE(writer.bSerializeVariable(source, &buffer)) << error.nCode;
  }
  EXPECT_NE(Text(buffer).find("\t<value href=\"#id0\"/>\r\n\t<Gadget id=\"id0\">\r\n\t\t<Size>7</Size>\r\n"),
            std::string::npos)
      << Text(buffer);
  // The target exists before the read, and the reader fills this object; the pointer is passed by
  // value and could not be exchanged for another one. Size 7 can only have come from the document.
  CInstance* target = CInstance::pCreate(gadget, nullptr, u"t", &error);
  {
    CXmlSerializer reader(nullptr, &error, kSerializeXml);
    reader.SetClassResolver(&resolver);
    ASSERT_TRUE(reader.bDeserializeVariable(&buffer, target)) << error.nCode;
  }
  EXPECT_EQ(SizeOf(target), 7);
  CXmlSerializer simple(nullptr, &error, uint32_t(kSerializeXml) | kXmlSimpleForm);
  EXPECT_FALSE(simple.bSerializeVariable(source, &buffer));
  EXPECT_EQ(error.nCode, int32_t(kErrSerializeBadRoot));
  CInstance::Release(target, 0, nullptr, nullptr);
}

// A collection member of one instance as the root: an element holding one
// element per object, read back into the collection.
TEST_F(XmlObjects, CollectionMemberAsTheRootReadsBackIntoTheCollection) {
  CClassDescription* shelf = NewStructure(u"Shelf");
  Finish(shelf);
  collectiontest::CVectorList list;
  CCollectionMember items = collectiontest::ItemsMember(shelf, &list);
  CCollectionMemberTable table;
  table.m_members.push_back(&items);
  RegisterCollectionMembers(shelf, &table);
  collectiontest::CTestHost host(gadget);
  CInstance* owner = CInstance::pCreate(shelf, nullptr, u"s", &error);
  AddSized(list, gadget, {7, 9}, &error);
  // The reference ties one owner to one of its collection members, so the collection can be handed
  // over as a root variable by itself, without the shelf around it.
  CCollectionMemberRef* ref = CCollectionMemberRef::pNew(owner, items, nullptr, &error);
  ASSERT_NE(ref, nullptr);
  // The SOAP form puts the elements directly into the value element, with no href and no record.
  // The simple form names its root after the member, "Items", since no root name was set.
  const struct {
    uint32_t form;
    const char* start;
  } forms[] = {
      {0, "<?xml version=\"1.0\"?>\r\n<DOCUMENT xmlns:SOAP_ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">\r\n"
          "\t<value>\r\n\t\t<Gadget>\r\n\t\t\t<Size>7</Size>\r\n"},
      {kXmlSimpleForm, "<?xml version=\"1.0\"?>\r\n<Items>\r\n\t<Gadget>\r\n\t\t<Size>7</Size>\r\n"},
  };
  for (const auto& f : forms) {
    {
      CXmlSerializer writer(nullptr, &error, kSerializeXml | f.form);
      ASSERT_TRUE(writer.bSerializeVariable(ref, &buffer)) << error.nCode;
    }
    const std::string text = Text(buffer);
    EXPECT_EQ(text.rfind(f.start, 0), 0u) << text;
    EXPECT_TRUE(bXmllintAccepts(text)) << text;
    std::vector<CInstance*> before = list.items;
    // The extra references keep the old Gadgets in memory during the read. A new Gadget can then
    // not be created at the address of an old one, so comparing pointers reliably tells new
    // objects from old. They are dropped at the end of each pass.
    for (CInstance* i : before) i->AddRef();
    {
      CXmlSerializer reader(nullptr, &error, kSerializeXml | f.form);
      reader.SetClassResolver(&resolver);
      ASSERT_TRUE(reader.bDeserializeVariable(&buffer, ref)) << error.nCode;
    }
    ASSERT_NO_FATAL_FAILURE(ExpectReadBackAnew(list.items, before, {7, 9}));
    for (CInstance* i : before) CInstance::Release(i, 0, nullptr, nullptr);
  }
  ref->Release();
  CInstance::Release(owner, 0, nullptr, nullptr);
  UnregisterCollectionMembers(shelf);
  list.nDeleteAll(nullptr, nullptr);
}

// Lists, queues and stacks of integers, in both forms.
TEST_F(XmlSerializer, ContainersWriteTheirItemsAndReadBackInOrder) {
  for (const int32_t kind : {kSequenceList, kSequenceQueue, kSequenceStack}) {
    for (const uint32_t form : {0u, uint32_t(kXmlSimpleForm)}) {
      CClassDescription* shape = NewStructure(u"S");
      AddMember(shape, u"Items", CValueType(kVtMemberObject, 0));
      Finish(shape);
      CValueType type(kVtStructure, 0);
      type.SetDescription(shape);
      std::vector<uint8_t> from(shape->m_nInstanceSize), to(shape->m_nInstanceSize);
      CSequenceContainer* source = CSequenceContainer::pCreate(kind, CValueType(8, 0));
      // The read fills the container that is already in the place, so the target needs the right
      // kind and element type beforehand. The test goes on using its own pointer afterwards, which
      // works only because the container is not exchanged.
      CSequenceContainer* target = CSequenceContainer::pCreate(kind, CValueType(8, 0));
      CTypedValue values[3];
      for (int i = 0; i < 3; ++i) values[i].SetInt32(10 * (i + 1));
      ASSERT_TRUE(source->bAddItems(values, 3, false, nullptr, &error));
      // The target starts with a 10. If the read added to it instead of replacing it, the walk
      // below would give 10, 10, 20, 30 and not 10, 20, 30.
      ASSERT_TRUE(target->bAddItems(values, 1, false, nullptr, &error));  // replaced by the read
      StoreStorage(MemberAt(shape, from.data(), u"Items"), source);
      StoreStorage(MemberAt(shape, to.data(), u"Items"), target);

      ASSERT_TRUE(Write(from.data(), type, form)) << error.nCode;
      const std::string text = Text(buffer);
      EXPECT_TRUE(bXmllintAccepts(text)) << text;
      std::string items;
      // The expected text is built by walking the source, so the test does not need to know which
      // end of a queue or stack comes first. The lambda captures nothing, and the plus sign turns
      // it into a plain function pointer; the string reaches it through `user`.
      source->bVisit(+[](void* user, void* storage, const CValueType&) noexcept {
        *static_cast<std::string*>(user) += "<item>" + std::to_string(LoadStorage<int32_t>(storage)) + "</item>";
        return true;
      }, &items);
      std::string flat;
      // Tabs and line ends are removed because the two forms indent differently. The items are
      // plain integers, so no content is lost and one expected string fits both forms.
      for (char ch : text)
        if (ch != '\t' && ch != '\r' && ch != '\n') flat += ch;
      EXPECT_NE(flat.find("<Items>" + items + "</Items>"), std::string::npos) << flat;

      ASSERT_TRUE(Read(to.data(), type, form)) << error.nCode;
      std::string read;
      target->bVisit(+[](void* user, void* storage, const CValueType&) noexcept {
        *static_cast<std::string*>(user) += "<item>" + std::to_string(LoadStorage<int32_t>(storage)) + "</item>";
        return true;
      }, &read);
      // Both strings come from the same kind of walk, so equal strings mean the same items in the
      // same order. This is what a stack would fail if its items were pushed back in the order
      // they were written from the top.
      EXPECT_EQ(read, items) << kind << " " << form;
      source->Release();
      target->Release();
      type.Release();
    }
  }
}

}  // namespace
