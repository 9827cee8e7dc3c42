// Objects (codes 111, 133, 4207) in the binary form: "D101" records, the
// object-class parts of class entries and collection members carried by id.
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "tests/vm/collections/CollectionFixtures.h"
#include "tests/vm/serialization/SerializationSupport.h"
#include "vm/classes/Instance.h"
#include "vm/serialization/BinarySerializer.h"
#include "vm/serialization/SerializerErrors.h"

using namespace sertest;
using namespace testclasses;

namespace {

// The object type a value of code 111 names.
class CNamedObjectType final : public INamedType {
 public:
  explicit CNamedObjectType(const char16_t* name) : m_name(name) {}
  const char16_t* pszName(uint32_t) noexcept override { return m_name.c_str(); }

 private:
  std::u16string m_name;
};

class CListResolver final : public IClassResolver {
 public:
  explicit CListResolver(const std::vector<CClassDescription*>& list) : m_list(list) {}
  CClassDescription* pFindClass(const char16_t* pszShortName, const char16_t*, CXError*) noexcept override {
    for (CClassDescription* d : m_list)
      if (d->Name() == pszShortName) return d;
    return nullptr;
  }

 private:
  const std::vector<CClassDescription*>& m_list;
};

// Builds bytes as the stored layout gives them.
struct CBytes {
  std::vector<uint8_t> b;
  CBytes& U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  CBytes& U16(uint16_t v) { return b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)), *this; }
  CBytes& Tag(const char* t) { return b.insert(b.end(), t, t + 4), *this; }
  CBytes& Name(const std::u16string& name) {
    const std::string utf8 = Utf16ToUtf8(name);
    U32(0xF188CEFF).U32(uint32_t(utf8.size() + 13));
    b.insert(b.end(), utf8.begin(), utf8.end());
    return b.push_back(0), U32(0xE198EDFE);
  }
  CBytes& Block(const CBytes& content) { return U32(uint32_t(content.b.size() + 4)), Append(content); }
  CBytes& Append(const CBytes& other) { return b.insert(b.end(), other.b.begin(), other.b.end()), *this; }
};

// A named member block: name and 16-bit type code.
CBytes Member(const std::u16string& name, uint16_t code) { return CBytes().Name(name).U16(code); }

// A structure entry with members, no bases, no object or collection members.
CBytes StructureEntry(uint32_t id, const std::u16string& name, const std::vector<std::pair<std::u16string, uint16_t>>& members) {
  CBytes e;
  e.U32(id).Name(name).U32(uint32_t(members.size()));
  for (const auto& [n, c] : members) e.Block(Member(n, c));
  return e.U32(0).U32(0).U32(0).Name(name);
}

// An object-class entry: members in the object part, named collection slots.
CBytes ObjectEntry(uint32_t id, const std::u16string& name, const std::u16string& qualified,
                   const std::vector<std::pair<std::u16string, uint16_t>>& members,
                   const std::vector<std::u16string>& collections) {
  CBytes e;
  e.U32(id).Name(name).U32(0).U32(0).U32(uint32_t(members.size()));
  for (const auto& [n, c] : members) e.Block(Member(n, c));
  e.U32(uint32_t(collections.size()));
  for (const auto& n : collections) e.Block(CBytes().Name(n));
  return e.Name(qualified);
}

CBytes Container(const std::vector<CBytes>& entries, const CBytes& values) {
  CBytes table;
  table.U32(uint32_t(entries.size()));
  for (const CBytes& e : entries) table.Block(e);
  CBytes whole;
  whole.Tag("MRV");  // "MRV" and its zero byte
  whole.U32(6).U32(5).U32(0).U32(uint32_t(table.b.size())).U32(uint32_t(values.b.size()));
  return whole.Append(table).Append(values);
}

