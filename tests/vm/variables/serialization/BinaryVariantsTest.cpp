// Variants in the binary form that hold objects ("VAR1" with code 111) and
// arrays ("VAR1" with code 108 around a "BAE1" record), both ways.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>

#include "common/errors/CXError.h"
#include "tests/vm/variables/serialization/BinaryLayout.h"
#include "tests/vm/variables/serialization/SerializationSupport.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/variables/serialization/BinarySerializer.h"
#include "vm/variables/serialization/SerializerErrors.h"

using namespace sertest;
using namespace binarylayout;
using namespace testclasses;

namespace {

// A structure Bag of two variants A and B; Gadget {Size: 32-bit integer}.
class BinaryVariants : public ::testing::Test {
 protected:
  // Builds the classes before the data, because the size of a Bag and the places of its members
  // come from the finished description.
  void SetUp() override {
    gadget = Keep(NewClass(u"Gadget"));
    AddMember(gadget, u"Size", CValueType(8, 0));
    Finish(gadget);
    bag = Keep(NewClass(u"Bag"));
    AddMember(bag, u"A", CValueType(kTypeVariant, 0));
    AddMember(bag, u"B", CValueType(kTypeVariant, 0));
    Finish(bag);
    type = CValueType(kVtStructure, 0);
    type.SetDescription(bag);
    // The vectors hold zeroed bytes, not objects, so an empty variant is constructed in place for
    // each member before anything is assigned to it.
    for (auto* d : {&from, &to}) {
      d->assign(bag->m_nInstanceSize, 0);
      for (const char16_t* name : {u"A", u"B"}) new (MemberAt(bag, d->data(), name)) CTypedValue();
    }
  }
  // No destructor runs for variants built inside a byte vector. Assigning empty values drops the
  // objects and arrays they hold, and this has to come before the classes are freed.
  void TearDown() override {
    for (auto* d : {&from, &to})
      for (const char16_t* name : {u"A", u"B"}) Set(*d, name, CTypedValue());
    type.Release();
    Free(classes);
  }
  // Adds the class to the list that the resolver is built on and that TearDown frees, so a test
  // must not free a kept class itself.
  CClassDescription* Keep(CClassDescription* d) { return classes.push_back(d), d; }
  void Set(std::vector<uint8_t>& d, const char16_t* name, const CTypedValue& value) {
    PutVariant(MemberAt(bag, d.data(), name), value);
  }
  // Returns a copy that dies at the end of the caller's statement. Pointers taken from it stay
  // usable because the variant in the storage keeps its own reference, until that variant is next
  // overwritten.
  CTypedValue Held(std::vector<uint8_t>& d, const char16_t* name) {
    return Get(MemberAt(bag, d.data(), name), CValueType(kTypeVariant, 0));
  }
  // The count from creation belongs to the test, which releases it once variants or slots hold
  // their own.
  CInstance* NewGadget(int32_t size) { return NewSized(gadget, size, &error); }
  // A variant holding the object (one count taken by the value).
  CTypedValue ObjectValue(CInstance* instance) {
    CTypedValue value;
    EXPECT_TRUE(bStoreInstanceInValue(instance, &value));
    return value;
  }
  // A variant holding a new array of the element type, filled by the callback.
  template <typename Fill>
  CTypedValue ArrayValue(const CValueType& element, int32_t count, Fill fill) {
    return ArrayInVariant(element, count, fill, &error);
  }
  // A new serializer per call, so no record ids carry over from an earlier write. The buffer ends
  // up with this output alone, even when a test writes twice.
  bool Write() {
    CBinarySerializer writer(nullptr, &error, kSerializeBinary);
    return writer.bSerialize(from.data(), type, &buffer);
  }
  bool Read() {
    // Clears the code of an earlier call, so that what a test sees afterwards comes from this
    // read.
    error.Reset();
    CBinarySerializer reader(nullptr, &error, kSerializeBinary);
    reader.SetClassResolver(&resolver);
    return reader.bDeserialize(&buffer, to.data(), type);
  }
  // Bag {A, B} as stored, with the value area's records after the root's.
  CBytes BagEntry() { return StructureEntry(0, u"Bag", {{u"A", 31}, {u"B", 31}}); }
  CBytes GadgetEntry(uint32_t id) { return ObjectEntry(id, u"Gadget", gadget->FullName(), {{u"Size", 8}}, {}); }
  // The length between the tags counts the 2-byte code and the content, but neither the tags nor
  // itself: 6 for an object id, 2 for an empty variant.
  static CBytes Variant(uint16_t code, const CBytes& content) {
    CBytes inner;
    inner.U16(code).Append(content);
    CBytes v;
    return v.Tag("VAR1").U32(uint32_t(inner.b.size())).Append(inner).Tag("VAR2"), v;
  }
  // Builds from the inside out, because each length must be known before its content is appended.
  // The table is the dimension count, the sizes, the element code and the elements. Three integers
  // give 4 + 4 + 2 + 12 = 22 for "TAB1" and 2 + 4 + 4 + 22 + 4 = 36 for "BAE1".
  static CBytes HeldArray(uint16_t elementCode, const std::vector<uint32_t>& sizes, const CBytes& elements) {
    CBytes table;
    table.U32(uint32_t(sizes.size()));
    for (uint32_t n : sizes) table.U32(n);
    table.U16(elementCode).Append(elements);
    CBytes held;
    held.U16(4130).Tag("TAB1").U32(uint32_t(table.b.size())).Append(table).Tag("TAB2");
    CBytes v;
    return v.Tag("BAE1").U32(uint32_t(held.b.size())).Append(held).Tag("BAE2"), v;
  }

