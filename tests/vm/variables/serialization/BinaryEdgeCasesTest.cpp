// The binary form at its edges: arrays of wide dates laid out element by
// element, and buffers written before a class gained a member.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "tests/vm/variables/serialization/BinaryLayout.h"
#include "tests/vm/variables/serialization/SerializationSupport.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/serialization/BinarySerializer.h"

using namespace sertest;
using namespace binarylayout;
using namespace testclasses;

namespace {

bool Write(const void* data, const CValueType& type, CBytesVariable* buffer, CXError* error) {
  CBinarySerializer writer(nullptr, error, kSerializeBinary);
  return writer.bSerialize(data, type, buffer);
}

bool Read(CBytesVariable* buffer, void* data, const CValueType& type, IClassResolver* resolver, CXError* error) {
  CBinarySerializer reader(nullptr, error, kSerializeBinary);
  reader.SetClassResolver(resolver);
  return reader.bDeserialize(buffer, data, type);
}

// The bytes of the first record from its opening tag to its closing one.
std::vector<uint8_t> TaggedRecord(const std::vector<uint8_t>& bytes, const char* pszOpen, const char* pszClose) {
  const std::string text(bytes.begin(), bytes.end());
  const size_t from = text.find(pszOpen), to = text.find(pszClose, from);
  if (from == std::string::npos || to == std::string::npos) return {};
  return std::vector<uint8_t>(bytes.begin() + from, bytes.begin() + to + 4);
}

// Three wide dates, in a fixed array and in an array object: 9 bytes each in
// the stream (the low byte of every wide unit), 9 wide units in memory.
TEST(BinaryEdgeCases, ArraysOfWideDatesTakeNineBytesPerElementBothWays) {
  const char16_t* const days[] = {u"20240229", u"19991231", u"00010101"};
  const CValueType date(24, 0);
  ASSERT_EQ(date.nStorageSize(), 18u);
  CClassDescription* shape = NewClass(u"Days");
  CValueType fixed = ArrayType(kVtFixedArray, date, 3);
  CValueType grown = ArrayType(kVtDynamicArray, date);
  AddMember(shape, u"Fixed", fixed);
  AddMember(shape, u"Grown", grown);
  Finish(shape);
  CValueType type(kVtStructure, 0);
  type.SetDescription(shape);
  std::vector<uint8_t> from(shape->m_nInstanceSize), to(shape->m_nInstanceSize);
  CXError error;
  CArray* array = pNewArray(kArrayInstantiated, date);
  const int32_t three = 3;
  ASSERT_TRUE(array->bInitDimensions(1, &three, kArrayInstantiated, nullptr, nullptr, &error));
  for (uint32_t i = 0; i < 3; ++i) {
    CTypedValue value;
    value.SetString(days[i]);
    ASSERT_EQ(value.nConvert(24, 0, nullptr), 0);
    Put(MemberAt(shape, from.data(), u"Fixed") + 18 * i, date, value);
    Put(array->pElementAtLinear(i), date, value);
  }
  StoreStorage(MemberAt(shape, from.data(), u"Grown"), array);

  CBytesVariable buffer;
  ASSERT_TRUE(Write(from.data(), type, &buffer, &error)) << error.nCode;
  CBytes elements;
  for (const char16_t* day : days) {
    for (const char16_t* p = day; *p; ++p) elements.b.push_back(uint8_t(*p));
    elements.b.push_back(0);  // the ninth unit
  }
  CBytes record;
  record.Tag("TAB1").U32(4 + 4 + 2 + 27).U32(1).U32(3).U16(24).Append(elements).Tag("TAB2");
  EXPECT_EQ(TaggedRecord(buffer.bytes, "TAB1", "TAB2"), record.b) << "the fixed array";
  CBytes both;
  both.Append(record).Append(record);
  const std::string text(buffer.bytes.begin(), buffer.bytes.end());
  EXPECT_NE(text.find(std::string(both.b.begin(), both.b.end())), std::string::npos) << "the array object alike";

  const std::vector<CClassDescription*> noClasses;
  CListResolver resolver{noClasses};
  ASSERT_TRUE(Read(&buffer, to.data(), type, &resolver, &error)) << error.nCode;
  EXPECT_EQ(0, std::memcmp(MemberAt(shape, from.data(), u"Fixed"), MemberAt(shape, to.data(), u"Fixed"), 3 * 18));
  CArray* back = LoadStorage<CArray*>(MemberAt(shape, to.data(), u"Grown"));
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->nCount(), 3u);
  EXPECT_EQ(back->nElementSize(), 18u);
  for (uint32_t i = 0; i < 3; ++i)
    EXPECT_EQ(0, std::memcmp(back->pElementAtLinear(i), array->pElementAtLinear(i), 18)) << i;

