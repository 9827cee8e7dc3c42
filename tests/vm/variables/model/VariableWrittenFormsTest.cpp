/*
 * Compares what types and variables write about themselves with results spelled out by hand:
 * display names, the text from GetValueText and the blocks from pWriteValueToStream. SBytes
 * assembles the expected stream from the inside out, value block first and class blocks around it,
 * and the whole stream must match byte for byte. Texts returned through a char16_t** are heap
 * strings that the caller frees with HStrFree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "vm/types/valuetypes/TypeDisplayNames.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// A prepared variable over its own storage.
struct SVariable {
  explicit SVariable(CValueType type) {
    p = pAllocVariable(type, storage, nullptr, 0);
    EXPECT_EQ(p->bInitVariable(0, nullptr, &error), 1);
  }
  ~SVariable() {
    p->FreeVariableStorage();
    p->Release();
  }
  alignas(8) uint8_t storage[64] = {};
  CVariable* p;
  CXError error;
};

// A description of which the test uses the name; the other methods give fixed answers, and two
// descriptions are equal only when they are the same object.
class NamedDescription : public IValueTypeDescription {
 public:
  uint32_t nStorageSize() noexcept override { return 4; }
  uint32_t nStorageSizeForModel(uint32_t, bool) noexcept override { return 4; }
  bool Write(CBinaryStream&, uint32_t, IValueTypeContext*) noexcept override { return false; }
  bool bRead(CBinaryStream&, uint32_t, IValueTypeContext*) noexcept override { return false; }
  bool bNeedsSizedForm(uint16_t) noexcept override { return false; }
  bool WriteSized(uint16_t, CBinaryStream&, uint32_t, IValueTypeContext*) noexcept override { return false; }
  bool bReadSized(uint16_t, CBinaryStream&, uint32_t, IValueTypeContext*, uint32_t) noexcept override {
    return false;
  }
  bool bEqual(IValueTypeDescription* p) noexcept override { return p == this; }
  const char16_t* pszName() noexcept override { return u"Client"; }
};

std::u16string DisplayName(const CValueType& type) {
  char16_t* psz = nullptr;
  GetTypeDisplayName(&psz, type);
  // A null result becomes an empty string, and the copy is made before the heap string is freed.
  std::u16string text = psz ? psz : u"";
  HStrFree(&psz);
  return text;
}

TEST(TypeDisplayNameTest, DescribedTypesByNameOthersByCode) {
  NamedDescription description;
  // The object lives on the stack, so its count must not reach zero when structure.Release() lets
  // go of it.
  description.AddRef();  // kept alive by the test, not by the value type
  CValueType structure(kVtStructure, 0);
  structure.SetDescription(&description);
  EXPECT_EQ(DisplayName(structure), u"Client");
  structure.Release();

  EXPECT_EQ(DisplayName(CValueType(kVtStructure, 0)), u"36");  // no description
  // The bit 0x0100 does not show in the name, which is the plain code 8, while the array code is
  // printed whole: 4130 is 0x1022.
  EXPECT_EQ(DisplayName(CValueType(kTypeInt32 | 0x0100, 0)), u"8");
  EXPECT_EQ(DisplayName(CValueType(kVtDynamicArray, 0)), u"4130");
}

TEST(VariableValueTextTest, TypeNameForTheVariableNothingForAProperty) {
  SVariable variable(CValueType(kTypeString, 0));
  char16_t* psz = nullptr;
  variable.p->GetValueText(&psz);
  ASSERT_NE(psz, nullptr);
  EXPECT_EQ(std::u16string(psz), u"16");
  HStrFree(&psz);

  variable.p->m_nProperty = 0;
  variable.p->GetValueText(&psz);
  // With a property selected the pointer is set to null, so there is nothing to free.
  EXPECT_EQ(psz, nullptr);
  variable.p->m_nProperty = -1;
}

// Bytes of the written forms: 32-bit little-endian words and raw bytes.
struct SBytes {
  std::vector<uint8_t> b;
  SBytes& U32(uint32_t v) {
    // The lowest byte goes first: 42 becomes 2A 00 00 00.
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  SBytes& Raw(const char* p, size_t n) { return b.insert(b.end(), p, p + n), *this; }
  // A sized block (its length counts itself) holding an empty sized block
  // and then the content.
  SBytes Wrapped() const {
    SBytes out;
    // The 8 added bytes are this block's own length word and the empty block, whose length of 4
    // counts only itself. A content of 12 bytes gives the length 20.
    out.U32(uint32_t(b.size() + 8)).U32(4);
    out.b.insert(out.b.end(), b.begin(), b.end());
    return out;
  }
};

// Slot 99 writes the value block (a sized block: the type code, then the
// payload) inside the blocks of the variable's class: the simple class one,
// the full class two.
TEST(VariableStreamWriteTest, ValueBlockInTheBlocksOfTheClass) {
  const auto valueBlock = [](uint32_t nCode, SBytes payload) {
    SBytes block;
    // The length covers itself and the code word as well as the payload: the number 42 has 4 bytes
    // of payload, so its block starts with 12.
    block.U32(uint32_t(payload.b.size() + 8)).U32(nCode);
    block.b.insert(block.b.end(), payload.b.begin(), payload.b.end());
    return block;
  };
  // For the text "42" the payload is two words and 4 bytes, 12 in all, so the lengths from the
  // inside out are 20, 28 and 36. With the fixed length 5 the text takes 10 bytes, and they become
  // 26, 34 and 42.
  const struct {
    CValueType type;
    SBytes expected;
  } cases[] = {
      {CValueType(kTypeInt32, 0), valueBlock(8, SBytes().U32(42)).Wrapped()},
      {CValueType(kTypeString, 0),
       valueBlock(16, SBytes().U32(0x80000000).U32(2).Raw("4\0" "2\0", 4)).Wrapped().Wrapped()},
      {CValueType(kTypeString, 5),  // a fixed string writes its whole room
       valueBlock(16, SBytes().U32(0x80000000).U32(5).Raw("4\0" "2\0\0\0\0\0\0\0", 10)).Wrapped().Wrapped()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type.nCode());
    SVariable variable(c.type);
    CStackEntry entry;
    CRefString text;
    // The same text goes into each variable; the int32 one converts it to the number 42.
    text.nAssignWideZ(u"42");
    entry.SetString(text);
    ASSERT_TRUE(variable.p->bSetPropriete(entry, nullptr, &variable.error, 0));
    entry.Clear(nullptr);

    CBinaryStream stream;
    // Null means success; otherwise the call returns an error object.
    ASSERT_EQ(variable.p->pWriteValueToStream(stream, nullptr), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(stream.pData(), stream.pData() + stream.nSize()), c.expected.b);
  }
}

TEST(VariableStreamWriteTest, ValueWithoutBlockFormIsAnError) {
  SVariable variable(CValueType(kTypeCountedObject, 0));
  CBinaryStream stream;
  CXError* pError = variable.p->pWriteValueToStream(stream, nullptr);
  ASSERT_NE(pError, nullptr);
  EXPECT_EQ(pError->nCode, 2326);
  // The returned error comes with a reference that the caller has to release.
  pError->Release();
}

}  // namespace
