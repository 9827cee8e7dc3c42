// Objects (codes 111, 133, 4207) in the binary form: "D101" records, the
// object-class parts of class entries and collection members carried by id.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "tests/vm/variables/serialization/BinaryLayout.h"
#include "tests/vm/variables/serialization/SerializationSupport.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/variables/serialization/BinarySerializer.h"
#include "vm/variables/serialization/OwnBinaryForm.h"
#include "vm/variables/serialization/SerializerErrors.h"

using namespace sertest;
using namespace binarylayout;
using namespace testclasses;

namespace {

// A structure Box with two object members Left and Right of type Gadget
// (Size: 32-bit integer), and an unrelated object class Other.
class BinaryObjects : public ::testing::Test {
 protected:
  // Both buffers start zeroed, so Left and Right hold null pointers. Place loads the old pointer
  // before it stores a new one, so a slot must hold null or a valid object from the start.
  void SetUp() override {
    gadget = Keep(NewClass(u"Gadget"));
    AddMember(gadget, u"Size", CValueType(8, 0));
    Finish(gadget);
    other = Keep(NewClass(u"Other"));
    AddMember(other, u"Size", CValueType(8, 0));
    Finish(other);
    box = Keep(NewClass(u"Box"));
    AddGadgetPair(box);
    Finish(box);
    type = CValueType(kVtStructure, 0);
    type.SetDescription(box);
    from.assign(box->m_nInstanceSize, 0);
    to.assign(box->m_nInstanceSize, 0);
  }
  // Emptying the slots drops the references they own, and it comes before Free because objects
  // point to their class descriptions. A test that puts objects anywhere else has to release them
  // itself.
  void TearDown() override {
    for (auto* data : {&from, &to})
      for (const char16_t* name : {u"Left", u"Right"}) Place(*data, name, nullptr);
    type.Release();
    Free(classes);
  }
  CClassDescription* Keep(CClassDescription* d) { return classes.push_back(d), d; }
  // The returned pointer is borrowed: no reference is added, so it is good only while the slot or
  // someone else holds the object.
  CInstance* At(std::vector<uint8_t>& data, const char16_t* name) {
    return LoadStorage<CInstance*>(MemberAt(box, data.data(), name));
  }
  // The slot owns one reference of its own and the caller keeps the one it came with. The new
  // object is referenced before the old one is released, so putting back the object already held
  // cannot destroy it. Passing null just empties the slot.
  void Place(std::vector<uint8_t>& data, const char16_t* name, CInstance* instance) {
    uint8_t* slot = MemberAt(box, data.data(), name);
    if (instance) instance->AddRef();
    if (CInstance* old = LoadStorage<CInstance*>(slot)) CInstance::Release(old, 0, nullptr, nullptr);
    StoreStorage(slot, instance);
  }
  // The caller owns the reference returned. Tests that hand the object to Place release theirs
  // afterwards and leave the slot as the owner.
  CInstance* NewGadget(int32_t size, CClassDescription* cls = nullptr) {
    return NewSized(cls ? cls : gadget, size, &error);
  }
  // Write and Read meet in the fixture's buffer: Read takes whatever the last Write left there, or
  // the bytes a test has assigned by hand. Each call makes a fresh serializer, so no record
  // numbers carry over from one call to the next.
  bool Write(const std::vector<uint8_t>& data) {
    CBinarySerializer writer(nullptr, &error, kSerializeBinary);
    return writer.bSerialize(data.data(), type, &buffer);
  }
  // Only reading needs the resolver, since the class entries in the input have to be matched to
  // live class descriptions.
  bool Read(std::vector<uint8_t>& data) {
    CBinarySerializer reader(nullptr, &error, kSerializeBinary);
    reader.SetClassResolver(&resolver);
    return reader.bDeserialize(&buffer, data.data(), type);
  }
  // Box {Left, Right} as stored.
  CBytes BoxEntry() { return StructureEntry(0, u"Box", {{u"Left", 111}, {u"Right", 111}}); }

