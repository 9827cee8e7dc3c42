// Value blocks: golden bytes of the simple payloads written by hand from the
// layout, nesting of structures, arrays and instances, and the instance that
// is written in full only once.
#include "vm/variables/serialization/BinaryValueBlock.h"
#include "vm/variables/storage/StructInstance.h"

#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "tests/vm/variables/serialization/FakeValueSets.h"
#include "tests/vm/variables/serialization/SerializationSupport.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/instancevalues/InstanceBinary.h"
#include "vm/types/sequences/SequenceContainer.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "vm/types/state/StackEntry.h"

using namespace sertest;
using namespace testclasses;

namespace {

// The writer returns null on success and otherwise an error that the caller owns, so it is deleted
// here; deleting null does nothing. The check is EXPECT because gtest's ASSERT needs a void
// function. On a failure the bytes written so far are still returned.
std::vector<uint8_t> Block(const void* storage, const CValueType& type) {
  CBinaryStream stream;
  CXError* failure = pWriteValueBlock(stream, storage, type, nullptr);
  EXPECT_EQ(failure, nullptr);
  delete failure;
  return std::vector<uint8_t>(stream.pData(), stream.pData() + stream.nSize());
}

// Each word is split by shifts, low byte first, so the expected bytes do not depend on the byte
// order of the machine: 0x80000000 becomes 00 00 00 80.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> bytes;
  for (uint32_t w : words)
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(w >> (8 * i)));
  return bytes;
}

