#include <gtest/gtest.h>

#include "common/binarystream/BinaryStream.h"
#include "tests/vm/code/codeinstances/CodeInstanceTestSupport.h"

namespace {

fixture::CodeModuleSpec Procedure() {
  fixture::CodeModuleSpec spec;
  spec.headerName = u"Tools.Go";
  spec.mandatory = 1;
  spec.declared = 1;
  spec.locals = {Var(u"nFirst", 0), Var(u"nTmp")};
  spec.codeId = 0x00010002;
  spec.byteCode = {1, 2, 3, 4, 5, 6};
  spec.lines = {{7, 0}, {9, 2}};
  return spec;
}

TEST(CodeInstanceTables, IdentityTableAnswersTheRunningCode) {
  FakeHost host;
  const fixture::CodeModuleSpec spec = Procedure();
  ModulePtr module = LoadModule(spec, &host.error);
  ASSERT_TRUE(module);
  InstancePtr instance(CCodeInstance::pNew(module.get(), &host));
  ICodeIdentity* pIdentity = instance.get();
  pIdentity->LoadNames();
  EXPECT_EQ(pIdentity->pSelf(), pIdentity);
  EXPECT_EQ(pIdentity->pObject(), instance.get());
  EXPECT_EQ(pIdentity->nObjectId(), spec.objectId);
  EXPECT_EQ(*pIdentity->pObjectId(), spec.objectId);
  EXPECT_EQ(std::u16string(pIdentity->pszElementName()), u"FEN_Main");
  EXPECT_EQ(std::u16string(pIdentity->pszFullName()), u"FEN_Main.PROCEDURE.Go");
  EXPECT_EQ(pIdentity->nElementKind(), spec.elementKind);
  EXPECT_EQ(std::u16string(pIdentity->pszOwnerName()), u"Tools");
  EXPECT_EQ(pIdentity->nCodeId(), spec.codeId);
  instance->SetPosition(3);
  EXPECT_EQ(pIdentity->nCurrentLine(false), 9u);
  // No collection instance named Tools: no owner, reported when asked.
  EXPECT_EQ(pIdentity->pOwner(false), nullptr);
  EXPECT_EQ(host.error.nCode, 0);
  EXPECT_EQ(pIdentity->pOwner(true), nullptr);
  EXPECT_EQ(host.error.nCode, int32_t(kErrOwnerNotFound));
  host.collections[u"TOOLS"];
  EXPECT_EQ(pIdentity->pOwner(false), &host.collections[u"TOOLS"]);
}

TEST(CodeInstanceTables, HandlerInterfaceTakesOnlyAMatchingFirstHandler) {
  fixture::CodeModuleSpec spec;
  // By error (3, 1234), then by error (4, 70), then one instruction.
  spec.byteCode = {0x83, 2, 4, 0, 0, 0, 3, 0xD2, 0x04, 0, 0x83, 2, 4, 0, 0, 0, 4, 70, 0, 0, 0x01};
  FakeHost host;
  ModulePtr module = LoadModule(spec, &host.error);
  ASSERT_TRUE(module);
  InstancePtr instance(CCodeInstance::pNew(module.get(), &host));
  std::vector<CCodeHandler*> outer;
  ASSERT_EQ(instance->nReadHandlers(&outer), 2);
  ICodeHandlerSite* pSite = instance.get();
  EXPECT_EQ(pSite->nAnswerOne(), 1u);
  EXPECT_EQ(pSite->pInstance(), instance.get());
  // The second handler matches (4, 70) but only the first is looked at.
  EXPECT_EQ(pSite->pTakeHandlerFor(4, 70), nullptr);
  CCodeHandler* pFirst = pSite->pTakeHandlerFor(3, 1234);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_TRUE(pFirst->bMatchesError(3, 1234));
  pFirst->Release();
  CCodeHandler* pSecond = pSite->pPopHandler();
  ASSERT_NE(pSecond, nullptr);
  EXPECT_TRUE(pSecond->bMatchesError(4, 70));
  pSecond->Release();
  EXPECT_EQ(pSite->pPopHandler(), nullptr);
  EXPECT_EQ(pSite->pTakeHandlerFor(3, 1234), nullptr);
}

class CountedObject final : public IRecentObject {
 public:
  explicit CountedObject(uint32_t nKindOf) : nKindOf(nKindOf) {}
  uint32_t nKind() noexcept override { return nKindOf; }
  void AddRef() noexcept override { ++nRefs; }
  void Release() noexcept override { --nRefs; }
  uint32_t nKindOf;
  int nRefs = 0;
};

TEST(CodeInstanceTables, RecentListKeepsTheTenNewestWithAReferenceEach) {
  FakeHost host;
  ModulePtr module = LoadModule(Procedure(), &host.error);
  ASSERT_TRUE(module);
  std::vector<CountedObject> objects(11, CountedObject(1));
  CountedObject window(2), collection(7);
  {
    InstancePtr instance(CCodeInstance::pNew(module.get(), &host));
    instance->RememberRecent(u"w", 100, &window);
    instance->RememberRecent(u"c", 101, &collection);
    instance->RememberRecent(u"none", 102, nullptr);
    EXPECT_EQ(instance->Recent()[0].pObject, nullptr);
    for (uint32_t i = 0; i < objects.size(); ++i)
      instance->RememberRecent(u"o" + std::u16string(1, char16_t(u'0' + i)), i, &objects[i]);
    const auto& recent = instance->Recent();
    EXPECT_EQ(recent[0].pObject, &objects[10]);
    EXPECT_EQ(recent[0].text, u"o:");
    EXPECT_EQ(recent[0].nNumber, 10u);
    EXPECT_EQ(recent[9].pObject, &objects[1]);
    EXPECT_EQ(recent[9].text, u"o1");
    // The oldest was pushed out and gave its reference back.
    EXPECT_EQ(objects[0].nRefs, 0);
    for (uint32_t i = 1; i < objects.size(); ++i) EXPECT_EQ(objects[i].nRefs, 1) << i;
    EXPECT_EQ(window.nRefs, 0);
    EXPECT_EQ(collection.nRefs, 0);
  }
  for (const CountedObject& object : objects) EXPECT_EQ(object.nRefs, 0);
}

// Reads the fields of an image back as the debugger's reader does.
struct ImageReader {
  explicit ImageReader(CBinaryStream& s) : stream(s) { stream.bSetPosition(0); }
  uint32_t U32() { return stream.ReadInt32(); }
  uint64_t U64() { return stream.ReadInt64(); }
  std::u16string Text() {
    std::u16string text;
    EXPECT_TRUE(bReadStoredText(stream, text));
    return text;
  }
  CBinaryStream& stream;
};

uint64_t Identity(const void* p) { return uint64_t(int64_t(intptr_t(p))); }

TEST(CodeInstanceTables, ImageHoldsIdentityPlaceAndVariables) {
  struct Case {
    const char* what;
    std::u16string ownerText;
    uint32_t nLibraryWord;
  };
  const Case cases[] = {{"source with an owner text", u"Lib.Tools", 77}, {"source without one", u"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHost host;
    auto source = std::make_shared<CCodeSource>();
    source->ownerText = c.ownerText;
    source->nLibraryWord = 77;
    CCodeEntry entry(source);
    const fixture::CodeModuleSpec spec = Procedure();
    ModulePtr module = LoadEntryModule(spec, entry, &host.error);
    ASSERT_TRUE(module);
    InstancePtr instance(CCodeInstance::pNew(module.get(), &host));
    host.collections[u"TOOLS"];
    std::vector<CStackEntry> stack(2);
    stack[0].SetEmpty();
    stack[0].SetInt32(41);
    stack[1].SetEmpty();
    ASSERT_TRUE(instance->bBindArguments(1, 0, false, &stack[1]));
    instance->SetPosition(2);

    CBinaryStream stream;
    EXPECT_EQ(instance->nWriteImage(stream), 0u);
    ImageReader read(stream);
    EXPECT_EQ(read.U32(), stream.nSize());
    const uint32_t nInnerAt = stream.nPosition();
    const uint32_t nInner = read.U32();
    EXPECT_EQ(read.U64(), spec.objectId);
    EXPECT_EQ(read.U32(), spec.codeId);
    EXPECT_EQ(read.Text(), u"FEN_Main");
    EXPECT_EQ(read.Text(), u"Tools");
    EXPECT_EQ(read.Text(), u"FEN_Main.PROCEDURE.Go");
    EXPECT_EQ(read.U32(), spec.elementKind);
    EXPECT_EQ(read.U32(), c.nLibraryWord);
    EXPECT_EQ(read.Text(), c.ownerText);
    EXPECT_EQ(read.U32(), 9u);
    EXPECT_EQ(read.U64(), Identity(host.pContext()));
    EXPECT_EQ(read.U64(), Identity(&host.collections[u"TOOLS"]));
    const uint64_t nTypes = read.U64();
    EXPECT_EQ(nTypes, Identity(instance->pTypeContext()));
    EXPECT_EQ(stream.nPosition(), nInnerAt + nInner);
    EXPECT_EQ(read.U64(), nTypes);
    ASSERT_EQ(read.U32(), 2u);
    const uint32_t nVariableAt = stream.nPosition();
    const uint32_t nVariable = read.U32();
    EXPECT_EQ(read.Text(), u"nFirst");
    stream.bSetPosition(nVariableAt + nVariable);
    read.U32();
    EXPECT_EQ(read.Text(), u"nTmp");
  }
}

}  // namespace
