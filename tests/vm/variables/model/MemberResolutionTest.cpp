// Members of values reached through compiled member descriptors and through
// access paths.
#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/memberpaths/AccessPaths.h"
#include "vm/variables/model/MemberDescriptor.h"
#include "vm/code/memberpaths/PathPropertyNode.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// Lays a variable over bytes kept in the struct itself. Members are initialised in declaration
// order, so storage is already zeroed when p's initialiser passes it on; keep it declared before
// p. The destructor releases the variable while its storage still exists.
struct SVariable {
  explicit SVariable(uint16_t nCode) : p(pAllocVariable(CValueType(nCode, 0), storage, nullptr, 0)) {}
  ~SVariable() { p->Release(); }
  alignas(8) uint8_t storage[16] = {};
  CVariable* p;
};

int32_t PropertyOf(IVariable* pObject) { return static_cast<CVariable*>(pObject)->m_nProperty; }

TEST(MemberDescriptor, ResolvesThePropertyForTheObjectsStorageKind) {
  // Serves the descriptors that carry no table. It knows one name for storage kind 2 and answers
  // -1 otherwise, so "Marked" gives 25 for code 8 but is refused with 1180 for code 20, whose kind
  // is 1.
  SetPropertyNameIndex([](int32_t nKind, const char16_t* pszName) noexcept {
    return nKind == 2 && std::u16string(pszName) == u"Marked" ? 25 : -1;
  });
  // Entries for storage kinds 0, 1, 2 (little-endian; 0xFFFF: none).
  const uint8_t kByKind[] = {0xFF, 0xFF, 9, 0, 25, 0};
  const uint8_t kNone[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  struct SCase {
    uint16_t nCode;  // 8: storage kind 2; 20: storage kind 1
    SMemberDescriptor descriptor;
    int32_t nProperty;  // -1: refused with nError
    int32_t nError;
  };
  // With a table, the entry of the object's kind decides: code 20 has kind 1, so bytes 2 and 3 of
  // kByKind give 9 + 0 * 256 = 9. With no table and a count of 0 the name is looked up instead. A
  // null or empty name ends in 1056 and not 1180, although kNone has no entry either.
  const SCase cases[] = {
      {8, {u"Marked", kByKind, 3}, 25, 0},
      {20, {u"Name", kByKind, 3}, 9, 0},
      {8, {u"Missing", kNone, 3}, -1, 1180},
      {8, {nullptr, kNone, 3}, -1, 1056},
      {8, {u"", kNone, 3}, -1, 1056},
      {8, {u"Marked", kByKind, 2}, -1, 1050},  // compiled for fewer kinds than the runtime knows
      {8, {u"Marked", nullptr, 0}, 25, 0},     // by name
      {8, {u"Unknown", nullptr, 0}, -1, 1180},
      {20, {u"Marked", nullptr, 0}, -1, 1180},  // the name index is per storage kind
  };
  for (const SCase& c : cases) {
    SVariable v(c.nCode);
    // A new error object for each row, so that a code left by an earlier refusal cannot satisfy a
    // later check.
    CXError error;
    IVariable* pMember = v.p->pGetMemberByDescriptor(&c.descriptor, nullptr, &error);
    if (c.nProperty < 0) {
      EXPECT_EQ(pMember, nullptr) << c.nCode;
      EXPECT_EQ(error.nCode, c.nError) << c.nCode;
      continue;
    }
    ASSERT_NE(pMember, nullptr) << c.nCode << " " << error.nCode;
    EXPECT_EQ(PropertyOf(pMember), c.nProperty);
    EXPECT_EQ(pMember->pGetData(), nullptr) << "a property has no storage of its own";
    pMember->Release();
  }
  SetPropertyNameIndex(nullptr);
}

TEST(MemberDescriptor, PropertyOfAPropertyIsRefused) {
  SVariable v(26);
  CXError error;
  IVariable* pProperty = v.p->pGetProperty(0, &error);
  ASSERT_NE(pProperty, nullptr);
  // Each of the three kinds has an entry here (0, 1 and 2), so the refusal cannot come from a
  // missing one: 1150 is for asking a property for a property.
  const uint8_t kTable[] = {0, 0, 1, 0, 2, 0};
  const SMemberDescriptor descriptor{u"Day", kTable, 3};
  EXPECT_EQ(pProperty->pGetMemberByDescriptor(&descriptor, nullptr, &error), nullptr);
  EXPECT_EQ(error.nCode, 1150);
  pProperty->Release();
}

// A parent whose value is 40 and that counts what is written back.
struct SParent final : CVariableObject {
  int32_t nGetKind() noexcept override { return 99; }
  bool bGetPropriete(CStackEntry* pOut, CExecContext*, CXError*, uint32_t) noexcept override {
    pOut->SetInt32(40);
    return true;
  }
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nFlags) noexcept override {
    // The base class refuses and sets the error, and the return comes before the counters, so a
    // refused write is not counted.
    if (bRefuse) return CVariableObject::bSetPropriete(source, pContext, pError, nFlags);
    nWrittenBack = source.Get<int32_t>();
    ++nWrites;
    return true;
  }
  // The test keeps the parent on the stack, so its end is only counted; a delete here would free
  // memory that never came from the heap.
  void DeleteThis(bool) noexcept override { ++nEnded; }
  bool bRefuse = false;
  int nWrites = 0, nEnded = 0;
  int32_t nWrittenBack = 0;
};

