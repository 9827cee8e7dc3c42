// Reference cells, assignment, typed values, named access, the visit step
// and the binary form of class instances.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "tests/vm/variables/instancevalues/NodeImplementation.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/instances/InstanceExtensions.h"
#include "vm/types/instances/InstanceImplementation.h"
#include "vm/variables/instancevalues/BareObject.h"
#include "vm/variables/instancevalues/InstanceAssign.h"
#include "vm/variables/instancevalues/InstanceBinary.h"
#include "vm/variables/instancevalues/InstanceCells.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/variables/instancevalues/InstanceValueHost.h"
#include "vm/variables/instancevalues/InstanceVisit.h"
#include "vm/variables/instancevalues/NamedMembers.h"
#include "vm/variables/instancevalues/VariantMember.h"

using namespace collectiontest;
using namespace instancevaluestest;

namespace {

// Exercises what can be done with a class instance as a value: keeping it in a reference cell,
// assigning to it, wrapping it in a typed value, reaching its members by name, visiting it and
// writing its binary form. NewItem makes the extra items, and V reads and sets their member
// directly in the data block. Ownership is followed through object counts, so the tests release
// what they create and empty the cells and entries that hold a count. CAssignHost, Visitor and
// Held answer the calls that the tested code makes back.
class InstanceValues : public ListMember {
 protected:
  // Item's member V as the class lays it out.
  int32_t& V(CInstance* p) { return *reinterpret_cast<int32_t*>(p->pDataBase() + item->nDataDisplacement()); }
  CInstance* NewItem(int32_t v) {
    CInstance* p = CInstance::pNew(item);
    V(p) = v;
    return p;
  }
};

TEST_F(InstanceValues, NullIntoACellEmptiesItAndDestroysTheLastReference) {
  CInstance* p = NewItem(1);
  p->AddRef();  // the test's own count, to watch the cell give its one back
  uint8_t cell[5] = {};
  ASSERT_TRUE(bSetInstanceRef(cell + 1, p, nullptr));  // cells may be unaligned
  // Three counts exist at this point, from pNew, from the AddRef above and from the cell. Giving
  // back the first leaves 2: the test's and the cell's.
  p->Release();
  EXPECT_EQ(p->nObjectCount(), 2);
  ASSERT_TRUE(bSetInstanceRef(cell + 1, p, nullptr)) << "storing the held instance again keeps it";
  EXPECT_EQ(p->nObjectCount(), 2);

  // A null source empties the cell and counts as success, unlike a real source assigned to an
  // empty cell, which fails. The cell's count goes back, so 2 becomes 1 and the test's own count
  // keeps p alive for the check.
  EXPECT_TRUE(bAssignInstance(cell + 1, nullptr, nullptr, nullptr));
  EXPECT_EQ(pCellInstance(cell + 1), nullptr);
  EXPECT_EQ(p->nObjectCount(), 1);
  p->Release();
}

TEST_F(InstanceValues, AssignInstanceCopiesIntoTheCellsInstance) {
  CInstance* target = NewItem(1);
  CInstance* source = NewItem(9);
  uint8_t cell[4] = {};
  bSetInstanceRef(cell, target, nullptr);
  CXError error;
  EXPECT_TRUE(bAssignInstance(cell, source, nullptr, &error));
  // The cell goes on holding the same instance and only its members change, so anyone else who
  // holds target sees the 9 as well.
  EXPECT_EQ(pCellInstance(cell), target);
  EXPECT_EQ(V(target), 9);
  // With the cell emptied there is nothing to copy into. The assignment then fails; it neither
  // creates an instance nor stores the source.
  bSetInstanceRef(cell, nullptr, nullptr);
  EXPECT_FALSE(bAssignInstance(cell, source, nullptr, &error)) << "no instance to copy into";
  target->Release();
  source->Release();
}

TEST_F(InstanceValues, AssignmentSharesThroughACellCopiesWithoutOneAndRefusesOtherClasses) {
  CInstance* target = NewItem(1);
  CInstance* source = NewItem(5);
  CStackEntry value;
  SetInstanceEntry(&value, source, nullptr, 111);
  CXError error;

  EXPECT_TRUE(bAssignToInstance(target, nullptr, nullptr, value, nullptr, &error, 0));
  EXPECT_EQ(V(target), 5) << "members copied";

  uint8_t cell[4] = {};
  bSetInstanceRef(cell, target, nullptr);
  // The flag is set by hand so that its clearing by the shared assignment can be observed.
  source->Extensions()->bChanged = true;
  // Passing the cell changes what assignment means: the cell lets go of target and takes a count
  // on source, and no members are copied. The target survives through the count the test still
  // holds.
  EXPECT_TRUE(bAssignToInstance(target, cell, nullptr, value, nullptr, &error, 0));
  EXPECT_EQ(pCellInstance(cell), source) << "the cell shares the source";
  EXPECT_FALSE(source->pExtensions()->bChanged) << "sharing clears the source's changed flag";
  bSetInstanceRef(cell, nullptr, nullptr);

  CStackEntry other;
  SetInstanceEntry(&other, instance, nullptr, 111);  // an Owner, unrelated to Item
  EXPECT_FALSE(bAssignToInstance(target, nullptr, nullptr, other, nullptr, &error, 0));
  EXPECT_EQ(error.nCode, kErrAssignNotAccepted);

  // An entry of instance type that holds no instance is refused with its own code, apart from the
  // one for an instance of the wrong class.
  CStackEntry null;
  SetInstanceEntry(&null, nullptr, nullptr, 111);
  EXPECT_FALSE(bAssignToInstance(target, nullptr, nullptr, null, nullptr, &error, 0));
  EXPECT_EQ(error.nCode, kErrAssignNullInstance);

  CStackEntry number;
  number.SetInt32(3);
  // A fresh error object proves that this refusal set the code itself, since the shared one
  // already carries the code of an earlier refusal.
  CXError refused;
  EXPECT_FALSE(bAssignToInstance(target, nullptr, nullptr, number, nullptr, &refused, 0))
      << "no conversion accepts a number without the class machinery";
  EXPECT_EQ(refused.nCode, kErrAssignNotAccepted) << "a refusal is always reported";

  value.Clear(nullptr);
  other.Clear(nullptr);
  null.Clear(nullptr);
  target->Release();
  source->Release();
}

// The class machinery and record service as the interpreter would give
// them: a conversion that takes instances of one class, a member copy that
// takes the others.
class CAssignHost final : public IInstanceValueHost {
 public:
  CAssignHost() { SetInstanceValueHost(this); }
  // The destructor leaves no host registered and does not bring back an earlier one, so two of
  // these must not be alive at the same time.
  ~CAssignHost() { SetInstanceValueHost(nullptr); }
  bool bRecordFromText(CInstance*, const char16_t*, CExecContext*, CXError*) noexcept override { return false; }
  bool bRecordIdentity(CInstance*, std::u16string*, int32_t*, std::u16string*) noexcept override { return false; }
  bool bConvertFrom(CInstance*, const CStackEntry& source, CExecContext*, CXError*) noexcept override {
    ++conversions;
    // With linked null no source matches, which makes every conversion fail and sends the
    // assignment on to the copy by name.
    return pEntryInstance(source) && pEntryInstance(source)->pDescription() == linked;
  }
  int32_t nCopyStructure(CInstance*, const CStackEntry&, uint32_t, bool* pbCopied, CExecContext*,
                         CXError*) noexcept override {
    ++copies;
    *pbCopied = true;
    // The returned value decides the outcome, not the copied flag. When bStructured is false the
    // flag is still true, and the assignment is refused all the same.
    return bStructured ? kStructureStructured : 0;
  }
  CClassDescription* linked = nullptr;
  bool bStructured = true;
  int conversions = 0, copies = 0;
};

// An instance of another class goes through the class's conversion (its
// link record to this class), else through the copy of its members by
// name; only when neither takes it is it refused with 3303.
TEST_F(InstanceValues, InstanceOfAnotherClassIsConvertedOrCopiedByName) {
  CInstance* target = NewItem(1);
  CStackEntry other;
  SetInstanceEntry(&other, instance, nullptr, 111);  // an Owner
  CAssignHost host;
  host.linked = owner;
  CXError error;
  EXPECT_TRUE(bAssignToInstance(target, nullptr, nullptr, other, nullptr, &error, 0));
  EXPECT_EQ(host.conversions, 1);
  EXPECT_EQ(host.copies, 0) << "the conversion took it";

  host.linked = nullptr;
  EXPECT_TRUE(bAssignToInstance(target, nullptr, nullptr, other, nullptr, &error, 0));
  EXPECT_EQ(host.copies, 1) << "copied by member name";

  host.bStructured = false;  // the copying visit does not take it
  EXPECT_FALSE(bAssignToInstance(target, nullptr, nullptr, other, nullptr, &error, 0));
  EXPECT_EQ(error.nCode, kErrAssignNotAccepted);
  other.Clear(nullptr);
  target->Release();
}

TEST_F(InstanceValues, TypedValueHoldsACopyThatCountsLikeAnObject) {
  CInstance* p = NewItem(4);
  CTypedValue value;
  ASSERT_TRUE(pInstanceToValue(p, &value, nullptr, nullptr, nullptr));
  CInstance* held = pInstanceFromValue(value);
  ASSERT_NE(held, nullptr);
  EXPECT_NE(held, p);
  EXPECT_EQ(V(held), 4);
  // The extra count lets held outlive the values. It stands at 2 here and at 3 while the copied
  // value below exists, and falls to 1 once both are gone.
  held->AddRef();
  {
    CTypedValue copy(value);
    // Copying the typed value shares the instance it holds; the members were copied once, when the
    // value was made from p.
    EXPECT_EQ(pInstanceFromValue(copy), held);
  }
  value.Destroy();
  value.SetType(0);
  EXPECT_EQ(held->nObjectCount(), 1) << "the values gave their counts back";
  held->Release();

  CTypedValue none;
  ASSERT_TRUE(pInstanceToValue(nullptr, &none, nullptr, nullptr, nullptr));
  // The mask clears bit 0x0100 before the type is compared. A null instance still gives a value of
  // the instance type, one that holds nothing.
  EXPECT_EQ(none.nType() & 0xfeff, kInstanceValueCode);
  EXPECT_EQ(pInstanceFromValue(none), nullptr);
  p->Release();
}

TEST_F(InstanceValues, SharedValueStateIsHandedOverAloneAndCopiedWhenShared) {
  CVariantMember* node = CVariantMember::pNewRoot();
  CTypedValue three;
  three.SetInt32(3);
  node->SetValue(three);
  CNodeImplementation implementation(item, node);
  CInstance* p = CInstance::pCreateFor(item, &implementation);
  ASSERT_NE(p, nullptr);

  CTypedValue alone;
  ASSERT_TRUE(pInstanceToValue(p, &alone, nullptr, nullptr, nullptr));
  EXPECT_EQ(alone.nType() & 0xfeff, kVariantTreeCode);
  // The first value receives the very node the instance uses, without a copy.
  EXPECT_EQ(CVariantMember::pFromValue(alone), node) << "nothing else shared it";

  CTypedValue shared;
  // Now the first value holds the node too, so the second one must get a copy; otherwise a change
  // through one value would show in the other.
  ASSERT_TRUE(pInstanceToValue(p, &shared, nullptr, nullptr, nullptr));
  CVariantMember* copy = CVariantMember::pFromValue(shared);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, node) << "the first value shares it now";
  int32_t n = 0;
  copy->Value().nGetInt32(&n);
  EXPECT_EQ(n, 3);
  p->Release();
  alone.Destroy();
  alone.SetType(0);
  // A result of zero means this was the last count: the instance and the first value have given
  // back whatever they took on the node.
  EXPECT_EQ(node->Release(), 0);
}

