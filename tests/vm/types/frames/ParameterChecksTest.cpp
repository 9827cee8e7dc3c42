// The checks of an argument against a parameter's type, by code, with the
// composite values the library start installs: dynamic arrays against their
// declaration, classes and references by derivation, lists taken by value;
// and the type an untyped parameter's copy takes from the value given.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/frames/ProcFrame.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

// A dynamic array value type declaring the element type and sizes.
CValueType DeclaredArray(uint16_t nElement, std::vector<int32_t> sizes) {
  auto* pDescription = new CArrayDescription;
  pDescription->SetElementType(CValueType(nElement, 0));
  EXPECT_TRUE(pDescription->bSetDimensions(uint32_t(sizes.size()), sizes.data(), nullptr));
  CValueType type(kVtDynamicArray, 0);
  type.SetDescription(pDescription);
  pDescription->Release();
  return type;
}

// A stack entry holding a new array (released with the entry).
struct SArrayArgument {
  SArrayArgument(uint16_t nElement, std::vector<int32_t> sizes) {
    pArray = pNewArray(kArrayWorkingCopy, CValueType(nElement, 0));
    EXPECT_TRUE(pArray->bInitDimensions(uint32_t(sizes.size()), sizes.data(), kArrayWorkingCopy, nullptr, nullptr,
                                        nullptr));
    entry.SetRaw(kVtDynamicArray, &pArray, sizeof pArray, 0);
  }
  ~SArrayArgument() { pArray->Release(nullptr); }
  CArray* pArray;
  CStackEntry entry;
};

TEST(ArgumentCheck, DynamicArraysAgainstTheirDeclaration) {
  struct {
    uint16_t nElement;
    std::vector<int32_t> sizes;
    uint32_t nOptions;
    int32_t nError;  // 0: passes
    bool bByValue;
  } rows[] = {
      {8, {3}, 0, 0, false},          // the same element type and size
      {7, {3}, 0, 2337, false},       // another element type
      {7, {3}, 0x100, 0, true},       // ... taken by value on request
      {8, {3, 2}, 0, 2338, false},    // another dimension count
      {8, {4}, 0, 2339, false},       // another size of a declared dimension
  };
  CValueType declared = DeclaredArray(8, {3});
  for (const auto& row : rows) {
    SArrayArgument argument(row.nElement, row.sizes);
    bool bByValue = false;
    CXError error;
    EXPECT_EQ(bCheckArgumentType(declared, &argument.entry, row.nOptions, &bByValue, &error), row.nError == 0)
        << row.nError;
    EXPECT_EQ(error.nCode, row.nError);
    EXPECT_EQ(bByValue, row.bByValue);
  }
  CValueType open = DeclaredArray(8, {-1});
  SArrayArgument anySize(8, {9});
  bool bByValue = false;
  EXPECT_TRUE(bCheckArgumentType(open, &anySize.entry, 0, &bByValue, nullptr)) << "a size of -1 takes any";
  declared.Release();
  open.Release();
}

// A caller's array variable given to an array parameter by reference: bound
// when its array meets the declaration, refused with the error that says how
// it differs.
TEST(ReferenceBinding, ArrayVariablesAgainstTheDeclaration) {
  struct {
    std::vector<int32_t> declared;
    uint16_t nElement;
    std::vector<int32_t> sizes;
    int nAnswer;
    uint32_t nError;
  } rows[] = {
      {{-1}, 8, {2}, 0, 0},        // any size takes an array of integers
      {{2}, 8, {2}, 0, 0},         // the declared size
      {{-1}, 12, {2}, 1, 2337},    // another element type
      {{-1}, 8, {2, 2}, 1, 2338},  // another dimension count
      {{3}, 8, {2}, 1, 2339},      // another size of a declared dimension
  };
  for (const auto& row : rows) {
    CValueType declared = DeclaredArray(8, row.declared);
    CValueType held = DeclaredArray(row.nElement, row.sizes);
    SArrayArgument argument(row.nElement, row.sizes);
    alignas(8) uint8_t storage[16] = {};
    StoreStorage(storage, argument.pArray);
    CVariable* pVariable = pAllocVariable(held, storage, nullptr, 0);
    CXError error;
    EXPECT_EQ(nCheckReferenceBinding(declared, *pVariable, nullptr, &error), row.nAnswer) << row.nError;
    EXPECT_EQ(error.nCode, row.nError);
    pVariable->Release();
    held.Release();
    declared.Release();
  }
}

TEST(ArgumentCheck, ListsAreTakenByValueAssociativeArraysRefused) {
  CStackEntry list;
  list.SetEmpty();
  list.m_type.SetCode(kTypeValueArray);
  CValueType declared = DeclaredArray(8, {3});
  bool bByValue = false;
  EXPECT_TRUE(bCheckArgumentType(declared, &list, 0, &bByValue, nullptr));
  EXPECT_TRUE(bByValue);
  declared.Release();
  CXError error;
  CStackEntry number;
  number.SetInt32(1);
  EXPECT_FALSE(bCheckArgumentType(CValueType(kVtArray, 0), &number, 0, &bByValue, &error));
  EXPECT_EQ(error.nCode, 3211);
}

