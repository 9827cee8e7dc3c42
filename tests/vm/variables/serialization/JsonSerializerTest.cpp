// The JSON form: exact round trips of simple kinds, arrays and instances;
// the text checked by an independent parser; kinds and shapes that must be
// refused in both directions.
#include "vm/variables/serialization/JsonSerializer.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "tests/vm/variables/serialization/SerializationSupport.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/arrays/StructStorage.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/serialization/ComponentJsonForm.h"
#include "vm/variables/serialization/JsonOwnForm.h"
#include "vm/variables/serialization/SerializerErrors.h"
#include "vm/variables/serialization/SerializerInterfaces.h"
#include "vm/variables/storage/StructInstance.h"

using namespace sertest;
using namespace testclasses;

namespace {

// Runs CJsonSerializer in both directions over structures built at run time and checks the text,
// the values read back and the error left behind. The fixture holds one root type, one buffer and
// one error: Write fills the buffer from storage and Read fills storage from the buffer, so the
// two in a row make a round trip, while ReadText puts its own text in the buffer first. Derived
// fixtures call the base SetUp and then lay out instances, arrays, structure references or a
// component's object. Written text is compared byte for byte, or through Python where only its
// meaning counts.
std::string FullText(const CXError& error) {
  char16_t* text = nullptr;
  error.BuildFullText(&text, 0);
  std::string narrow;
  // ASCII is kept and any other UTF-16 unit becomes a question mark, so an accented letter shows
  // as one and an emoji as two. That is enough for a test message.
  for (const char16_t* p = text; p && *p; ++p) narrow.push_back(*p < 128 ? char(*p) : '?');
  HStrFree(&text);
  return narrow;
}

std::string Text(const CBytesVariable& v) { return std::string(v.bytes.begin(), v.bytes.end()); }

// What python3's json module reads from the text, dumped in its canonical form.
std::string PythonReading(const std::string& json) {
  // mkstemp writes the name it chose over the six X's, so this has to be a writable array and not
  // a pointer to a literal.
  char path[] = "/tmp/kp_json_XXXXXX";
  const int fd = mkstemp(path);
  // The failure is returned as text and so turns up in the caller's comparison.
  if (fd < 0) return "mkstemp failed";
  FILE* f = fdopen(fd, "w");
  std::fwrite(json.data(), 1, json.size(), f);
  // Closing flushes the text to the file before Python opens it, and closes fd as well.
  std::fclose(f);
  const std::string command = std::string("python3 -c 'import json,sys; print(json.dumps(json.load(open(sys.argv[1])), "
                                          "sort_keys=True, ensure_ascii=True))' ") + path;
  std::string out;
  // If no pipe can be opened the result stays empty, which equals none of the expected texts.
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    pclose(p);
  }
  std::remove(path);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

class JsonSerializer : public ::testing::Test {
 protected:
  // A factory is made and freed at once to find out, with a readable reason, whether one can be
  // had at all. Write and Read each ask for a factory of their own.
  void SetUp() override { ASSERT_NE(factory = NewFactory(), nullptr) << dlerror(); factory->Free(); }
  // The order matters: members are freed while the class descriptions still tell their offsets and
  // types, then the root type that may refer to a description is released, and the classes go
  // last.
  void TearDown() override {
    for (auto& [scope, data] : storages) FreeMembers(scope, data->data());
    type.Release();
    Free(classes);
  }
  // The class is remembered for TearDown, so a test does not free it. Members are added
  // afterwards, and Finish is called before storage is laid out from it.
  CClassDescription* NewStructure(const std::u16string& name, std::vector<CClassDescription*> bases = {}) {
    classes.push_back(NewClass(name, bases));
    return classes.back();
  }
  // The root becomes an empty dynamic array, stored in slot, of structures
  // Row { Id, Name }.
  void EmptyRowArray(CClassDescription** row, uint8_t* slot) {
    *row = NewStructure(u"Row");
    AddMember(*row, u"Id", CValueType(8, 0));
    AddMember(*row, u"Name", CValueType(16, 0));
    Finish(*row);
    CValueType rowType(kVtStructure, 0);
    rowType.SetDescription(*row);
    CArray* rows = pNewArray(kArrayInstantiated, rowType);
    rowType.Release();
    // One dimension of size zero gives an array object without elements, which is not the same as
    // a null array pointer.
    const int32_t none = 0;
    // Stored before the dimensions are set: a failing assertion leaves this function at once, and
    // the slot then already holds the array.
    StoreStorage(slot, rows);
    ASSERT_TRUE(rows->bInitDimensions(1, &none, kArrayInstantiated, nullptr, nullptr, &error));
    type.Release();
    type = CValueType(kVtDynamicArray, 0);
  }
  // Storage for one value of the structure, its members freed at the end.
  uint8_t* Storage(CClassDescription* scope) {
    // The block starts as zeros. The pointer returned stays good when later calls make the list
    // grow, since growth moves the owners and not the bytes.
    storages.emplace_back(scope, std::make_unique<std::vector<uint8_t>>(scope->m_nInstanceSize, 0));
    return storages.back().second->data();
  }
  // Frees the members by kind, leaving the block itself to its owner. Instances are let go through
  // their slot and arrays through Release; other kinds go to FreeStorageForType.
  void FreeMembers(CClassDescription* scope, uint8_t* data) {
    for (CVariableEntry* v : scope->m_variables) {
      // Offsets of a class's own members count from the end of its base part.
      uint8_t* p = data + scope->m_nBasePartSize + v->nOffset;
      // The mask clears bit 0x100, so a code compares equal with and without it: 0x111 and 0x011
      // both give 0x011.
      const uint16_t code = v->type.nCode() & 0xfeff;
      if (code == kVtClassInstance) CObjectSlot(p).bAssignUnchecked(nullptr, nullptr, nullptr);
      else if (code == kVtDynamicArray) {
        if (CArray* a = LoadStorage<CArray*>(p)) a->Release(nullptr);
        // The pointer is cleared after the release, so a later look at this slot finds no array.
        StoreStorage<CArray*>(p, nullptr);
      } else FreeStorageForType(v->type, p);
    }
  }
  // Sets the root type for later runs. The old type is released first, so one test can call this
  // for several structures in turn.
  void Root(CClassDescription* scope) {
    type.Release();
    type = CValueType(kVtStructure, 0);
    type.SetDescription(scope);
  }
  // Each run gets a new serializer over the shared buffer, type and error. The error is not
  // cleared here, unlike in ReadText, so a test that writes after a failure and looks at the code
  // resets it itself.
  bool Write(const void* from) {
    CJsonSerializer writer(nullptr, &error, kSerializeJson, NewFactory());
    return writer.bSerialize(from, type, &buffer);
  }
  bool Read(void* to) {
    CJsonSerializer reader(nullptr, &error, kSerializeJson, NewFactory());
    return reader.bDeserialize(&buffer, to, type);
  }
  // The error is cleared first, so a code found after a failed read comes from that read. The
  // buffer is replaced, so a test that still needs the text of an earlier Write has to copy it
  // before this call.
  bool ReadText(const std::string& json, void* to) {
    buffer.bytes.assign(json.begin(), json.end());
    error.Reset();
    return Read(to);
  }

