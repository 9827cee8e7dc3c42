#include <gtest/gtest.h>

#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "vm/types/valuetypes/TypeDisplayNames.h"
#include "vm/variables/model/Variable.h"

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
  std::u16string text = psz ? psz : u"";
  HStrFree(&psz);
  return text;
}

TEST(TypeDisplayNameTest, DescribedTypesByNameOthersByCode) {
  NamedDescription description;
  description.AddRef();  // kept alive by the test, not by the value type
  CValueType structure(kVtStructure, 0);
  structure.SetObject(&description);
  EXPECT_EQ(DisplayName(structure), u"Client");
  structure.Release();

  EXPECT_EQ(DisplayName(CValueType(kVtStructure, 0)), u"36");  // no description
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
  EXPECT_EQ(psz, nullptr);
  variable.p->m_nProperty = -1;
}

// Reads one sized block holding an empty sized block; answers its end.
int64_t nOpenBlock(CBinaryStream& stream) {
  const int64_t nEnd = stream.nReadInt32Checked(nullptr);
  uint32_t nEmpty = 0;
  EXPECT_GE(stream.nReadInt32Checked(&nEmpty), 0);
  EXPECT_EQ(nEmpty, 4u);
  return nEnd;
}

TEST(VariableStreamWriteTest, ValueAndTypeReadBackFromTheBlocks) {
  const struct {
    CValueType type;
    int nBlocks;  // the full class wraps its block once more
  } cases[] = {
      {CValueType(kTypeInt32, 0), 1},
      {CValueType(kTypeString, 0), 2},
      {CValueType(kTypeString, 5), 2},  // fixed string: the type keeps its length
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type.nCode());
    SVariable variable(c.type);
    CStackEntry entry;
    CRefString text;
    text.nAssignWideZ(u"42");
    entry.SetString(text);
    ASSERT_TRUE(variable.p->bSetPropriete(entry, nullptr, &variable.error, 0));
    entry.Clear(nullptr);

    CBinaryStream stream;
    ASSERT_EQ(variable.p->pWriteValueToStream(stream, nullptr), nullptr);
    stream.bSetPosition(0);
    int64_t nEnd = -1;
    for (int i = 0; i < c.nBlocks; ++i) {
      const int64_t nInner = nOpenBlock(stream);
      EXPECT_EQ(nInner, i == 0 ? int64_t(stream.nSize()) : nEnd);
      nEnd = nInner;
    }
    CValueType type;
    ASSERT_TRUE(type.bRead(stream, 0, nullptr, nullptr));
    EXPECT_TRUE(type.bEqual(c.type));
    CTypedValue value;
    ASSERT_EQ(value.ReadTaggedFromStream(stream), 0);
    EXPECT_EQ(stream.nPosition(), stream.nSize());
    CRefString back;
    ASSERT_EQ(value.nGetRefString(&back), 0);
    EXPECT_EQ(std::u16string(back.pszGet()), u"42");
  }
}

TEST(VariableStreamWriteTest, ValueWithoutWrittenFormIsAnError) {
  SVariable variable(CValueType(kTypeCountedObject, 0));
  CBinaryStream stream;
  CXError* pError = variable.p->pWriteValueToStream(stream, nullptr);
  ASSERT_NE(pError, nullptr);
  EXPECT_EQ(pError->nCode, 1021u);
  pError->Release();
}

}  // namespace