TEST_F(InstanceValues, NamedAccessPrefersMethodsAndSkipsMembersNotReachableByName) {
  CCollectionMember hidden = member;
  hidden.m_name = u"Hidden";
  // Two different settings keep a member out of reach by name: the no-name flag here, and accessor
  // kind 6 on the next one. Both lookups end like that of an unknown name, with null.
  hidden.m_nNameFlags = kCollectionMemberNoName;
  CCollectionMember keyed = member;
  keyed.m_name = u"Keyed";
  keyed.m_nAccessorKind = 6;
  table.m_members.push_back(&hidden);
  table.m_members.push_back(&keyed);

  IVariable* ref = pGetMemberByName(instance, u"items", nullptr, nullptr);
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->nGetKind(), kVariableKindMemberRef);
  ref->Release();
  EXPECT_EQ(pGetMemberByName(instance, u"Hidden", nullptr, nullptr), nullptr);
  EXPECT_EQ(pGetMemberByName(instance, u"Keyed", nullptr, nullptr), nullptr);
  EXPECT_EQ(pGetMemberByName(instance, u"Nothing", nullptr, nullptr), nullptr);

  // The method is added after the collection member has been found, so the same owner class shows
  // both results: first a member reference, then a method reference.
  testclasses::AddMethod(owner, u"Items", 1);
  IVariable* method = pGetMemberByName(instance, u"Items", nullptr, nullptr);
  ASSERT_NE(method, nullptr);
  EXPECT_EQ(method->nGetKind(), kVariableKindMethodRef) << "the method wins over the collection member";
  method->Release();
}

