// The type visitor's slots as values hand themselves to it: collection
// member references (slot 5), instances (slots 12 and 13) and the kinds of
// values in variant member trees; what a visitor does not handle reaches
// its plain-value slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "tests/vm/variables/instancevalues/NodeImplementation.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/collections/CollectionMemberRef.h"
#include "vm/types/instances/InstanceImplementation.h"
#include "vm/variables/instancevalues/InstanceTypedValue.h"
#include "vm/variables/instancevalues/InstanceVisit.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/types/variablemodel/ElementValues.h"

using namespace collectiontest;
using namespace instancevaluestest;

namespace {

// Logs each slot it is called through; answers are set per slot (the
// default kVisitorNotHandled leaves the slot to the caller's fallback).
struct SLog final : IVariantVisitor {
  // Plain values and entered nodes are logged with their name in brackets, so "50()" reads as slot
  // 5 followed by the plain slot with no name.
  bool bVisitValue(const char16_t* name, IVariable* value, void* argument) noexcept override {
    log += u"0(" + std::u16string(name) + u")";
    values.push_back(value);
    lastArgument = argument;
    return valueAnswer;
  }
  int32_t nEnterNode(CVariantMember& node) noexcept override {
    log += u"1(" + node.Name() + u")";
    return enter;
  }
  int32_t nVisitArray(CArray& array, void*) noexcept override {
    log += u"3";
    lastArray = &array;
    return arrayAnswer;
  }
  int32_t nVisitRecord(IElement& element) noexcept override {
    log += u"4";
    lastRecord = &element;
    return record;
  }
  int32_t nVisitMemberRef(CCollectionMemberRef& ref, void* argument) noexcept override {
    log += u"5";
    lastArgument = argument;
    lastRef = &ref;
    return memberRef;
  }
  int32_t nVisitInstance(CInstance&, CClassDescription& cls, void*) noexcept override {
    log += u"12(" + std::u16string(cls.pszName()) + u")";
    return instance;
  }
  int32_t nVisitWrapped(CInstance&, CClassDescription&, void*) noexcept override {
    log += u"13";
    return wrapped;
  }
  // n starts at 0, so an array or a record, which has no integer to give, is logged as v0. The
  // digit is '0' + n, so test values have to lie between 0 and 9.
  int32_t nVisitValue(const CTypedValue& value) noexcept override {
    int32_t n = 0;
    value.nGetInt32(&n);
    log += u"v" + std::u16string(1, char16_t(u'0' + n));
    return 1;
  }

