// Array descriptions: the stream form (golden bytes written by hand), the
// refusals of the reader, the array form with flags and attributes, and the
// arrays instantiated from a description.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

// A stream holding the bytes, positioned at its start.
struct CStreamOf {
  // Writing moves the position to the end of the bytes, so it is set back to 0 for the reader
  // under test.
  explicit CStreamOf(const std::vector<uint8_t>& bytes) {
    stream.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    stream.bSetPosition(0);
  }
  CBinaryStream stream;
};

// Copies the whole content from the start, whatever the current position is.
std::vector<uint8_t> Bytes(CBinaryStream& stream) { return {stream.pData(), stream.pData() + stream.nSize()}; }

// Two dimensions 3 x 4 of 32-bit integers.
CArrayDescription* NewIntDescription() {
  // The caller owns the one reference of the new description and gives it back with Release().
  auto* p = new CArrayDescription;
  p->SetElementType(CValueType(8, 0));
  const int32_t anSizes[] = {3, 4};
  EXPECT_TRUE(p->bSetDimensions(2, anSizes, nullptr));
  return p;
}

// The 3 x 4 sizes give 12 elements, and at 4 bytes each a storage of 48. The written bytes are
// compared first, then read into a second description that must equal the first.
TEST(ArrayDescription, WritesCountSizesThenElementTypeAndReadsThemBack) {
  CArrayDescription* pDescription = NewIntDescription();
  EXPECT_EQ(pDescription->nElementCount(), 12u);
  EXPECT_EQ(pDescription->nStorageSize(), 48u);

  CBinaryStream written;
  pDescription->WriteDescription(written, 0, nullptr);
  // The bytes of the element type come from the type's own Write, so what is fixed by hand here is
  // the part before them: one byte for the count, then each size as four bytes, lowest byte first.
  CBinaryStream typeOnly;
  CValueType(8, 0).Write(typeOnly, 0, nullptr);
  std::vector<uint8_t> expected = {2, 3, 0, 0, 0, 4, 0, 0, 0};
  const std::vector<uint8_t> typeBytes = Bytes(typeOnly);
  expected.insert(expected.end(), typeBytes.begin(), typeBytes.end());
  EXPECT_EQ(Bytes(written), expected);

  CStreamOf in(expected);
  auto* pRead = new CArrayDescription;
  CXError error;
  ASSERT_TRUE(pRead->bReadDescription(in.stream, 0, 0, nullptr, &error));
  EXPECT_EQ(pRead->nDimensions(), 2u);
  EXPECT_EQ(pRead->nSize(0), 3);
  EXPECT_EQ(pRead->nSize(1), 4);
  EXPECT_EQ(pRead->nElementSize(), 4u);
  EXPECT_TRUE(pRead->bEqual(pDescription));
  pRead->Release();
  pDescription->Release();
}

// Each case reads into a description that already holds two dimensions, so a reader that changed
// it before it found the fault would show. Broken rules carry an error code, while a stream that
// ends too early fails with the code left at 0.
TEST(ArrayDescription, ReaderRefusals) {
  struct SCase {
    const char* pszName;
    std::vector<uint8_t> bytes;
    uint32_t nReadFlags;
    bool bOk;
    uint32_t nError;
  };
  CBinaryStream typeOnly;
  CValueType(8, 0).Write(typeOnly, 0, nullptr);
  const std::vector<uint8_t> type = Bytes(typeOnly);
  // Appends a valid element type, so that the head alone decides whether the read succeeds.
  auto with = [&](std::vector<uint8_t> head) {
    head.insert(head.end(), type.begin(), type.end());
    return head;
  };
  const SCase cases[] = {
      {"negative size", with({1, 0xff, 0xff, 0xff, 0xff}), 0, false, kErrArrayNegative},
      {"negative size allowed by flag 8", with({1, 0xff, 0xff, 0xff, 0xff}), kArrayReadNegativeSizes, true, 0},
      {"more than ten dimensions", with({11}), 0, false, kErrArrayIndexCount},
      {"sizes cut short", {2, 1, 0, 0, 0, 2, 0}, 0, false, 0},
      {"no element type", {1, 1, 0, 0, 0}, 0, false, 0},
      {"empty stream", {}, 0, false, 0},
  };
  for (const SCase& c : cases) {
    CStreamOf in(c.bytes);
    auto* p = NewIntDescription();
    CXError error;
    EXPECT_EQ(p->bReadDescription(in.stream, c.nReadFlags, 0, nullptr, &error), c.bOk) << c.pszName;
    EXPECT_EQ(error.nCode, c.nError) << c.pszName;
    // The cases with a count of 1 or 11 would show here if the count were stored before the rest
    // had been checked.
    if (!c.bOk) EXPECT_EQ(p->nDimensions(), 2u) << c.pszName << ": a refused read changes nothing";
    p->Release();
  }
}

