/*
 * Checks how an external function's description and its growing parameter list behave, and how
 * value types turn into numeric constants and back. A description owns its list, and references
 * taken on the list are counted. Elements are shared by reference count, so the tests compare
 * counts after an insert, delete or release to prove who still holds what. Default options are
 * state shared by the whole process, and the test that changes them clears the bit again before it
 * ends.
 */
#include "vm/variables/nativefunctions/NativeFunction.h"

#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"

namespace {

// Lets a unique_ptr give back its one reference instead of deleting the object, which a list may
// still be holding.
template <class T>
struct SReleaser {
  void operator()(T* p) const { p->Release(); }
};
using DescriptionPtr = std::unique_ptr<CApiDescription, SReleaser<CApiDescription>>;
using ParameterPtr = std::unique_ptr<CApiParameter, SReleaser<CApiParameter>>;

// A null text pointer becomes an empty string, because building a u16string from null is undefined
// behaviour.
std::u16string Text(const CRefString& text) {
  const char16_t* psz = text.pszGet();
  return psz ? std::u16string(psz) : std::u16string();
}

// The designations rank as address over number over name. Name "Lost" with number 3 reads "3", and
// adding address 0x40AB0 turns it into "00040AB0", padded to eight hex digits. The value -1 leaves
// the name in force, while another negative number such as -12 is still a number and is shown with
// its sign.
TEST(ApiDescription, DesignationLastOneWins) {
  DescriptionPtr description(CApiDescription::pCreate());
  EXPECT_EQ(description->nNumber(), -1);
  EXPECT_EQ(description->Options(), 2u);
  struct Case {
    const char16_t* pszName;
    int32_t nNumber;
    uintptr_t nAddress;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"MessageBeep", -1, 0, u"MessageBeep"},
      {u"Lost", 3, 0, u"3"},
      {nullptr, -12, 0, u"-12"},
      {u"Lost", 3, 0x40AB0, u"00040AB0"},
  };
  for (const Case& c : cases) {
    description->SetDesignation(c.pszName, c.nNumber, c.nAddress);
    EXPECT_EQ(Text(description->FunctionName()), c.expected);
    EXPECT_EQ(description->nNumber(), c.nNumber);  // stored even when an address names the function
    EXPECT_EQ(description->nAddress(), c.nAddress);
  }
  // An address given at creation names the function at once, without a SetDesignation call.
  CRefString library;
  library.nAssignWideZ(u"coredll.dll");
  DescriptionPtr byAddress(CApiDescription::pCreate(nDefaultOptions(), library, 0x1234));
  EXPECT_EQ(Text(byAddress->ModuleName()), u"coredll.dll");
  EXPECT_EQ(Text(byAddress->FunctionName()), u"00001234");
}

// Follows one list through growth, refusal, insertion and deletion, with the count and the
// reference count of one parameter checked along the way.
TEST(ApiParameterList, GrowsOnAccessAndRefusesOtherObjects) {
  DescriptionPtr description(CApiDescription::pCreate());
  CApiParameterList& list = description->Parameters();
  EXPECT_EQ(list.pElementAt(-1), nullptr);
  // Asking for index 4 of an empty list creates entries 0 to 4, so the count becomes 5. The
  // element comes back with a reference for the caller, which is why it is released below.
  IElement* pFifth = list.pElementAt(4);
  ASSERT_NE(pFifth, nullptr);
  EXPECT_EQ(list.nCount(), 5);
  EXPECT_EQ(CApiParameter::pFromElement(pFifth), list.pAt(4));
  pFifth->Release();

  int32_t nIndex = -1;
  EXPECT_EQ(list.nAppend(description.get(), &nIndex), kApiFailed);  // a description is no parameter
  ParameterPtr own(CApiParameter::pCreate());
  // The five entries made by the access above occupy 0 to 4, so the new one lands at 5. Its count
  // of 2 is one reference for the test's pointer and one for the list.
  EXPECT_EQ(list.nAppend(own.get(), &nIndex), kApiDone);
  EXPECT_EQ(nIndex, 5);
  EXPECT_EQ(own->nRefCount(), 2);
  // With six entries, index 9 lies beyond the end and is refused without taking a reference. The
  // insert at 0 then makes the same object appear twice, at 0 and at 6, with three references.
  EXPECT_EQ(list.nInsert(9, own.get()), kApiOutOfRange);
  EXPECT_EQ(list.nInsert(0, own.get()), kApiDone);
  EXPECT_EQ(list.pAt(0), own.get());
  EXPECT_EQ(list.nDelete(0), kApiDone);
  // The delete at 0 brought the list back to six entries, so 6 is now the first index past the
  // end. One of the list's two references is gone, which leaves 2.
  EXPECT_EQ(list.nDelete(6), kApiOutOfRange);
  EXPECT_EQ(own->nRefCount(), 2);
  list.DeleteAll();
  EXPECT_EQ(list.nCount(), 0);
  EXPECT_EQ(own->nRefCount(), 1);
}