  IJsonFactory* factory = nullptr;
  std::vector<CClassDescription*> classes;
  // Each block is kept with the class that describes it, which is how TearDown finds the members
  // to free.
  std::vector<std::pair<CClassDescription*, std::unique_ptr<std::vector<uint8_t>>>> storages;
  CValueType type;
  CBytesVariable buffer;
  CXError error;
};

// One simple kind: the member's name, its type code, and a function that fills a typed value with
// a sample.
struct SScalarCase {
  const char16_t* name;
  uint16_t code;
  void (*make)(CTypedValue*);
};

// In binary the sum is 0.30000000000000004 and not 0.3, so a writer that gives too few digits is
// caught.
void Real(CTypedValue* v) { v->SetType(12); const double d = 0.1 + 0.2; std::memcpy(v->pData(), &d, 8); }
// The value is about -1.23e-297: a negative number with a three-digit negative exponent.
void Tiny(CTypedValue* v) { v->SetType(12); const double d = -1234.5678e-300; std::memcpy(v->pData(), &d, 8); }
void Single(CTypedValue* v) { v->SetType(11); const float f = 3.1415927f; std::memcpy(v->pData(), &f, 4); }
// The amount has 18 significant digits, more than a double can keep, so it has to travel as a
// decimal. It is made from text for the same reason.
void Money(CTypedValue* v) { v->SetString(u"-123456789012.345678"), v->nConvert(10, 0, nullptr); }
void Cents(CTypedValue* v) { v->SetString(u"0.05"), v->nConvert(10, 0, nullptr); }
// Minus one day, one hour, one minute, one second and one millisecond: 86400000 + 3600000 + 60000
// + 1000 + 1 = 90061001, so every unit plays a part.
void Span(CTypedValue* v) { v->SetType(27); const int64_t ms = -90061001; std::memcpy(v->pData(), &ms, 8); }
void Moment(CTypedValue* v) {
  v->SetType(26);
  const uint8_t bytes[8] = {29, 2, 0xE8, 0x07, 0x0F, 0x27, 0x00, 0x00};  // 2024-02-29, 9999 ms
  std::memcpy(v->pData(), bytes, 8);
}
void Day(CTypedValue* v) { v->SetString(u"20240229"), v->nConvert(24, 0, nullptr); }
// The last millisecond of a day, 23:59:59.999.
void Hour(CTypedValue* v) { v->SetString(u"235959999"), v->nConvert(25, 0, nullptr); }
// Mixes a quote and a backslash, control characters with a short escape, one without (\x01), a
// slash that JSON lets stand as it is, and a character that takes two UTF-16 units. The \x01 ends
// where the next backslash begins.
void Wide(CTypedValue* v) { v->SetString(u"caf\u00e9 \"/\\\b\t\n\f\r\x01\u20ac\U0001F600"); }
void Ansi(CTypedValue* v) { v->SetAnsiText("plain text"); }
// Integers of up to 19 characters: longer ones reach the test as numerics
// made by the other copy of the machine, which this copy cannot read.
void Big(CTypedValue* v) { v->SetInt64(-922337203685477580); }
void Flag(CTypedValue* v) { v->SetBoolean(1); }
// One below the range of a signed byte, so a value cut to eight bits would come back as 127.
void Small(CTypedValue* v) { v->SetInt32(-129), v->nConvert(7, 0, nullptr); }
// The largest signed 64-bit value, which has 19 digits and so still fits the limit given above.
void Unsigned(CTypedValue* v) { v->SetInt64(9223372036854775807), v->nConvert(5, 0, nullptr); }

// Values are stored and found again by member name, so the names must differ within the table.
const SScalarCase kScalarCases[] = {
    {u"Real", 12, Real},     {u"Tiny", 12, Tiny},   {u"Single", 11, Single},  {u"Money", 10, Money},
    {u"Cents", 10, Cents},   {u"Span", 27, Span},   {u"Moment", 26, Moment},  {u"Day", 24, Day},
    {u"Hour", 25, Hour},     {u"Text", 16, Wide},   {u"Narrow", 19, Ansi},    {u"Big", 9, Big},
    {u"Flag", 1, Flag},      {u"Small", 7, Small},  {u"Unsigned", 5, Unsigned},
};

TEST_F(JsonSerializer, EverySimpleKindReadsBackExactly) {
  CClassDescription* shape = NewStructure(u"AllKinds");
  for (const SScalarCase& c : kScalarCases) AddMember(shape, c.name, CValueType(c.code, 0));
  Finish(shape);
  Root(shape);
  // Both blocks have the same layout, and the second starts as zeros, so a member the read passed
  // over would differ from its source.
  uint8_t* from = Storage(shape);
  uint8_t* to = Storage(shape);
  for (const SScalarCase& c : kScalarCases) {
    CTypedValue value;
    c.make(&value);
    Put(MemberAt(shape, from, c.name), MemberType(shape, c.name), value);
  }
  ASSERT_TRUE(Write(from)) << error.nCode;
  ASSERT_TRUE(Read(to)) << error.nCode << " " << Text(buffer);
  for (const SScalarCase& c : kScalarCases) {
    const CValueType& memberType = MemberType(shape, c.name);
    const CTypedValue a = Get(MemberAt(shape, from, c.name), memberType);
    const CTypedValue b = Get(MemberAt(shape, to, c.name), memberType);
    // Type and content are checked apart, since equal content under another type would still be a
    // loss. The message shows three characters of the name because the shortest names, Big and
    // Day, have no more.
    EXPECT_EQ(a.nType(), b.nType()) << std::string(c.name, c.name + 3);
    EXPECT_EQ(Content(a), Content(b)) << std::string(c.name, c.name + 3) << " in " << Text(buffer);
  }
}

// An independent parser reads the same numbers, texts and escapes.
TEST_F(JsonSerializer, TextIsJsonThatPythonReadsToTheSameValues) {
  CClassDescription* shape = NewStructure(u"Sample");
  const SScalarCase cases[] = {{u"Text", 16, Wide}, {u"Real", 12, Real}, {u"Big", 9, Big},
                               {u"Day", 24, Day},   {u"Span", 27, Span}, {u"Flag", 1, Flag}};
  for (const SScalarCase& c : cases) AddMember(shape, c.name, CValueType(c.code, 0));
  // JSON has no notation for infinities and not-a-number values; both are expected as null.
  AddMember(shape, u"Infinite", CValueType(12, 0));
  AddMember(shape, u"NotANumber", CValueType(11, 0));
  Finish(shape);
  Root(shape);
  uint8_t* from = Storage(shape);
  for (const SScalarCase& c : cases) {
    CTypedValue value;
    c.make(&value);
    Put(MemberAt(shape, from, c.name), MemberType(shape, c.name), value);
  }
  StoreStorage<double>(MemberAt(shape, from, u"Infinite"), -HUGE_VAL);
  StoreStorage<float>(MemberAt(shape, from, u"NotANumber"), std::nanf(""));
  ASSERT_TRUE(Write(from)) << error.nCode;
  EXPECT_EQ(PythonReading(Text(buffer)),
            "{\"Big\": -922337203685477580, \"Day\": \"2024-02-29\", \"Flag\": true, \"Infinite\": null, "
            "\"NotANumber\": null, \"Real\": 0.30000000000000004, \"Span\": -90061001, "
            "\"Text\": \"caf\\u00e9 \\\"/\\\\\\b\\t\\n\\f\\r\\u0001\\u20ac\\ud83d\\ude00\"}")
      << Text(buffer);
}

TEST_F(JsonSerializer, VariantsWriteTheirValueAndNullReadsBackEmpty) {
  CClassDescription* shape = NewStructure(u"Loose");
  AddMember(shape, u"A", CValueType(kTypeVariant, 0));
  AddMember(shape, u"B", CValueType(kTypeVariant, 0));
  Finish(shape);
  Root(shape);
  uint8_t* from = Storage(shape);
  uint8_t* to = Storage(shape);
  // The variants are initialised in both blocks before anything is put into them; the zero bytes
  // of a new block are not relied on.
  for (uint8_t* data : {from, to})
    for (const char16_t* name : {u"A", u"B"}) InitStorageForType(MemberAt(shape, data, name), MemberType(shape, name));
  CTypedValue text;
  text.SetString(u"x\ty");
  PutVariant(MemberAt(shape, from, u"A"), text);
  // The destination's B starts with a text, so finding it empty after the read shows that the null
  // cleared it and was not merely skipped.
  PutVariant(MemberAt(shape, to, u"B"), text);
  ASSERT_TRUE(Write(from)) << error.nCode;
  EXPECT_EQ(Text(buffer), "{ \"A\":\"x\\ty\", \"B\":null }");
  ASSERT_TRUE(Read(to)) << error.nCode;
  const CTypedValue a = Get(MemberAt(shape, to, u"A"), MemberType(shape, u"A"));
  EXPECT_EQ(Content(a), Content(text));
  EXPECT_TRUE(Get(MemberAt(shape, to, u"B"), MemberType(shape, u"B")).bIsEmpty());
}

// A holder of an array object of integers, a nested structure with a base
// part, and two instance members.
class JsonComposites : public JsonSerializer {
 protected:
  // Built from the inside out: Leaf derives from Node, and Holder refers to Leaf. Value lies in
  // Leaf's base part, so a test that sets or checks it goes through the base as well.
  void SetUp() override {
    JsonSerializer::SetUp();
    node = NewStructure(u"Node");
    AddMember(node, u"Value", CValueType(8, 0));
    Finish(node);
    leaf = NewStructure(u"Leaf", {node});
    AddMember(leaf, u"Extra", CValueType(16, 0));
    Finish(leaf);
    holder = NewStructure(u"Holder");
    CValueType ref(kVtClassInstance, 0);
    ref.SetDescription(leaf);
    AddMember(holder, u"First", ref);
    AddMember(holder, u"Second", ref);
    ref.Release();
    Finish(holder);
    Root(holder);
    from = Storage(holder);
    to = Storage(holder);
  }
  // The caller owns a reference to the result and gives it back with CInstance::Release once the
  // slots it was stored in hold their own.
  CInstance* NewLeaf(int32_t value) {
    CInstance* instance = CInstance::pCreate(leaf, nullptr, u"x", &error);
    // Two steps lead to Value: from the start of the object to Leaf's data, and from there by the
    // offset of its first base to the Node part.
    uint8_t* data = instance->pDataBase() + leaf->nDataDisplacement();
    StoreStorage<int32_t>(MemberAt(node, data + leaf->m_bases[0].nOffset, u"Value"), value);
    return instance;
  }
  void Store(const char16_t* name, CInstance* instance) {
    ASSERT_TRUE(CObjectSlot(MemberAt(holder, from, name)).bAssignUnchecked(instance, nullptr, nullptr));
  }
  CInstance* Slot(uint8_t* data, const char16_t* name) { return CObjectSlot(MemberAt(holder, data, name)).pInstance(); }
  int32_t ValueOf(CInstance* instance) {
    uint8_t* data = instance->pDataBase() + leaf->nDataDisplacement();
    return LoadStorage<int32_t>(MemberAt(node, data + leaf->m_bases[0].nOffset, u"Value"));
  }
  CClassDescription* node = nullptr;
  CClassDescription* leaf = nullptr;
  CClassDescription* holder = nullptr;
  uint8_t* from = nullptr;
  uint8_t* to = nullptr;
};

TEST_F(JsonComposites, InstancesAreObjectsWithBaseMembersFlattenedAndNullStaysNull) {
  CInstance* one = NewLeaf(41);
  Store(u"First", one);
  // The slot keeps the instance alive from here on.
  CInstance::Release(one, 0, nullptr, nullptr);
  ASSERT_TRUE(Write(from)) << error.nCode;
  // Value comes first because base members precede the class's own in the same object. Extra was
  // not set and is written as an empty text, while an instance slot without an object gives null.
  EXPECT_EQ(Text(buffer), "{ \"First\":{ \"Value\":41, \"Extra\":\"\" }, \"Second\":null }");
  ASSERT_TRUE(Read(to)) << error.nCode;
  ASSERT_NE(Slot(to, u"First"), nullptr);
  // Both instances are alive here, so different addresses prove that the read made a new one.
  EXPECT_NE(Slot(to, u"First"), Slot(from, u"First"));
  EXPECT_EQ(Slot(to, u"First")->pDescription(), leaf);
  EXPECT_EQ(ValueOf(Slot(to, u"First")), 41);
  EXPECT_EQ(Slot(to, u"Second"), nullptr);
  // A JSON null into an instance member releases what it held.
  ASSERT_TRUE(ReadText("{ \"First\": null }", to)) << error.nCode;
  EXPECT_EQ(Slot(to, u"First"), nullptr);
}

// Both slots hold the same object. JSON cannot say that two members share one, so the write fails
// instead of giving the object twice.
TEST_F(JsonComposites, InstanceMetTwiceFailsTheWrite) {
  CInstance* shared = NewLeaf(1);
  Store(u"First", shared);
  Store(u"Second", shared);
  CInstance::Release(shared, 0, nullptr, nullptr);
  EXPECT_FALSE(Write(from));
  EXPECT_EQ(error.nCode, int32_t(kErrSerializeBadInput));
}

// The member first differs from First in case only, so its object is passed over and First stays
// null. In Second the same rule skips 9 under value and takes 7 under Value. Other shows that an
// unknown member is skipped whole, nested array and object included.
TEST_F(JsonComposites, NamesMatchExactlyAndUnknownMembersAreIgnored) {
  ASSERT_TRUE(ReadText("{ \"first\": { \"Value\": 5 }, \"Other\": [1, {}], \"Second\": { \"value\": 9, \"Value\": 7 } }",
                       to)) << error.nCode;
  EXPECT_EQ(Slot(to, u"First"), nullptr);
  ASSERT_NE(Slot(to, u"Second"), nullptr);
  EXPECT_EQ(ValueOf(Slot(to, u"Second")), 7);
}

TEST_F(JsonComposites, OneNameMeansEachScopesOwnMember) {
  // "Value" is a base member of the instances but no member of the holder:
  // a name met in one scope never picks a member in another.
  const char* texts[] = {
      "{ \"First\": { \"Value\": 5 }, \"Second\": { \"Extra\": \"b\", \"Value\": 7 }, \"Value\": 3 }",
      "{ \"Value\": 3, \"First\": { \"Value\": 5 }, \"Second\": { \"Value\": 7, \"Extra\": \"b\" } }",
  };
  // The outer Value comes last in one text and first in the other, and Extra changes sides too, so
  // neither order may lead to 3 in an instance. Both texts are read into the same destination.
  for (const char* json : texts) {
    ASSERT_TRUE(ReadText(json, to)) << json << " " << error.nCode;
    ASSERT_NE(Slot(to, u"First"), nullptr) << json;
    ASSERT_NE(Slot(to, u"Second"), nullptr) << json;
    EXPECT_EQ(ValueOf(Slot(to, u"First")), 5) << json;
    EXPECT_EQ(ValueOf(Slot(to, u"Second")), 7) << json;
  }
}

TEST_F(JsonComposites, BadShapesAreRefusedWithTheirErrors) {
  struct SCase {
    const char* json;
    uint32_t error;
  };
  // A wrong root is reported as such, while a failure inside a member surfaces as
  // kErrJsonMemberFailed, also from one level further down. Null suits an instance member but is
  // no value for the integer Value. A text that ends too early gives 40129.
  const SCase cases[] = {
      {"[ 1, 2 ]", kErrJsonNotObject},
      {"{ \"First\": 3 }", kErrJsonMemberFailed},
      {"{ \"First\": { \"Value\": [ 1 ] } }", kErrJsonMemberFailed},
      {"{ \"First\": { \"Value\": null } }", kErrJsonMemberFailed},
      {"{ \"First\": { \"Value\": 1 ", 40129},
  };
  for (const SCase& c : cases) {
    EXPECT_FALSE(ReadText(c.json, to)) << c.json;
    EXPECT_EQ(error.nCode, int32_t(c.error)) << c.json;
  }
}

// Reading is checked against the whole text first: a damaged text changes
// nothing, and its error wins over what the values would have failed on.
TEST_F(JsonComposites, DamagedTextLeavesTheDestinationAsItWas) {
  // Sets the state each damaged text must leave alone: First holding 5 and Second null. Every text
  // below starts with members that would change one of them if values were stored while the text
  // was still being checked.
  ASSERT_TRUE(ReadText("{ \"First\": { \"Value\": 5 } }", to)) << error.nCode;
  CInstance* first = Slot(to, u"First");
  const char* texts[] = {
      "{ \"First\": { \"Value\": 6 }, \"Second\": { \"Value\": 7 } ",
      "{ \"First\": null, \"Second\": 3 ]",
      "{ \"Second\": { \"Value\": 7 } }x",
      "{ \"Second\": { \"Value\": 7 }",       // one byte short
      "{ \"Second\": { \"Value\": 7 } , }",   // a member short after its comma
      "{ \"Second\": { \"Value\": } }",       // one value short
      "{ \"Second\": { \"Value\": 7 } , \"Fir }",  // a name short of its closing quote
  };
  for (const char* json : texts) {
    EXPECT_FALSE(ReadText(json, to)) << json;
    // In the second text the 3 given for Second would by itself be a member failure, but the
    // square bracket that ends the object decides the error.
    EXPECT_EQ(error.nCode, 40129) << json;
    // The same address as before, so the instance was not replaced by another with equal values.
    EXPECT_EQ(Slot(to, u"First"), first) << json;
    EXPECT_EQ(ValueOf(first), 5) << json;
    EXPECT_EQ(Slot(to, u"Second"), nullptr) << json;
  }
}

// A class holding a member of its own class nests as deep as the text.
TEST_F(JsonSerializer, NestingIsBoundedButSkippedValuesAreNot) {
  CClassDescription* chain = NewStructure(u"Chain");
  CValueType ref(kVtClassInstance, 0);
  // The class refers to itself before it is finished, so a single description serves every level.
  ref.SetDescription(chain);
  AddMember(chain, u"Next", ref);
  AddMember(chain, u"Depth", CValueType(8, 0));
  ref.Release();
  Finish(chain);
  Root(chain);
  uint8_t* to = Storage(chain);
  // With depth 2 this gives { "Depth": 0, "Next": { "Depth": 1, "Next": null}}: each level carries
  // its own number, and the innermost Next is null.
  const auto nested = [](int depth) {
    std::string json;
    for (int i = 0; i < depth; ++i) json += "{ \"Depth\": " + std::to_string(i) + ", \"Next\": ";
    return json + "null" + std::string(depth, '}');
  };
  ASSERT_TRUE(ReadText(nested(60), to)) << FullText(error);
  CInstance* deepest = CObjectSlot(MemberAt(chain, to, u"Next")).pInstance();
  // Level 0 is the storage itself, so the walk starts with the instance in its Next, which must
  // hold depth 1. After the 59 instances the last Next is null.
  for (int i = 1; i < 60; ++i) {
    ASSERT_NE(deepest, nullptr) << i;
    uint8_t* data = deepest->pDataBase() + chain->nDataDisplacement();
    EXPECT_EQ(LoadStorage<int32_t>(MemberAt(chain, data, u"Depth")), i);
    deepest = CObjectSlot(MemberAt(chain, data, u"Next")).pInstance();
  }
  EXPECT_EQ(deepest, nullptr);
  // 60 levels are read and 70 are refused, so the bound lies somewhere between; the test does not
  // pin it down. The error comes out as that of a failed member.
  EXPECT_FALSE(ReadText(nested(70), to));
  EXPECT_EQ(error.nCode, int32_t(kErrJsonMemberFailed));
  // Values of members that match nothing are passed over at any depth.
  const std::string ignored = "{ \"Depth\": 1, \"Other\": " + std::string(500, '[') + std::string(500, ']') + " }";
  // The 500 open brackets go far beyond the depth refused above, and Depth, which stands before
  // them, must still be stored.
  ASSERT_TRUE(ReadText(ignored, to)) << FullText(error);
  EXPECT_EQ(LoadStorage<int32_t>(MemberAt(chain, to, u"Depth")), 1);
}

// Arrays of real numbers held as array objects, the way a declared array
// member is initialised.
class JsonArrays : public JsonSerializer {
 protected:
  void SetUp() override {
    JsonSerializer::SetUp();
    shape = NewStructure(u"Lists");
    AddMember(shape, u"Numbers", CValueType(kVtDynamicArray, 0));
    Finish(shape);
    Root(shape);
    from = Storage(shape);
    to = Storage(shape);
    // Both blocks get a one-dimensional array of doubles without elements, so a test can give
    // either side the size it needs.
    for (uint8_t* data : {from, to}) {
      CArray* numbers = pNewArray(kArrayInstantiated, CValueType(12, 0));
      const int32_t none = 0;
      ASSERT_TRUE(numbers->bInitDimensions(1, &none, kArrayInstantiated, nullptr, nullptr, &error));
      StoreStorage(MemberAt(shape, data, u"Numbers"), numbers);
    }
  }
  // The pointer is loaded anew on each call, because a read can leave the slot without an array.
  CArray* Numbers(uint8_t* data) { return LoadStorage<CArray*>(MemberAt(shape, data, u"Numbers")); }
  // The array itself as the root, so its own errors are not wrapped in a
  // member's.
  void ArrayRoot() {
    type.Release();
    type = CValueType(kVtDynamicArray, 0);
  }
  CClassDescription* shape = nullptr;
  uint8_t* from = nullptr;
  uint8_t* to = nullptr;
};

TEST_F(JsonArrays, OneDimensionReadsBackToTheJsonCount) {
  const int32_t three = 3;
  ASSERT_TRUE(Numbers(from)->bRedimension(1, &three, nullptr, &error));
  const double values[3] = {0, -1.5, 1e300};
  for (uint32_t i = 0; i < 3; ++i) StoreStorage<double>(Numbers(from)->pElementAtLinear(i), values[i]);
  // The destination starts with five elements, more than the three that will be read, so the read
  // has to shrink it.
  const int32_t five = 5;
  ASSERT_TRUE(Numbers(to)->bRedimension(1, &five, nullptr, &error));
  ASSERT_TRUE(Write(from)) << error.nCode;
  // Python would print a number written with a decimal point as 0.0, so the plain 0 shows that
  // none was written. The form 1e+300 is Python's own.
  EXPECT_EQ(PythonReading(Text(buffer)), "{\"Numbers\": [0, -1.5, 1e+300]}") << Text(buffer);
  ASSERT_TRUE(Read(to)) << error.nCode;
  ASSERT_EQ(Numbers(to)->nCount(), 3u);
  // Compares all 24 bytes at once, which also shows that the elements lie next to each other.
  EXPECT_EQ(0, std::memcmp(Numbers(to)->pData(), values, sizeof values));
  // A JSON null leaves no array object.
  ASSERT_TRUE(ReadText("{ \"Numbers\": null }", to)) << error.nCode;
  EXPECT_EQ(Numbers(to), nullptr);
}

TEST_F(JsonArrays, TwoDimensionsAndNonArraysAreRefused) {
  // The array from SetUp is released here because its slot is about to be overwritten.
  Numbers(from)->Release(nullptr);
  CArray* square = pNewArray(kArrayInstantiated, CValueType(12, 0));
  const int32_t sizes[2] = {2, 2};
  ASSERT_TRUE(square->bInitDimensions(2, sizes, kArrayInstantiated, nullptr, nullptr, &error));
  StoreStorage(MemberAt(shape, from, u"Numbers"), square);
  EXPECT_FALSE(Write(from));
  EXPECT_EQ(error.nCode, int32_t(kErrJsonMultiDimension));
  // The two directions differ inside a member: the write above reports the dimensions themselves,
  // while the read wraps the cause in kErrJsonMemberFailed. With the array as the root, below,
  // both report the dimensions.
  EXPECT_FALSE(ReadText("{ \"Numbers\": [ 1 ] }", from));
  EXPECT_EQ(error.nCode, int32_t(kErrJsonMemberFailed));
  ArrayRoot();
  error.Reset();
  EXPECT_FALSE(Write(MemberAt(shape, from, u"Numbers")));
  EXPECT_EQ(error.nCode, int32_t(kErrJsonMultiDimension));
  EXPECT_FALSE(ReadText("[ 1 ]", MemberAt(shape, from, u"Numbers")));
  EXPECT_EQ(error.nCode, int32_t(kErrJsonMultiDimension));
  // This uses the other block, whose array has one dimension, so the error can only be about the
  // JSON object.
  EXPECT_FALSE(ReadText("{ }", MemberAt(shape, to, u"Numbers")));
  EXPECT_EQ(error.nCode, int32_t(kErrJsonNotArray));
}

// Every read starts the array afresh: elements take the JSON count, and a
// member an element's JSON leaves out is empty, not what was there before.
TEST_F(JsonSerializer, ArraysOfStructuresAreRefilledToTheJsonCount) {
  CClassDescription* row = nullptr;
  uint8_t slot[4];
  // An assertion that fails inside the helper ends just the helper; this wrapper ends the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(EmptyRowArray(&row, slot));
  CArray* rows = nullptr;
  // The lambdas see rows by reference, so they follow when the pointer is loaded again after the
  // next read.
  const auto idAt = [&](uint32_t i) { return LoadStorage<int32_t>(MemberAt(row, rows->pElementAtLinear(i), u"Id")); };
  const auto nameAt = [&](uint32_t i) {
    CTypedValue name = Get(MemberAt(row, rows->pElementAtLinear(i), u"Name"), MemberType(row, u"Name"));
    const char16_t* text = nullptr;
    return name.nGetTextW(&text) == 0 && text ? std::u16string(text) : std::u16string();
  };
  ASSERT_TRUE(ReadText("[ { \"Id\": 1, \"Name\": \"a\" }, { \"Name\": \"b\", \"Id\": 2 }, { \"Id\": 3, \"Name\": \"c\" } ]",
                       slot)) << FullText(error);
  rows = LoadStorage<CArray*>(slot);
  ASSERT_EQ(rows->nCount(), 3u);
  EXPECT_EQ(idAt(1), 2);
  EXPECT_EQ(nameAt(2), u"c");
  // Two elements replace three. The first leaves out Name, which held "a", and the second leaves
  // out both members, which held 2 and "b"; all three must be back at 0 or empty.
  ASSERT_TRUE(ReadText("[ { \"Id\": 7 }, {} ]", slot)) << FullText(error);
  rows = LoadStorage<CArray*>(slot);
  ASSERT_EQ(rows->nCount(), 2u);
  EXPECT_EQ(idAt(0), 7);
  EXPECT_EQ(nameAt(0), u"");
  EXPECT_EQ(idAt(1), 0);
  EXPECT_EQ(nameAt(1), u"");
  ASSERT_TRUE(ReadText("[]", slot)) << FullText(error);
  // An empty JSON array keeps an array object with no elements, whereas a JSON null would leave
  // none.
  EXPECT_EQ(LoadStorage<CArray*>(slot)->nCount(), 0u);
  // The slot is a local of this test and unknown to TearDown, so the array has to be released
  // here.
  LoadStorage<CArray*>(slot)->Release(nullptr);
}

// Elements that exist before a read are kept in place, not rebuilt: each read
// must still give them the JSON's values and the initial value of every
// member the JSON leaves out, whether the count stays, grows or shrinks.
TEST_F(JsonSerializer, KeptStructureElementsLoseTheirOldMembers) {
  CClassDescription* row = nullptr;
  uint8_t slot[4];
  ASSERT_NO_FATAL_FAILURE(EmptyRowArray(&row, slot));
  CArray* rows = nullptr;
  struct SCase {
    const char* json;
    std::vector<int32_t> ids;
    std::vector<std::u16string> names;
  };
  // The cases run in order on the same array, each meeting what the one before left: the counts go
  // 3, 3, 3, 4, 1. In the second case the first element turns from 1 and "a" into 0 and "x", so
  // both a given and a missing member are seen to replace old content.
  const SCase cases[] = {
      {R"([ { "Id": 1, "Name": "a" }, { "Id": 2, "Name": "b" }, { "Id": 3, "Name": "c" } ])",
       {1, 2, 3}, {u"a", u"b", u"c"}},
      {R"([ { "Name": "x" }, { "Id": 5 }, {} ])", {0, 5, 0}, {u"x", u"", u""}},
      {R"([ { "Id": 9, "Name": "p" }, { "Name": "q" }, { "Id": 8, "Name": "r" } ])", {9, 0, 8}, {u"p", u"q", u"r"}},
      {R"([ { "Id": 6 }, {}, { "Name": "y" }, { "Id": 4, "Name": "z" } ])", {6, 0, 0, 4}, {u"", u"", u"y", u"z"}},
      {R"([ { "Name": "s" } ])", {0}, {u"s"}},
  };
  for (const SCase& c : cases) {
    ASSERT_TRUE(ReadText(c.json, slot)) << c.json << FullText(error);
    rows = LoadStorage<CArray*>(slot);
    ASSERT_EQ(rows->nCount(), c.ids.size()) << c.json;
    for (uint32_t i = 0; i < rows->nCount(); ++i) {
      uint8_t* element = rows->pElementAtLinear(i);
      EXPECT_EQ(LoadStorage<int32_t>(MemberAt(row, element, u"Id")), c.ids[i]) << c.json << " #" << i;
      CTypedValue name = Get(MemberAt(row, element, u"Name"), MemberType(row, u"Name"));
      const char16_t* text = nullptr;
      // The call must succeed, but a null pointer is accepted as an empty text.
      ASSERT_EQ(name.nGetTextW(&text), 0);
      EXPECT_EQ(std::u16string(text ? text : u""), c.names[i]) << c.json << " #" << i;
    }
  }
  LoadStorage<CArray*>(slot)->Release(nullptr);
}

TEST_F(JsonSerializer, KindsWithoutAJsonFormAreRefusedAndEightBitFormsAreRead) {
  CClassDescription* shape = NewStructure(u"Mixed");
  AddMember(shape, u"Payload", CValueType(28, 0));
  Finish(shape);
  Root(shape);
  // The refusal is reported as itself when writing, without the wrapping that a failed member gets
  // on reading.
  EXPECT_FALSE(Write(Storage(shape)));
  EXPECT_EQ(error.nCode, int32_t(kErrJsonKindRefused));

  CClassDescription* texts = NewStructure(u"Texts");
  AddMember(texts, u"Prefixed", CValueType(21, 12));
  AddMember(texts, u"Terminated", CValueType(23, 12));
  Finish(texts);
  Root(texts);
  uint8_t* to = Storage(texts);
  ASSERT_TRUE(ReadText("{ \"Prefixed\": \"abc\", \"Terminated\": \"d\\u00e9f\" }", to)) << FullText(error);

  // This form keeps its length in the byte before the characters: 3, then abc.
  EXPECT_EQ(to[0], 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(to + 1), 3), "abc");
  // The two bytes that UTF-8 would need become the single byte 0xE9. The literal is split because
  // \xe9f would be read as one longer hex escape.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(MemberAt(texts, to, u"Terminated"))), "d\xe9" "f");