  // Declared before the resolver, whose initializer uses it. The list is still empty at that
  // point; SetUp and single tests add classes later.
  std::vector<CClassDescription*> classes;
  CListResolver resolver{classes};
  CClassDescription* gadget = nullptr;
  CClassDescription* bag = nullptr;
  CValueType type;
  std::vector<uint8_t> from, to;
  CBytesVariable buffer;
  CXError error;
};

TEST_F(BinaryVariants, ObjectsInVariantsAreOneRecordByIdAndReadBackAsOneObject) {
  CInstance* shared = NewGadget(7);
  Set(from, u"A", ObjectValue(shared));
  Set(from, u"B", ObjectValue(shared));
  // The variants in the source Bag keep the object alive from here on.
  CInstance::Release(shared, 0, nullptr, nullptr);
  ASSERT_TRUE(Write()) << error.nCode;
  CBytes values;
  // Both variants contain just the record id 1. The object's data, Size 7, follows once as a
  // "D101" record after the root's.
  values.U32(0).Tag("CLA1").U32(0).Append(Variant(111, CBytes().U32(1))).Append(Variant(111, CBytes().U32(1)));
  values.Tag("CLA2").Tag("D101").U32(1).U32(7).Tag("CLA2");
  EXPECT_EQ(buffer.bytes, Container({BagEntry(), GadgetEntry(1)}, values).b);

  ASSERT_TRUE(Read()) << error.nCode;
  CInstance* a = pInstanceFromValue(Held(to, u"A"));
  ASSERT_NE(a, nullptr);
  // Compares addresses, not contents: two equal copies would fail here.
  EXPECT_EQ(a, pInstanceFromValue(Held(to, u"B")));
  // The source Bag still holds the original, so its address cannot have been reused for the object
  // that was read.
  EXPECT_NE(a, shared);
  EXPECT_EQ(a->pDescription(), gadget);
  EXPECT_EQ(SizeOf(a), 7);

  // A null object is -1 and reads back as an empty object reference.
  Set(from, u"A", ObjectValue(nullptr));
  // An empty variant beside a null object: the first is written as code 0 without content, the
  // second keeps code 111.
  Set(from, u"B", CTypedValue());
  ASSERT_TRUE(Write()) << error.nCode;
  CBytes none;
  none.U32(0).Tag("CLA1").U32(0).Append(Variant(111, CBytes().U32(0xFFFFFFFF))).Append(Variant(0, CBytes()));
  none.Tag("CLA2");
  // No object is referred to any more, so the Gadget entry is gone from the type list as well.
  EXPECT_EQ(buffer.bytes, Container({BagEntry()}, none).b);
  ASSERT_TRUE(Read()) << error.nCode;
  // The null object must keep its type when read back, which tells it from the empty variant in B.
  // Both places held an object before this read, so the read must also replace old values.
  EXPECT_EQ(Held(to, u"A").nLowType(), kInstanceValueCode);
  EXPECT_EQ(pInstanceFromValue(Held(to, u"A")), nullptr);
  EXPECT_EQ(Held(to, u"B").nLowType(), 0);
}

TEST_F(BinaryVariants, ArrayInAVariantIsAReferencedValueLaidOutAsStored) {
  // The elements are -1, 9 and 19; the negative one shows that the sign survives as 0xFFFFFFFF.
  Set(from, u"A", ArrayValue(CValueType(8, 0), 3, [](uint8_t* p, int32_t i) { StoreStorage<int32_t>(p, i * 10 - 1); }));
  ASSERT_TRUE(Write()) << error.nCode;
  CBytes values;
  values.U32(0).Tag("CLA1").U32(0);
  values.Append(Variant(108, HeldArray(8, {3}, CBytes().U32(uint32_t(-1)).U32(9).U32(19))));
  values.Append(Variant(0, CBytes())).Tag("CLA2");
  EXPECT_EQ(buffer.bytes, Container({BagEntry()}, values).b);

  ASSERT_TRUE(Read()) << error.nCode;
  CArray* back = CArray::pFromTypedValue(Held(to, u"A"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->ElementType().nCode(), 8);
  ASSERT_EQ(back->nCount(), 3u);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(LoadStorage<int32_t>(back->pElementAtLinear(i)), int32_t(i) * 10 - 1);
}

// An array of variants (a number, a text, an object, a nested array) and an
// array of class instances, each held in a variant.
TEST_F(BinaryVariants, ArraysOfVariantsAndInstancesInVariantsRoundTrip) {
  CInstance* one = NewGadget(3);
  CInstance* two = NewGadget(4);
  // Kept in a local value so that the callback below can copy it into the fourth element of the
  // outer array.
  const CTypedValue nested =
      ArrayValue(CValueType(16, 0), 2, [](uint8_t* p, int32_t i) {
        CTypedValue text;
        text.SetString(i ? u"two" : u"one");
        Put(p, CValueType(16, 0), text);
      });
  Set(from, u"A", ArrayValue(CValueType(kTypeVariant, 0), 4, [&](uint8_t* p, int32_t i) {
        // The element is raw memory until a variant is constructed in it; PutVariant needs an
        // existing value to assign to.
        new (p) CTypedValue();
        CTypedValue v;
        if (i == 0) v.SetInt32(-12);
        if (i == 1) v.SetString(u"caf\u00e9");
        if (i == 2) v = ObjectValue(one);
        if (i == 3) v = nested;
        PutVariant(p, v);
      }));
  CValueType instanceType(kVtClassReference, 0);
  instanceType.SetDescription(gadget);
  // The elements are the second gadget, null, and the second gadget again, which covers an empty
  // place between two shared ones.
  Set(from, u"B", ArrayValue(instanceType, 3, [&](uint8_t* p, int32_t i) {
        // A zeroed slot is an empty one. Without this the assignment would take leftover bytes for
        // a reference it already holds.
        std::memset(p, 0, CObjectSlot::kSize);
        // A failed ASSERT leaves only this callback, not the test; filling goes on with the next
        // element.
        ASSERT_TRUE(CObjectSlot(p).bAssignUnchecked(i == 1 ? nullptr : two, nullptr, nullptr));
      }));
  ASSERT_TRUE(Write()) << error.nCode;
  ASSERT_TRUE(Read()) << error.nCode;

  CArray* variants = CArray::pFromTypedValue(Held(to, u"A"));
  ASSERT_NE(variants, nullptr);
  ASSERT_EQ(variants->nCount(), 4u);
  // Copies an element's variant out of the array that was read; the array keeps its own
  // references.
  const auto item = [&](uint32_t i) { return Get(variants->pElementAtLinear(i), CValueType(kTypeVariant, 0)); };
  EXPECT_EQ(item(0).nLowType(), 8);
  CTypedValue text;
  text.SetString(u"caf\u00e9");
  EXPECT_EQ(Content(item(1)), Content(text));
  CInstance* readOne = pInstanceFromValue(item(2));
  ASSERT_NE(readOne, nullptr);
  EXPECT_EQ(SizeOf(readOne), 3);
  CArray* inner = CArray::pFromTypedValue(item(3));
  ASSERT_NE(inner, nullptr);
  ASSERT_EQ(inner->nCount(), 2u);
  CTypedValue two16;
  two16.SetString(u"two");
  EXPECT_EQ(Content(Get(inner->pElementAtLinear(1), CValueType(16, 0))), Content(two16));

  // The instances keep their order, their null place and their sharing: one
  // record for both places of the same instance.
  CArray* instances = CArray::pFromTypedValue(Held(to, u"B"));
  ASSERT_NE(instances, nullptr);
  ASSERT_EQ(instances->nCount(), 3u);
  CInstance* first = CObjectSlot(instances->pElementAtLinear(0)).pInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(SizeOf(first), 4);
  EXPECT_EQ(CObjectSlot(instances->pElementAtLinear(1)).pInstance(), nullptr);
  EXPECT_EQ(CObjectSlot(instances->pElementAtLinear(2)).pInstance(), first);
  // The test still owns a count on the original here, so a different address proves that a new
  // object was made.
  EXPECT_NE(first, two);
  instanceType.Release();
  CInstance::Release(one, 0, nullptr, nullptr);
  CInstance::Release(two, 0, nullptr, nullptr);
}

// Arrays of structures held in variants: the array is made with the class
// that the first of its records names.
TEST_F(BinaryVariants, ArraysOfStructuresInVariantsTakeTheClassOfTheirRecords) {
  // Kept so that the resolver can find the class by name while reading.
  CClassDescription* pt = Keep(NewClass(u"Pt"));
  AddMember(pt, u"X", CValueType(8, 0));
  Finish(pt);
  CValueType ptType(kVtStructure, 0);
  ptType.SetDescription(pt);
  const auto points = [&](int32_t first) {
    // The elements count up from the first value: 5 and 6 for A, 8 and 9 for the array inside B.
    return ArrayValue(ptType, 2, [&](uint8_t* p, int32_t i) { StoreStorage<int32_t>(MemberAt(pt, p, u"X"), first + i); });
  };
  Set(from, u"A", points(5));
  const CTypedValue inner = points(8);
  Set(from, u"B", ArrayValue(CValueType(kTypeVariant, 0), 1, [&](uint8_t* p, int32_t) {
        new (p) CTypedValue();
        PutVariant(p, inner);
      }));
  ASSERT_TRUE(Write()) << error.nCode;
  CBytes prefix;
  // Structure elements appear in the array as record ids, here 1 and 2, and not as member data.
  // Element code 36 by itself does not say which class they have.
  prefix.U32(0).Tag("CLA1").U32(0).Append(Variant(108, HeldArray(36, {2}, CBytes().U32(1).U32(2))));
  ASSERT_GE(buffer.bytes.size(), 24 + prefix.b.size());
  // Searches for the bytes instead of comparing the whole buffer, since the type entries in front
  // of them are not spelled out here.
  EXPECT_NE(std::search(buffer.bytes.begin(), buffer.bytes.end(), prefix.b.begin(), prefix.b.end()), buffer.bytes.end());

  ASSERT_TRUE(Read()) << error.nCode;
  CArray* a = CArray::pFromTypedValue(Held(to, u"A"));
  ASSERT_NE(a, nullptr);
  // Only the records name the class, so this shows that the reader took it from them. The cast
  // gives both sides the same pointer type.
  EXPECT_EQ(a->ElementType().pDescription(), static_cast<IValueTypeDescription*>(pt));
  ASSERT_EQ(a->nCount(), 2u);
  for (uint32_t i = 0; i < 2; ++i) EXPECT_EQ(LoadStorage<int32_t>(MemberAt(pt, a->pElementAtLinear(i), u"X")), int32_t(5 + i));
  CArray* b = CArray::pFromTypedValue(Held(to, u"B"));
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->nCount(), 1u);
  // Goes down a second level, from the variant in B through its array to the variant inside it,
  // whose last element is 8 + 1 = 9.
  CArray* nested = CArray::pFromTypedValue(Get(b->pElementAtLinear(0), CValueType(kTypeVariant, 0)));
  ASSERT_NE(nested, nullptr);
  ASSERT_EQ(nested->nCount(), 2u);
  EXPECT_EQ(LoadStorage<int32_t>(MemberAt(pt, nested->pElementAtLinear(1), u"X")), 9);
  ptType.Release();
}

// One instance held as an object by one variant and as a class instance by
// an array in the other: one record, and both places receive one object.
TEST_F(BinaryVariants, InstanceHeldAsObjectAndAsClassInstanceIsOneRecord) {
  CInstance* shared = NewGadget(6);
  CValueType gadgetRef(kVtClassReference, 0);
  gadgetRef.SetDescription(gadget);
  // Runs both orders, because the member that comes first decides through which kind of reference
  // the reader meets the instance. The second pass also overwrites the values of the first; the
  // test's own count keeps the instance alive meanwhile.
  for (const bool objectFirst : {true, false}) {
    Set(from, objectFirst ? u"A" : u"B", ObjectValue(shared));
    Set(from, objectFirst ? u"B" : u"A", ArrayValue(gadgetRef, 1, [&](uint8_t* p, int32_t) {
          std::memset(p, 0, CObjectSlot::kSize);
          CObjectSlot(p).bAssignUnchecked(shared, nullptr, nullptr);
        }));
    ASSERT_TRUE(Write()) << error.nCode;
    ASSERT_TRUE(Read()) << objectFirst << " " << error.nCode;
    CInstance* object = pInstanceFromValue(Held(to, objectFirst ? u"A" : u"B"));
    CArray* array = CArray::pFromTypedValue(Held(to, objectFirst ? u"B" : u"A"));
    ASSERT_NE(object, nullptr);
    ASSERT_NE(array, nullptr);
    // The same address in both places is what shows the sharing; the written bytes are not
    // compared here.
    EXPECT_EQ(CObjectSlot(array->pElementAtLinear(0)).pInstance(), object) << objectFirst;
    EXPECT_EQ(SizeOf(object), 6);
  }
  gadgetRef.Release();
  CInstance::Release(shared, 0, nullptr, nullptr);
}

TEST_F(BinaryVariants, ReferencedInstanceOfAnotherWriterFillsTheVariant) {
  // "BAE1" holding code 37 and a record id: the variant receives the instance.
  CBytes values;
  values.U32(0).Tag("CLA1").U32(0);
  CBytes held;
  // Code 37 and record id 1 make 6 bytes, standing where an array's code 4130 and its table would
  // be.
  held.U16(37).U32(1);
  values.Append(Variant(108, CBytes().Tag("BAE1").U32(uint32_t(held.b.size())).Append(held).Tag("BAE2")));
  values.Append(Variant(0, CBytes())).Tag("CLA2");
  // The instance's record: id 1 and the value 11 for Size. It is a "CLA1" record, and its type is
  // listed as a structure entry, unlike the "D101" records of objects.
  values.Tag("CLA1").U32(1).U32(11).Tag("CLA2");
  buffer.bytes = Container({BagEntry(), StructureEntry(1, u"Gadget", {{u"Size", 8}})}, values).b;
  ASSERT_TRUE(Read()) << error.nCode;
  CInstance* got = pInstanceFromValue(Held(to, u"A"));
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->pDescription(), gadget);
  EXPECT_EQ(SizeOf(got), 11);
}

