// The stream form of an associative array's description: written and read
// back directly and as the description of a type-62 value type; damaged
// forms are refused.
#include <gtest/gtest.h>

#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "tests/vm/types/valuetypes/EmptyTypeContext.h"
#include "tests/vm/variables/assocarrays/AssocTestSupport.h"
#include "vm/variables/assocarrays/AssociativeStorage.h"

namespace {

std::vector<uint8_t> Bytes(const CBinaryStream& stream) {
  return std::vector<uint8_t>(stream.pData(), stream.pData() + stream.nSize());
}

// The description read from the bytes (count 0), or null.
CAssociativeArray* pReadFrom(const std::vector<uint8_t>& bytes, uint32_t* pnRead = nullptr) {
  CBinaryStream stream;
  stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
  stream.bSetPosition(0);
  CAssociativeArray* p = CAssociativeArray::pReadDescription(stream, 0, nullptr);
  if (pnRead) *pnRead = stream.nPosition();
  return p;
}

// A declared array of texts with integer keys, duplicates allowed.
CAssociativeArray* NewDeclared() {
  auto* pDeclared = new CAssociativeArray(CValueType(16, 0), 8, kAssocDuplicateKeys | 0x1, 0);
  pDeclared->AddRef();
  return pDeclared;
}

TEST(AssociativeDescription, WrittenFormReadsBackTheSameDescription) {
  CAssociativeArray* pDeclared = NewDeclared();
  CBinaryStream stream;
  ASSERT_TRUE(pDeclared->WriteDescription(stream, 0, nullptr));
  const std::vector<uint8_t> bytes = Bytes(stream);
  // The chunk header (size 12, version 3, oldest reader 1), then the code of
  // the element type.
  const std::vector<uint8_t> head = {12, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 16, 0, 8, 0, 0, 0};
  ASSERT_GE(bytes.size(), head.size());
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + head.size()), head);
  // It ends with the options and an empty description list.
  const std::vector<uint8_t> tail = {0x01, 0, 0, 0x40, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - tail.size(), bytes.end()), tail);

  uint32_t nRead = 0;
  CAssociativeArray* pRead = pReadFrom(bytes, &nRead);
  ASSERT_NE(pRead, nullptr);
  EXPECT_EQ(nRead, bytes.size());
  EXPECT_TRUE(pRead->bSameDescription(*pDeclared));
  pRead->AddRef();
  // A usable array made from what was read works as the declared one would.
  CAssociativeArray* pArray = pRead->pClone(-1);
  ASSERT_TRUE(pArray->bInitialise(nullptr));
  EXPECT_TRUE(pArray->bAllowsDuplicates());
  pArray->Release();
  pRead->Release();
  pDeclared->Release();
}

// Every cut of the form, a list count beyond the data and a key type that
// is no 16-bit code are refused.
TEST(AssociativeDescription, DamagedFormsAreRefused) {
  CAssociativeArray* pDeclared = NewDeclared();
  CBinaryStream stream;
  ASSERT_TRUE(pDeclared->WriteDescription(stream, 0, nullptr));
  const std::vector<uint8_t> bytes = Bytes(stream);
  for (size_t n = 0; n < bytes.size(); ++n)
    EXPECT_EQ(pReadFrom(std::vector<uint8_t>(bytes.begin(), bytes.begin() + n)), nullptr) << n << " bytes";
  std::vector<uint8_t> listed = bytes;
  listed[listed.size() - 4] = 1;  // one further description that is not there
  EXPECT_EQ(pReadFrom(listed), nullptr);
  std::vector<uint8_t> wideKey = bytes;
  wideKey[16] = 1;  // key type 0x10008
  EXPECT_EQ(pReadFrom(wideKey), nullptr);
  pDeclared->Release();
}

// A description read from outside may declare an element of any size: one
// whose entries cannot be held is refused, never allocated short.
TEST(AssociativeDescription, ElementTooLargeForAnEntryIsRefused) {
  for (uint32_t nLength : {kAssocMaxElementBytes + 1, 0x7FFFFFF0u, 0xFFFFFFF0u}) {
    auto* pDeclared = new CAssociativeArray(CValueType(28, nLength), 8, 0, 0);
    pDeclared->AddRef();
    CAssociativeArray* pArray = pDeclared->pClone(-1);
    CXError error;
    EXPECT_FALSE(pArray->bInitialise(&error)) << nLength;
    EXPECT_NE(error.nCode, 0) << nLength;
    pArray->Release();
    pDeclared->Release();
  }
}

// The value type of code 62 writes its description and reads it back into
// the holder its type context hands over.
class CHolderContext final : public testtypes::CEmptyTypeContext {
 public:
  ~CHolderContext() {
    for (IValueTypeDescription* p : made) p->Release();
  }
  IValueTypeDescription* pCreateArrayDescription() noexcept override {
    made.push_back(NewTypeDescriptionHolder());
    return made.back();
  }

  std::vector<IValueTypeDescription*> made;
};

TEST(AssociativeDescription, ValueTypeOfCode62CarriesItsDescription) {
  CAssociativeArray* pDeclared = NewDeclared();
  CValueType type;
  ASSERT_TRUE(bMakeAssociativeType(pDeclared, &type));
  CHolderContext context;
  CBinaryStream stream;
  ASSERT_TRUE(type.Write(stream, 0, &context));
  stream.bSetPosition(0);
  CValueType read;
  ASSERT_TRUE(read.bRead(stream, 0, &context, nullptr));
  EXPECT_EQ(stream.nPosition(), stream.nSize());
  EXPECT_EQ(read.nCode(), 62);
  EXPECT_TRUE(read.bEqual(type));
  read.Release();
  type.Release();
  pDeclared->Release();
}

}  // namespace