  // As an assignment fills them: cut to the room, padded with spaces.
  CClassDescription* narrow = NewStructure(u"Narrow");
  AddMember(narrow, u"Prefixed", CValueType(21, 2));
  AddMember(narrow, u"Padded", CValueType(22, 5));
  AddMember(narrow, u"Terminated", CValueType(23, 3));
  Finish(narrow);
  Root(narrow);
  to = Storage(narrow);
  // With room for 2, "abc" is cut to ab under a length byte of 2. With room for 5, "xy" gets three
  // spaces. With room for 3, "uvw" keeps uv, since the closing zero takes the third place.
  ASSERT_TRUE(ReadText(R"({ "Prefixed": "abc", "Padded": "xy", "Terminated": "uvw" })", to)) << FullText(error);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(MemberAt(narrow, to, u"Prefixed")), 3), "\x02" "ab");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(MemberAt(narrow, to, u"Padded")), 5), "xy   ");
  // The length is given explicitly, as the text would otherwise end before its zero.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(MemberAt(narrow, to, u"Terminated")), 3), std::string("uv\0", 3));
}

// A JSON value of the wrong shape for a simple element: nothing to convert.
TEST_F(JsonArrays, ObjectsArraysAndNullGiveNoValueForASimpleElement) {
  // With the array as the root, kErrJsonNoValue arrives as it is; inside a member it would be
  // replaced by the member's error.
  ArrayRoot();
  // The last text starts with a good element, so the check has to hold for later elements too and
  // not just for the first.
  for (const char* json : {"[ {} ]", "[ [ 1 ] ]", "[ null ]", "[ 1, { \"a\": 2 } ]"}) {
    EXPECT_FALSE(ReadText(json, MemberAt(shape, to, u"Numbers"))) << json;
    EXPECT_EQ(error.nCode, int32_t(kErrJsonNoValue)) << json;
  }
}

