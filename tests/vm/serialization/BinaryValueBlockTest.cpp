// Value blocks: golden bytes of the simple payloads written by hand from the
// layout, nesting of structures, arrays and instances, and the instance that
// is written in full only once.
#include "vm/serialization/BinaryValueBlock.h"

#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "tests/vm/serialization/SerializationSupport.h"
#include "vm/arrays/Array.h"
#include "vm/classes/Instance.h"
#include "vm/instances/ObjectSlot.h"

using namespace sertest;
using namespace testclasses;

namespace {

std::vector<uint8_t> Block(const void* storage, const CValueType& type) {
  CBinaryStream stream;
  CXError* failure = pWriteValueBlock(stream, storage, type, nullptr);
  EXPECT_EQ(failure, nullptr);
  delete failure;
  return std::vector<uint8_t>(stream.pData(), stream.pData() + stream.nSize());
}

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> bytes;
  for (uint32_t w : words)
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(w >> (8 * i)));
  return bytes;
}

std::vector<uint8_t> Join(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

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
    std::vector<uint8_t> storage(std::max(c.type.nStorageSize(), 32u), 0);
    CTypedValue value;
    c.make(&value);
    Put(storage.data(), c.type, value);
    EXPECT_EQ(Block(storage.data(), c.type), c.expected) << c.what;
    FreeStorageForType(c.type, storage.data());
  }
  // A code without a block form is written as code 0 without payload.
  uint8_t font[64] = {};
  EXPECT_EQ(Block(font, CValueType(65, 0)), Words({8, 0}));
}

TEST(BinaryValueBlock, StructureMembersAreNamedBlocksAndASharedInstanceIsWrittenOnce) {
  CClassDescription* node = NewClass(u"Node");
  AddMember(node, u"N", CValueType(8, 0));
  Finish(node);
  CClassDescription* pair = NewClass(u"Pair");
  CValueType ref(kVtClassInstance, 0);
  ref.SetObject(node);
  AddMember(pair, u"A", ref);
  AddMember(pair, u"B", ref);
  ref.Release();
  Finish(pair);
  CXError error;
  CInstance* shared = CInstance::pCreate(node, nullptr, u"x", &error);
  StoreStorage<int32_t>(MemberAt(node, shared->pDataBase() + node->nDataDisplacement(), u"N"), 7);
  std::vector<uint8_t> data(pair->m_nInstanceSize, 0);
  for (const char16_t* name : {u"A", u"B"})
    CObjectSlot(MemberAt(pair, data.data(), name)).bAssignUnchecked(shared, nullptr, nullptr);
  CInstance::Release(shared, 0, nullptr, nullptr);
  CValueType type(kVtStructure, 0);
  type.SetObject(pair);
  const std::vector<uint8_t> bytes = Block(data.data(), type);
  type.Release();
  // Outer block, code 36, nested block; member "A": its name record, then an
  // instance block holding the type record and the members; member "B": an
  // empty nested block.
  ASSERT_GE(bytes.size(), 12u);
  EXPECT_EQ(LoadStorage<uint32_t>(&bytes[0]), bytes.size());
  EXPECT_EQ(LoadStorage<uint32_t>(&bytes[4]), 36u);
  EXPECT_EQ(LoadStorage<uint32_t>(&bytes[8]), bytes.size() - 8);
  const std::vector<uint8_t> nameB = {0xFF, 0xCE, 0x88, 0xF1, 14, 0, 0, 0, 'B', 0, 0xFE, 0xED, 0x98, 0xE1};
  const std::vector<uint8_t> tail = Join(nameB, Words({12, 37, 4}));
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - tail.size()));
  // The first instance block holds the member N with its value 7.
  const std::vector<uint8_t> valueN = Words({12, 8, 7});
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), valueN.begin(), valueN.end()), bytes.end());
  for (const char16_t* name : {u"A", u"B"})
    CObjectSlot(MemberAt(pair, data.data(), name)).bAssignUnchecked(nullptr, nullptr, nullptr);
  Free({pair, node});
}

TEST(BinaryValueBlock, ArrayObjectWritesKindShapeAndEveryElement) {
  CXError error;
  CArray* array = pNewArray(kArrayInstantiated, CValueType(8, 0));
  const int32_t two = 2;
  ASSERT_TRUE(array->bInitDimensions(1, &two, kArrayInstantiated, nullptr, nullptr, &error));
  StoreStorage<int32_t>(array->pElementAtLinear(0), 5);
  StoreStorage<int32_t>(array->pElementAtLinear(1), -5);
  uint8_t storage[4];
  StoreStorage(storage, array);
  const std::vector<uint8_t> bytes = Block(storage, CValueType(kVtDynamicArray, 0));
  array->Release(nullptr);
  const std::vector<uint8_t> elements = Join(Words({12, 8, 5}), Words({12, 8, 0xfffffffb}));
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
