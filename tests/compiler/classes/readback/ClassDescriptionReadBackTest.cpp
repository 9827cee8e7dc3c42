// Class descriptions the compiler writes, read back by the machine's class
// reader: a base and a class derived from it with members, methods, a
// constant and a property, and every shortened stream refused.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "compiler/classes/CompiledClassDesc.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/ClassReaderContext.h"

namespace {

// Answers the reader from a map of classes the test has filled. The other methods give fixed
// neutral answers, which is enough because the classes read here need no value type context, code
// element text or procedure.
class CReaderContext : public IClassReaderContext {
 public:
  CClassDescription* pResolveClass(const char16_t* name) noexcept override {
    auto it = classes.find(name);
    // An unknown name answers null, so a base has to be registered before any class derived from
    // it is read.
    return it == classes.end() ? nullptr : it->second;
  }
  uint32_t nLayoutVariant() noexcept override { return 0; }
  uint32_t nFormatNumber() noexcept override { return 3; }
  uint32_t nComponentNumber() noexcept override { return 0; }
  IValueTypeContext* pValueTypeContext() noexcept override { return nullptr; }
  bool bCodeElementText(uint64_t, std::u16string&) noexcept override { return false; }
  CProcedure* pResolveProcedure(uint64_t, int32_t) noexcept override { return nullptr; }

