// The compiler's class descriptions: their stream form, byte for byte the
// class block that the machine's class reader is tested on, and the
// operations the declaration compiler builds them with.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "compiler/classes/ClassChecks.h"
#include "compiler/classes/CompiledClassDesc.h"
#include "compiler/messages/CompileMessage.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/types/TypeDescriptors.h"
#include "tests/compiler/codegen/GeneratorFixture.h"
#include "tools/fixturekit/ClassBlockWriter.h"
#include "vm/types/classes/MemberAccess.h"

namespace {

using fixture::Bytes;

// Returns a copy of the bytes up to the write position, so the result outlives the stream. With
// names left null, bases are written under their own class names. The description is not const
// because writing sets a state bit in it for the duration.
Bytes Written(CCompiledClassDesc& desc, IClassNameProvider* names = nullptr) {
  CBinaryStream stream;
  desc.WriteDescription(stream, names);
  return Bytes(stream.pData(), stream.pData() + stream.nPosition());
}

CCompiledType Type(uint16_t code) {
  CCompiledType type;
  type.Set(code);
  return type;
}

// The members are named m0, m1 and so on, each a 4-byte integer, so memberCount fixes the size:
// Class(u"B", 3) has 12 bytes. One digit is appended per name, which suits counts up to ten.
std::shared_ptr<CCompiledClassDesc> Class(const char16_t* name, uint32_t memberCount = 0) {
  auto desc = std::make_shared<CCompiledClassDesc>(name);
  for (uint32_t i = 0; i < memberCount; ++i)
    desc->nDeclareDataMember(u"m" + std::u16string(1, char16_t(u'0' + i)), Type(kTypeCodeInteger), nullptr);
  return desc;
}

// The values are held by unique_ptr and an initializer list can only be copied from, so they are
// pushed one at a time.
AttributeValues Values(std::initializer_list<uint32_t> flagIds) {
  AttributeValues values;
  for (const uint32_t id : flagIds) values.push_back(std::make_unique<CAttributeValue>(id, kAttributeKindFlag));
  return values;
}

// The attribute chunk of flags, as the machine reads it.
Bytes FlagChunk(std::initializer_list<uint32_t> ids) {
  Bytes out;
  // The length counts the bytes after itself: 4 for the count and 8 for each flag, an id followed
  // by a zero. One flag gives a length of 12 in a chunk of 16 bytes.
  fixture::AppendU32(out, 4 + 8 * uint32_t(ids.size()));
  fixture::AppendU32(out, uint32_t(ids.size()));
  for (const uint32_t id : ids) {
    fixture::AppendU32(out, id);
    fixture::AppendU32(out, 0);
  }
  return out;
}

TEST(ClassDescriptionStream, AnEmptyClassWritesEverySectionWithCountZero) {
  CCompiledClassDesc desc(u"Vide");
  fixture::ClassBlock expected;
  expected.requiredReader = 94;
  expected.name = u"Vide";
  EXPECT_EQ(Written(desc), fixture::ClassBlockBytes(expected));
}

TEST(ClassDescriptionStream, WritesBasesMembersMethodsConstantsAndProperties) {
  // Two integers, so the base contributes 8 bytes to the sizes expected below.
  auto base = Class(u"Base", 2);
  CCompiledClassDesc desc(u"Derivee");
  desc.classId = 0x1122334455667788ull;
  desc.attributes = Values({28});
  desc.AddBaseClass(base, 4, 0);
  const AttributeValues memberAttributes = Values({18});
  desc.nDeclareDataMember(u"nCompte", Type(kTypeCodeInteger), &memberAttributes);
  desc.nDeclareDataMember(u"sNom", Type(kTypeCodeWideText), nullptr);
  SClassMethodEntry run;
  run.name = u"Lance";
  run.flags = 0x82;
  run.values[0] = 0x10;
  run.methodWord = 0x00010000;
  // Each overload has three values, and the expected block further down holds only the first and
  // the last of them. The two overloads differ in both, so swapped or repeated entries would show.
  run.overloads = {{{0x20, 0, 0x00010000}}, {{0x21, 0, 0x00010001}}};
  desc.methods.push_back(std::move(run));
  SClassMethodEntry constructor;
  constructor.name = u"Constructeur";
  constructor.flags = 2;
  constructor.values[0] = 0x30;
  // The expected block spells this word out as 0x00090000, so a change to the constant fails here
  // instead of silently changing the stream.
  constructor.methodWord = SClassMethodEntry::kConstructorWord;
  desc.methods.push_back(std::move(constructor));
  SClassConstantEntry constant{u"MAX", 2, {}};
  constant.value.SetInt32(-7);
  desc.constants.push_back(std::move(constant));
  SClassPropertyEntry size;
  size.name = u"Taille";
  size.values[0] = 0x40;
  size.type = Type(kTypeCodeInteger);
  size.setterAccess = 8;
  size.extra = 0xABCD;
  desc.properties.push_back(std::move(size));

  fixture::ClassBlock expected;
  expected.requiredReader = 94;
  expected.name = u"Derivee";
  expected.codeId = 0x1122334455667788ull;
  // Two integers of the base, then the class's own integer and text.
  expected.instanceSizes = fixture::SameLayout(8 + 4 + nStorageSize(Type(kTypeCodeWideText)));
  // Only the base's share is counted here, while the instance size above covers base and own
  // members together.
  expected.baseSizes = fixture::SameLayout(8);
  expected.attributes = FlagChunk({28});
  expected.bases = {{u"Base", 4}};
  // Member offsets are relative to the class's own part: nCompte is at 0 and sNom at 4, although
  // the base takes 8 bytes before them.
  expected.variables = {{u"nCompte", 2, {8, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, FlagChunk({18})},
                        {u"sNom", 2, {16, 0}, {4, 4, 0, 4, 0, 0, 4, 4}, {}}};
  expected.methods = {{u"Lance", 0x10, 0x00010000, 0x82, {}, {{0x20, 0x00010000}, {0x21, 0x00010001}}},
                      {u"Constructeur", 0x30, 0x00090000, 2, {}, {}}};
  expected.constants = {{u"MAX", 2, fixture::TypedValueInt32(-7)}};
  // The 2 after the type was not assigned above, so it comes from the property entry's defaults;
  // the 8 and 0xABCD are the setter access and the extra value set there.
  expected.properties = {{u"Taille", 0x40, {8, 0}, 2, 8, 0xABCD, {}}};
  EXPECT_EQ(Written(desc), fixture::ClassBlockBytes(expected));
}

// A name provider that writes the class again while its base is named: a
// class reaching itself is written once.
class CReentrantNames : public IClassNameProvider {
 public:
  explicit CReentrantNames(CCompiledClassDesc& desc) : m_desc(desc) {}
  // The nested write goes to a stream of its own, so whatever it produces cannot disturb the outer
  // bytes; its length is kept for the test to look at.
  std::u16string ClassName(const CCompiledClassDesc& named) override {
    CBinaryStream nested;
    m_desc.WriteDescription(nested, this);
    nestedBytes = nested.nPosition();
    return u"Lib." + named.Name();
  }
  // Starts at a value no test expects, so reading 0 later proves that the provider was called and
  // that the nested write was empty.
  uint32_t nestedBytes = 99;

 private:
  CCompiledClassDesc& m_desc;
};

TEST(ClassDescriptionStream, AWriteStartedDuringTheSameWriteWritesNothing) {
  CCompiledClassDesc desc(u"C");
  // The class needs a base here, because naming the base is what calls the provider in the middle
  // of the write.
  desc.AddBaseClass(Class(u"B"), 2, 0);
  CReentrantNames names(desc);
  const Bytes bytes = Written(desc, &names);
  EXPECT_EQ(names.nestedBytes, 0u);
  // A bit left set would make every later write of this class come out empty.
  EXPECT_EQ(desc.nState() & CCompiledClassDesc::kWriting, 0u);
  fixture::ClassBlock expected;
  expected.requiredReader = 94;
  expected.name = u"C";
  expected.bases = {{u"Lib.B", 2}};
  EXPECT_EQ(bytes, fixture::ClassBlockBytes(expected));
  // Once the write has ended, the class is written again.
  EXPECT_FALSE(Written(desc).empty());
}

TEST(ClassDescriptionStream, AReferenceIsOneAndTheProvidedName) {
  CCompiledClassDesc desc(u"B");
  CReentrantNames names(desc);
  CBinaryStream stream;
  // No write of the class is running here, so the provider's nested write is a full one. It still
  // ends, because the class has no base to name, and its bytes stay out of this stream.
  CCompiledClassDesc::WriteReference(desc, stream, &names);
  Bytes expected;
  fixture::AppendU32(expected, 1);
  const Bytes name = fixture::StringRecord(u"Lib.B");
  expected.insert(expected.end(), name.begin(), name.end());
  EXPECT_EQ(Bytes(stream.pData(), stream.pData() + stream.nPosition()), expected);
  EXPECT_FALSE(desc.bHasExtra(36));
  EXPECT_FALSE(desc.bHasExtra(4132));
}

TEST(ClassDescription, DisplayNameIsTheClassName) {
  EXPECT_EQ(std::u16string(CCompiledClassDesc(u"Client").pszGetDisplayName()), u"Client");
  // A class without a name must answer an empty text and not a null pointer, since building a
  // string from null is undefined.
  EXPECT_EQ(std::u16string(CCompiledClassDesc().pszGetDisplayName()), u"");
}

// Each member lies at the offset the ones before it left; the answer is
// the member's storage size.
TEST(ClassDescription, DataMembersFollowEachOther) {
  struct Row {
    uint16_t code;
    uint32_t size;
  };
  // Sizes the compiler defines itself are taken from nStorageSize, while those the machine fixes
  // are written as numbers, so a change to either of the latter is caught here.
  const Row rows[] = {{kTypeCodeBoolean, nStorageSize(Type(kTypeCodeBoolean))},
                      {kTypeCodeInteger, 4},
                      {kTypeCodeReal, 8},
                      {kTypeCodeWideText, nStorageSize(Type(kTypeCodeWideText))},
                      {kTypeCodeDynamicArray, nStorageSize(Type(kTypeCodeDynamicArray))},
                      // an object member and a dynamic one hold the machine's 12-byte object slot
                      {kTypeCodeObject, 12},
                      {kTypeCodeObject | 0x1000, 12},
                      {kTypeCodeInteger, 4}};
  CCompiledClassDesc desc(u"C");
  EXPECT_EQ(desc.nState() & CCompiledClassDesc::kMemberDeclared, 0u);
  uint32_t offset = 0;
  for (const Row& row : rows) {
    // Every round declares a member with the same name, which works because the declaration does
    // not check for duplicates.
    EXPECT_EQ(desc.nDeclareDataMember(u"m", Type(row.code), nullptr), row.size) << row.code;
    EXPECT_EQ(desc.Members().back().offset, offset) << row.code;
    EXPECT_EQ(desc.Members().back().flags, 2);
    EXPECT_TRUE(desc.Members().back().attributes.empty());
    // The expected offset is a plain running sum with no rounding, so a member may start at an
    // address that is not a multiple of its size.
    offset += row.size;
    EXPECT_EQ(desc.nMemberOffset(), offset);
    EXPECT_EQ(desc.nInstanceSize(), offset);
  }
  EXPECT_NE(desc.nState() & CCompiledClassDesc::kMemberDeclared, 0u);
  EXPECT_EQ(desc.nSecondSize(), 0u);  // only bases count in the second size
}

TEST(ClassDescription, AMemberTakesACopyOfTheAttributeValues) {
  CCompiledClassDesc desc(u"C");
  AttributeValues values = Values({18, 26});
  desc.nDeclareDataMember(u"m", Type(kTypeCodeInteger), &values);
  // Clearing destroys the original values. The ids read afterwards can only come from copies the
  // member owns.
  values.clear();
  ASSERT_EQ(desc.Members()[0].attributes.size(), 2u);
  EXPECT_EQ(desc.Members()[0].attributes[1]->nGetId(), 26u);
}

TEST(ClassDescription, ABaseAddsItsSizeAndKnowsItsDerivedClass) {
  auto base = Class(u"B", 3);
  {
    CCompiledClassDesc desc(u"D");
    desc.nDeclareDataMember(u"x", Type(kTypeCodeInteger), nullptr);
    desc.AddBaseClass(base, 2, 4);
    // 4 bytes for its own integer and 12 for the base's three. Only the 12 count in the second
    // size, and only the 4 in the member counter.
    EXPECT_EQ(desc.nInstanceSize(), 16u);
    EXPECT_EQ(desc.nSecondSize(), 12u);
    EXPECT_EQ(desc.nMemberOffset(), 4u);  // members keep their own counter
    ASSERT_EQ(base->DerivedClasses().size(), 1u);
    EXPECT_EQ(base->DerivedClasses()[0], &desc);
    // One use is held by the test and one by the base entry. The link back from the base is a
    // plain pointer, which is why the class has to remove itself from that list when it is
    // destroyed at the end of this block.
    EXPECT_EQ(base.use_count(), 2);
    ASSERT_EQ(desc.Bases().size(), 1u);
    EXPECT_EQ(desc.Bases()[0].offset, 4u);
    EXPECT_EQ(desc.Bases()[0].flags, 2);
  }
  EXPECT_EQ(base.use_count(), 1);  // the entry's use is dropped with the class
  EXPECT_TRUE(base->DerivedClasses().empty());  // and the class leaves the base's list
}

// D derives from B1 (offset 0, access 4) and B2 (offset 8, access 2); B2
// derives from A (offset 12, access 8).
struct Hierarchy {
  // A has one integer, B1 two and B2 one. The offsets passed to AddBaseClass are given by hand and
  // are not derived from these sizes.
  std::shared_ptr<CCompiledClassDesc> a = Class(u"A", 1), b1 = Class(u"B1", 2), b2 = Class(u"B2", 1);
  CCompiledClassDesc d{u"D"};
  Hierarchy() {
    b2->AddBaseClass(a, 8, 12);
    d.AddBaseClass(b1, 4, 0);
    d.AddBaseClass(b2, 2, 8);
  }
};

TEST(ClassDescription, BasesAreFoundByExactNameDepthFirst) {
  Hierarchy h;
  struct Row {
    const char16_t* key;
    const CCompiledClassDesc* found;
    uint8_t access;
  };
  // The access is combined step by step from the starting value along the path, so A gets the
  // result for B2 combined with 8. The failing keys show that case counts, that a prefix is not
  // enough and that an empty key finds nothing.
  const Row rows[] = {{u"D", &h.d, 2},
                      {u"B1", h.b1.get(), CombineBaseAccess(2, 4)},
                      {u"B2", h.b2.get(), CombineBaseAccess(2, 2)},
                      {u"A", h.a.get(), CombineBaseAccess(CombineBaseAccess(2, 2), 8)},
                      {u"a", nullptr, 2},
                      {u"B", nullptr, 2},
                      {u"", nullptr, 2}};
  for (const Row& row : rows) {
    // The access is read as the starting value and written as the result. After a failed search it
    // must still be 2, with no trace of the branches tried.
    uint8_t access = 2;
    EXPECT_EQ(pFindBaseByName(h.d, row.key, &access), row.found);
    EXPECT_EQ(access, row.access);
  }
}

TEST(ClassDescription, BaseOffsetsAddUpAlongThePath) {
  Hierarchy h;
  const CCompiledClassDesc unrelated(u"X");
  struct Row {
    const CCompiledClassDesc* base;
    bool found;
    uint32_t offset;
  };
  // A is reached through B2, so its offset is 8 + 12 = 20.
  const Row rows[] = {{&h.d, true, 0}, {h.b1.get(), true, 0}, {h.b2.get(), true, 8}, {h.a.get(), true, 20},
                      {&unrelated, false, 77}};
  for (const Row& row : rows) {
    // A recognisable start value: the row for the unrelated class expects it back, which shows
    // that a failed search does not write to the offset.
    uint32_t offset = 77;
    EXPECT_EQ(bBaseClassOffset(h.d, *row.base, &offset), row.found) << row.base->Name().size();
    EXPECT_EQ(offset, row.offset);
  }
  uint32_t offset = 77;
  EXPECT_FALSE(bBaseClassOffset(*h.a, h.d, &offset));  // a derived class is no base
}

// Array descriptors nested as the declarations build them.
std::shared_ptr<CArrayTypeDesc> Array(uint32_t dimensions, CCompiledType element) {
  auto array = std::make_shared<CArrayTypeDesc>();
  // The same argument is passed for every dimension, because the tests count dimensions and not
  // elements.
  for (uint32_t i = 0; i < dimensions; ++i) array->bAddDimension(2);
  array->SetElementType(element);
  return array;
}

CCompiledType ArrayType(uint16_t code, uint32_t dimensions, CCompiledType element) {
  CCompiledType type = Type(code);
  type.array = Array(dimensions, std::move(element));
  return type;
}

TEST(ClassDescription, IndexCountsThroughNestedArrays) {
  const CCompiledType integer = Type(kTypeCodeInteger);
  const CCompiledType associative = Type(kTypeCodeAssociative);
  // It has an array code but its descriptor pointer stays null, so the count has to test the
  // pointer before following it.
  CCompiledType bareArray = Type(kTypeCodeFixedArray);  // no descriptor
  struct Row {
    const char* what;
    std::shared_ptr<CArrayTypeDesc> array;
    uint32_t count;
  };
  // Dimensions add up through each nested array: 2 + 3 gives 5 and 1 + 1 + 2 gives 4. An
  // associative element or a missing descriptor at any depth makes the whole count 0, not just
  // that level's share.
  const Row rows[] = {
      {"integers", Array(2, integer), 2},
      {"ten dimensions", Array(10, integer), 10},
      {"fixed of dynamic integers", Array(2, ArrayType(kTypeCodeDynamicArray, 3, integer)), 5},
      {"fixed of fixed of fixed", Array(1, ArrayType(kTypeCodeFixedArray, 1, ArrayType(kTypeCodeFixedArray, 2, integer))), 4},
      {"associative elements", Array(2, associative), 0},
      {"fixed of associative", Array(1, ArrayType(kTypeCodeFixedArray, 1, associative)), 0},
      {"element without descriptor", Array(3, bareArray), 0},
      {"flagged integer element", Array(1, Type(kTypeCodeInteger | 0x0100)), 1},
  };
  for (const Row& row : rows) EXPECT_EQ(nMaxIndexCount(*row.array), row.count) << row.what;
}

class ClassChecksTest : public GeneratorFixture {};

TEST_F(ClassChecksTest, AbstractAndNotInstantiableClassesAreReported) {
  struct Row {
    std::initializer_list<uint32_t> attributes;
    int32_t message;  // 0: none
  };
  // The last row lists 29 before 28 and still expects the abstract class message, so the choice
  // follows a fixed priority and not the order of the attributes. Exactly one message is expected
  // even then.
  const Row rows[] = {{{}, 0},           {{27}, 0},         {{30}, 0}, {{28}, kErrAbstractClass},
                      {{29}, kErrClassNotInstantiable}, {{29, 28}, kErrAbstractClass}};
  for (const Row& row : rows) {
    // The message store belongs to the fixture and is shared by all rows, so without this the
    // counts below would include earlier messages.
    messages.Clear();
    CCompiledClassDesc desc(u"Forme");
    desc.attributes = Values(row.attributes);
    CLeaf leaf{CSourceSpan{4, 2, 0, 5}, nullptr, 0, nullptr};
    CheckInstantiable(generator, desc, &leaf);
    if (!row.message) {
      EXPECT_EQ(messages.nHeldCount(), 0u);
      continue;
    }
    // Fatal, because the next line takes the first held message and needs it to exist.
    ASSERT_EQ(messages.nHeldCount(), 1u);
    ICompileMessage* message = messages.pHeld(0);
    EXPECT_EQ(message->nNumber(), row.message);
    EXPECT_NE(std::u16string(message->pszText()).find(u"Forme"), std::u16string::npos);
  }
}

}  // namespace