  for (auto* data : {&from, &to}) {
    if (CArray* a = LoadStorage<CArray*>(MemberAt(shape, data->data(), u"Grown"))) a->Release(nullptr);
    StoreStorage<CArray*>(MemberAt(shape, data->data(), u"Grown"), nullptr);
  }
  for (CValueType* t : {&fixed, &grown, &type}) t->Release();
  Free({shape});
}

// Classes as they were when a buffer was written, and as they are now with
// one more member ("Added", declared first so that a reader matching by
// position would fill it with the stored "Value").
class BinaryAddedMember : public ::testing::Test {
 protected:
  void SetUp() override {
    oldNode = Build(old, u"Node", {u"Value"});
    newNode = Build(current, u"Node", {u"Added", u"Value"});
    oldHolder = Holder(old, oldNode);
    newHolder = Holder(current, newNode);
    // Objects match their members by position: a member is added at the end.
    oldGadget = Build(old, u"Gadget", {u"Size"});
    newGadget = Build(current, u"Gadget", {u"Size", u"Added"});
    oldBox = Box(old);
    newBox = Box(current);
  }
  void TearDown() override {
    Free(old);
    Free(current);
  }
  static CClassDescription* Build(std::vector<CClassDescription*>& list, const std::u16string& name,
                                  std::initializer_list<const char16_t*> members) {
    CClassDescription* d = NewClass(name);
    for (const char16_t* member : members) AddMember(d, member, CValueType(8, 0));
    Finish(d);
    list.push_back(d);
    return d;
  }
  // A structure Holder {Value, Node: an instance of the node class}.
  static CClassDescription* Holder(std::vector<CClassDescription*>& list, CClassDescription* node) {
    CClassDescription* d = NewClass(u"Holder");
    AddMember(d, u"Value", CValueType(8, 0));
    CValueType ref(kVtClassInstance, 0);
    ref.SetDescription(node);
    AddMember(d, u"Node", ref);
    ref.Release();
    Finish(d);
    list.push_back(d);
    return d;
  }
  // A structure Box {Left, Right: objects of class Gadget}.
  static CClassDescription* Box(std::vector<CClassDescription*>& list) {
    CClassDescription* d = NewClass(u"Box");
    AddGadgetPair(d);
    Finish(d);
    list.push_back(d);
    return d;
  }
  static int32_t& Int(CClassDescription* d, uint8_t* data, const char16_t* name) {
    return *reinterpret_cast<int32_t*>(MemberAt(d, data, name));
  }
  static uint8_t* DataOf(CInstance* instance) {
    return instance->pDataBase() + instance->pDescription()->nDataDisplacement();
  }

  std::vector<CClassDescription*> old, current;
  CListResolver resolver{current};
  CClassDescription *oldNode = nullptr, *newNode = nullptr, *oldHolder = nullptr, *newHolder = nullptr;
  CClassDescription *oldGadget = nullptr, *newGadget = nullptr, *oldBox = nullptr, *newBox = nullptr;
  CXError error;
};