// One step that reads its value plus 2 and remembers what it is given.
struct SStep final : IPathNode {
  void AddRef() noexcept override { ++nRefs; }
  void Release() noexcept override { --nRefs; }
  IPathNode* pDescend(const std::u16string&, int32_t, CExecContext*, CXError*) noexcept override { return nullptr; }
  uint32_t nCapabilities() noexcept override { return kPathReadable | kPathWritable; }
  bool bProduce(CStackEntry*, CExecContext*, CXError*) noexcept override { return true; }
  bool bRead(CStackEntry* pValue, const SIndexDescriptor* pIndex, CStackEntry* pOut, CExecContext*,
             CXError*) noexcept override {
    pOut->SetInt32(pValue->Get<int32_t>() + 2);
    return pIndex == nullptr;
  }
  bool bWrite(CStackEntry*, const SIndexDescriptor* pIndex, const CStackEntry& source, CExecContext*,
              CXError*) noexcept override {
    // Records the source and leaves the parent's value as it was, which is why the parent later
    // gets back 40 and not 7.
    nWritten = source.Get<int32_t>();
    return pIndex == nullptr;
  }
  int nRefs = 1;
  int32_t nWritten = 0;
};

TEST(PathPropertyNode, ReadsThroughThePathAndWritesTheParentBack) {
  SParent parent;
  SStep step;
  CPathPropertyNode* pNode = CPathPropertyNode::pNew(&parent, &step);
  ASSERT_NE(pNode, nullptr);
  EXPECT_EQ(pNode->nGetKind(), 11);
  EXPECT_EQ(parent.nRefCount(), 2);
  EXPECT_EQ(step.nRefs, 2);

  CStackEntry out{};
  ASSERT_TRUE(pNode->bGetPropriete(&out, nullptr, nullptr, 0));
  EXPECT_EQ(out.Get<int32_t>(), 42);
  EXPECT_EQ(pNode->nGetTypeCode(nullptr), 8);
  EXPECT_EQ(parent.nWrites, 0) << "reading leaves the parent alone";

  CStackEntry value{};
  value.SetInt32(7);
  // The write has two stages: the step is given 7, then the parent's value, still 40, is stored
  // into the parent.
  ASSERT_TRUE(pNode->bSetPropriete(value, nullptr, nullptr, 0));
  EXPECT_EQ(step.nWritten, 7);
  EXPECT_EQ(parent.nWrites, 1);
  EXPECT_EQ(parent.nWrittenBack, 40);

  parent.bRefuse = true;
  CXError error;
  EXPECT_FALSE(pNode->bSetPropriete(value, nullptr, &error, 0));
  EXPECT_EQ(error.nCode, 1149) << "the parent's refusal is passed on";

  CPathPropertyNode* pCopy = pNode->pDuplicate();
  ASSERT_NE(pCopy, nullptr);
  // The duplicate holds a reference to the step of its own, so 2 becomes 3, and the two releases
  // below must leave only the test's.
  EXPECT_EQ(step.nRefs, 3);
  pCopy->Release();
  pNode->Release();
  EXPECT_EQ(step.nRefs, 1);
  EXPECT_EQ(parent.nRefCount(), 1);
  EXPECT_EQ(CPathPropertyNode::pNew(&parent, nullptr), nullptr);
}

}  // namespace

namespace {

int32_t nResultTypeOf(int32_t nFamily, int32_t nProperty) noexcept {
  if (nFamily != kValuePropertyFamily) return -1;
  static const int32_t anTypes[] = {121, 126, 130, 122, 127, 131, 8};
  return nProperty >= 0 && nProperty < 7 ? anTypes[nProperty] : -1;
}

}  // namespace

TEST(MemberDescriptor, PropertyTypeCodesFromTheResultTypes) {
  EXPECT_EQ(nPropertyTypeCode(kValuePropertyFamily, 0, nullptr), 0) << "no tables installed";
  SetPropertyResultTypes(nResultTypeOf);
  // Results 121, 126 and 130 (properties 0 to 2) give code 16, and 122, 127 and 131 (3 to 5) give
  // 110. Property 6 has a known result, 8, yet gives 0, as do the properties outside the table and
  // the other family, for which the function answers -1.
  const struct {
    int32_t nFamily, nProperty;
    uint16_t nCode;
  } cases[] = {
      {kValuePropertyFamily, 0, 16},  {kValuePropertyFamily, 1, 16}, {kValuePropertyFamily, 2, 16},
      {kValuePropertyFamily, 3, 110}, {kValuePropertyFamily, 4, 110}, {kValuePropertyFamily, 5, 110},
      {kValuePropertyFamily, 6, 0},   {kValuePropertyFamily, 7, 0},  {kValuePropertyFamily, -1, 0},
      {1, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nPropertyTypeCode(c.nFamily, c.nProperty, nullptr), c.nCode) << c.nFamily << "/" << c.nProperty;
  SetPropertyResultTypes(nullptr);
}