// The first vector is taken by value, so a caller's named vector stays unchanged and can be joined
// again.
std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A block is its total length, which counts the length word itself, then the type code, then the
// payload. An integer thus takes 4 + 4 + 4 = 12 bytes and a byte 4 + 4 + 1 = 9, without padding.
TEST(BinaryValueBlock, SimplePayloadsFollowTheLayout) {
  struct SCase {
    const char* what;
    CValueType type;
    void (*make)(CTypedValue*);
    std::vector<uint8_t> expected;
  };
  const SCase cases[] = {
      {"empty wide string", CValueType(16, 0), [](CTypedValue* v) { v->SetString(u""); },
       Words({16, 16, 0x80000000, 0})},
      {"wide string", CValueType(16, 0), [](CTypedValue* v) { v->SetString(u"h\u00e9"); },
       Join(Words({20, 16, 0x80000000, 2}), {'h', 0, 0xe9, 0})},
      {"fixed wide string", CValueType(16, 10), [](CTypedValue* v) { v->SetString(u"ab"); },
       Join(Words({36, 16, 0x80000000, 10}), {'a', 0, 'b', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"8-bit string", CValueType(19, 0), [](CTypedValue* v) { v->SetAnsiText("xyz"); },
       Join(Words({19, 19, 0, 3}), {'x', 'y', 'z'})},
      {"date", CValueType(24, 0), [](CTypedValue* v) { v->SetString(u"20240229"), v->nConvert(24, 0, nullptr); },
       Join(Words({16, 24}), {'2', '0', '2', '4', '0', '2', '2', '9'})},
      {"time", CValueType(25, 0), [](CTypedValue* v) { v->SetString(u"235959999"), v->nConvert(25, 0, nullptr); },
       Join(Words({17, 25}), {'2', '3', '5', '9', '5', '9', '9', '9', '9'})},
      {"integer", CValueType(8, 0), [](CTypedValue* v) { v->SetInt32(-2); }, Words({12, 8, 0xfffffffe})},
      {"8-byte integer", CValueType(9, 0), [](CTypedValue* v) { v->SetInt64(-2); },
       Words({16, 9, 0xfffffffe, 0xffffffff})},
      {"byte", CValueType(2, 0), [](CTypedValue* v) { v->SetInt32(200), v->nConvert(2, 0, nullptr); },
       Join(Words({9, 2}), {200})},
      {"buffer", CValueType(28, 0), [](CTypedValue* v) { const uint8_t b[2] = {0, 0xff}; v->SetType(28), v->nSetContent(b, 2); },
       Join(Words({14, 28, 2}), {0, 0xff})},
  };
  for (const SCase& c : cases) {
    // Zeroed anew for each case, so Put starts from blank storage and no case sees what the one
    // before it left.
    std::vector<uint8_t> storage(std::max(c.type.nStorageSize(), 32u), 0);
    CTypedValue value;
    c.make(&value);
    Put(storage.data(), c.type, value);
    EXPECT_EQ(Block(storage.data(), c.type), c.expected) << c.what;
    // Comes after the comparison, because Block still reads the storage. The vector itself frees
    // just the raw bytes, not what a stored value may own.
    FreeStorageForType(c.type, storage.data());
  }
}

TEST(BinaryValueBlock, CodesWithoutABlockFormAreRefused) {
  // Never written as code 0: that would read back as a lost value.
  uint8_t storage[64] = {};
  for (uint16_t nCode : {uint16_t(65), uint16_t(135)}) {
    CBinaryStream stream;
    // The storage is all zeros, so the refusal has to come from the type code and not from a
    // particular value.
    CXError* failure = pWriteValueBlock(stream, storage, CValueType(nCode, 0), nullptr);
    // Stops the test here on null, because the next check reads the error's code. The error
    // belongs to the test and is deleted in each pass.
    ASSERT_NE(failure, nullptr) << nCode;
    EXPECT_EQ(failure->nCode, 2326u) << nCode;
    delete failure;
  }
}

TEST(BinaryValueBlock, EnumerationsAndCombinationsWriteOneStringRecord) {
  fakesets::CInstalled installed;
  const std::vector<uint8_t> tag = {0xFF, 0xCE, 0x88, 0xF1}, end = {0xFE, 0xED, 0x98, 0xE1};
  struct SCase {
    uint16_t code;
    const void* value;
    std::string text;
  };
  const SCase cases[] = {
      {kVtEnumeration, &fakesets::kColours[2], "Blue"},
      {kVtCombination, &fakesets::kOptions[9], "A + 0"},  // an option without a name is "0"
  };
  for (const SCase& c : cases) {
    uint8_t storage[4];
    fakesets::Hold(storage, c.value);
    // The string record counts everything it consists of: 4 bytes of tag, 4 of length, the text,
    // its closing zero and 4 of end tag, so 13 more than the text. "Blue" gives a record of 17, a
    // nested block of 17 + 4 = 21 and an outer block of 17 + 12 = 29.
    const uint32_t record = uint32_t(c.text.size() + 13);
    std::vector<uint8_t> expected = Join(Words({record + 12, c.code, record + 4}), tag);
    expected = Join(expected, Words({record}));
    expected.insert(expected.end(), c.text.begin(), c.text.end());
    // The closing zero is part of the record's length, but c.text.size() leaves it out, so it is
    // added by hand.
    expected.push_back(0);
    expected = Join(expected, end);
    EXPECT_EQ(Block(storage, CValueType(c.code, 0)), expected) << c.text;
  }
}

TEST(BinaryValueBlock, ObjectReferencesCarryTheInstanceForm) {
  uint8_t slot[12] = {};
  // Without an instance: the code and the instance form's empty block.
  EXPECT_EQ(Block(slot, CValueType(111, 0)), Words({12, 111, 4}));
  CClassDescription* item = NewClass(u"Item");
  AddMember(item, u"N", CValueType(8, 0));
  Finish(item);
  CXError error;
  CInstance* instance = CInstance::pCreate(item, nullptr, u"i", &error);
  ASSERT_NE(instance, nullptr);
  CObjectSlot(slot).bAssignUnchecked(instance, nullptr, nullptr);
  // The instance form is taken from its own writer rather than spelled out. The test therefore
  // fixes how the form is wrapped, not the bytes inside it.
  CBinaryStream own;
  WriteInstanceBinary(own, instance);
  const std::vector<uint8_t> form(own.pData(), own.pData() + own.nSize());
  // Both codes wrap the same form and differ just in the code word, which repeats the code of the
  // type passed in. The 8 is the outer length plus that word.
  for (uint16_t nCode : {uint16_t(111), uint16_t(4207)})
    EXPECT_EQ(Block(slot, CValueType(nCode, 0)), Join(Words({uint32_t(8 + form.size()), nCode}), form)) << nCode;
  // The slot gives up its reference first, then the creator's own count goes, and the class is
  // freed last because the instance was created from it.
  CObjectSlot(slot).bAssign(nullptr, nullptr, nullptr, nullptr, &error);
  CInstance::Release(instance, 0, nullptr, nullptr);
  Free({item});
}

// The second word after the code, 8, is the element type's code. The nested length covers the
// elements as well as the header: 12 for the header alone and 12 + 2 * 16 = 44 with two integers.
// Each element is a length of 16 around a complete value block of 12. No word gives the number of
// elements.
TEST(BinaryValueBlock, QueueWritesAHeaderThenEachElementWrapped) {
  void* none = nullptr;
  EXPECT_EQ(Block(&none, CValueType(113, 0)), Words({20, 113, 12, 8, 0})) << "no container: the header alone";
  CSequenceContainer* queue = CSequenceContainer::pCreate(kSequenceQueue, CValueType(8, 0));
  ASSERT_NE(queue, nullptr);
  // Two different values, so that a swapped order would show in the bytes.
  for (int32_t n : {1, 2}) {
    CStackEntry value{};
    value.SetInt32(n);
    ASSERT_TRUE(queue->bAddOne(value, nullptr, nullptr));
  }
  // The storage of a queue variable is the container pointer itself, hence the address of the
  // local pointer.
  EXPECT_EQ(Block(&queue, CValueType(113, 0)), Words({52, 113, 44, 8, 0, 16, 12, 8, 1, 16, 12, 8, 2}));
  queue->Release();
}

std::vector<uint8_t> Bytes(const CBinaryStream& stream) {
  return std::vector<uint8_t>(stream.pData(), stream.pData() + stream.nSize());
}

TEST(BinaryValueBlock, AssociativeArrayWritesHeaderThenElementsInInsertionOrder) {
  void* none = nullptr;
  EXPECT_EQ(Block(&none, CValueType(62, 0)), Words({12, 62, 4}));
  CAssociativeArray* array = pMakeArray(8, 8);
  ASSERT_NE(array, nullptr);
  // Key 7 goes in before key 3, so output sorted by key would fail the comparison.
  ASSERT_TRUE(bPut(*array, IntKey(7), IntEntry(70), nullptr));
  ASSERT_TRUE(bPut(*array, IntKey(3), IntEntry(30), nullptr));
  // The type record and the keys come from their own writers. This test then checks how they are
  // arranged, with every length computed from their actual sizes.
  CBinaryStream typeRecord, key7, key3;
  ASSERT_TRUE(CValueType(8, 0).Write(typeRecord, 16, nullptr));
  ASSERT_TRUE(IntKey(7).WriteToStream(key7));
  ASSERT_TRUE(IntKey(3).WriteToStream(key3));
  const std::vector<uint8_t> header = Join(Words({uint32_t(12 + typeRecord.nSize()), 8, 0}), Bytes(typeRecord));
  // An element is its length, the key's bytes and the value as a 12-byte block; the length counts
  // its own 4 bytes too.
  auto element = [](const std::vector<uint8_t>& key, uint32_t value) {
    return Join(Join(Words({uint32_t(4 + key.size() + 12)}), key), Words({12, 8, value}));
  };
  const std::vector<uint8_t> elements = Join(element(Bytes(key7), 70), element(Bytes(key3), 30));
  // The nested block consists of its length, the header, the element count 2 and the elements.
  // Unlike the queue, the count is written out here.
  const std::vector<uint8_t> nested =
      Join(Join(Join(Words({uint32_t(4 + header.size() + 4 + elements.size())}), header), Words({2})), elements);
  EXPECT_EQ(Block(&array, CValueType(62, 0)), Join(Words({uint32_t(8 + nested.size()), 62}), nested));
  array->Release();
}

TEST(BinaryValueBlock, StructureReferenceWritesItsMembers) {
  CClassDescription* point = NewClass(u"Point");
  AddMember(point, u"X", CValueType(8, 0));
  Finish(point);
  CValueType type(kVtDynamicStructure, 0);
  type.SetDescription(point);
  uint8_t slot[sizeof(void*)] = {};
  // Without a structure: code 4132 and an empty nested block.
  EXPECT_EQ(Block(slot, type), Words({12, 4132, 4}));
  CStructInstance* pStructure = CStructInstance::pNew(point);
  ASSERT_NE(pStructure, nullptr);
  StoreStorage<int32_t>(MemberAt(point, pStructure->pData(), u"X"), 5);
  // The slot holds the bare pointer and takes no count of its own, so the single release at the
  // end matches pNew.
  StoreStorage(slot, pStructure);
  // The length 14 covers the whole name record: two tags of 4, the length word, the letter and its
  // closing zero.
  const std::vector<uint8_t> nameX = {0xFF, 0xCE, 0x88, 0xF1, 14, 0, 0, 0, 'X', 0, 0xFE, 0xED, 0x98, 0xE1};
  // Outer block, code, nested block {name record of X, X's value block}.
  EXPECT_EQ(Block(slot, type), Join(Join(Words({8 + 4 + 14 + 12, 4132, 4 + 14 + 12}), nameX), Words({12, 8, 5})));
  ReleaseStructureInstance(pStructure, nullptr);
  type.Release();
  Free({point});
}

TEST(BinaryValueBlock, StructureMembersAreNamedBlocksAndASharedInstanceIsWrittenOnce) {
  CClassDescription* node = NewClass(u"Node");
  AddMember(node, u"N", CValueType(8, 0));
  Finish(node);
  CClassDescription* pair = NewClass(u"Pair");
  CValueType ref(kVtClassInstance, 0);
  ref.SetDescription(node);
  AddMember(pair, u"A", ref);
  AddMember(pair, u"B", ref);
  // Both members have been added by now, so the local type gives up its hold on the class.
  ref.Release();
  Finish(pair);
  CXError error;
  CInstance* shared = CInstance::pCreate(node, nullptr, u"x", &error);
  StoreStorage<int32_t>(MemberAt(node, shared->pDataBase() + node->nDataDisplacement(), u"N"), 7);
  std::vector<uint8_t> data(pair->m_nInstanceSize, 0);
  // Both members refer to the same instance. Once the creator's count is released below, these two
  // slots alone keep it alive, so they must be emptied at the end.
  for (const char16_t* name : {u"A", u"B"})
    CObjectSlot(MemberAt(pair, data.data(), name)).bAssignUnchecked(shared, nullptr, nullptr);
  CInstance::Release(shared, 0, nullptr, nullptr);
  CValueType type(kVtStructure, 0);
  type.SetDescription(pair);
  const std::vector<uint8_t> bytes = Block(data.data(), type);
  type.Release();
  // Outer block, code 36, nested block; member "A": its name record, then an
  // instance block holding the type record and the members; member "B": an
  // empty nested block.
  ASSERT_GE(bytes.size(), 12u);
  // The type record inside is not spelled out here, so the front of the block is checked by its
  // lengths: the outer one spans all bytes, the nested one all but the 8 before it.
  EXPECT_EQ(LoadStorage<uint32_t>(&bytes[0]), bytes.size());
  EXPECT_EQ(LoadStorage<uint32_t>(&bytes[4]), 36u);
  EXPECT_EQ(LoadStorage<uint32_t>(&bytes[8]), bytes.size() - 8);
  const std::vector<uint8_t> nameB = {0xFF, 0xCE, 0x88, 0xF1, 14, 0, 0, 0, 'B', 0, 0xFE, 0xED, 0x98, 0xE1};
  // Matching at the very end shows that B comes last and that its block, 12 bytes with code 37,
  // has nothing nested but the length 4.
  const std::vector<uint8_t> tail = Join(nameB, Words({12, 37, 4}));
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - tail.size()));
  // The first instance block holds the member N with its value 7.
  const std::vector<uint8_t> valueN = Words({12, 8, 7});
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), valueN.begin(), valueN.end()), bytes.end());
  // The vector frees only raw bytes, so the references are dropped by hand. Emptying B lets go of
  // the last one, and this must happen while the class still exists.
  for (const char16_t* name : {u"A", u"B"})
    CObjectSlot(MemberAt(pair, data.data(), name)).bAssignUnchecked(nullptr, nullptr, nullptr);
  Free({pair, node});
}