  std::u16string log;
  std::vector<IVariable*> values;
  void* lastArgument = nullptr;
  CArray* lastArray = nullptr;
  CCollectionMemberRef* lastRef = nullptr;
  IElement* lastRecord = nullptr;
  bool valueAnswer = true;
  // One answer for each slot, so that a test can change one and leave the others to the fallback.
  int32_t enter = kVisitorNotHandled, arrayAnswer = kVisitorNotHandled, memberRef = kVisitorNotHandled;
  int32_t instance = kVisitorNotHandled, wrapped = kVisitorNotHandled, record = kVisitorNotHandled;
};

// Only the plain-value slot: what every visitor had before the other slots.
struct SPlainOnly final : IVariableVisitor {
  bool bVisitValue(const char16_t*, IVariable* value, void*) noexcept override {
    seen = value;
    return true;
  }
  IVariable* seen = nullptr;
};

// The instance, member and item that the tests below use are not made here; they come with the
// collection fixtures.
class TypeVisitor : public ListMember {};

TEST_F(TypeVisitor, MemberReferenceGoesToItsSlotOrFallsBackToAPlainValue) {
  CCollectionMemberRef* ref = CCollectionMemberRef::pNew(instance, member, nullptr, nullptr);
  ASSERT_NE(ref, nullptr);
  int argument = 0;
  // The plain slot answers true in each row, so the two false results can come just from the
  // answer of slot 5.
  const struct {
    int32_t answer;
    bool result;
    const char16_t* log;
  } cases[] = {
      {kVisitorDone, true, u"5"},
      {kVisitorNotHandled, true, u"50()"},  // a reference has no name of its own
      {kVisitorFailed, false, u"5"},
      {kVisitorStop, false, u"5"},
  };
  for (const auto& c : cases) {
    // A new log for each row, since log and values grow with each call.
    SLog v;
    v.memberRef = c.answer;
    EXPECT_EQ(ref->bVisit(&v, &argument), c.result) << c.answer;
    EXPECT_EQ(v.log, c.log) << c.answer;
    EXPECT_EQ(v.lastArgument, &argument);
    EXPECT_EQ(v.lastRef, ref);
    // Filled just in the row where slot 5 leaves the reference to the plain slot, which must then
    // get the reference itself and not the collection behind it.
    if (!v.values.empty()) {
      EXPECT_EQ(v.values[0], static_cast<IVariable*>(ref));
    }
  }
  SPlainOnly plain;
  // SPlainOnly does not override the slot for member references, so the inherited one decides, and
  // it has to lead to the plain value.
  EXPECT_TRUE(ref->bVisit(&plain, nullptr));
  EXPECT_EQ(plain.seen, static_cast<IVariable*>(ref)) << "a visitor of plain values still sees the reference";
  // A null visitor is refused with false.
  EXPECT_FALSE(ref->bVisit(nullptr, nullptr));
  ref->Release();
}

TEST_F(TypeVisitor, InstanceStepsGoToSlotsTwelveAndThirteen) {
  // Instances of this class go to slot 13, while the fixture's instance, of class Owner, goes to
  // slot 12.
  CWrappingClass wrapping;
  CInstance* wrapper = CInstance::pNew(wrapping.cls);
  const struct {
    bool wrapped;
    int32_t answer;
    // 1 means visited, 0 failed and 2 skipped. kVisitorStop is where the slots part: 0 from slot
    // 12, but 2 from slot 13.
    int32_t result;  // of the instance step
    const char16_t* log;
  } cases[] = {
      {false, kVisitorDone, 1, u"12(Owner)"},
      {false, kVisitorNotHandled, 1, u"12(Owner)0()"},
      {false, kVisitorFailed, 0, u"12(Owner)"},
      {false, kVisitorStop, 0, u"12(Owner)"},
      {true, kVisitorDone, 1, u"13"},
      {true, kVisitorNotHandled, 1, u"130()"},  // told as the value it wraps
      {true, kVisitorStop, 2, u"13"},           // skipped
      {true, kVisitorFailed, 0, u"13"},
  };
  for (const auto& c : cases) {
    SLog v;
    (c.wrapped ? v.wrapped : v.instance) = c.answer;
    int argument = 0;
    CVariableInstanceStep step(v, &argument);
    EXPECT_EQ(nVisitInstance(step, c.wrapped ? wrapper : instance), c.result) << c.wrapped << c.answer;
    EXPECT_EQ(v.log, c.log) << c.wrapped << c.answer;
    // The instance slots of SLog do not record their argument, so it can be compared just when the
    // plain slot was called as well.
    if (!v.values.empty()) {
      EXPECT_EQ(v.lastArgument, &argument);
    }
  }
  SLog refused;
  // The instance slot keeps its kVisitorNotHandled, so the step falls back to the plain slot and
  // passes on its false as 0.
  refused.valueAnswer = false;
  CVariableInstanceStep step(refused, nullptr);
  EXPECT_EQ(nVisitInstance(step, instance), 0) << "the plain value's refusal is the answer";
  wrapper->Release();
}

CTypedValue Int(int32_t n) {
  CTypedValue v;
  v.SetInt32(n);
  return v;
}

TEST_F(TypeVisitor, TreeWalkSendsArraysAndInstanceTreesToTheirSlots) {
  // The tree has three children in this order: list, an array; leaf, the integer 4; object, an
  // instance that stands for a second tree whose member x is 7. The expected logs follow this
  // order.
  CVariantMember* root = CVariantMember::pNewRoot();
  CVariantMember* list = root->pLookup(u"list", false, kLookupCreateAttached);
  ASSERT_EQ(list->pMakeArray(nullptr, nullptr), list);
  CVariantMember* leaf = root->pLookup(u"leaf", false, kLookupCreateAttached);
  leaf->SetValue(Int(4));

  // An instance whose implementation stands for a tree is entered as a node.
  CVariantMember* inner = CVariantMember::pNewRoot();
  CVariantMember* x = inner->pLookup(u"x", false, kLookupCreateAttached);
  x->SetValue(Int(7));
  // The implementation lies on the stack, does not count references and keeps a bare pointer to
  // inner. Both therefore have to outlive holder, and inner is released last.
  CNodeImplementation implementation(item, inner);
  CInstance* holder = CInstance::pCreateFor(item, &implementation);
  CTypedValue held;
  ASSERT_TRUE(bStoreInstanceInValue(holder, &held));
  CVariantMember* object = root->pLookup(u"object", false, kLookupCreateAttached);
  object->SetValue(held);

  SLog taking;
  taking.arrayAnswer = kVisitorDone;
  CTypedValue tree;
  root->StoreInValue(&tree);
  EXPECT_EQ(CVariantMember::nVisitValue(tree, taking), kVisitDone);
  // Read in order: 1() enters the nameless root, 3 is the array, v4 the leaf, the second 1() the
  // root of the inner tree and v7 its member x. The object node itself leaves no entry of its own.
  EXPECT_EQ(taking.log, u"1()3v41()v7");
  EXPECT_EQ(taking.lastArray, CArray::pFromTypedValue(list->Value()));

  SLog leaving;  // arrays not handled: the array node's value is a plain value
  EXPECT_EQ(CVariantMember::nVisitValue(tree, leaving), kVisitDone);
  // Differs from the log above by the v0 after 3: the array slot was asked first and the array
  // then visited as a value.
  EXPECT_EQ(leaving.log, u"1()3v0v41()v7");

  SLog failing;
  // The array is the first child, so neither the leaf nor the inner tree may appear in the log.
  failing.arrayAnswer = kVisitorFailed;
  EXPECT_EQ(CVariantMember::nVisitValue(tree, failing), kVisitFailed);
  EXPECT_EQ(failing.log, u"1()3") << "a failure stops the walk";

  // The values go first because they hold references to the tree and the instance. Then come the
  // references from pLookup, the root and the holder, so that the last release of inner can answer
  // 0, which shows that nothing kept a reference.
  tree.Destroy();
  held.Destroy();
  for (CVariantMember* p : {list, leaf, object, x}) p->Release();
  root->Release();
  holder->Release();
  EXPECT_EQ(inner->Release(), 0);
}

// A database record element (element kind 7).
class CRecordElement final : public CElementDefaults {
 public:
  void AddRef() noexcept override { ++refs; }
  // Does not delete at 0, since the test keeps the element on the stack. The count just shows
  // whether references were given back.
  int32_t Release() noexcept override { return --refs; }
  IElement* pGetValueElement() noexcept override { return this; }
  int32_t nGetElementKind() noexcept override { return 7; }
  CElementValueRef valueRef{this};
  int32_t refs = 1;
};

TEST_F(TypeVisitor, RecordsInATreeGoToSlotFourWhenTheVisitorTakesThem) {
  CRecordElement record;
  CTypedValue held;
  // The value holds the record directly, with no node around it, so the logs contain no entry for
  // an entered node.
  StoreElementInTypedValue(&held, &record.valueRef);
  const struct {
    int32_t answer;
    int32_t result;
    const char16_t* log;
  } cases[] = {
      {kVisitorDone, kVisitDone, u"4"},
      {kVisitorNotHandled, kVisitDone, u"4v0"},  // then visited as a plain value
      {kVisitorFailed, kVisitFailed, u"4"},
  };
  for (const auto& c : cases) {
    SLog v;
    v.record = c.answer;
    EXPECT_EQ(CVariantMember::nVisitValue(held, v), c.result) << c.answer;
    // A record left unhandled is asked for in slot 4 first and then told as a value, logged as v0
    // because it gives no integer.
    EXPECT_EQ(v.log, c.log) << c.answer;
    EXPECT_EQ(v.lastRecord, static_cast<IElement*>(&record));
  }
  held.Destroy();
  held.SetType(0);
  // Just the count the record started with is left, so neither the value nor the three visits kept
  // a reference.
  EXPECT_EQ(record.refs, 1);
}

}  // namespace