struct Visitor final : IInstanceVisitor {
  uint32_t nVisitFlags() noexcept override { return flags; }
  CXError* pVisitError() noexcept override { return &error; }
  int32_t nVisitInstance(CInstance* p, CClassDescription*) noexcept override {
    seen = p;
    // The visitor answers 1 here and 0 in its other methods. The 3 seen in the test therefore
    // comes from the visit step itself, without the visitor being asked.
    return 1;
  }
  int32_t nVisitWrapped(CInstance*, CClassDescription*) noexcept override { return 0; }
  int32_t nVisitValue(const CStackEntry&) noexcept override { return 0; }
  uint32_t flags = 0;
  CXError error;
  CInstance* seen = nullptr;
};

TEST_F(InstanceValues, VisitStep) {
  Visitor v;
  EXPECT_EQ(nVisitInstance(v, nullptr), 3);
  EXPECT_EQ(nVisitInstance(v, instance), 1);
  EXPECT_EQ(v.seen, instance);

  CInstance* gone = NewItem(0);
  CInstance::Destroy(gone, nullptr);
  // A destroyed instance gives 0 and an error while the flags are zero. With kVisitAcceptNull it
  // is treated like a null instance and gives 3.
  EXPECT_EQ(nVisitInstance(v, gone), 0);
  EXPECT_NE(v.error.nCode, 0u) << "the validity error is set";
  v.flags = kVisitAcceptNull;
  EXPECT_EQ(nVisitInstance(v, gone), 3);
  gone->Release();
}