TEST(BinaryValueBlock, ArrayObjectWritesKindShapeAndEveryElement) {
  CXError error;
  CArray* array = pNewArray(kArrayInstantiated, CValueType(8, 0));
  const int32_t two = 2;
  // One dimension of two elements, which are the count and the size read back at offsets 20 and
  // 24.
  ASSERT_TRUE(array->bInitDimensions(1, &two, kArrayInstantiated, nullptr, nullptr, &error));
  StoreStorage<int32_t>(array->pElementAtLinear(0), 5);
  StoreStorage<int32_t>(array->pElementAtLinear(1), -5);
  uint8_t storage[4];
  StoreStorage(storage, array);
  const std::vector<uint8_t> bytes = Block(storage, CValueType(kVtDynamicArray, 0));
  // Block has returned a copy of the bytes, so the array can go now. The storage still holds its
  // old pointer until it is overwritten with null below.
  array->Release(nullptr);
  const std::vector<uint8_t> elements = Join(Words({12, 8, 5}), Words({12, 8, 0xfffffffb}));
  // With 24 bytes of elements this guarantees at least 40 bytes, enough for the reads up to offset
  // 28.
  ASSERT_GE(bytes.size(), 16u + elements.size());
  EXPECT_EQ(LoadStorage<uint32_t>(&bytes[4]), uint32_t(kVtDynamicArray));
  EXPECT_EQ(LoadStorage<uint32_t>(&bytes[12]), uint32_t(kArrayInstantiated));
  EXPECT_EQ(LoadStorage<uint32_t>(&bytes[20]), 1u);  // dimension count
  EXPECT_EQ(LoadStorage<uint32_t>(&bytes[24]), 2u);
  EXPECT_TRUE(std::equal(elements.begin(), elements.end(), bytes.end() - elements.size()));
  // No array: an empty nested block.
  StoreStorage<CArray*>(storage, nullptr);
  EXPECT_EQ(Block(storage, CValueType(kVtDynamicArray, 0)), Words({12, kVtDynamicArray, 4}));
}

}  // namespace