// Each parameter carries its starting index as its type code, so the order of the list can be read
// as a string of digits.
TEST(ApiParameterList, SwapAndMove) {
  DescriptionPtr description(CApiDescription::pCreate());
  CApiParameterList& list = description->Parameters();
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(list.nAppendNew(nullptr), kApiDone);
    list.pAt(i)->Type().SetCode(uint16_t(i));
  }
  // One character per entry, which stays a plain digit only for codes 0 to 9.
  auto codes = [&] {
    std::string s;
    for (int i = 0; i < list.nCount(); ++i) s += char('0' + list.pAt(i)->Type().nCode());
    return s;
  };
  EXPECT_EQ(list.nSwap(0, 3), kApiDone);
  EXPECT_EQ(codes(), "3120");
  // The target index counts after the entry has been taken out: removing 3 from "3120" leaves
  // "120", and putting it back at 2 gives "1230".
  EXPECT_EQ(list.nMove(0, 2), kApiDone);
  EXPECT_EQ(codes(), "1230");
  EXPECT_EQ(list.nMove(3, 0), kApiDone);
  EXPECT_EQ(codes(), "0123");
  EXPECT_EQ(list.nSwap(0, 4), kApiOutOfRange);
  EXPECT_EQ(list.nInsertNew(2), kApiDone);
  EXPECT_EQ(list.nCount(), 5);
}

// The target starts with five parameters and the source with three, so the copy has to drop the
// surplus as well as overwrite. The parameters are compared by address too, since the two
// descriptions must not share them.
TEST(ApiDescription, CopyReplacesTheParametersOneByOne) {
  DescriptionPtr source(CApiDescription::pCreate());
  source->SetDesignation(u"Beep", -1, 0);
  source->ResultType() = CValueType(8, 0);
  source->CallKind() = 77;
  for (uint16_t nCode : {8, 16, 28}) {
    ASSERT_EQ(source->Parameters().nAppendNew(nullptr), kApiDone);
    source->Parameters().pAt(source->Parameters().nCount() - 1)->Type().SetCode(nCode);
  }
  DescriptionPtr target(CApiDescription::pCreate());
  for (int i = 0; i < 5; ++i) target->Parameters().nAppendNew(nullptr);
  ASSERT_TRUE(static_cast<IObjectBase*>(target.get())->bCopyContent(source.get()));
  EXPECT_EQ(target->Parameters().nCount(), 3);
  EXPECT_EQ(target->Parameters().pAt(2)->Type().nCode(), 28);
  EXPECT_NE(target->Parameters().pAt(2), source->Parameters().pAt(2));
  EXPECT_EQ(Text(target->FunctionName()), u"Beep");
  EXPECT_EQ(target->CallKind(), 77u);
  EXPECT_EQ(target->ResultType().nCode(), 8);

  ParameterPtr parameter(CApiParameter::pCreate());
  EXPECT_TRUE(parameter->bCopyContent(source->Parameters().pAt(1)));
  EXPECT_EQ(parameter->Type().nCode(), 16);
  // A description is not a parameter, so the copy answers false instead of reading it as one.
  EXPECT_FALSE(parameter->bCopyContent(source.get()));
}

// Which types are allowed depends on the flag: 28 is a constant with the flag off but gives 0 with
// it on. Code 13 has no constant and also gives 0. The 0x0100 bit is ignored, so 8 | 0x0100 still
// answers 8.
TEST(ApiTypes, ConstantsBothWays) {
  struct Case {
    uint16_t nCode;
    bool bForDescription;
    int32_t nConstant;
  };
  const Case cases[] = {{8, true, 8}, {19, false, 19}, {28, false, 28}, {28, true, 0}, {13, false, 0},
                        {8 | 0x0100, true, 8}};
  for (const Case& c : cases) {
    CTypedValue out;
    EXPECT_EQ(nTypeToConstant(&out, CValueType(c.nCode, 0), c.bForDescription), c.nConstant) << c.nCode;
    // Starting from -1 tells a 0 that was really written to the output from no value at all.
    int32_t n = -1;
    out.nGetInt32(&n);
    EXPECT_EQ(n, c.nConstant);
  }

  CValueType type;
  CTypedValue constant;
  CXError error;
  // The same constant is accepted with the flag off and refused with it on, and the refusal must
  // not touch the type already stored.
  constant.SetInt32(28);
  EXPECT_TRUE(bConstantToType(&type, constant, false, nullptr, &error));
  EXPECT_EQ(type.nCode(), 28);
  EXPECT_FALSE(bConstantToType(&type, constant, true, nullptr, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrApiType));
  EXPECT_EQ(type.nCode(), 28);  // unchanged

  error.Reset();
  constant.SetString(u"STRUCT_POINT");
  EXPECT_FALSE(bConstantToType(&type, constant, false, nullptr, &error));
  EXPECT_EQ(error.nCode, int32_t(kErrApiType));
}