  std::vector<CClassDescription*> classes;
  // Built from the list while that is still empty and declared after it, as members are
  // initialized in order of declaration. Classes have to enter the list through Keep to be found
  // by a reader and freed by TearDown.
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
  // Each Place adds a reference. Once the test drops its own, the object lives through the two
  // slots alone.
  Place(from, u"Left", shared);
  Place(from, u"Right", shared);
  CInstance::Release(shared, 0, nullptr, nullptr);
  ASSERT_TRUE(Write(from)) << error.nCode;
  CBytes values;
  values.U32(0);                                                  // the root: record 0
  values.Tag("CLA1").U32(0).U32(1).U32(1).Tag("CLA2");            // both members: record 1
  // The number after D101 is the id of a class entry, not of a record: entry 1 is Gadget, as entry
  // 0 is Box. Records are numbered by their order in the value area, the root being 0 and this one
  // 1.
  values.Tag("D101").U32(1).U32(7).Tag("CLA2");                   // the object, once
  const CBytes expected =
      Container({BoxEntry(), ObjectEntry(1, u"Gadget", gadget->FullName(), {{u"Size", 8}}, {})}, values);
  EXPECT_EQ(buffer.bytes, expected.b);

  ASSERT_TRUE(Read(to)) << error.nCode;
  CInstance* left = At(to, u"Left");
  ASSERT_NE(left, nullptr);
  // Equal pointers show that one record became one object with two holders. Two objects of equal
  // content would pass a check of Size alone.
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
  // A null takes up no record number, so the object in Right is still record 1 although Left comes
  // first.
  values.U32(0).Tag("CLA1").U32(0).U32(0xFFFFFFFF).U32(1).Tag("CLA2").Tag("D101").U32(1).U32(5).Tag("CLA2");
  // The value area is the last part of the container, so the final 40 bytes can be compared
  // without building the class table. The size check keeps the iterator below from running in
  // front of the buffer.
  ASSERT_GE(buffer.bytes.size(), values.b.size());
  EXPECT_EQ(std::vector<uint8_t>(buffer.bytes.end() - values.b.size(), buffer.bytes.end()), values.b);