TEST_F(BinaryAddedMember, OldBufferIsReadAndTheNewMemberKeepsItsInitialValue) {
  CValueType oldType(kVtStructure, 0), newType(kVtStructure, 0);
  oldType.SetDescription(oldHolder);
  newType.SetDescription(newHolder);
  std::vector<uint8_t> from(oldHolder->m_nInstanceSize), to(newHolder->m_nInstanceSize);
  Int(oldHolder, from.data(), u"Value") = 12;
  CInstance* written = CInstance::pCreate(oldNode, nullptr, u"n", &error);
  ASSERT_NE(written, nullptr);
  Int(oldNode, DataOf(written), u"Value") = 41;
  ASSERT_TRUE(CObjectSlot(MemberAt(oldHolder, from.data(), u"Node")).bAssignUnchecked(written, nullptr, nullptr));
  CInstance::Release(written, 0, nullptr, nullptr);
  CBytesVariable buffer;
  ASSERT_TRUE(Write(from.data(), oldType, &buffer, &error)) << error.nCode;

  // The structure is read in place: what the input lacks is left as it was.
  // The instance is made anew: its added member has the value it starts with.
  ASSERT_TRUE(Read(&buffer, to.data(), newType, &resolver, &error)) << error.nCode;
  EXPECT_EQ(Int(newHolder, to.data(), u"Value"), 12);
  CInstance* read = CObjectSlot(MemberAt(newHolder, to.data(), u"Node")).pInstance();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->pDescription(), newNode);
  EXPECT_EQ(Int(newNode, DataOf(read), u"Value"), 41);
  EXPECT_EQ(Int(newNode, DataOf(read), u"Added"), 0);

  // A structure that gained a member keeps the value the member holds.
  CValueType oldNodeType(kVtStructure, 0), newNodeType(kVtStructure, 0);
  oldNodeType.SetDescription(oldNode);
  newNodeType.SetDescription(newNode);
  std::vector<uint8_t> plain(oldNode->m_nInstanceSize), grown(newNode->m_nInstanceSize);
  Int(oldNode, plain.data(), u"Value") = -5;
  Int(newNode, grown.data(), u"Added") = 77;
  ASSERT_TRUE(Write(plain.data(), oldNodeType, &buffer, &error)) << error.nCode;
  ASSERT_TRUE(Read(&buffer, grown.data(), newNodeType, &resolver, &error)) << error.nCode;
  EXPECT_EQ(Int(newNode, grown.data(), u"Value"), -5);
  EXPECT_EQ(Int(newNode, grown.data(), u"Added"), 77);

  for (auto [d, data] : {std::pair{oldHolder, &from}, std::pair{newHolder, &to}})
    CObjectSlot(MemberAt(d, data->data(), u"Node")).bAssignUnchecked(nullptr, nullptr, nullptr);
  for (CValueType* t : {&oldType, &newType, &oldNodeType, &newNodeType}) t->Release();
}

// An object read into the object its place holds keeps the added member's
// value; an object made anew starts with the member's initial value.
TEST_F(BinaryAddedMember, OldObjectRecordFillsTheLeadingMembersOnly) {
  CValueType oldType(kVtStructure, 0), newType(kVtStructure, 0);
  oldType.SetDescription(oldBox);
  newType.SetDescription(newBox);
  std::vector<uint8_t> from(oldBox->m_nInstanceSize), to(newBox->m_nInstanceSize);
  StoreStorage(MemberAt(oldBox, from.data(), u"Left"), NewSized(oldGadget, 9, &error));
  StoreStorage(MemberAt(oldBox, from.data(), u"Right"), NewSized(oldGadget, 3, &error));
  CBytesVariable buffer;
  ASSERT_TRUE(Write(from.data(), oldType, &buffer, &error)) << error.nCode;

  CInstance* held = NewSized(newGadget, 1, &error);
  Int(newGadget, DataOf(held), u"Added") = 5;
  StoreStorage(MemberAt(newBox, to.data(), u"Left"), held);
  ASSERT_TRUE(Read(&buffer, to.data(), newType, &resolver, &error)) << error.nCode;
  EXPECT_EQ(SizeOf(held), 9);
  EXPECT_EQ(Int(newGadget, DataOf(held), u"Added"), 5);
  CInstance* made = LoadStorage<CInstance*>(MemberAt(newBox, to.data(), u"Right"));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->pDescription(), newGadget);
  EXPECT_EQ(SizeOf(made), 3);
  EXPECT_EQ(Int(newGadget, DataOf(made), u"Added"), 0);

  for (auto [d, data] : {std::pair{oldBox, &from}, std::pair{newBox, &to}})
    for (const char16_t* name : {u"Left", u"Right"}) {
      if (CInstance* i = LoadStorage<CInstance*>(MemberAt(d, data->data(), name))) CInstance::Release(i, 0, nullptr, nullptr);
      StoreStorage<CInstance*>(MemberAt(d, data->data(), name), nullptr);
    }
  for (CValueType* t : {&oldType, &newType}) t->Release();
}

