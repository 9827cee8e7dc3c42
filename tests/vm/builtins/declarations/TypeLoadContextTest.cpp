#include <gtest/gtest.h>

#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "vm/builtins/declarations/TypeLoadContext.h"
#include "vm/types/classes/StructureDescription.h"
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

// A module that keeps descriptions and a service, and counts what it is
// asked.
struct CKeepingModule : COneTypeModule {
  IValueTypeDescription* pNewClassDescription(uint32_t nMode) noexcept override {
    modes.push_back(nMode);
    return new CStructureDescription();
  }
  IValueTypeDescription* pNewStructureDescription() noexcept override {
    ++nStructures;
    return new CStructureDescription();
  }
  CKVUnknown* pElementRegistryService() noexcept override { return &service; }
  int32_t nPassOn(int32_t nValue) noexcept override {
    passed.push_back(nValue);
    return 41;
  }
  std::vector<uint32_t> modes;
  std::vector<int32_t> passed;
  int nStructures = 0;
  CKVUnknown service;
};

// The context asks its module for what it makes and keeps; a module that
// keeps none answers absent.
TEST(TypeLoadContextTest, DescriptionsAndServicesComeFromTheModule) {
  CKeepingModule module;
  CTypeLoadContext context(module, nullptr);
  for (bool bAsked : {true, false}) {
    IValueTypeDescription* pClass = context.pNewClassDescription(bAsked);
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(pClass->nRefCount(), 1) << "the caller's reference";
    pClass->Release();
  }
  EXPECT_EQ(module.modes, (std::vector<uint32_t>{2, 0}));
  IValueTypeDescription* pStructure = context.pNewStructureDescription();
  ASSERT_NE(pStructure, nullptr);
  pStructure->Release();
  EXPECT_EQ(module.nStructures, 1);
  EXPECT_EQ(context.pElementRegistryService(), &module.service);
  EXPECT_EQ(context.nPassOnOperation(), 41);
  EXPECT_EQ(module.passed, std::vector<int32_t>{0});
  struct Case {
    const char16_t* pszName;
    bool bFound;
  } cases[] = {{u"Fenêtre", true}, {u"Fenêtr", false}, {u"", false}, {nullptr, false}};
  for (const Case& c : cases)
    EXPECT_EQ(context.pFindType(c.pszName) == &module.type, c.bFound) << (c.pszName ? "named" : "null");

  COneTypeModule plain;
  CTypeLoadContext withoutAny(plain, nullptr);
  EXPECT_EQ(withoutAny.pNewClassDescription(true), nullptr);
  EXPECT_EQ(withoutAny.pNewStructureDescription(), nullptr);
  EXPECT_EQ(withoutAny.pElementRegistryService(), nullptr);
  EXPECT_EQ(withoutAny.nPassOnOperation(), 0);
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