  // The place holding a Gadget keeps its object and receives the stored contents;
  // the null one is emptied.
  CInstance* held = NewGadget(1);
  // The object now has three holders: Left, Right and the test. Reading takes Left's reference
  // away, and the test's own keeps the pointer valid for the comparisons until it is released at
  // the end.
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
  // Built by hand because the live Gadget has no Extra to write. After Size 42 the text takes 12
  // bytes: two 32-bit words, the second being the length 2, and two 16-bit units. The reader must
  // step over exactly these to find the closing CLA2.
  values.Tag("D101").U32(1).U32(42).U32(0x80000000).U32(2).U16(u'h').U16(u'i').Tag("CLA2");
  buffer.bytes = Container({BoxEntry(), ObjectEntry(1, u"Gadget", u"P.Gadget", {{u"Size", 8}, {u"Extra", 16}}, {})},
                           values).b;
  ASSERT_TRUE(Read(to)) << error.nCode;
  ASSERT_NE(At(to, u"Left"), nullptr);
  EXPECT_EQ(SizeOf(At(to, u"Left")), 42);
}

TEST_F(BinaryObjects, DamagedOrForeignObjectRecordsAreRefused) {
  const CBytes gadgetEntry = ObjectEntry(1, u"Gadget", u"P.Gadget", {{u"Size", 8}}, {});
  // Gives the root structure with a chosen id in Left and null in Right, so a case fails on Left's
  // object alone.
  const auto root = [](uint32_t left) {
    CBytes v;
    return v.U32(0).Tag("CLA1").U32(0).U32(left).U32(0xFFFFFFFF).Tag("CLA2"), v;
  };
  const auto record = [](uint32_t entry) {
    CBytes v;
    return v.Tag("D101").U32(entry).U32(3).Tag("CLA2"), v;
  };
  // Each input departs from a readable one in one respect. Examples: id 1 with no record behind
  // the root, entry 9 in a table that has only 0 and 1, a record closed by CLA3, and id 0, which
  // is the root structure's own record and not an object. The own form is refused here because no
  // form is registered for Gadget.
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
    // A new error object for each case, so the code checked below cannot be left over from the
    // case before.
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
  CCollectionMember items = collectiontest::ItemsMember(shelf, &list);
  CCollectionMemberTable table;
  // The table points to items, which was made from list, and all three live on this test's stack.
  // The class must therefore be unregistered before the test returns.
  table.m_members.push_back(&items);
  RegisterCollectionMembers(shelf, &table);
  collectiontest::CTestHost host(gadget);

  CClassDescription* crate = Keep(NewClass(u"Crate"));
  CValueType object(kVtNamedType, 0);
  auto* named = new CNamedObjectType(u"Shelf");
  object.SetDescription(named);
  // The type description keeps the named type alive from here on, so the test gives up the
  // reference it got from new. The member knows Shelf only by name, yet is stored with code 111
  // like Left and Right of Box.
  named->Release();
  AddMember(crate, u"S", object);
  object.Release();
  Finish(crate);
  CValueType crateType(kVtStructure, 0);
  crateType.SetDescription(crate);
  std::vector<uint8_t> data(crate->m_nInstanceSize), back(crate->m_nInstanceSize);
  // At and Place compute their addresses from Box, so Crate needs its own access to its slot. Its
  // objects are outside TearDown's reach and are released by hand at the end.
  const auto slot = [&](std::vector<uint8_t>& d) { return MemberAt(crate, d.data(), u"S"); };
  StoreStorage(slot(data), CInstance::pCreate(shelf, nullptr, u"s", &error));
  AddSized(list, gadget, {7, 9}, &error);
  {
    CBinarySerializer writer(nullptr, &error, kSerializeBinary);
    ASSERT_TRUE(writer.bSerialize(data.data(), crateType, &buffer)) << error.nCode;
  }
  CBytes values;
  values.U32(0).Tag("CLA1").U32(0).U32(1).Tag("CLA2");
  // The Shelf is record 1, so its elements become records 2 and 3. The length 12 covers the count
  // and the two ids, 4 bytes each, but not itself.
  values.Tag("D101").U32(1).U32(12).U32(2).U32(2).U32(3).Tag("CLA2");  // length, count, the two ids
  values.Tag("D101").U32(2).U32(7).Tag("CLA2");
  values.Tag("D101").U32(2).U32(9).Tag("CLA2");
  const CBytes expected = Container({StructureEntry(0, u"Crate", {{u"S", 111}}),
                                     ObjectEntry(1, u"Shelf", shelf->FullName(), {}, {u"Items"}),
                                     ObjectEntry(2, u"Gadget", gadget->FullName(), {{u"Size", 8}}, {})},
                                    values);
  EXPECT_EQ(buffer.bytes, expected.b);

  const std::vector<CInstance*> before = list.items;
  // The extra references keep the old elements alive through the read. Otherwise a new object
  // could be created at a freed address and be taken for an old one.
  for (CInstance* i : before) i->AddRef();
  {
    CBinarySerializer reader(nullptr, &error, kSerializeBinary);
    reader.SetClassResolver(&resolver);
    ASSERT_TRUE(reader.bDeserialize(&buffer, back.data(), crateType)) << error.nCode;
  }
  CInstance* read = LoadStorage<CInstance*>(slot(back));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->pDescription(), shelf);
  ASSERT_NO_FATAL_FAILURE(ExpectReadBackAnew(list.items, before, {7, 9}));  // replaced, not appended
  for (CInstance* i : before) CInstance::Release(i, 0, nullptr, nullptr);