// A structure Box with two object members Left and Right of type Gadget
// (Size: 32-bit integer), and an unrelated object class Other.
class BinaryObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    gadget = Keep(NewClass(u"Gadget"));
    AddMember(gadget, u"Size", CValueType(8, 0));
    Finish(gadget);
    other = Keep(NewClass(u"Other"));
    AddMember(other, u"Size", CValueType(8, 0));
    Finish(other);
    box = Keep(NewClass(u"Box"));
    CValueType object(kVtNamedType, 0);
    auto* named = new CNamedObjectType(u"Gadget");
    object.SetObject(named);
    named->Release();
    AddMember(box, u"Left", object);
    AddMember(box, u"Right", object);
    object.Release();
    Finish(box);
    type = CValueType(kVtStructure, 0);
    type.SetObject(box);
    from.assign(box->m_nInstanceSize, 0);
    to.assign(box->m_nInstanceSize, 0);
  }
  void TearDown() override {
    for (auto* data : {&from, &to})
      for (const char16_t* name : {u"Left", u"Right"}) Place(*data, name, nullptr);
    type.Release();
    Free(classes);
  }
  CClassDescription* Keep(CClassDescription* d) { return classes.push_back(d), d; }
  CInstance* At(std::vector<uint8_t>& data, const char16_t* name) {
    return LoadStorage<CInstance*>(MemberAt(box, data.data(), name));
  }
  void Place(std::vector<uint8_t>& data, const char16_t* name, CInstance* instance) {
    uint8_t* slot = MemberAt(box, data.data(), name);
    if (instance) instance->AddRef();
    if (CInstance* old = LoadStorage<CInstance*>(slot)) CInstance::Release(old, 0, nullptr, nullptr);
    StoreStorage(slot, instance);
  }
  CInstance* NewGadget(int32_t size, CClassDescription* cls = nullptr) {
    cls = cls ? cls : gadget;
    CInstance* g = CInstance::pCreate(cls, nullptr, u"g", &error);
    StoreStorage<int32_t>(MemberAt(cls, g->pDataBase() + cls->nDataDisplacement(), u"Size"), size);
    return g;
  }
  int32_t SizeOf(CInstance* instance) {
    CClassDescription* cls = instance->pDescription();
    return LoadStorage<int32_t>(MemberAt(cls, instance->pDataBase() + cls->nDataDisplacement(), u"Size"));
  }
  bool Write(const std::vector<uint8_t>& data) {
    CBinarySerializer writer(nullptr, &error, kSerializeBinary);
    return writer.bSerialize(data.data(), type, &buffer);
  }
  bool Read(std::vector<uint8_t>& data) {
    CBinarySerializer reader(nullptr, &error, kSerializeBinary);
    reader.SetClassResolver(&resolver);
    return reader.bDeserialize(&buffer, data.data(), type);
  }
  // Box {Left, Right} as stored.
  CBytes BoxEntry() { return StructureEntry(0, u"Box", {{u"Left", 111}, {u"Right", 111}}); }

  std::vector<CClassDescription*> classes;
  CListResolver resolver{classes};
  CClassDescription* gadget = nullptr;
  CClassDescription* other = nullptr;
  CClassDescription* box = nullptr;
  CValueType type;
  std::vector<uint8_t> from, to;
  CBytesVariable buffer;
  CXError error;
};

TEST_F(BinaryObjects, SharedObjectIsOneRecordLaidOutAsStoredAndReadsBackAsOne) {
  CInstance* shared = NewGadget(7);
  Place(from, u"Left", shared);
  Place(from, u"Right", shared);
  CInstance::Release(shared, 0, nullptr, nullptr);
  ASSERT_TRUE(Write(from)) << error.nCode;
  CBytes values;
  values.U32(0);                                                  // the root: record 0
  values.Tag("CLA1").U32(0).U32(1).U32(1).Tag("CLA2");            // both members: record 1
  values.Tag("D101").U32(1).U32(7).Tag("CLA2");                   // the object, once
  const CBytes expected =
      Container({BoxEntry(), ObjectEntry(1, u"Gadget", gadget->FullName(), {{u"Size", 8}}, {})}, values);
  EXPECT_EQ(buffer.bytes, expected.b);

  ASSERT_TRUE(Read(to)) << error.nCode;
  CInstance* left = At(to, u"Left");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left, At(to, u"Right"));
  EXPECT_NE(left, At(from, u"Left"));
  EXPECT_EQ(left->pDescription(), gadget);
  EXPECT_EQ(SizeOf(left), 7);
}

