/*
 * Checks what a variable object does when its class supplies little beyond the shared base. One
 * small class stores an int32 and overrides reading and writing, so stepping, adding, text and
 * typed access have to come from base bodies that call those two. Another gives just its kind,
 * which exposes the base's refusals and constants. A separate check fixes the position of virtual
 * functions in their tables. Deletion is observed through a counter that belongs to the test and
 * outlives the object.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// A minimal variable object: an int32 cell, optionally refusing writes.
class CCell final : public CVariableObject {
 public:
  // The counter is borrowed and is written when the object is deleted, so it has to outlive the
  // cell.
  explicit CCell(int* pnDeleted, bool bReadOnly = false) : m_pnDeleted(pnDeleted), m_bReadOnly(bReadOnly) {}
  int32_t nGetKind() noexcept override { return 99; }
  uint16_t nGetTypeCode(CExecContext*) noexcept override { return 8; }
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override {
    // A read-only cell falls back on the base body, which refuses with error 1149. That gives the
    // increment test a write that fails after a read that succeeded.
    if (m_bReadOnly) return CVariableObject::bSetPropriete(source, pContext, pError, nFlags);
    CStackEntry copy;
    // The conversion works on a copy so that the caller's entry stays as it was.
    copy.Assign(source);
    CTypedValue value;
    // The value is brought to code 8 before it is read as an int32, so the text 123 is stored as
    // the number 123. If either conversion fails, m_nValue is left untouched.
    if (!copy.bToTypedValue(&value, 0, pContext, pError) || IsFailure(value.nConvert(8, 0, nullptr))) return false;
    return !IsFailure(value.nGetInt32(&m_nValue));
  }
  bool bGetPropriete(CStackEntry* pOut, CExecContext*, CXError*, uint32_t) noexcept override {
    pOut->SetInt32(m_nValue);
    return true;
  }
  // The counter goes up before the delete, since the pointer to it is a member of the object. With
  // bFree false the call is counted and the memory stays.
  void DeleteThis(bool bFree) noexcept override {
    ++*m_pnDeleted;
    if (bFree) delete this;
  }
  int32_t m_nValue = 0;

 private:
  int* m_pnDeleted;
  bool m_bReadOnly;
};

// A class that gives nothing but its kind: every default body shows.
class CBare final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return 98; }
  // The tests keep this object on the stack, so there is nothing to free.
  void DeleteThis(bool) noexcept override {}
};

// Both constructors put a value in the entry, so the destructor has something defined to clear.
// Copying is forbidden because two copies would each clear the same content.
struct SEntry {
  SEntry() { e.SetEmpty(); }
  explicit SEntry(int32_t n) { e.SetInt32(n); }
  SEntry(const SEntry&) = delete;
  ~SEntry() { e.Clear(nullptr); }
  CStackEntry e;
};

// The vtable slot of a virtual member function (Itanium ABI: 1 + byte offset).
template <class F>
uint32_t nSlotOf(F pfn) {
  // A pointer to a virtual member function begins with 1 plus the byte offset in the table, and
  // only that first word is copied. With eight-byte pointers 145 gives (145 - 1) / 8 = 18. For a
  // function that is not virtual the word is an address and the result means nothing.
  uintptr_t raw = 0;
  std::memcpy(&raw, &pfn, sizeof raw);
  return uint32_t((raw - 1) / sizeof(void*));
}

// Callers reach these functions by position, so a function inserted in the middle would shift
// those behind it. One added before bSetPropriete, for instance, would move it from 18 to 19. The
// class CVariable continues after the interface: DeleteThis is 97 and nGetVariant 98.
TEST(VariableObject, InterfacesKeepTheirSlotOrder) {
  struct SCase {
    uint32_t nSlot, nExpected;
  };
  const SCase cases[] = {
      {nSlotOf(&IVariable::nGetKind), 0},         {nSlotOf(&IVariable::AddRef), 9},
      {nSlotOf(&IVariable::Release), 10},         {nSlotOf(&IVariable::nGetTypeCode), 13},
      {nSlotOf(&IVariable::bSetPropriete), 18},   {nSlotOf(&IVariable::bGetPropriete), 27},
      {nSlotOf(&IVariable::bIncrement), 31},      {nSlotOf(&IVariable::pGetProperty), 35},
      {nSlotOf(&IVariable::pszGetName), 48},      {nSlotOf(&IVariable::pDuplicate), 52},
      {nSlotOf(&IVariable::bFreeValue), 59},      {nSlotOf(&IVariable::bSetBytes), 67},
      {nSlotOf(&IVariable::pGetSequenceObject), 46}, {nSlotOf(&IVariable::pGetObject), 72},
      {nSlotOf(&IVariable::nAssignList), 73},     {nSlotOf(&IVariable::bGetElementObject), 79},
      {nSlotOf(&IVariable::bReset), 77},          {nSlotOf(&IVariable::bVisit), 83},
      {nSlotOf(&IVariable::bToCurrentObject), 84}, {nSlotOf(&IVariable::bIndexToCurrentObject), 85},
      {nSlotOf(&IVariable::pGetElement), 86},     {nSlotOf(&IVariable::nQueryTypeRegistry), 87},
      {nSlotOf(&IVariable::pGetAutomationProxy), 88}, {nSlotOf(&IVariable::pQuery89), 89},
      {nSlotOf(&IVariable::DescribeNextChild), 96}, {nSlotOf(&IVariable::DeleteThis), 97},
      {nSlotOf(&CVariable::nGetVariant), 98},     {nSlotOf(&IVariableValue::pGetValueProxy), 7},
      {nSlotOf(&IVariableValue::DeleteThis), 8},  {nSlotOf(&IElement::nGetElementKind), 6},
      {nSlotOf(&IElement::piGetVariable), 21},    {nSlotOf(&IElement::bIsSame), 26},
      {nSlotOf(&IElement::pQuery58), 58},         {nSlotOf(&IObjectBase::nCallOwnSlot1), 29},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].nSlot, cases[i].nExpected) << "case " << i;
}

TEST(VariableObject, DefaultsRefuseWithTheSharedErrors) {
  CBare bare;
  SEntry value(1), out;
  struct SCase {
    const char* pszWhat;
    // One common signature lets calls with different parameters share the table. Each lambda
    // leaves the arguments it does not need unnamed.
    bool (*pfn)(CBare&, SEntry&, SEntry&, CXError*);
    int32_t nError;
  };
  const SCase cases[] = {
      {"assign", [](CBare& b, SEntry& v, SEntry&, CXError* e) { return b.bSetPropriete(v.e, nullptr, e, 0); }, 1149},
      {"by reference", [](CBare& b, SEntry& v, SEntry&, CXError* e) { return b.bSetByReference(v.e, nullptr, e); }, 1149},
      {"from variant", [](CBare& b, SEntry& v, SEntry&, CXError* e) { return b.bSetFromVariant(v.e, nullptr, e); }, 1149},
      {"read", [](CBare& b, SEntry&, SEntry& o, CXError* e) { return b.bGetPropriete(&o.e, nullptr, e, 0); }, 1150},
      {"bind", [](CBare& b, SEntry&, SEntry&, CXError* e) { return b.bBindProperty(3, e); }, 1056},
      {"reset", [](CBare& b, SEntry&, SEntry&, CXError* e) { return b.bReset(0, nullptr, e); }, 1162},
      {"bytes by format", [](CBare& b, SEntry&, SEntry&, CXError* e) { return b.bSetBytes("x", 1, u"JSON", e); }, 2607},
      {"bytes", [](CBare& b, SEntry&, SEntry&, CXError* e) {
         const void* p = nullptr;
         uint32_t n = 0;
         return b.bGetBufferEx(&p, &n, e);
       }, 2608},
      {"increment", [](CBare& b, SEntry&, SEntry&, CXError* e) { return b.bIncrement(nullptr, e); }, 1014},
      {"decrement", [](CBare& b, SEntry&, SEntry&, CXError* e) { return b.bDecrement(nullptr, e); }, 1013},
  };
  for (const SCase& c : cases) {
    CXError error;
    EXPECT_FALSE(c.pfn(bare, value, out, &error)) << c.pszWhat;
    EXPECT_EQ(error.nCode, c.nError) << c.pszWhat;
    // The error object is optional: the same refusal must come back without writing through the
    // null pointer.
    EXPECT_FALSE(c.pfn(bare, value, out, nullptr)) << c.pszWhat << " without an error object";
  }
}

TEST(VariableObject, DefaultConstantsAndNames) {
  CBare bare;
  EXPECT_EQ(bare.nReserved4(), 0);
  EXPECT_EQ(bare.nReserved7(), 1);
  EXPECT_EQ(bare.nReserved8(), 0);
  EXPECT_EQ(bare.nReserved90(), -1);
  EXPECT_TRUE(bare.bHasFlags());
  ASSERT_NE(bare.pszGetName(), nullptr);
  EXPECT_EQ(std::u16string(bare.pszGetName()), u"");
  EXPECT_EQ(bare.pGetElement(), nullptr);
  // The read of this object is refused, yet the null question itself succeeds and answers false.
  bool bNull = false;
  EXPECT_TRUE(bare.bIsNull(&bNull, nullptr, nullptr));
  EXPECT_FALSE(bNull) << "an unreadable value is not null";
  // The start value 5 differs from the expected -1, so the check proves that the call wrote its
  // output. The 7 below serves the same purpose for the expected 0.
  int32_t nIndex = 5;
  bare.DescribeNextChild(&nIndex, nullptr);
  EXPECT_EQ(nIndex, -1);
  uintptr_t nOut = 7;
  EXPECT_TRUE(bare.bQuery80(nullptr, &nOut, nullptr));
  EXPECT_EQ(nOut, 0u);
}

TEST(VariableObject, DefaultsComposeReadAndWrite) {
  int nDeleted = 0;
  // The cell is made with new because its last Release deletes it.
  auto* pCell = new CCell(&nDeleted);
  pCell->m_nValue = 40;
  CXError error;
  SEntry two(2);
  // The base reads 40, adds 2 and writes 42 back through the cell's own functions. The steps below
  // go on from there: 42 - 2 + 1 = 41, then two decrements give 39.
  EXPECT_TRUE(pCell->bAddAssign(two.e, nullptr, &error));
  EXPECT_EQ(pCell->m_nValue, 42);
  EXPECT_TRUE(pCell->bSubtractAssign(two.e, nullptr, &error));
  EXPECT_TRUE(pCell->bIncrement(nullptr, &error));
  EXPECT_EQ(pCell->m_nValue, 41);
  EXPECT_TRUE(pCell->bDecrement(nullptr, &error));
  EXPECT_TRUE(pCell->bDecrement(nullptr, &error));
  EXPECT_EQ(pCell->m_nValue, 39);

  CRefString text;
  EXPECT_TRUE(pCell->GetText(&text, nullptr, &error));
  EXPECT_EQ(std::u16string(text.pszGet()), u"39");
  double d = 0;
  EXPECT_TRUE(pCell->bGetReal8(&d));
  EXPECT_EQ(d, 39.0);

  CRefString input;
  input.nAssignWideZ(u"123");
  // The text passes through the cell's write function, which does the conversion, so the base
  // needs no knowledge of the int32 behind it.
  EXPECT_TRUE(pCell->bSetFromText(input, 0, nullptr, &error));
  EXPECT_EQ(pCell->m_nValue, 123);
  CTypedValue typed;
  typed.SetInt32(-5);
  EXPECT_TRUE(pCell->bSetTypedValueNoContext(typed));
  EXPECT_EQ(pCell->m_nValue, -5);
  EXPECT_EQ(pCell->nGetType(), 8);
  EXPECT_EQ(pCell->nGetSize(nullptr), 4);

  // pDuplicate shares the object; the last Release deletes it.
  IVariable* pSame = pCell->pDuplicate();
  // A duplicate is the same pointer with one more reference, so the two releases return 1 and then
  // 0. After the second, pCell must not be used, but nDeleted can still be read.
  EXPECT_EQ(pSame, pCell);
  EXPECT_EQ(pSame->Release(), 1);
  EXPECT_EQ(nDeleted, 0);
  EXPECT_EQ(pCell->Release(), 0);
  EXPECT_EQ(nDeleted, 1);
}

TEST(VariableObject, IncrementOfAReadOnlyObjectReportsTheIncrementError) {
  int nDeleted = 0;
  // This cell lives on the stack and is never released, because the last Release would try to
  // delete it.
  CCell cell(&nDeleted, true);
  CXError error;
  // The read gives 0, the write of 1 is refused with 1149, and the increment must replace that
  // code with its own 1014.
  EXPECT_FALSE(cell.bIncrement(nullptr, &error));
  EXPECT_EQ(error.nCode, 1014) << "not the refused assignment 1149";
  EXPECT_EQ(cell.m_nValue, 0);
}

}  // namespace