// Structure references: objects of the referenced structure's members, null
// for a null reference; reading makes the structure when it is missing.
class JsonStructRefs : public JsonSerializer {
 protected:
  // Both members of Refs refer to Point and start as null pointers, since new storage is zero.
  void SetUp() override {
    JsonSerializer::SetUp();
    point = NewStructure(u"Point");
    AddMember(point, u"X", CValueType(8, 0));
    AddMember(point, u"Label", CValueType(16, 0));
    Finish(point);
    holder = NewStructure(u"Refs");
    CValueType ref(kVtDynamicStructure, 0);
    ref.SetDescription(point);
    AddMember(holder, u"Here", ref);
    AddMember(holder, u"None", ref);
    ref.Release();
    Finish(holder);
    Root(holder);
    from = Storage(holder);
    to = Storage(holder);
  }
  // The structures are released and their slots cleared before the base class frees the storages
  // and the descriptions, so the base meets null pointers here.
  void TearDown() override {
    for (uint8_t* data : {from, to})
      for (const char16_t* name : {u"Here", u"None"}) {
        ReleaseStructureInstance(Ref(data, name), nullptr);
        StoreStorage<CStructInstance*>(MemberAt(holder, data, name), nullptr);
      }
    JsonSerializer::TearDown();
  }
  // The structure is initialised before its members are set, because Put stores into a member that
  // already exists. The reference of the new structure passes to the slot it is stored in;
  // StoreStorage itself counts nothing.
  CStructInstance* NewPoint(int32_t x, const char16_t* label) {
    CStructInstance* p = CStructInstance::pNew(point);
    EXPECT_TRUE(bInitStructure(point, p->pData(), u"p", nullptr, &error));
    StoreStorage<int32_t>(MemberAt(point, p->pData(), u"X"), x);
    CTypedValue text;
    text.SetString(label);
    Put(MemberAt(point, p->pData(), u"Label"), MemberType(point, u"Label"), text);
    return p;
  }
  CStructInstance* Ref(uint8_t* data, const char16_t* name) {
    return LoadStorage<CStructInstance*>(MemberAt(holder, data, name));
  }
  CClassDescription* point = nullptr;
  CClassDescription* holder = nullptr;
  uint8_t* from = nullptr;
  uint8_t* to = nullptr;
};

