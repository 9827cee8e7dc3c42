/*
 * Checks a CVariable through its interfaces: kind and variant, duplication, property binding,
 * read-only refusal, flags and reference counts, byte access, null test and reset. SVariable
 * allocates a variable over a local buffer and releases it at the end of the scope, so a test that
 * changes the binding of that variable must undo it first. Refusals are checked by return value
 * and by the code in a CXError, and the last test repeats several accesses with no error object at
 * all.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

struct SVariable {
  // Setup must answer 1 for every type used here, including variables allocated with
  // kAllocReadOnly.
  explicit SVariable(CValueType type, uint32_t nOptions = 0) {
    p = pAllocVariable(type, storage, nullptr, nOptions);
    EXPECT_EQ(p->bInitVariable(0, nullptr, &error), 1);
  }
  ~SVariable() {
    p->FreeVariableStorage();
    p->Release();
  }
  alignas(8) uint8_t storage[64] = {};
  CVariable* p;
  CXError error;
};

// Reads the integer straight from the buffer, bypassing the variable's own accessors. The memcpy
// avoids treating the byte array as an int32_t object.
int32_t LoadInt(const SVariable& v) {
  int32_t n = 0;
  std::memcpy(&n, v.storage, sizeof n);
  return n;
}

// The variant depends on both the type and the allocation options: code 8 gives 1, but 5 when
// allocated read-only. A duplicate is a separate object with its own count, so releasing it
// reaches 0 while the original lives on over the same data.
TEST(VariableSlots, KindVariantAndDuplicateShareStorage) {
  struct SCase {
    uint16_t nCode;
    uint32_t nOptions;
    int32_t nVariant;
  };
  for (const SCase& c : {SCase{8, 0, 1}, SCase{16, 0, 2}, SCase{8, kAllocReadOnly, 5}}) {
    SVariable v(CValueType(c.nCode, 0), c.nOptions);
    IVariable* pInterface = v.p;
    EXPECT_EQ(pInterface->nGetKind(), 1) << c.nCode;
    EXPECT_EQ(v.p->nGetVariant(), c.nVariant) << c.nCode;
    CVariable* pCopy = v.p->pDuplicate();
    ASSERT_NE(pCopy, nullptr);
    EXPECT_NE(pCopy, v.p);
    EXPECT_EQ(pCopy->nGetVariant(), c.nVariant);
    EXPECT_EQ(pCopy->pGetData(), v.p->pGetData());
    EXPECT_TRUE(pCopy->nGetFlags() & 0x1) << "a duplicate is marked as sharing";
    EXPECT_EQ(pCopy->Release(), 0);
  }
}

// pGetProperty returns a new variable bound to the number and leaves its source unbound. Binding
// that one again fails with 1096 and keeps 7, so a bound variable must be unbound before it can
// take another number.
TEST(VariableSlots, PropertyBindingHappensOnce) {
  SVariable v(CValueType(8, 0));
  CXError error;
  EXPECT_FALSE(v.p->bIsProperty());
  IVariable* pProperty = v.p->pGetProperty(7, &error);
  ASSERT_NE(pProperty, nullptr);
  EXPECT_TRUE(pProperty->bIsProperty());
  EXPECT_FALSE(v.p->bIsProperty()) << "the original stays plain";
  EXPECT_EQ(pProperty->pGetData(), nullptr) << "a property has no storage of its own";

  EXPECT_FALSE(pProperty->bBindProperty(8, &error));
  EXPECT_EQ(error.nCode, 1096);
  EXPECT_EQ(static_cast<CVariable*>(pProperty)->m_nProperty, 7) << "the first binding is kept";
  EXPECT_FALSE(pProperty->UnbindProperty()->bIsProperty());
  pProperty->Release();
}

TEST(VariableSlots, ReadOnlyVariantRefusesEveryAssignment) {
  SVariable v(CValueType(8, 0), kAllocReadOnly);
  CStackEntry value;
  value.SetInt32(5);
  CTypedValue typed;
  typed.SetInt32(5);
  struct SCase {
    const char* pszSlot;
    // The lambdas capture nothing, so they convert to plain function pointers and one loop can
    // drive slots with different parameters.
    bool (*pfn)(CVariable*, const CStackEntry&, const CTypedValue&, CXError*);
  };
  const SCase cases[] = {
      {"18", [](CVariable* p, const CStackEntry& s, const CTypedValue&, CXError* e) {
         return p->bSetPropriete(s, nullptr, e, 0);
       }},
      {"20", [](CVariable* p, const CStackEntry&, const CTypedValue& t, CXError* e) {
         return p->bSetTypedValue(t, nullptr, e);
       }},
      {"25", [](CVariable* p, const CStackEntry& s, const CTypedValue&, CXError* e) {
         return p->bSetByReference(s, nullptr, e);
       }},
      {"26", [](CVariable* p, const CStackEntry& s, const CTypedValue&, CXError* e) {
         return p->bSetFromVariant(s, nullptr, e);
       }},
  };
  for (const SCase& c : cases) {
    CXError error;
    EXPECT_FALSE(c.pfn(v.p, value, typed, &error)) << c.pszSlot;
    EXPECT_EQ(error.nCode, 1149) << c.pszSlot;
  }
  // This slot takes no error object, so its return value is the only sign of the refusal.
  EXPECT_FALSE(v.p->bSetTypedValueNoContext(typed));
}

TEST(VariableSlots, NamesFlagsAndTheSharedCount) {
  SVariable v(CValueType(8, 0));
  ASSERT_NE(v.p->pszGetName(), nullptr);
  EXPECT_EQ(std::u16string(v.p->pszGetName()), u"");
  v.p->m_name.nAssignWideZ(u"nTotal");
  CRefString full;
  v.p->AppendFullName(&full, nullptr);
  EXPECT_EQ(std::u16string(full.pszGet()), u"nTotal") << "a top-level variable has only its own name";

  EXPECT_FALSE(v.p->bRefuseChange(nullptr)) << "defined variables may change";
  // With no flags set the variable counts as undefined, and changes are refused with 1081.
  v.p->m_nFlags = 0;
  CXError error;
  EXPECT_TRUE(v.p->bRefuseChange(&error));
  EXPECT_EQ(error.nCode, 1081);
  EXPECT_FALSE(v.p->bHasFlags());
  v.p->SetFlag10();
  EXPECT_TRUE(v.p->bHasFlag10());
  v.p->m_nFlags = 0x80;

  // The second and third interfaces count on the whole object.
  IVariableValue* pValue = v.p;
  IElement* pElement = v.p;
  // The count starts at 1, so two more references taken through different bases must show as 3 on
  // the object.
  pValue->AddRef();
  pElement->AddRef();
  EXPECT_EQ(v.p->nRefCount(), 3);
  EXPECT_EQ(pElement->nGetElementKind(), 6);
  EXPECT_EQ(pElement->nQuery25(), 24);
  EXPECT_EQ(pElement->pQuery7(), nullptr);
  EXPECT_EQ(pElement->pQuery58(), nullptr);
  // The returned pointer brings its own reference, raising the count from 3 to 4. The three
  // releases below then answer 3, 2 and 1, and the last reference belongs to the destructor of v.
  IVariable* pBack = pElement->piGetVariable();
  EXPECT_EQ(pBack, static_cast<IVariable*>(v.p));
  EXPECT_EQ(pBack->Release(), 3);
  EXPECT_EQ(pValue->Release(), 2);
  EXPECT_EQ(pElement->Release(), 1);
}

TEST(VariableSlots, ByteSlotsReachBuffersOnly) {
  SVariable buffer(CValueType(28, 0));
  CXError error;
  EXPECT_TRUE(buffer.p->bSetBytes("abc", 3, u"JSON", &error));
  const void* pBytes = nullptr;
  uint32_t nLength = 0;
  EXPECT_TRUE(buffer.p->bGetBufferEx(&pBytes, &nLength, &error));
  // The length is passed explicitly, so the check does not rely on a terminator after the bytes.
  EXPECT_EQ(std::string(static_cast<const char*>(pBytes), nLength), "abc");

  SVariable number(CValueType(8, 0));
  EXPECT_FALSE(number.p->bSetBytes("abc", 3, u"JSON", &error));
  EXPECT_EQ(error.nCode, 2607);
  EXPECT_FALSE(number.p->bGetBufferEx(&pBytes, &nLength, &error));
  EXPECT_EQ(error.nCode, 2608);
}

// The extended byte slots: a fixed 8-bit string keeps what fits and a
// terminator, a variable buffer is replaced; any other variable, or a
// property, is refused with 2608 marked 2604 (the plain slots: 2607, 2603).
TEST(VariableSlots, ExtendedByteSlotsKeepWhatFitsAndMarkRefusals) {
  SVariable fixed(CValueType(19, 3));
  CXError error;
  ASSERT_TRUE(fixed.p->bSetBufferEx("abcde", 5, &error));
  // Capacity 3 keeps "abc" out of "abcde" and adds a terminator, so four bytes are compared. The
  // explicit 4 keeps the zero byte in the expected string.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(fixed.storage), 4), std::string("abc\0", 4));
  const void* pBytes = nullptr;
  uint32_t nLength = 0;
  ASSERT_TRUE(fixed.p->bGetBufferEx(&pBytes, &nLength, &error));
  // The terminator is not counted, and the address given out is the variable's own storage, not a
  // copy.
  EXPECT_EQ(nLength, 3u);
  EXPECT_EQ(pBytes, fixed.storage);

  SVariable buffer(CValueType(28, 0));
  ASSERT_TRUE(buffer.p->bSetBufferEx("xy", 2, &error));
  // The second write replaces the first: the result is "12345" and not "xy12345".
  ASSERT_TRUE(buffer.p->bSetBufferEx("12345", 5, &error));
  ASSERT_TRUE(buffer.p->bGetBufferEx(&pBytes, &nLength, &error));
  EXPECT_EQ(std::string(static_cast<const char*>(pBytes), nLength), "12345");

  struct SCase {
    bool bEx;
    bool bSet;
    int32_t nCode;
    int32_t nMark;
  } cases[] = {{false, true, 2607, 2603}, {false, false, 2607, 2603}, {true, true, 2608, 2604}, {true, false, 2608, 2604}};
  SVariable number(CValueType(8, 0));
  for (const SCase& c : cases) {
    // Both directions share a code, so reads are shifted by 10000 to tell them apart in a failure
    // message: 2607 is a write and 12607 a read.
    SCOPED_TRACE(c.nCode + (c.bSet ? 0 : 10000));
    CXError refused;
    const bool bDone = c.bEx ? (c.bSet ? number.p->bSetBufferEx("a", 1, &refused)
                                       : number.p->bGetBufferEx(&pBytes, &nLength, &refused))
                             : (c.bSet ? number.p->bSetBytes("a", 1, u"p", &refused)
                                       : number.p->bGetBytes(&pBytes, &nLength, u"p", &refused));
    EXPECT_FALSE(bDone);
    EXPECT_EQ(refused.nCode, c.nCode);
    EXPECT_EQ(refused.nShownCode, c.nMark);
  }
  ASSERT_TRUE(buffer.p->bBindProperty(23, &error));
  CXError property;
  EXPECT_FALSE(buffer.p->bSetBufferEx("a", 1, &property)) << "a property of a buffer is no buffer";
  EXPECT_EQ(property.nCode, 2608);
  // The binding was made on the variable itself, so it is removed before the destructor frees the
  // storage.
  buffer.p->UnbindProperty();
}

}  // namespace

namespace {

TEST(VariableSlots, NullTestResetAndDataAddressWorkOnTheStorage) {
  SVariable number(CValueType(8, 0));
  CStackEntry seven;
  seven.SetInt32(7);
  CXError error;
  bool bNull = false;
  ASSERT_TRUE(number.p->bIsNull(&bNull, nullptr, &error));
  EXPECT_TRUE(bNull) << "zero counts as null";
  ASSERT_TRUE(number.p->bSetPropriete(seven, nullptr, &error, 0));
  ASSERT_TRUE(number.p->bIsNull(&bNull, nullptr, &error));
  EXPECT_FALSE(bNull);
  // The value was 7 before this call, so the zero found in the storage is the work of the reset.
  ASSERT_TRUE(number.p->bReset(0, nullptr, &error));
  EXPECT_EQ(LoadInt(number), 0);

  SVariable text(CValueType(16, 0));
  void* pData = nullptr;
  ASSERT_TRUE(text.p->bGetDataAddress(&pData));
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(pData)), u"") << "no string: the empty text";
  CRefString value;
  value.nAssignWideZ(u"abc");
  CStackEntry entry;
  entry.SetString(value);
  ASSERT_TRUE(text.p->bSetPropriete(entry, nullptr, &error, 0));
  entry.Clear(nullptr);
  // The address is asked for again because the one obtained before the assignment referred to the
  // empty text.
  ASSERT_TRUE(text.p->bGetDataAddress(&pData));
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(pData)), u"abc");
  EXPECT_FALSE(number.p->bGetDataAddress(&pData)) << "numbers have no data held by reference";

  // A number refuses to be freed as a value and reports 1041.
  EXPECT_FALSE(number.p->bFreeValue(nullptr, &error));
  EXPECT_EQ(error.nCode, 1041);
}

}  // namespace

namespace {

// Every refusal is silent, never a crash, when no error object is given.
TEST(VariableSlots, RefusalsWithoutAnErrorObjectAreSilent) {
  SVariable number(CValueType(8, 0));
  SVariable date(CValueType(24, 0));
  CStackEntry value;
  value.SetInt32(99);
  for (int32_t nProperty : {9, 10, 23, 2, 38}) {
    for (CVariable* p : {number.p, date.p}) {
      // A separate bound variable for each of the ten combinations leaves number and date unbound
      // for the next round.
      IVariable* pProperty = p->pGetProperty(nProperty, nullptr);
      ASSERT_NE(pProperty, nullptr);
      CStackEntry out;
      out.SetEmpty();
      // Reads may succeed or fail here, and the entry is cleared only after a success. The results
      // of the write and the null test are ignored on purpose, since the test is about getting
      // through the calls with null error pointers.
      if (pProperty->bGetPropriete(&out, nullptr, nullptr, 0)) out.Clear(nullptr);
      pProperty->bSetPropriete(value, nullptr, nullptr, 0);
      bool bNull = false;
      pProperty->bIsNull(&bNull, nullptr, nullptr);
      pProperty->Release();
    }
  }
  SUCCEED();
}

}  // namespace