uint32_t U32(const CBinaryStream& s, uint32_t at) {
  uint32_t n = 0;
  // The offsets in these streams need not be multiples of four, for example 34 for a count, so the
  // bytes are copied and not read through a cast pointer. The caller must keep at + 4 within the
  // stream.
  std::memcpy(&n, s.pData() + at, 4);
  return n;
}

TEST_F(InstanceValues, BinaryFormOfAnInstanceWithoutWrittenMembers) {
  CClassDescription* empty = testclasses::NewClass(u"A");
  testclasses::Finish(empty);
  CInstance* p = CInstance::pNew(empty);
  CBinaryStream stream(CBinaryStream::kSmallGrowthStep);
  WriteInstanceBinary(stream, p);
  // Lengths count their own four bytes. The name record is 4 + 4 + 2 + 4 = 14, the name taking one
  // byte per character and a closing zero, and the whole is 4 + 14 + 4 + 8 + 8 = 38, or 0x26.
  const std::vector<uint8_t> expected = {
      0x26, 0, 0, 0,                                            // outer block
      0xFF, 0xCE, 0x88, 0xF1, 14, 0, 0, 0, 'A', 0, 0xFE, 0xED, 0x98, 0xE1,  // class name
      4, 0, 0, 0,                                               // empty extra block
      0, 0, 0, 0, 4, 0, 0, 0,                                   // no members, end block
      0, 0, 0, 0, 4, 0, 0, 0,                                   // no collection members, end block
  };
  EXPECT_EQ(std::vector<uint8_t>(stream.pData(), stream.pData() + stream.nSize()), expected);

  CBinaryStream none(CBinaryStream::kSmallGrowthStep);
  // No instance is written as a block holding nothing but its length, 4.
  WriteInstanceBinary(none, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(none.pData(), none.pData() + none.nSize()), (std::vector<uint8_t>{4, 0, 0, 0}));
  p->Release();
  testclasses::Free({empty});
}