TEST_F(JsonStructRefs, ReferencesAreObjectsAndReadBackIntoNewStructures) {
  StoreStorage(MemberAt(holder, from, u"Here"), NewPoint(-3, u"a\"b"));
  ASSERT_TRUE(Write(from)) << FullText(error);
  EXPECT_EQ(Text(buffer), "{ \"Here\":{ \"X\":-3, \"Label\":\"a\\\"b\" }, \"None\":null }");
  // A structure already there is filled in place; a JSON null releases one.
  CStructInstance* kept = NewPoint(9, u"old");
  // The destination is the reverse of the source, None filled and Here null, so one read has to
  // make a structure and release another.
  StoreStorage(MemberAt(holder, to, u"None"), kept);
  ASSERT_TRUE(ReadText("{ \"Here\": { \"X\": -3, \"Label\": \"a\\\"b\" }, \"None\": null }", to)) << FullText(error);
  ASSERT_NE(Ref(to, u"Here"), nullptr);
  EXPECT_NE(Ref(to, u"Here"), Ref(from, u"Here"));
  EXPECT_EQ(LoadStorage<int32_t>(MemberAt(point, Ref(to, u"Here")->pData(), u"X")), -3);
  EXPECT_EQ(Content(Get(MemberAt(point, Ref(to, u"Here")->pData(), u"Label"), MemberType(point, u"Label"))),
            Content(Get(MemberAt(point, Ref(from, u"Here")->pData(), u"Label"), MemberType(point, u"Label"))));
  EXPECT_EQ(Ref(to, u"None"), nullptr);
  CStructInstance* here = Ref(to, u"Here");
  ASSERT_TRUE(ReadText("{ \"Here\": { \"X\": 4 } }", to)) << FullText(error);
  EXPECT_EQ(Ref(to, u"Here"), here);
  EXPECT_EQ(LoadStorage<int32_t>(MemberAt(point, here->pData(), u"X")), 4);
  EXPECT_FALSE(ReadText("{ \"Here\": [ 1 ] }", to));
  EXPECT_EQ(error.nCode, int32_t(kErrJsonMemberFailed));
}