// The array form is the description, four bytes of flags and, if the length reaches that far, an
// attribute list. The same bytes are read twice with different lengths, so the length alone
// decides whether the attribute is seen.
TEST(ArrayDescription, ArrayFormReadsFlagsAndAttributesWithinTheLength) {
  CArrayDescription* pSource = NewIntDescription();
  CBinaryStream written;
  pSource->WriteDescription(written, 0, nullptr);
  written.WriteInt32(kArrayGrowByOne);
  const uint32_t nWithoutAttributes = written.nSize();
  // Attribute list: chunk size, count, then one record (kind 19, no value).
  written.WriteInt32(12);
  // Count, kind and the zero that follows are three 4-byte integers, which agrees with the chunk
  // size of 12 written before them.
  written.WriteInt32(1);
  written.WriteInt32(kArrayKeepStorageAttribute);
  written.WriteInt32(0);
  pSource->Release();

  for (const bool bWithAttributes : {false, true}) {
    written.bSetPosition(0);
    auto* p = new CArrayDescription;
    const uint32_t nLength = bWithAttributes ? written.nSize() : nWithoutAttributes;
    ASSERT_TRUE(p->bReadFromStream(written, 0, nLength, 0, nullptr, nullptr));
    EXPECT_EQ(p->nArrayFlags(), uint32_t(kArrayGrowByOne));
    EXPECT_EQ(bHasAttribute(p->pAttributes(), kArrayKeepStorageAttribute), bWithAttributes);
    // The reader must stop exactly at the given length. In the first pass the attribute bytes
    // still lie behind that point and must stay unread.
    EXPECT_EQ(written.nPosition(), nLength);

    CExecContext context;
    CXError error;
    CArray* pArray = p->pInstantiate(&context, &error);
    ASSERT_NE(pArray, nullptr);
    EXPECT_EQ(pArray->nKind(), kArrayInstantiated);
    EXPECT_EQ(pArray->nCount(), 12u);
    // The flags travel from the stream through the description into the new array. The mask is
    // needed because an instance can carry other flags too, such as the one checked next.
    EXPECT_EQ(pArray->nFlags() & kArrayGrowMask, uint32_t(kArrayGrowByOne));
    // The attribute in the description turns into a flag of the instance.
    EXPECT_EQ((pArray->nFlags() & kArrayKeepStorage) != 0, bWithAttributes);
    pArray->Release(&context);
    p->Release();
  }
}

// The null error pointer is part of the test: the call must answer null without one to fill.
TEST(ArrayDescription, DescriptionWithoutDimensionsInstantiatesNothing) {
  auto* p = new CArrayDescription;
  p->SetElementType(CValueType(8, 0));
  CExecContext context;
  EXPECT_EQ(p->pInstantiate(&context, nullptr), nullptr);
  p->Release();
}

// A code module declares a parameter array of any size with the size -1:
// read with the module's option, the description holds it and a variable of
// that type starts without an array (the argument brings one); a declared
// size instantiates an array of that size.
TEST(ArrayDescription, AnArrayOfAnySizeFromACodeModuleStartsWithoutArray) {
  CBinaryStream typeOnly;
  CValueType(8, 0).Write(typeOnly, 0, nullptr);
  const std::vector<uint8_t> type = Bytes(typeOnly);
  // The size -1 is read with the option and refused without it; the size 2 needs no option.
  const struct {
    int32_t nSize;
    uint32_t nOptions;
    bool bRead;
    bool bInstance;
  } cases[] = {{-1, kVtOpenSizes, true, false}, {-1, 0, false, false}, {2, 0, true, true}};
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = {1};
    // Takes the size in the byte order of the machine, which matches the stream's order on
    // little-endian platforms.
    const uint8_t* pSize = reinterpret_cast<const uint8_t*>(&c.nSize);
    bytes.insert(bytes.end(), pSize, pSize + 4);
    bytes.insert(bytes.end(), type.begin(), type.end());
    CStreamOf in(bytes);
    auto* p = new CArrayDescription;
    ASSERT_EQ(p->bRead(in.stream, c.nOptions, nullptr), c.bRead) << c.nSize << " " << c.nOptions;
    if (!c.bRead) {
      p->Release();
      continue;
    }
    EXPECT_EQ(p->bHasOpenSize(), c.nSize < 0);
    CValueType arrayType(kVtDynamicArray, 0);
    arrayType.SetDescription(p);
    // The type goes on using the description after this, so it must hold a reference of its own,
    // which arrayType.Release() gives back at the end of the round.
    p->Release();
    CExecContext context;
    CXError error;
    void* pStorage = nullptr;
    // Success with a null storage is the valid outcome for an open size, so the result, the error
    // code and the pointer are checked separately.
    ASSERT_TRUE(InitStorageForType(&pStorage, arrayType, nullptr, &context, &error)) << c.nSize;
    EXPECT_EQ(error.nCode, 0u);
    auto* pArray = static_cast<CArray*>(pStorage);
    EXPECT_EQ(pArray != nullptr, c.bInstance) << c.nSize;
    if (pArray) {
      EXPECT_EQ(pArray->nElementCount(), 2u);
      pArray->Release(&context);
    }
    arrayType.Release();
  }
}

}  // namespace