  // The map does not own the descriptions. Each one must stay alive as long as a description that
  // was read through this context.
  std::map<std::u16string, CClassDescription*> classes;
};

// Owns one description for a scope. It clears the description while it still exists and then
// releases it, so a test that stops at a fatal assertion cleans up as well.
struct ReadDescription {
  explicit ReadDescription(CReaderContext* context) : p(new CClassDescription(nullptr, context, 0, 0)) {}
  ~ReadDescription() {
    p->Clear();
    p->Release();
  }
  CClassDescription* operator->() const { return p; }
  CClassDescription* p;
};

// The description written into the stream, cut to its first keep bytes.
void Write(CCompiledClassDesc& desc, CBinaryStream& stream, uint32_t keep = UINT32_MAX) {
  // The whole description is always written first and then copied in part, so a shortened stream
  // is an exact prefix of the real one.
  CBinaryStream full;
  desc.WriteDescription(full, nullptr);
  const uint32_t size = keep < full.nPosition() ? keep : full.nPosition();
  // With keep 0 nothing is copied and the reader is given an empty stream.
  if (size) stream.WriteBytes(full.pData(), size);
  // Writing leaves the position at the end, so it is moved back for the reader to start at the
  // first byte.
  stream.bSetPosition(0);
}

CCompiledType Type(uint16_t code) {
  CCompiledType type;
  type.Set(code);
  return type;
}

struct Classes {
  std::shared_ptr<CCompiledClassDesc> base = std::make_shared<CCompiledClassDesc>(u"Base");
  CCompiledClassDesc derived{u"Derivee"};
  Classes() {
    base->nDeclareDataMember(u"nA", Type(kTypeCodeInteger), nullptr);
    base->nDeclareDataMember(u"nB", Type(kTypeCodeInteger), nullptr);
    // Every byte of the id is different, so a wrong byte order or a lost half would show when it
    // is read back.
    derived.classId = 0x0102030405060708ull;
    derived.AddBaseClass(base, 2, 0);
    AttributeValues fixed;
    fixed.push_back(std::make_unique<CAttributeValue>(18, kAttributeKindFlag));
    derived.nDeclareDataMember(u"nCompte", Type(kTypeCodeInteger), &fixed);
    derived.nDeclareDataMember(u"rTaux", Type(kTypeCodeReal), nullptr);
    SClassMethodEntry run;
    run.name = u"Lance";
    run.flags = 2;
    run.values[0] = 0x10;
    run.methodWord = 0x00010000;
    run.overloads = {{{0x20, 0, 0x00010000}}};
    derived.methods.push_back(std::move(run));
    SClassMethodEntry constructor;
    constructor.name = u"Constructeur";
    constructor.flags = 2;
    constructor.methodWord = SClassMethodEntry::kConstructorWord;
    derived.methods.push_back(std::move(constructor));
    SClassConstantEntry constant{u"MAX", 2, {}};
    constant.value.SetInt32(42);
    derived.constants.push_back(std::move(constant));
    SClassPropertyEntry size;
    size.name = u"Taille";
    size.type = Type(kTypeCodeInteger);
    derived.properties.push_back(std::move(size));
  }
};

TEST(ClassDescriptionReadBack, TheMachineReadsWhatTheCompilerWrites) {
  Classes c;
  CReaderContext context;
  // Declared before the derived description, so it is destroyed after it and the base pointer held
  // there stays valid until then.
  ReadDescription base(&context);
  CBinaryStream baseStream;
  Write(*c.base, baseStream);
  ASSERT_TRUE(base->bRead(baseStream, 0));
  EXPECT_EQ(base->m_nInstanceSize, 8u);
  // The derived class stores its base by name only. The reader looks that name up here, and must
  // end up with this very object as the base.
  context.classes[u"Base"] = base.p;

  ReadDescription d(&context);
  CBinaryStream stream;
  Write(c.derived, stream);
  ASSERT_TRUE(d->bRead(stream, 0));
  // The reader has to use up every byte. Bytes left over would mean that writer and reader
  // disagree on the layout even if the fields looked right.
  EXPECT_EQ(stream.nPosition(), stream.nSize());
  EXPECT_EQ(d->Name(), u"Derivee");
  EXPECT_EQ(d->m_nCodeId, 0x0102030405060708ull);
  // 8 bytes for the base's two integers, 4 for nCompte and 8 for rTaux. The members' own offsets
  // further down leave out the base and are 0 and 4.
  EXPECT_EQ(d->m_nInstanceSize, 8u + 4u + 8u);
  EXPECT_EQ(d->m_nBasePartSize, 8u);
  ASSERT_EQ(d->m_bases.size(), 1u);
  EXPECT_EQ(d->m_bases[0].pBase, base.p);
  ASSERT_EQ(d->m_variables.size(), 2u);
  EXPECT_EQ(d->m_variables[0]->name, u"nCompte");
  EXPECT_EQ(d->m_variables[0]->nOffset, 0u);
  EXPECT_EQ(d->m_variables[0]->type.nCode(), kTypeCodeInteger);
  EXPECT_TRUE(bHasAttribute(d->m_variables[0]->pAttributes, 18));
  EXPECT_EQ(d->m_variables[1]->nOffset, 4u);
  EXPECT_EQ(d->m_variables[1]->type.nCode(), kTypeCodeReal);
  ASSERT_EQ(d->m_methods.size(), 2u);
  EXPECT_EQ(d->m_methods[0]->nCodeId, 0x10u);
  EXPECT_EQ(d->m_methods[0]->overloads.size(), 1u);
  // The constructor is also kept in the method list, and this pointer refers to that same entry,
  // not to a second copy.
  EXPECT_EQ(d->m_pConstructor, d->m_methods[1]);
  ASSERT_EQ(d->m_constants.size(), 1u);
  int32_t value = 0;
  EXPECT_EQ(d->m_constants[0]->value.nGetInt32(&value), 0);
  EXPECT_EQ(value, 42);
  ASSERT_EQ(d->m_properties.size(), 1u);
  EXPECT_EQ(d->m_properties[0]->type.nCode(), kTypeCodeInteger);
}

// Every stream cut short, down to one byte less than the whole, is refused.
TEST(ClassDescriptionReadBack, EveryShortenedStreamIsRefused) {
  Classes c;
  CReaderContext context;
  ReadDescription base(&context);
  CBinaryStream baseStream;
  Write(*c.base, baseStream);
  ASSERT_TRUE(base->bRead(baseStream, 0));
  // The base is registered so that a refusal below comes from the cut and not from an unresolved
  // name.
  context.classes[u"Base"] = base.p;
  CBinaryStream whole;
  Write(c.derived, whole);
  const uint32_t size = whole.nSize();
  // With a size of 0 the loop would run no round and the test would pass without checking
  // anything.
  ASSERT_GT(size, 0u);
  for (uint32_t keep = 0; keep < size; ++keep) {
    // A fresh description for every length, so that what a failed read has already filled in
    // cannot affect the next one.
    ReadDescription d(&context);
    CBinaryStream stream;
    Write(c.derived, stream, keep);
    EXPECT_FALSE(d->bRead(stream, 0)) << keep;
  }
}

}  // namespace