// Members whose record is marked written (flags bit 1) are written as
// {index, typed value record}; an unmarked one and a static one are not,
// and the count is the class's whole member count.
TEST_F(InstanceValues, BinaryFormOfAnInstanceWritesItsMarkedMembers) {
  CClassDescription* point = testclasses::NewClass(u"P");
  testclasses::AddVariable(point, u"X", 0);                          // written
  testclasses::AddVariable(point, u"Y", 4, 0x4);                     // not marked
  // This member has the written bit set but is static, so it shows that the mark alone does not
  // get a member written.
  testclasses::AddVariable(point, u"Z", 0, kMemberStatic | 0x2);     // static
  testclasses::Finish(point);
  CInstance* p = CInstance::pNew(point);
  // The class's own members start after the part laid out for its base. X lies at offset 0 from
  // there and Y at 4.
  uint8_t* data = p->pDataBase() + point->nDataDisplacement() + point->m_nBasePartSize;
  const int32_t x = 5, y = 6;
  std::memcpy(data, &x, 4);
  std::memcpy(data + 4, &y, 4);
  CBinaryStream stream(CBinaryStream::kSmallGrowthStep);
  WriteInstanceBinary(stream, p);
  // The block of X is 4 + 4 + 14 = 22 bytes and the whole form 60, or 0x3C. The count says 3
  // although one member follows, so a reader must go on to the end block and not rely on the
  // count; the 6 stored in Y appears nowhere.
  const std::vector<uint8_t> expected = {
      0x3C, 0, 0, 0,                                            // outer block
      0xFF, 0xCE, 0x88, 0xF1, 14, 0, 0, 0, 'P', 0, 0xFE, 0xED, 0x98, 0xE1,  // class name
      4, 0, 0, 0,                                               // empty extra block
      3, 0, 0, 0,                                               // member count
      22, 0, 0, 0, 0, 0, 0, 0,                                  // X: its block, index 0
      0x01, 0x80, 8, 0, 0, 0, 4, 0, 8, 0, 5, 0, 0, 0,           // tagged record: int32 5
      4, 0, 0, 0,                                               // end block
      0, 0, 0, 0, 4, 0, 0, 0,                                   // no collection members, end block
  };
  EXPECT_EQ(std::vector<uint8_t>(stream.pData(), stream.pData() + stream.nSize()), expected);
  p->Release();
  testclasses::Free({point});
}