TEST(ArgumentCheck, ClassesAndReferencesTakeInstancesOfDerivedClasses) {
  using namespace testclasses;
  CClassDescription* base = NewClass(u"Vehicle");
  Finish(base);
  CClassDescription* derived = NewClass(u"Car", {base});
  Finish(derived);
  CClassDescription* other = NewClass(u"Tree");
  Finish(other);
  CInstance* car = CInstance::pNew(derived);
  CStackEntry argument;
  SetInstanceEntry(&argument, car, nullptr);
  auto typeOf = [](uint16_t nCode, CClassDescription* d) {
    CValueType type(nCode, 0);
    type.SetDescription(d);
    return type;
  };
  CValueType given = typeOf(37, derived);
  argument.m_type.Assign(given);
  given.Release();
  struct {
    uint16_t nCode;
    CClassDescription* pClass;
    bool bPasses;
  } rows[] = {{37, derived, true},  {37, base, true},      {37, other, false}, {37, nullptr, true},
              {4133, base, true},   {4133, derived, true},  {4133, other, false}, {16421, nullptr, true}};
  for (const auto& row : rows) {
    CValueType type = typeOf(row.nCode, row.pClass);
    bool bByValue = false;
    CXError error;
    EXPECT_EQ(bCheckArgumentType(type, &argument, 0, &bByValue, &error), row.bPasses)
        << row.nCode << " " << (row.pClass ? std::string(row.pClass->Name().begin(), row.pClass->Name().end()) : "");
    EXPECT_EQ(error.bIsError(), !row.bPasses);
    type.Release();
  }
  argument.Clear(nullptr);
  CInstance::Release(car, 0, nullptr, nullptr);
  Free({derived, base, other});
}

// A reference type takes the object it refers to as well as another
// reference: a native object (32) for 4128, an automation object (72) for
// 4168, a named object (137) for 4233; other kinds are refused.
TEST(ArgumentCheck, ReferenceTypesTakeTheObjectsTheyReferTo) {
  struct {
    uint16_t nDeclared;
    uint16_t nGiven;
    bool bPasses;
  } const rows[] = {{4128, 32, true},  {4128, 4128, true},  {4128, 16, false}, {4128, 72, false},
                    {4168, 72, true},  {4168, 32, false},   {4233, 137, true}, {4233, 32, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.nDeclared) + " <- " + std::to_string(row.nGiven));
    CStackEntry argument;
    void* pNone = nullptr;
    argument.SetRaw(row.nGiven, &pNone, sizeof pNone, 0);
    bool bByValue = true;
    CXError error;
    EXPECT_EQ(bCheckArgumentType(CValueType(row.nDeclared, 0), &argument, 0x100, &bByValue, &error), row.bPasses);
    EXPECT_EQ(error.bIsError(), !row.bPasses);
  }
}

TEST(ValueCopyType, UntypedParametersTakeTheReferenceFormsOfObjects) {
  struct {
    uint16_t nGiven;
    bool bByValue;
    uint16_t nLocal;
  } rows[] = {{32, false, 4128}, {36, false, 4132},   {72, false, 4168},  {111, false, 4207},
              {111, true, 111},  {137, false, 4233},  {16, false, 16},    {37, true, 37}};
  for (const auto& row : rows) {
    CStackEntry argument;
    argument.SetEmpty();
    argument.m_type.SetCode(row.nGiven);
    CValueType local;
    ASSERT_TRUE(bValueCopyType(argument, row.bByValue, &local, nullptr)) << row.nGiven;
    EXPECT_EQ(local.nCode(), row.nLocal) << row.nGiven;
    local.Release();
  }
}

TEST(ValueCopyType, AutomationValuesTakeTheCodeOfTheirType) {
  struct {
    uint16_t nVt;
    uint16_t nLocal;  // 0: refused with 2209
  } rows[] = {{3, 8}, {2, 7}, {5, 12}, {8, 16}, {0x4000 | 3, 8}, {0x4000 | 8, 0}, {0x2000 | 3, 4130}, {99, 0}};
  for (const auto& row : rows) {
    alignas(8) uint8_t variant[16] = {};
    std::memcpy(variant, &row.nVt, sizeof row.nVt);
    void* pVariant = variant;
    CStackEntry argument;
    argument.SetRaw(71, &pVariant, sizeof pVariant, 0);
    CValueType local;
    CXError error;
    EXPECT_EQ(bValueCopyType(argument, false, &local, &error), row.nLocal != 0) << row.nVt;
    if (row.nLocal) EXPECT_EQ(local.nCode(), row.nLocal) << row.nVt;
    else EXPECT_EQ(error.nCode, 2209) << row.nVt;
    local.Release();
  }
}

}  // namespace