  // One id twice: the second element cannot take an object already placed.
  const size_t at = buffer.bytes.size() - 2 * 16 - 4 - 4;  // the second id of the block
  // Counted from the end, the two element records take 32 bytes, the Shelf's CLA2 takes 4 and the
  // id itself 4. Ids are stored low byte first, so this one byte turns 3 into 2 and the block
  // names record 2 twice.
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
  // Unregistering comes first, while the table and the list it leads to still exist. The list then
  // lets go of its elements before TearDown frees their class.
  UnregisterCollectionMembers(shelf);
  list.nDeleteAll(nullptr, nullptr);
  crateType.Release();
}

// Writes "S" and the 32-bit Size; reads them back.
class CSizeForm final : public IOwnBinaryForm {
 public:
  // The payload is 5 bytes: Size 7 becomes 'S', 7, 0, 0, 0 on a little-endian machine. The number
  // is copied with memcpy because it stands at an odd offset, where a 32-bit access would be
  // misaligned. The headers around the payload come from the serializer.
  uint32_t nWriteOwnForm(CInstance* object, IOwnFormSink* sink, CXError*) noexcept override {
    uint8_t bytes[5] = {'S'};
    std::memcpy(bytes + 1, MemberAt(object->pDescription(), object->pDataBase() + object->pDescription()->nDataDisplacement(), u"Size"), 4);
    sink->pSlot2(bytes, 5);
    return kOwnFormWritten;
  }
  // Receives the payload without the headers, so n is 5 whatever their length. Length and letter
  // are checked before anything is copied, which leaves the object unchanged when the form is
  // refused.
  bool bReadOwnForm(CInstance* object, const uint8_t* bytes, uint32_t n, CXError*) noexcept override {
    if (n != 5 || bytes[0] != 'S') return false;
    std::memcpy(MemberAt(object->pDescription(), object->pDataBase() + object->pDescription()->nDataDisplacement(), u"Size"), bytes + 1, 4);
    return true;
  }
};