// JSON has no references: one structure met twice fails the run with 2601.
TEST_F(JsonStructRefs, StructureMetTwiceFailsTheWrite) {
  CStructInstance* shared = NewPoint(1, u"s");
  // Two slots need two references: NewPoint gives one and this adds the other, so TearDown can
  // release each slot.
  shared->AddRef();
  StoreStorage(MemberAt(holder, from, u"Here"), shared);
  StoreStorage(MemberAt(holder, from, u"None"), shared);
  EXPECT_FALSE(Write(from));
  EXPECT_EQ(error.nCode, int32_t(kErrSerializeBadInput));
}

// Variants holding arrays, variant member trees (objects of their children,
// array nodes) and instances are written by the held value's own code and
// read back as trees and arrays of variants.
TEST_F(JsonSerializer, VariantsHoldingArraysTreesAndInstancesRoundTrip) {
  CClassDescription* item = NewStructure(u"Item");
  AddMember(item, u"N", CValueType(8, 0));
  Finish(item);
  CClassDescription* shape = NewStructure(u"Held");
  for (const char16_t* name : {u"List", u"Tree", u"Object"}) AddMember(shape, name, CValueType(kTypeVariant, 0));
  Finish(shape);
  Root(shape);
  uint8_t* from = Storage(shape);
  for (const char16_t* name : {u"List", u"Tree", u"Object"})
    InitStorageForType(MemberAt(shape, from, name), MemberType(shape, name));
  PutVariant(MemberAt(shape, from, u"List"),
             ArrayInVariant(CValueType(8, 0), 3, [](uint8_t* p, int32_t i) { StoreStorage<int32_t>(p, i * 10); }, &error));
  // { "n": 1, "sub": { "t": "x" }, "arr": [ 2, "y" ] }
  CVariantMember* root = CVariantMember::pNewRoot();
  // Makes the child when the parent has none of that name. The reference it returns is given back
  // in the loop after the tree is complete.
  const auto child = [](CVariantMember* parent, const char16_t* name) {
    return parent->pLookup(name, true, kLookupCreateAttached);
  };
  CTypedValue value;
  CVariantMember* n = child(root, u"n");
  value.SetInt32(1);
  n->SetValue(value);
  CVariantMember* sub = child(root, u"sub");
  CVariantMember* t = child(sub, u"t");
  value.SetString(u"x");
  t->SetValue(value);
  CVariantMember* arr = child(root, u"arr");
  // The node itself turns into an array and is returned, so arr stays the pointer to use.
  ASSERT_EQ(arr->pMakeArray(nullptr, &error), arr);
  CArray* elements = CArray::pFromTypedValue(arr->Value());
  const int32_t two = 2;
  // Sized before the elements are filled: without this there would be no places for 2 and "y".
  ASSERT_TRUE(elements->bRedimension(1, &two, nullptr, &error));
  value.SetInt32(2);
  PutVariant(elements->pElementAtLinear(0), value);
  value.SetString(u"y");
  PutVariant(elements->pElementAtLinear(1), value);
  // The value takes hold of the tree before the nodes are released below, so the tree lives on
  // when the test's own references are gone.
  root->StoreInValue(&value);
  PutVariant(MemberAt(shape, from, u"Tree"), value);
  for (CVariantMember* node : {n, sub, t, arr, root}) node->Release();
  CInstance* instance = CInstance::pCreate(item, nullptr, u"i", &error);
  StoreStorage<int32_t>(MemberAt(item, instance->pDataBase() + item->nDataDisplacement(), u"N"), 5);
  // The same order as for the tree: the value holds the instance before the test gives up its
  // reference.
  ASSERT_TRUE(bStoreInstanceInValue(instance, &value));
  CInstance::Release(instance, 0, nullptr, nullptr);
  PutVariant(MemberAt(shape, from, u"Object"), value);
  // Emptied so that the variant in storage, and not this local, is what keeps the instance.
  value = CTypedValue();

  ASSERT_TRUE(Write(from)) << FullText(error);
  // The instance appears as a plain object with its member N and no mention of its class, which is
  // why it can come back only as a tree.
  EXPECT_EQ(PythonReading(Text(buffer)),
            "{\"List\": [0, 10, 20], \"Object\": {\"N\": 5}, \"Tree\": {\"arr\": [2, \"y\"], \"n\": 1, \"sub\": {\"t\": \"x\"}}}")
      << Text(buffer);
  // Read back, JSON objects become variant trees and arrays arrays of
  // variants, which write the same text again.
  const std::string written = Text(buffer);
  uint8_t* to = Storage(shape);
  for (const char16_t* name : {u"List", u"Tree", u"Object"})
    InitStorageForType(MemberAt(shape, to, name), MemberType(shape, name));
  ASSERT_TRUE(Read(to)) << FullText(error);
  ASSERT_TRUE(Write(to)) << FullText(error);
  EXPECT_EQ(Text(buffer), written);
  // Object is missing from this text and keeps its earlier value, as the output below shows: a
  // member left out at the root is not reset, unlike one in an array element. The empty array and
  // the empty object must also stay distinct.
  ASSERT_TRUE(ReadText("{ \"Tree\": null, \"List\": [ [], {}, { \"a\": [ { \"b\": true } ] } ] }", to)) << FullText(error);
  ASSERT_TRUE(Write(to)) << FullText(error);
  EXPECT_EQ(PythonReading(Text(buffer)),
            "{\"List\": [[], {}, {\"a\": [{\"b\": true}]}], \"Object\": {\"N\": 5}, \"Tree\": null}")
      << Text(buffer);
  for (uint8_t* data : {from, to})
    for (const char16_t* name : {u"List", u"Tree", u"Object"})
      FreeStorageForType(MemberType(shape, name), MemberAt(shape, data, name));
}

