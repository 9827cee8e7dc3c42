#include <gtest/gtest.h>

#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/code/project/ElementTypeHolder.h"
#include "vm/code/project/MemberAccessNode.h"

namespace {

using Bytes = std::vector<uint8_t>;

void PutU32(Bytes& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

Bytes StoredType(const CValueType& type) {
  CBinaryStream stream;
  EXPECT_TRUE(type.Write(stream, 0, nullptr));
  return Bytes(stream.pData(), stream.pData() + stream.nSize());
}

// A holder block written by hand: size, kind, format, value type, word, tail.
Bytes HolderBlock(uint32_t kind, uint32_t format, const Bytes& tail) {
  Bytes content;
  PutU32(content, kind);
  PutU32(content, format);
  const Bytes type = StoredType(CValueType(8, 0));
  content.insert(content.end(), type.begin(), type.end());
  PutU32(content, 0x55);
  content.insert(content.end(), tail.begin(), tail.end());
  Bytes block;
  PutU32(block, static_cast<uint32_t>(content.size() + 4));
  block.insert(block.end(), content.begin(), content.end());
  return block;
}

void Fill(CBinaryStream& stream, const Bytes& bytes) {
  stream.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  stream.nRewind();
}

TEST(ElementTypeHolderTest, FormatsAndKindsAsStored) {
  struct Case {
    uint32_t kind;
    uint32_t format;
    Bytes tail;
    bool read;
    uint32_t variableKind;
    Bytes attributes;
  } cases[] = {
      {1, 1, {}, true, 14, {}},               // format 1: no attribute list
      {2, 2, {9, 8, 7}, true, 12, {9, 8, 7}},  // format 2 reads it
      {3, 2, {}, true, 13, {}},
      {4, 2, {}, false, 0, {}},               // no such kind
      {0, 2, {}, false, 0, {}},
  };
  for (const Case& c : cases) {
    Bytes bytes = HolderBlock(c.kind, c.format, c.tail);
    PutU32(bytes, 0xABCD);  // what follows the block
    CBinaryStream stream;
    Fill(stream, bytes);
    CElementTypeHolder* holder = pReadElementTypeHolder(stream, 0, nullptr);
    ASSERT_EQ(holder != nullptr, c.read) << c.kind;
    EXPECT_EQ(stream.ReadInt32(), 0xABCDu) << "the cursor stands at the block's end";
    if (!holder) continue;
    EXPECT_EQ(holder->nVariableKind(), c.variableKind);
    EXPECT_EQ(holder->Type().nCode(), 8);
    EXPECT_EQ(holder->nWord(), 0x55u);
    EXPECT_EQ(holder->Attributes(), c.attributes);
    ReleaseVmObject(holder);
  }
}

TEST(ElementTypeHolderTest, WritesFormatTwoAndClonesWithoutTheWord) {
  const Bytes expected = HolderBlock(2, 2, {1, 2});
  CBinaryStream source;
  Fill(source, expected);
  CElementTypeHolder* holder = pReadElementTypeHolder(source, 0, nullptr);
  ASSERT_NE(holder, nullptr);
  CBinaryStream written;
  ASSERT_TRUE(holder->Write(written, 0, nullptr));
  EXPECT_EQ(Bytes(written.pData(), written.pData() + written.nSize()), expected);

  CElementTypeHolder* clone = holder->pClone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->nRefCount(), 1);
  EXPECT_EQ(clone->nWord(), 0u);
  EXPECT_EQ(clone->Attributes(), (Bytes{1, 2}));
  EXPECT_TRUE(clone->bEqual(*holder));
  ReleaseVmObject(clone);
  ReleaseVmObject(holder);
}

TEST(ElementTypeHolderTest, BlocksThatDoNotFitAreRefused) {
  Bytes bytes = HolderBlock(1, 2, {});
  for (size_t cut : {size_t{3}, size_t{9}, bytes.size() - 1}) {
    CBinaryStream stream;
    Fill(stream, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
    EXPECT_EQ(pReadElementTypeHolder(stream, 0, nullptr), nullptr) << cut;
  }
  Bytes shortSize = HolderBlock(1, 2, {});
  shortSize[0] = 12;  // the block ends inside the value type
  CBinaryStream stream;
  Fill(stream, shortSize);
  EXPECT_EQ(pReadElementTypeHolder(stream, 0, nullptr), nullptr);
}

class Target : public IMemberTarget {
 public:
  void AddRef() noexcept override { ++count; }
  void Release() noexcept override { --count; }
  uint32_t nReadMember(int32_t index, const std::u16string& name, bool sub, CTypedValue&) noexcept override {
    seen = {index, name, sub};
    return answer;
  }
  uint32_t nWriteMember(int32_t index, const std::u16string& name, bool sub, const CTypedValue&) noexcept override {
    seen = {index, name, sub};
    return answer;
  }
  struct Seen {
    int32_t index = 0;
    std::u16string name;
    bool sub = false;
  } seen;
  int count = 1;
  uint32_t answer = 0;
};

TEST(MemberAccessNodeTest, TargetAnswersBecomeResultsAndErrors) {
  struct Case {
    bool write;
    uint32_t answer;
    bool result;
    int32_t error;
  } cases[] = {
      {false, 0, true, 0},      {false, 0x20001, false, 0}, {false, 5, false, 1149},
      {true, 0, true, 0},       {true, 0x20001, false, 0},  {true, 0x20004, false, 1149},
      {true, 7, false, 1150},
  };
  Target target;
  CMemberAccessNode* node = CMemberAccessNode::pNew(&target, -1, u"Nom", 0x101, 0, 0x0302);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->nLowFlags(), 2);
  EXPECT_EQ(node->nHighFlags(), 3);
  for (const Case& c : cases) {
    target.answer = c.answer;
    CXError error;
    CTypedValue value;
    EXPECT_EQ(c.write ? node->bWrite(value, error) : node->bRead(value, error), c.result) << c.answer;
    EXPECT_EQ(error.nCode, c.error) << c.answer;
    EXPECT_EQ(target.seen.index, -1);
    EXPECT_EQ(target.seen.name, u"Nom");
    EXPECT_TRUE(target.seen.sub);  // low byte of the sub-object word
  }
  EXPECT_EQ(target.count, 2);
  CMemberAccessNode* copy = node->pCopy();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(target.count, 3);
  node->Release();
  CXError error;
  CTypedValue value;
  target.answer = 0;
  EXPECT_TRUE(copy->bRead(value, error));
  EXPECT_EQ(copy->nIndex(), -1);
  copy->Release();
  EXPECT_EQ(target.count, 1);
}

}  // namespace