TEST_F(BinaryObjects, NullObjectIsMinusOneAndAHeldObjectIsReadIntoInPlace) {
  CInstance* one = NewGadget(5);
  Place(from, u"Right", one);
  CInstance::Release(one, 0, nullptr, nullptr);
  ASSERT_TRUE(Write(from)) << error.nCode;
  CBytes values;
  values.U32(0).Tag("CLA1").U32(0).U32(0xFFFFFFFF).U32(1).Tag("CLA2").Tag("D101").U32(1).U32(5).Tag("CLA2");
  ASSERT_GE(buffer.bytes.size(), values.b.size());
  EXPECT_EQ(std::vector<uint8_t>(buffer.bytes.end() - values.b.size(), buffer.bytes.end()), values.b);

  // The place holding a Gadget keeps its object and receives the stored contents;
  // the null one is emptied.
  CInstance* held = NewGadget(1);
  Place(to, u"Right", held);
  Place(to, u"Left", held);
  ASSERT_TRUE(Read(to)) << error.nCode;
  EXPECT_EQ(At(to, u"Left"), nullptr);
  EXPECT_EQ(At(to, u"Right"), held);
  EXPECT_EQ(SizeOf(held), 5);
  CInstance::Release(held, 0, nullptr, nullptr);
}

TEST_F(BinaryObjects, MembersAreMatchedByPositionAndExtraStoredOnesSkipped) {
  // Stored Gadget {Size, Extra}: Size goes to the first member, Extra is skipped.
  CBytes values;
  values.U32(0).Tag("CLA1").U32(0).U32(1).U32(0xFFFFFFFF).Tag("CLA2");
  values.Tag("D101").U32(1).U32(42).U32(0x80000000).U32(2).U16(u'h').U16(u'i').Tag("CLA2");
  buffer.bytes = Container({BoxEntry(), ObjectEntry(1, u"Gadget", u"P.Gadget", {{u"Size", 8}, {u"Extra", 16}}, {})},
                           values).b;
  ASSERT_TRUE(Read(to)) << error.nCode;
  ASSERT_NE(At(to, u"Left"), nullptr);
  EXPECT_EQ(SizeOf(At(to, u"Left")), 42);
}

TEST_F(BinaryObjects, DamagedOrForeignObjectRecordsAreRefused) {
  const CBytes gadgetEntry = ObjectEntry(1, u"Gadget", u"P.Gadget", {{u"Size", 8}}, {});
  const auto root = [](uint32_t left) {
    CBytes v;
    return v.U32(0).Tag("CLA1").U32(0).U32(left).U32(0xFFFFFFFF).Tag("CLA2"), v;
  };
  const auto record = [](uint32_t entry) {
    CBytes v;
    return v.Tag("D101").U32(entry).U32(3).Tag("CLA2"), v;
  };
  const struct {
    const char* what;
    CBytes input;
  } cases[] = {
      {"class not of the declared type",
       Container({BoxEntry(), ObjectEntry(1, u"Other", u"P.Other", {{u"Size", 8}}, {})},
                 root(1).Append(record(1)))},
      {"class nobody knows",
       Container({BoxEntry(), ObjectEntry(1, u"Nope", u"P.Nope", {{u"Size", 8}}, {})}, root(1).Append(record(1)))},
      {"own form", Container({BoxEntry(), gadgetEntry}, root(0xFFFFFFFE).Append(CBytes().Tag("D102").U32(0)))},
      {"record id never stored", Container({BoxEntry(), gadgetEntry}, root(1))},
      {"record id beyond the input", Container({BoxEntry(), gadgetEntry}, root(0x7FFFFFFF).Append(record(1)))},
      {"record of an unknown entry", Container({BoxEntry(), gadgetEntry}, root(1).Append(record(9)))},
      {"object record without its end",
       Container({BoxEntry(), gadgetEntry}, root(1).Append(CBytes().Tag("D101").U32(1).U32(3).Tag("CLA3")))},
      {"object id where an instance record stands",
       Container({BoxEntry(), gadgetEntry}, root(0))},
  };
  for (const auto& c : cases) {
    buffer.bytes = c.input.b;
    CXError failure;
    CBinarySerializer reader(nullptr, &failure, kSerializeBinary);
    reader.SetClassResolver(&resolver);
    EXPECT_FALSE(reader.bDeserialize(&buffer, to.data(), type)) << c.what;
    EXPECT_EQ(failure.nCode, int32_t(kErrSerializeBadInput)) << c.what;
  }
  for (const char16_t* name : {u"Left", u"Right"}) Place(to, name, nullptr);
}