TEST_F(InstanceValues, BinaryFormWritesEachElementOfAListMember) {
  Fill({7, 8, 9});
  CBinaryStream stream(CBinaryStream::kSmallGrowthStep);
  WriteInstanceBinary(stream, instance);
  ASSERT_EQ(U32(stream, 0), stream.nSize());
  // Owner: outer, "Owner" record (4 + 4 + 6 + 4), extra block, 0 members, end block.
  uint32_t at = 4 + 18 + 4 + 4 + 4;
  EXPECT_EQ(U32(stream, at), 1u) << "collection member count";
  const uint32_t block = at + 4;
  EXPECT_EQ(U32(stream, block + 4), 0u) << "member index";
  EXPECT_EQ(U32(stream, block + 8), 16u) << "kind as declared";
  EXPECT_EQ(U32(stream, block + 12), 3u) << "element count";
  // Three nested Item forms follow, each with its member count 1 and value.
  uint32_t element = block + 16;
  for (int i = 0; i < 3; ++i) {
    const uint32_t length = U32(stream, element);
    // The 17 is the name record of Item, one byte shorter than that of Owner. The length word
    // comes before it and the empty extra block after it.
    EXPECT_EQ(U32(stream, element + 4 + 17 + 4), 1u) << "Item's member count";
    element += length;
  }
  // Stepping by each nested length must end exactly where the block's own length says, so the
  // block holds its 16 header bytes and the three forms, with nothing after them.
  EXPECT_EQ(element, block + U32(stream, block));
}

TEST_F(InstanceValues, BinaryFormSkipsAnInstanceThatHoldsItself) {
  list.nAddInstance(instance, nullptr, nullptr, nullptr);
  Fill({1});
  CBinaryStream stream(CBinaryStream::kSmallGrowthStep);
  WriteInstanceBinary(stream, instance);
  const uint32_t block = 4 + 18 + 4 + 4 + 4 + 4;
  EXPECT_EQ(U32(stream, block + 12), 2u);
  // The owner was added first, so its form is the first after the 16 header bytes. It still counts
  // as one of the 2 elements, but its 4 is the same empty form as for a null instance, which stops
  // the writer from descending without end.
  EXPECT_EQ(U32(stream, block + 16), 4u) << "the owner met again is written as no instance";
  list.nDeleteAll(nullptr, nullptr);  // breaks the cycle before tear-down
}

}  // namespace

namespace {

// Counts its releases.
struct Held final : CElementDefaults {
  void AddRef() noexcept override { ++refs; }
  // Reaching zero deletes nothing, as the object lives on the test's stack and its count is read
  // after the release.
  int32_t Release() noexcept override { return --refs; }
  IElement* pGetValueElement() noexcept override { return this; }
  int32_t nGetElementKind() noexcept override { return kElementKindVariable; }
  int32_t refs = 1;
};

TEST(BareObject, CopiesNothingAndReleasesWhatItHolds) {
  CBareObject* object = CBareObject::pNew();
  ASSERT_NE(object, nullptr);
  IObjectBase* base = object;
  EXPECT_EQ(base->pGetOwnerObject(), object);
  EXPECT_EQ(base->pGetStaticTypeInfo(), &CBareObject::TypeInfo());
  CBareObject* other = CBareObject::pNew();
  // Copying reports success for a real target and failure for null, though there is no content to
  // copy.
  EXPECT_TRUE(base->bCopyContent(other));
  EXPECT_FALSE(base->bCopyContent(nullptr));
  Held held;
  // This count is the one Attach takes over. It makes 2, and the object's last release brings it
  // to 1; if Attach added a count of its own, 2 would remain.
  held.AddRef();
  object->Attach(&held);
  EXPECT_EQ(object->Release(), 0);
  EXPECT_EQ(held.refs, 1) << "the held object was released with it";
  other->Release();
}

}  // namespace