TEST_F(BinaryVariants, DamagedReferencedValuesAreRefused) {
  // Puts the damaged content into A, leaves B empty and appends extra records after the root's.
  // The type list is the same in every case, so only the content or those records cause the
  // refusal. "Nobody" is listed there, but the resolver has no such class.
  const auto bagWith = [&](const CBytes& a, const CBytes& records = CBytes()) {
    CBytes values;
    values.U32(0).Tag("CLA1").U32(0).Append(a).Append(Variant(0, CBytes())).Tag("CLA2").Append(records);
    return Container({BagEntry(), GadgetEntry(1), StructureEntry(2, u"Nobody", {{u"Size", 8}})}, values);
  };
  const CBytes ints = HeldArray(8, {1}, CBytes().U32(5));
  CBytes shortHeld = ints;
  // The length starts right after the 4-byte tag, so index 4 is its lowest byte. It drops from 28
  // to 27 while the bytes themselves stay complete.
  shortHeld.b[4] -= 1;  // the length of "BAE1" ends inside the array
  // Variants inside arrays inside variants, deeper than any reader follows.
  CBytes deep = Variant(0, CBytes());
  // Each pass adds two levels, a variant and an array with that variant as its single element. The
  // lengths stay correct throughout, so depth alone is wrong with this input.
  for (int i = 0; i < 80; ++i) deep = Variant(108, HeldArray(31, {1}, deep));
  const struct {
    const char* what;
    CBytes input;
  } cases[] = {
      {"array not ending at the held value's end", bagWith(Variant(108, shortHeld))},
      {"held array of structures without its record", bagWith(Variant(108, HeldArray(36, {1}, CBytes().U32(1))))},
      {"held array of structures of an unknown class",
       bagWith(Variant(108, HeldArray(36, {1}, CBytes().U32(1))), CBytes().Tag("CLA1").U32(2).U32(1).Tag("CLA2"))},
      {"one structure record for two elements", bagWith(Variant(108, HeldArray(36, {2}, CBytes().U32(1).U32(1))),
                                                         CBytes().Tag("CLA1").U32(1).U32(1).Tag("CLA2"))},
      {"held array of an unknown code", bagWith(Variant(108, HeldArray(250, {1}, CBytes().U32(1))))},
      {"held value without its end", bagWith(Variant(108, CBytes().Tag("BAE1").U32(2).U16(8)))},
      {"object id never stored", bagWith(Variant(111, CBytes().U32(1)))},
      {"object id beyond the input", bagWith(Variant(111, CBytes().U32(0x7FFFFFFF)))},
      {"object of an instance record", bagWith(Variant(111, CBytes().U32(1)), CBytes().Tag("CLA1").U32(1).Tag("CLA2"))},
      {"object record of an unknown class",
       bagWith(Variant(111, CBytes().U32(1)), CBytes().Tag("D101").U32(7).U32(1).Tag("CLA2"))},
      {"nesting beyond the limit", bagWith(deep)},
  };
  // All cases share one target Bag. Whatever a refused read leaves in its variants is overwritten
  // later or cleared in TearDown.
  for (const auto& c : cases) {
    buffer.bytes = c.input.b;
    EXPECT_FALSE(Read()) << c.what;
    // Read resets the error before it starts, so a code left by the previous case cannot satisfy
    // this check.
    EXPECT_EQ(error.nCode, int32_t(kErrSerializeBadInput)) << c.what;
  }
}

}  // namespace