// An object of class Shelf whose list member "Items" holds Gadgets.
TEST_F(BinaryObjects, CollectionMembersCarryTheirObjectsByIdAndReadBackIntoTheCollection) {
  CClassDescription* shelf = Keep(NewClass(u"Shelf"));
  Finish(shelf);
  collectiontest::CVectorList list;
  CCollectionMember items;
  items.m_pOwner = shelf;
  items.m_name = u"Items";
  items.m_nKind = kCollectionList;
  items.m_elementType = CValueType(111, 7);
  items.m_pfnAccessor = collectiontest::GiveList;
  items.m_pAccessorData = &list;
  CCollectionMemberTable table;
  table.m_members.push_back(&items);
  RegisterCollectionMembers(shelf, &table);
  collectiontest::CTestHost host(gadget);

  CClassDescription* crate = Keep(NewClass(u"Crate"));
  CValueType object(kVtNamedType, 0);
  auto* named = new CNamedObjectType(u"Shelf");
  object.SetObject(named);
  named->Release();
  AddMember(crate, u"S", object);
  object.Release();
  Finish(crate);
  CValueType crateType(kVtStructure, 0);
  crateType.SetObject(crate);
  std::vector<uint8_t> data(crate->m_nInstanceSize), back(crate->m_nInstanceSize);
  const auto slot = [&](std::vector<uint8_t>& d) { return MemberAt(crate, d.data(), u"S"); };
  StoreStorage(slot(data), CInstance::pCreate(shelf, nullptr, u"s", &error));
  for (const int32_t size : {7, 9}) {
    CInstance* g = NewGadget(size);
    list.nAddInstance(g, nullptr, nullptr, nullptr);
    CInstance::Release(g, 0, nullptr, nullptr);
  }
  {
    CBinarySerializer writer(nullptr, &error, kSerializeBinary);
    ASSERT_TRUE(writer.bSerialize(data.data(), crateType, &buffer)) << error.nCode;
  }
  CBytes values;
  values.U32(0).Tag("CLA1").U32(0).U32(1).Tag("CLA2");
  values.Tag("D101").U32(1).U32(12).U32(2).U32(2).U32(3).Tag("CLA2");  // length, count, the two ids
  values.Tag("D101").U32(2).U32(7).Tag("CLA2");
  values.Tag("D101").U32(2).U32(9).Tag("CLA2");
  const CBytes expected = Container({StructureEntry(0, u"Crate", {{u"S", 111}}),
                                     ObjectEntry(1, u"Shelf", shelf->FullName(), {}, {u"Items"}),
                                     ObjectEntry(2, u"Gadget", gadget->FullName(), {{u"Size", 8}}, {})},
                                    values);
  EXPECT_EQ(buffer.bytes, expected.b);

  const std::vector<CInstance*> before = list.items;
  for (CInstance* i : before) i->AddRef();
  {
    CBinarySerializer reader(nullptr, &error, kSerializeBinary);
    reader.SetClassResolver(&resolver);
    ASSERT_TRUE(reader.bDeserialize(&buffer, back.data(), crateType)) << error.nCode;
  }
  CInstance* read = LoadStorage<CInstance*>(slot(back));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->pDescription(), shelf);
  ASSERT_EQ(list.items.size(), 2u);  // replaced, not appended
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NE(list.items[i], before[i]);
    EXPECT_EQ(SizeOf(list.items[i]), int32_t(7 + 2 * i));
  }
  for (CInstance* i : before) CInstance::Release(i, 0, nullptr, nullptr);

  // One id twice: the second element cannot take an object already placed.
  const size_t at = buffer.bytes.size() - 2 * 16 - 4 - 4;  // the second id of the block
  buffer.bytes[at] = 2;
  {
    CXError failure;
    CBinarySerializer reader(nullptr, &failure, kSerializeBinary);
    reader.SetClassResolver(&resolver);
    EXPECT_FALSE(reader.bDeserialize(&buffer, back.data(), crateType));
    EXPECT_EQ(failure.nCode, int32_t(kErrSerializeBadInput));
  }
  for (auto* d : {&data, &back})
    if (CInstance* s = LoadStorage<CInstance*>(slot(*d))) CInstance::Release(s, 0, nullptr, nullptr);
  UnregisterCollectionMembers(shelf);
  list.nDeleteAll(nullptr, nullptr);
  crateType.Release();
}

}  // namespace