// Gives a class a JSON form for the life of a test, failed assertions included.
struct SFormRegistration {
  // The form is registered by pointer and must outlive this object; the tests get that by
  // declaring the form first. The destructor removes whatever form the class then has and does not
  // bring back an earlier one.
  SFormRegistration(const CClassDescription* pClass, IOwnJsonForm* pForm) : pClass(pClass) { SetOwnJsonForm(pClass, pForm); }
  ~SFormRegistration() { SetOwnJsonForm(pClass, nullptr); }
  const CClassDescription* pClass;
};

// Objects (code 111) whose class has its own JSON form write their members
// through the form and read themselves from a JSON object's members; without
// one they are refused.
class CTestForm final : public IOwnJsonForm {
 public:
  // Shows the two ways a form can write a member: through the table, which takes name and value
  // together, and directly through the writer, where the name goes first and the value follows.
  // Any other answer returns before something is written.
  uint32_t nWriteOwnForm(CInstance*, IOwnFormSink* sink, IJsonMemberTable* table, CXError* error) noexcept override {
    format = sink->nFormatId();
    // A form that fails sets the error itself; when it answers that it has not written, the error
    // is left to the serializer.
    if (answer == kOwnFormFailed) SetSerializerError(error, kErrJsonNotArray);
    if (answer != kOwnFormWritten) return answer;
    CTypedValue value;
    value.SetInt32(7);
    if (!table->bWriteMember(u"Seven", value)) return kOwnFormFailed;
    auto* writer = static_cast<IJsonWriter*>(sink->pWriter());
    writer->WriteName(u"Raw");
    writer->bWriteString(u"r");
    return kOwnFormWritten;
  }
  // Notes the member names in the order they arrive and keeps a copy of the value of Seven, so the
  // test can look at both after the members are gone. With no such member the copy is empty.
  bool bReadOwnForm(CInstance*, IOwnFormSink* sink, CXError* error) noexcept override {
    auto* members = static_cast<CVariantMember*>(sink->pMembersRead());
    names.clear();
    for (int32_t i = 0; members && i < members->nChildCount(); ++i) names += members->pChild(i)->Name() + u";";
    CVariantMember* seven = members ? members->pLookup(u"Seven", true, kLookupOnly) : nullptr;
    seen = seven ? seven->Value() : CTypedValue();
    if (seven) seven->Release();
    if (answer == kOwnFormFailed) SetSerializerError(error, kErrJsonNotArray);
    return answer != kOwnFormFailed;
  }
  uint32_t answer = kOwnFormWritten;
  uint32_t format = 0;
  std::u16string names;
  CTypedValue seen;
};

TEST_F(JsonSerializer, ObjectsWithTheirOwnFormWriteAndReadThemselves) {
  CClassDescription* gadget = NewStructure(u"Gadget");
  Finish(gadget);
  CClassDescription* shape = NewStructure(u"Owner");
  AddMember(shape, u"Thing", CValueType(kVtNamedType, 0));
  Finish(shape);
  Root(shape);
  uint8_t* from = Storage(shape);
  CInstance* object = CInstance::pCreate(gadget, nullptr, u"g", &error);
  // Just the pointer is stored, without a count: the test holds the reference and clears the slot
  // before giving it up.
  StoreStorage(MemberAt(shape, from, u"Thing"), object);
  CTestForm form;
  // Starts without a form; it is here for its destructor, which takes away the form set in the
  // loops even if an assertion ends the test early.
  SFormRegistration registration(gadget, nullptr);
  struct SCase {
    bool bRegistered;
    uint32_t answer;
    const char* text;   // null: the write fails
    int32_t error;
  };
  // No form and a form that declines lead to the same refusal, while a form that fails has its own
  // error passed on unchanged.
  const SCase cases[] = {
      {true, kOwnFormWritten, "{ \"Thing\":{ \"Seven\":7, \"Raw\":\"r\" } }", 0},
      {false, kOwnFormWritten, nullptr, int32_t(kErrJsonKindRefused)},
      {true, kOwnFormNotDone, nullptr, int32_t(kErrJsonKindRefused)},
      {true, kOwnFormFailed, nullptr, int32_t(kErrJsonNotArray)},
  };
  for (const SCase& c : cases) {
    SetOwnJsonForm(gadget, c.bRegistered ? &form : nullptr);
    form.answer = c.answer;
    error.Reset();
    buffer.bytes.clear();
    EXPECT_EQ(Write(from), c.text != nullptr) << c.answer;
    if (c.text) {
      EXPECT_EQ(Text(buffer), c.text);
      EXPECT_EQ(form.format, kFormatJson);
    } else {
      EXPECT_EQ(error.nCode, c.error) << c.answer;
    }
  }
  struct SReadCase {
    bool bRegistered;
    uint32_t answer;
    const char* json;
    const char16_t* names;  // the members the form saw; null: not called
    int32_t error;          // 0: the read succeeds
  };
  // The form is called for a JSON object only. An array or a number succeeds without a call, and a
  // class without a form is refused even for an empty object. On reading, the form's own error is
  // wrapped in that of the member.
  const SReadCase reads[] = {
      {true, kOwnFormWritten, "{ \"Thing\": { \"Seven\": 8, \"Raw\": [ 1 ] } }", u"Seven;Raw;", 0},
      {true, kOwnFormWritten, "{ \"Thing\": [ { \"Seven\": 8 } ] }", nullptr, 0},
      {true, kOwnFormWritten, "{ \"Thing\": 3 }", nullptr, 0},
      {false, kOwnFormWritten, "{ \"Thing\": {} }", nullptr, int32_t(kErrJsonMemberFailed)},
      {true, kOwnFormFailed, "{ \"Thing\": { \"Seven\": 1 } }", u"Seven;", int32_t(kErrJsonMemberFailed)},
  };
  for (const SReadCase& c : reads) {
    SetOwnJsonForm(gadget, c.bRegistered ? &form : nullptr);
    form.answer = c.answer;
    // No list of members looks like this, so it survives exactly when the form was not called.
    form.names = u"-";
    EXPECT_EQ(ReadText(c.json, from), c.error == 0) << c.json;
    EXPECT_EQ(error.nCode, c.error) << c.json;
    EXPECT_EQ(form.names, c.names ? c.names : u"-") << c.json;
  }
  // The last form saw "Seven" as the number 1.
  int32_t seven = 0;
  // Results below 100 count as success here, matching the checks for more than 99 in nReadGadget.
  ASSERT_LT(form.seen.nConvert(8, 0, nullptr), 100);
  std::memcpy(&seven, form.seen.pData(), 4);
  EXPECT_EQ(seven, 1);
  SetOwnJsonForm(gadget, nullptr);
  // The slot is cleared before the object is released, so TearDown finds no pointer to it.
  StoreStorage<CInstance*>(MemberAt(shape, from, u"Thing"), nullptr);
  CInstance::Release(object, 0, nullptr, nullptr);
}