// An option is a bit mask switched by a boolean value, and the other bits must survive: from 2,
// for instance, setting 0x10 gives 0x12 and clearing it gives 2 again. Descriptions take the
// options passed to them at creation.
TEST(ApiTypes, DefaultOptionsFollowBooleans) {
  const uint32_t nBefore = nDefaultOptions();
  CTypedValue value;
  value.SetBoolean(1);
  CXError error;
  EXPECT_TRUE(SetDefaultOption(0x10, value, &error));
  EXPECT_EQ(nDefaultOptions(), nBefore | 0x10);
  DescriptionPtr built(CApiDescription::pCreate(nDefaultOptions(), CRefString(), 0));
  EXPECT_EQ(built->Options(), nBefore | 0x10);
  value.SetBoolean(0);
  EXPECT_TRUE(SetDefaultOption(0x10, value, &error));
  EXPECT_EQ(nDefaultOptions(), nBefore & ~0x10u);

  value.SetType(0);  // an empty value has no boolean
  EXPECT_FALSE(SetDefaultOption(0x10, value, &error));
  EXPECT_NE(error.nCode, 0);
  EXPECT_EQ(nDefaultOptions(), nBefore & ~0x10u);
}

}  // namespace

namespace {

// The native-call code sees the list only through its two tables.
TEST(ApiParameterList, ServedThroughItsTablesInSlotOrder) {
  // The description's own reference, the AddRef and the one that comes with pArrayFunctions make
  // three, all counted on the same list.
  DescriptionPtr description(CApiDescription::pCreate());
  IApiParameterCollection* pCollection = description->Parameters().pCollection();
  pCollection->AddRef();
  IApiParameterArray* pArray = pCollection->pArrayFunctions();
  EXPECT_EQ(description->Parameters().nRefCount(), 3);

  int32_t nIndex = -1;
  ASSERT_EQ(pArray->nAppendNew(&nIndex), kApiDone);
  EXPECT_EQ(nIndex, 0);
  ASSERT_EQ(pArray->nInsertNew(0), kApiDone);
  EXPECT_EQ(pCollection->nCount(), 2);
  // This is the entry appended first, pushed to index 1 by the insert. Calling it A and the
  // inserted one B, the list goes from B A to own B A, then B A own after the move, then A B own
  // after the swap.
  IElement* pSecond = pCollection->pElementAt(1);
  ASSERT_NE(pSecond, nullptr);
  ParameterPtr own(CApiParameter::pCreate());
  EXPECT_EQ(pArray->nInsert(0, own.get()), kApiDone);
  EXPECT_EQ(pArray->nMove(0, 2), kApiDone);
  EXPECT_EQ(pArray->nSwap(0, 1), kApiDone);
  EXPECT_EQ(description->Parameters().pAt(0), CApiParameter::pFromElement(pSecond));
  EXPECT_EQ(description->Parameters().pAt(2), own.get());
  EXPECT_EQ(pArray->nArraySlot4(), kApiNotSupported);
  EXPECT_EQ(pCollection->nCollectionSlot19(), kApiNotSupported);
  // The call returns the same table without adding a reference, as the counts at the end show.
  EXPECT_EQ(pCollection->pCollectionSelf4(), pCollection);
  pSecond->Release();

  EXPECT_EQ(pArray->nDeleteAll(), kApiDone);
  EXPECT_EQ(pCollection->nCount(), 0);
  EXPECT_EQ(own->nRefCount(), 1);
  // Handing the references back leaves the description's own.
  EXPECT_EQ(pArray->Release(), 2);
  EXPECT_EQ(pCollection->Release(), 1);
  ASSERT_EQ(pArray->nAppendNew(&nIndex), kApiDone);
  EXPECT_EQ(pCollection->nCount(), 1);
}

// The list held as an object counts its description and is no parameter:
// the list refuses it as one, and neither kind of object is taken for the
// other.
TEST(ApiParameterList, TheListObjectCountsItsDescriptionAndIsNoParameter) {
  // The list object has no count of its own: a reference taken on it keeps the description alive,
  // so the description's count rises to 2 and releasing the element answers 1.
  DescriptionPtr description(CApiDescription::pCreate());
  CApiParameterListObject& list = description->ParametersObject();
  IElement* element = list.pGetValueElement();
  EXPECT_EQ(description->nRefCount(), 2);
  EXPECT_EQ(CApiParameterListObject::pFromElement(element), &list);
  EXPECT_EQ(CApiParameter::pFromElement(element), nullptr);
  EXPECT_EQ(CApiDescription::pFromElement(element), nullptr);
  EXPECT_EQ(list.List().nAppend(element, nullptr), kApiFailed);
  EXPECT_EQ(list.List().nCount(), 0);
  ParameterPtr parameter(CApiParameter::pCreate());
  EXPECT_EQ(CApiParameterListObject::pFromElement(parameter.get()), nullptr);
  EXPECT_EQ(CApiParameterListObject::pFromElement(description.get()), nullptr);
  EXPECT_EQ(element->Release(), 1);
}

}  // namespace