// Stored texts read as an assignment fills their member. A stored date or
// time text carries the byte of its terminator too: the reader never trusts
// it, so a text whose last byte is not zero still ends where it should, read
// into its own code or converted to an integer. The 8-bit strings held in
// place are cut to their room, the space-padded one filled with spaces.
TEST(BinaryEdgeCases, StoredTextsAreBoundedAndFilledAsAnAssignmentFillsThem) {
  const auto wide = [](std::u16string text) {
    return std::string(reinterpret_cast<const char*>(text.c_str()), 2 * (text.size() + 1));
  };
  const auto record = [](std::string text) {  // an 8-bit string record
    CBytes b;
    b.U32(0).U32(uint32_t(text.size()));
    return std::string(b.b.begin(), b.b.end()) + text;
  };
  struct Case {
    const char* what;
    uint16_t nStored;
    std::string stored;  // the value as the value area holds it
    CValueType target;
    std::string expected;  // the member's bytes afterwards
  };
  const Case cases[] = {
      {"time into an integer", 25, "123456789X", CValueType(8, 0), std::string("\x0e\x1e\x45\x00", 4)},
      {"time into a time", 25, "123456789X", CValueType(25, 0), wide(u"123456789")},
      {"date into a date", 24, "20240229X", CValueType(24, 0), wide(u"20240229")},
      {"8-bit time into a time", 129, "235959999X", CValueType(25, 0), wide(u"235959999")},
      {"length-prefixed, cut", 19, record("abcdef"), CValueType(21, 4), "\x04" "abcd"},
      {"space-padded", 19, record("ab"), CValueType(22, 6), "ab    "},
      {"zero-terminated, cut", 19, record("abcdef"), CValueType(23, 4), std::string("abc\0", 4)},
  };
  for (const Case& c : cases) {
    CClassDescription* shape = NewClass(u"Clock");
    AddMember(shape, u"When", c.target);
    Finish(shape);
    CValueType type(kVtStructure, 0);
    type.SetDescription(shape);
    CBytes values;
    values.U32(0).Tag("CLA1").U32(0);
    values.b.insert(values.b.end(), c.stored.begin(), c.stored.end());
    values.Tag("CLA2");
    CBytesVariable buffer;
    buffer.bytes = Container({StructureEntry(0, u"Clock", {{u"When", c.nStored}})}, values).b;
    std::vector<uint8_t> data(shape->m_nInstanceSize, 0xAA);
    CXError error;
    const std::vector<CClassDescription*> noClasses;
    CListResolver resolver{noClasses};
    ASSERT_TRUE(Read(&buffer, data.data(), type, &resolver, &error)) << c.what << ": " << error.nCode;
    const uint8_t* p = MemberAt(shape, data.data(), u"When");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(p), c.expected.size()), c.expected) << c.what;
    type.Release();
    Free({shape});
  }
}

}  // namespace