TEST_F(BinaryObjects, ObjectsWithAnOwnFormAreWrittenInPlaceAndReadThemselvesBack) {
  CSizeForm form;
  // A failing ASSERT returns from the test at once, so a destructor has to undo the registration.
  // It is declared after form and thus destroyed before it, and the class never points to a form
  // that is gone.
  struct SRegistration {
    CClassDescription* cls;
    ~SRegistration() { SetOwnBinaryForm(cls, nullptr); }
  } registration{gadget};
  SetOwnBinaryForm(gadget, &form);
  CInstance* one = NewGadget(7);
  Place(from, u"Left", one);
  CInstance::Release(one, 0, nullptr, nullptr);
  ASSERT_TRUE(Write(from)) << error.nCode;
  // The id 0xFFFFFFFE says that the object follows in place. The D102 length covers two headers
  // and the payload: 2 * 12 + 5 = 29, or 37 with headers of 16 bytes, whose last 4 are filler. For
  // a stated size of 11 the header still takes 12 bytes; only the number is too small.
  const auto ownForm = [](uint32_t headerSize, uint32_t version, uint32_t oldest, uint32_t size) {
    CBytes content;
    for (int i = 0; i < 2; ++i) {
      content.U32(headerSize).U32(version).U32(oldest);
      for (uint32_t extra = 12; extra < headerSize; ++extra) content.b.push_back(0xEE);
    }
    content.b.push_back('S');
    content.U32(size);
    CBytes v;
    return v.U32(0xFFFFFFFE).Tag("D102").U32(uint32_t(content.b.size())).Append(content), v;
  };
  const auto box = [&](const CBytes& left) {
    CBytes v;
    v.U32(0).Tag("CLA1").U32(0).Append(left).U32(0xFFFFFFFF).Tag("CLA2");
    return Container({BoxEntry()}, v);
  };
  EXPECT_EQ(buffer.bytes, box(ownForm(12, 1, 1, 7)).b);  // no object record, no Gadget entry
  // No class entry in the input mentions Gadget, so the class of the new object can only come from
  // the declared type of Left.
  ASSERT_TRUE(Read(to)) << error.nCode;
  ASSERT_NE(At(to, u"Left"), nullptr);
  EXPECT_NE(At(to, u"Left"), At(from, u"Left"));
  EXPECT_EQ(SizeOf(At(to, u"Left")), 7);
  EXPECT_EQ(At(to, u"Right"), nullptr);

  // Header arguments are size, version and oldest reader version. Version 2 is accepted as long as
  // the oldest reader is 1, while version 1 that asks for reader 2 is refused.
  const struct {
    const char* what;
    CBytes input;
    bool ok;
  } cases[] = {
      {"longer headers are skipped", box(ownForm(16, 2, 1, 9)), true},
      {"header too short", box(ownForm(11, 1, 1, 9)), false},
      {"version 0", box(ownForm(12, 0, 1, 9)), false},
      {"needs a newer reader", box(ownForm(12, 1, 2, 9)), false},
      {"length beyond the input", box(CBytes().U32(0xFFFFFFFE).Tag("D102").U32(1000)), false},
  };
  for (const auto& c : cases) {
    buffer.bytes = c.input.b;
    CXError failure;
    CBinarySerializer reader(nullptr, &failure, kSerializeBinary);
    reader.SetClassResolver(&resolver);
    EXPECT_EQ(reader.bDeserialize(&buffer, to.data(), type), c.ok) << c.what;
    // Left held Size 7 from the read above, so 9 proves that the payload behind the longer headers
    // was really taken.
    if (c.ok) EXPECT_EQ(SizeOf(At(to, u"Left")), 9) << c.what;
    else EXPECT_EQ(failure.nCode, int32_t(kErrSerializeBadInput)) << c.what;
  }
  // Without its own form the class cannot read the record.
  SetOwnBinaryForm(gadget, nullptr);
  // The same bytes were readable while the form was registered, so the refusal comes from the
  // missing form alone.
  buffer.bytes = box(ownForm(12, 1, 1, 9)).b;
  Place(to, u"Left", nullptr);
  EXPECT_FALSE(Read(to));
  EXPECT_EQ(error.nCode, int32_t(kErrSerializeBadInput));
}

// An instance handed over as the root variable is an object: its record
// follows the root's id, and reading fills the instance itself.
TEST_F(BinaryObjects, InstanceAsTheRootIsAnObjectReadBackIntoItself) {
  CInstance* source = NewGadget(12);
  {
    CBinarySerializer writer(nullptr, &error, kSerializeBinary);
    ASSERT_TRUE(writer.bSerializeVariable(source, &buffer)) << error.nCode;
  }
  CBytes values;
  // With no structure around it, the object itself is record 0 and Gadget is class entry 0.
  values.U32(0).Tag("D101").U32(0).U32(12).Tag("CLA2");
  EXPECT_EQ(buffer.bytes, Container({ObjectEntry(0, u"Gadget", gadget->FullName(), {{u"Size", 8}}, {})}, values).b);
  CInstance* target = NewGadget(1);
  // Other has the same single Size member as Gadget, so only the class can tell the two apart.
  CInstance* unrelated = NewGadget(2, other);
  {
    CBinarySerializer reader(nullptr, &error, kSerializeBinary);
    reader.SetClassResolver(&resolver);
    ASSERT_TRUE(reader.bDeserializeVariable(&buffer, target)) << error.nCode;
    CXError failure;
    CBinarySerializer refusing(nullptr, &failure, kSerializeBinary);
    refusing.SetClassResolver(&resolver);
    EXPECT_FALSE(refusing.bDeserializeVariable(&buffer, unrelated));  // a record of another class
    EXPECT_EQ(failure.nCode, int32_t(kErrSerializeBadInput));
  }
  EXPECT_EQ(SizeOf(target), 12);
  // The refused read left the object as it was, with its Size still 2 and not 12.
  EXPECT_EQ(SizeOf(unrelated), 2);
  for (CInstance* i : {source, target, unrelated}) CInstance::Release(i, 0, nullptr, nullptr);
}

