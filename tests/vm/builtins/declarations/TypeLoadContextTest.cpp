#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "vm/builtins/declarations/TypeLoadContext.h"
#include "vm/types/dictionary/DictionaryInterfaces.h"
#include "vm/types/dictionary/MachineTypes.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

struct COneTypeModule : ITypeLoadModule {
  const CValueType* pFindType(const std::u16string& name) noexcept override {
    return name == u"Fenêtre" ? &type : nullptr;
  }
  CValueType type{8, 0};
};

TEST(TypeLoadContextTest, NamesAreReadInCodePage1252AndFoundInTheModule) {
  COneTypeModule module;
  CTypeLoadContext context(module, nullptr);
  struct Case {
    const char* bytes;
    uint32_t nLength;
    bool bFound;
  } cases[] = {
      {"Fen\xEAtre", 7, true},
      {"Autre", 5, false},
      {"Fen", 7, false},  // the length runs past the stream
  };
  for (const Case& c : cases) {
    CBinaryStream stream;
    stream.WriteInt32(c.nLength);
    stream.WriteBytes(c.bytes, uint32_t(std::char_traits<char>::length(c.bytes)));
    stream.bSetPosition(0);
    std::u16string name;
    EXPECT_EQ(context.pReadTypeName(stream, &name) == &module.type, c.bFound) << c.bytes;
  }
  CXError error;
  EXPECT_EQ(context.nReportUnknownTypeCode(0x99, &error), 0);
  EXPECT_TRUE(error.bIsError());
  EXPECT_NE(context.pNewDeclarationRecord(), nullptr);
}

TEST(TypeLoadContextTest, EntriesOfTheTypeReferenceTable) {
  COneTypeModule module;
  CTypeRefTable table;
  CBinaryStream& stored = table.Stored();
  stored.WriteInt32(1);
  stored.WriteInt32(1);
  const uint32_t block = stored.nBeginSizedBlock();
  WriteTypeRefNames(stored, kTypeRefPlain, u"Point", u"LIB");
  stored.nEndSizedBlock(block);
  CTypeLoadContext context(module, &table);
  EXPECT_EQ(context.EntryName(0), u"Point");
  EXPECT_EQ(context.EntryName(1), u"");
  CBinaryStream out;
  ASSERT_TRUE(context.WriteEntryNames(out, 0));
  EXPECT_EQ(out.nSize(), 4 + (5 + 13) + (3 + 13));
  CTypeLoadContext withoutTable(module, nullptr);
  EXPECT_EQ(withoutTable.EntryName(0), u"");
}

// The running machine's types: one registered name.
struct COneRegisteredType : IDictionaryTypes {
  bool bRegisterComponent(IComponentRecord*, bool, CXError*) noexcept override { return false; }
  bool bResolveValueType(int32_t, uint32_t, CValueType*) noexcept override { return false; }
  const CValueType* pFindTypeByName(const char16_t* pszName, const char16_t**) noexcept override {
    return std::u16string(pszName) == u"RendezVous" ? &type : nullptr;
  }
  const CValueType* pFindOrCreateType(const char16_t*) noexcept override { return nullptr; }
  CMemberName* pDeclareMemberName(const char16_t* const[3], int32_t, uint32_t, uint32_t) noexcept override {
    return nullptr;
  }
  bool bFindTypeById(int32_t, int32_t, CValueType*) noexcept override { return false; }
  CValueType type{111, 0};
};

TEST(TypeLoadContextTest, TypesAreFoundThroughTheRunningMachinesRegistry) {
  ASSERT_EQ(pMachineTypes(), nullptr);
  EXPECT_EQ(CTypeLoadContext::pFindRegisteredType(u"RendezVous"), nullptr) << "no machine runs";
  COneRegisteredType types;
  SetMachineTypes(&types);
  EXPECT_EQ(CTypeLoadContext::pFindRegisteredType(u"RendezVous"), &types.type);
  EXPECT_EQ(CTypeLoadContext::pFindRegisteredType(u"RendezVou"), nullptr) << "one character short";
  EXPECT_EQ(CTypeLoadContext::pFindRegisteredType(u""), nullptr);
  SetMachineTypes(nullptr);
}

}  // namespace