// A component's object as the serializer hands it over: it names its
// members, a list among them, and reads back what it is given; its modes
// misuse the serializer as a faulty component might.
enum class EGadget { kPlain, kListLeftOpen, kListClosedTwice, kListInList, kListOfArrays, kListOnRead };
struct SComponentObject {
  std::u16string read;  // "name:value value;" per member, "-" for no list
  EGadget mode = EGadget::kPlain;
};
// One object stands behind all gadgets. The callbacks receive nothing of the test, so a test sets
// the mode here and finds here what was read.
SComponentObject gComponentObject;
void* pObjectOfGadget(CInstance* pInstance) noexcept { return pInstance ? &gComponentObject : nullptr; }
// Answers 1 when the members were written and 0 when it gives up. Each name goes before its value,
// and values between OpenList and CloseList become the elements of the member named last.
uint32_t nWriteGadget(void*, IObjectSerializer* serializer) {
  if (serializer->nKind() != kObjectSerializerJson) return 0;
  const EGadget mode = gComponentObject.mode;
  CTypedValue value;
  serializer->WriteMemberName(u"Name");
  value.SetString(u"Kim");
  if (!serializer->bWriteValue(value)) return 0;
  serializer->WriteMemberName(u"Marks");
  serializer->OpenList();
  if (mode == EGadget::kListInList) serializer->OpenList();
  for (int32_t mark : {3, 5}) {
    value.SetInt32(mark);
    // Element i becomes i times the mark, so 3 gives the array [0, 3] and 5 gives [0, 5].
    if (mode == EGadget::kListOfArrays)
      value = ArrayInVariant(CValueType(8, 0), 2, [mark](uint8_t* p, int32_t i) { StoreStorage<int32_t>(p, i * mark); },
                             serializer->pError());
    if (!serializer->bWriteValue(value)) return 0;
  }
  if (mode != EGadget::kListLeftOpen) serializer->CloseList();
  if (mode == EGadget::kListClosedTwice) serializer->CloseList();
  // Reports success even after misusing the lists, so the failure the tests expect has to come
  // from the serializer.
  return 1;
}
// Turns what it is given into one string, so that { "Marks": [ 1, "two" ] } becomes "Marks:1 two
// ;".
uint32_t nReadGadget(void* object, IObjectSerializer* serializer) {
  std::u16string& read = static_cast<SComponentObject*>(object)->read;
  read.clear();
  // The list is opened and closed properly; what is wrong is calling a write routine during a
  // read.
  if (gComponentObject.mode == EGadget::kListOnRead) {
    serializer->OpenList();
    serializer->CloseList();
  }
  for (uint32_t m = 0; m < serializer->nMemberCount(); ++m) {
    read += std::u16string(serializer->pszMemberName(m)) + u":";
    const int32_t count = serializer->nListCount(m);
    // A negative count means the member is no list. The loop then runs once with index -1, which
    // asks for the member's own value. An empty list starts and ends at 0 and reads nothing.
    for (int32_t e = count < 0 ? -1 : 0; e < std::max(count, 0); ++e) {
      CTypedValue value;
      const char16_t* text = nullptr;
      if (!serializer->bReadValue(m, e, &value) || value.nConvert(kTypeString, 0, nullptr) > 99 ||
          value.nGetTextW(&text) > 99)
        return 0;
      read += std::u16string(text ? text : u"") + u" ";
      if (e < 0) break;
    }
    read += u";";
  }
  return 1;
}

class JsonComponentObject : public JsonSerializer {
 protected:
  // The object is itself the root, so the tests pass the address of the pointer. The type names no
  // class, which leaves the object to tell its own. The mode is reset because the gadget's object
  // is shared between tests.
  void SetUp() override {
    JsonSerializer::SetUp();
    gadget = NewStructure(u"Gadget");
    Finish(gadget);
    object = CInstance::pCreate(gadget, nullptr, u"g", &error);
    type.Release();
    type = CValueType(kVtNamedType, 0);
    gComponentObject.mode = EGadget::kPlain;
  }
  // The object goes first, while the class that describes it still exists.
  void TearDown() override {
    CInstance::Release(object, 0, nullptr, nullptr);
    JsonSerializer::TearDown();
  }
  CClassDescription* gadget = nullptr;
  CInstance* object = nullptr;
};

TEST_F(JsonComponentObject, WritesItselfAtTheRootListsIncluded) {
  CComponentJsonForm form(pObjectOfGadget, nWriteGadget, nReadGadget);
  {
    // The inner block ends the registration halfway through the test, so the last write finds the
    // class without a form.
    SFormRegistration registration(gadget, &form);
    ASSERT_TRUE(Write(&object)) << FullText(error);
    EXPECT_EQ(Text(buffer), "{ \"Name\":\"Kim\", \"Marks\":[ 3, 5 ] }");
    ASSERT_TRUE(ReadText("{ \"Marks\": [ 1, \"two\" ], \"Name\": \"Abe\" }", &object)) << FullText(error);
    // Members arrive in the order of the JSON text, Marks before Name, and not in the order the
    // component writes them.
    EXPECT_EQ(gComponentObject.read, u"Marks:1 two ;Name:Abe ;");
  }
  error.Reset();
  EXPECT_FALSE(Write(&object)) << "without its form the object is no root";
  // A member of this kind without a form gives kErrJsonKindRefused; at the root the object is
  // refused as a root.
  EXPECT_EQ(error.nCode, int32_t(kErrSerializeBadRoot));
}

// List elements are written as members are, and lists out of turn fail the
// write instead of giving broken JSON.
TEST_F(JsonComponentObject, WritesListsInTurnOnly) {
  CComponentJsonForm form(pObjectOfGadget, nWriteGadget, nReadGadget);
  SFormRegistration registration(gadget, &form);
  struct SCase {
    EGadget mode;
    const char* text;  // null: the write fails with a bad-input error
  };
  const SCase cases[] = {
      {EGadget::kListOfArrays, "{\"Marks\": [[0, 3], [0, 5]], \"Name\": \"Kim\"}"},
      {EGadget::kListLeftOpen, nullptr},
      {EGadget::kListClosedTwice, nullptr},
      {EGadget::kListInList, nullptr},
  };
  for (const SCase& c : cases) {
    gComponentObject.mode = c.mode;
    // Write clears neither the error nor the buffer, so both are reset to keep one case from
    // answering for the next.
    error.Reset();
    buffer.bytes.clear();
    EXPECT_EQ(Write(&object), c.text != nullptr) << int(c.mode);
    if (c.text)
      EXPECT_EQ(PythonReading(Text(buffer)), c.text);
    else
      EXPECT_EQ(error.nCode, int32_t(kErrSerializeBadInput)) << int(c.mode);
  }
}

// A read fails with the error that says why: a JSON object where the
// component takes a value, a write call during the read, no read routine.
TEST_F(JsonComponentObject, ReadFailuresCarryTheirOwnErrors) {
  CComponentJsonForm form(pObjectOfGadget, nWriteGadget, nReadGadget);
  CComponentJsonForm writeOnly(pObjectOfGadget, nWriteGadget, nullptr);
  struct SCase {
    IOwnJsonForm* form;
    EGadget mode;
    const char* json;
    int32_t error;
  };
  // The object is the root, so no member wraps the cause and each error arrives as it was set.
  const SCase cases[] = {
      {&form, EGadget::kPlain, "{ \"Name\": { \"First\": \"Abe\" } }", int32_t(kErrJsonKindRefused)},
      {&form, EGadget::kListOnRead, "{ \"Name\": \"Abe\" }", int32_t(kErrSerializeBadInput)},
      {&writeOnly, EGadget::kPlain, "{ \"Name\": \"Abe\" }", int32_t(kErrJsonKindRefused)},
  };
  for (const SCase& c : cases) {
    // Registered anew for each case and removed at its end, so the form of one case does not stay
    // for the next.
    SFormRegistration registration(gadget, c.form);
    gComponentObject.mode = c.mode;
    error.Reset();
    EXPECT_FALSE(ReadText(c.json, &object)) << c.json;
    EXPECT_EQ(error.nCode, c.error) << c.json;
  }
}

}  // namespace