// A collection member of one instance as the root, handed over by its own
// visit operation: its block of object ids, then one record per object.
TEST_F(BinaryObjects, CollectionMemberAsTheRootCarriesItsObjectsAndReadsBackIntoIt) {
  CClassDescription* shelf = Keep(NewClass(u"Shelf"));
  Finish(shelf);
  collectiontest::CVectorList list;
  CCollectionMember items = collectiontest::ItemsMember(shelf, &list);
  // A copy of the list member that differs in name and kind, so the refusal further down is due to
  // the kind and not to how the member was set up.
  CCollectionMember keyed = items;
  keyed.m_name = u"Map";
  keyed.m_nKind = kCollectionMap;
  CCollectionMemberTable table;
  table.m_members.push_back(&items);
  table.m_members.push_back(&keyed);
  RegisterCollectionMembers(shelf, &table);
  collectiontest::CTestHost host(gadget);
  CInstance* owner = CInstance::pCreate(shelf, nullptr, u"s", &error);
  AddSized(list, gadget, {7, 9}, &error);
  CCollectionMemberRef* ref = CCollectionMemberRef::pNew(owner, items, nullptr, &error);
  ASSERT_NE(ref, nullptr);
  {
    CBinarySerializer writer(nullptr, &error, kSerializeBinary);
    ASSERT_TRUE(writer.bSerializeVariable(ref, &buffer)) << error.nCode;
  }
  CBytes values;
  // The block stands where a root id would be, so no record is used up by the root and the
  // elements are numbered from 0, not from 2 as under a Shelf in a Crate.
  values.U32(12).U32(2).U32(0).U32(1);
  values.Tag("D101").U32(0).U32(7).Tag("CLA2").Tag("D101").U32(0).U32(9).Tag("CLA2");
  EXPECT_EQ(buffer.bytes, Container({ObjectEntry(0, u"Gadget", gadget->FullName(), {{u"Size", 8}}, {})}, values).b);

  const std::vector<CInstance*> before = list.items;
  for (CInstance* i : before) i->AddRef();
  {
    CBinarySerializer reader(nullptr, &error, kSerializeBinary);
    reader.SetClassResolver(&resolver);
    ASSERT_TRUE(reader.bDeserializeVariable(&buffer, ref)) << error.nCode;
  }
  ASSERT_NO_FATAL_FAILURE(ExpectReadBackAnew(list.items, before, {7, 9}));
  for (CInstance* i : before) CInstance::Release(i, 0, nullptr, nullptr);

  // A member the binary form does not carry, and a variable that hands over
  // no value, are refused as roots.
  CCollectionMemberRef* map = CCollectionMemberRef::pNew(owner, keyed, nullptr, &error);
  ASSERT_NE(map, nullptr);
  // The two refusals carry different codes: one for a member that cannot be serialized, one for a
  // root that offers nothing to write. The bytes variable serves as a root here, which is why the
  // output goes to a separate one.
  const struct {
    const char* what;
    IVariable* root;
    int32_t code;
  } cases[] = {{"keyed member", map, int32_t(kErrNotSerializable)},
               {"variable without a value", &buffer, int32_t(kErrSerializeBadRoot)}};
  for (const auto& c : cases) {
    CXError failure;
    CBinarySerializer writer(nullptr, &failure, kSerializeBinary);
    CBytesVariable out;
    EXPECT_FALSE(writer.bSerializeVariable(c.root, &out)) << c.what;
    EXPECT_EQ(failure.nCode, c.code) << c.what;
  }
  // Both member references were made from owner and are released before it. The registration goes
  // next, while its table is still in scope, and the elements last.
  map->Release();
  ref->Release();
  CInstance::Release(owner, 0, nullptr, nullptr);
  UnregisterCollectionMembers(shelf);
  list.nDeleteAll(nullptr, nullptr);
}

}  // namespace
