/*
 * Exercises numbered properties on variables: a test picks a type code, often plants a value in
 * the variable's raw storage, selects a property number in m_nProperty, and checks what
 * bSetPropriete and bGetPropriete return, store or report in the error object. SVariable bundles
 * these steps, and SFontVariable swaps in a description the test can inspect directly. Data-source
 * tests install CRecordingService, so the calls a variable forwards can be compared as text.
 * Property nodes over class instances and a temporarily registered storage kind are covered as
 * well.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/numeric/DecimalFactory.h"
#include "vm/types/variablemodel/StorageKinds.h"
#include "vm/types/variablemodel/StorageOperations.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/variables/model/DataSourceProperties.h"
#include "vm/variables/model/PropertyNode.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// A prepared variable over its own storage.
struct SVariable {
  // nInit: what setting it up answers (a data-source variable without a
  // context is refused).
  explicit SVariable(CValueType type, int nInit = 1) {
    // The member initializers have already zeroed the storage when this body runs, so allocation
    // and setup start from 64 zero bytes.
    p = pAllocVariable(type, storage, nullptr, 0);
    EXPECT_EQ(p->bInitVariable(0, nullptr, &error), nInit);
  }
  ~SVariable() {
    // bSet and bGet leave their property number selected. Going back to -1, the variable itself,
    // makes the release act on the whole value and not on the last property tested.
    p->m_nProperty = -1;
    p->FreeVariableStorage();
    p->Release();
  }
  // The selection stays after the call, so a test can go on to ask nGetTypeCode or nGetAccessKind
  // about the same property. A refusal returns false and leaves its code in error.
  bool bSet(int32_t nProperty, const CStackEntry& value) {
    p->m_nProperty = nProperty;
    return p->bSetPropriete(value, nullptr, &error, 0);
  }
  bool bGet(int32_t nProperty, CStackEntry* pOut) {
    p->m_nProperty = nProperty;
    return p->bGetPropriete(pOut, nullptr, &error, 0);
  }
  // One buffer serves all the types tested here. The 8-byte alignment lets a pointer, a CRefString
  // or a CTypedValue be placed in it directly.
  alignas(8) uint8_t storage[64] = {};
  CVariable* p;
  // Shared by setup and later accesses, so a test that expects setup to be refused must reset it
  // before checking another code.
  CXError error;
};

CStackEntry Int(int32_t n) {
  CStackEntry e;
  e.SetInt32(n);
  return e;
}

// Copies the characters into s before clearing the entry, so the result does not depend on the
// entry's string. The entry is consumed and can take the next read.
std::u16string TextOf(CStackEntry& entry) {
  CRefString text;
  EXPECT_EQ(entry.nToRefString(&text, 0), 0);
  std::u16string s = text.pszGet();
  entry.Clear(nullptr);
  return s;
}

class VariablePropertiesMoreTest : public ::testing::Test {
 protected:
  // A new fixture is built for each test, so the decimal factory is bound again each time and no
  // test relies on another having run first.
  void SetUp() override { BindDecimalFactoryToValues(); }
};

// A font variable over a description the test owns.
struct SFontVariable : SVariable {
  SFontVariable() : SVariable(CValueType(kTypeFont, 0)) {
    // The order matters: the description made by setup is freed while the storage still points to
    // it. Storing &font first would lose that pointer and hand the test's own member to the free.
    FreeStorageRun(storage, p->m_type, 1, nullptr);  // the description the variable made
    StoreStorage<CFontDesc*>(storage, &font);
  }
  // Runs before the base destructor, which frees the storage. With the pointer nulled, that step
  // does not reach font, which is a member and not a heap allocation.
  ~SFontVariable() { StoreStorage<CFontDesc*>(storage, nullptr); }
  CFontDesc font;
};

// Each row starts from a new description, so the first read shows the default. The pointer to
// member then lets one loop check that the write reached the intended struct field.
TEST_F(VariablePropertiesMoreTest, FontWordsReadTheirDefaultsAndWriteTheirOwnField) {
  const struct {
    int32_t property;
    int32_t initial;  // read from a new description
    int32_t written;
    int32_t CFontDesc::*field;
    int32_t stored;
  } cases[] = {
      {10, 1, 700, &CFontDesc::nOne1, 700},      // weight
      {16, 12, 24, &CFontDesc::nSize, 24},       // size
      {11, 0, 0xff00, &CFontDesc::nMinus3, 0xff00},  // colour: "none" (-3) reads 0
      {22, 1, 0x1ee, &CFontDesc::nOne2, 0xee},   // character set: low byte only
  };
  for (const auto& c : cases) {
    SFontVariable v;
    CStackEntry out;
    ASSERT_TRUE(v.bGet(c.property, &out)) << c.property;
    EXPECT_EQ(out.Get<int32_t>(), c.initial) << c.property;
    ASSERT_TRUE(v.bSet(c.property, Int(c.written))) << c.property;
    EXPECT_EQ(v.font.*c.field, c.stored) << c.property;
    EXPECT_EQ(v.font.nRecordSize, 108) << "the record size stays";
  }
  SFontVariable v;
  // Writing 0x56 over 0x1234 replaces 0x34 and gives 0x1256. The table row cannot show this,
  // because its description has nothing in the upper bytes to lose.
  v.font.nOne2 = 0x1234;
  ASSERT_TRUE(v.bSet(22, Int(0x56)));
  EXPECT_EQ(v.font.nOne2, 0x1256) << "the upper bytes of the character-set word stay";
}

// The seven properties share the nZero1 word, one bit each, and a nonzero value sets the bit. For
// property 12, writing 5 gives 0x8 | 0x1 = 0x9, and writing 0 brings the word back to 0x1.
TEST_F(VariablePropertiesMoreTest, FontStyleFlagsAreSetClearedAndReadAsBooleans) {
  const struct {
    int32_t property;
    uint32_t flag;
  } cases[] = {{12, 0x8}, {13, 0x4}, {14, 0x2}, {15, 0x10}, {17, 0x100}, {18, 0x400}, {19, 0x200}};
  for (const auto& c : cases) {
    SFontVariable v;
    v.font.nZero1 = 0x1;  // an unrelated bit that must survive
    ASSERT_TRUE(v.bSet(c.property, Int(5)));
    EXPECT_EQ(uint32_t(v.font.nZero1), c.flag | 0x1) << c.property;
    CStackEntry out;
    ASSERT_TRUE(v.bGet(c.property, &out));
    // The mask drops bit 0x100 of the entry code, so the comparison holds whether or not the entry
    // carries that bit.
    EXPECT_EQ(out.nCode() & 0xfeff, kTypeBoolean);
    EXPECT_NE(out.Get<int32_t>(), 0) << c.property;
    ASSERT_TRUE(v.bSet(c.property, Int(0)));
    EXPECT_EQ(v.font.nZero1, 0x1) << c.property;
  }
}

// An overlong name is shortened without an error: 40 characters go in, the write succeeds, and 31
// come back.
TEST_F(VariablePropertiesMoreTest, FontNameKeepsThirtyOneCharacters) {
  SFontVariable v;
  std::u16string longName(40, u'x');
  CRefString text;
  text.nAssignWideZ(longName.c_str());
  CStackEntry in;
  in.SetString(text);
  ASSERT_TRUE(v.bSet(9, in));
  in.Clear(nullptr);
  CStackEntry out;
  ASSERT_TRUE(v.bGet(9, &out));
  EXPECT_EQ(TextOf(out), std::u16string(31, u'x'));
}

TEST_F(VariablePropertiesMoreTest, RefusedPropertiesReportTheirErrors) {
  const struct {
    uint16_t code;
    int32_t property;
    bool set;
    int32_t error;
  } cases[] = {
      {kTypeInt32, 23, true, 1102},     // element count is never written
      {kTypeFont, 23, true, 1102},
      {kTypeVariant, 21, true, 1102},   // held type name is never written
      {kTypeInt32, 10, false, 1102},    // a font word of a number
      {kTypeInt32, 24, false, 1102},    // emptiness of a non-array
      {kTypeInt32, 39, true, 1050},     // newer than this runtime
      {kTypeInt32, 39, false, 1050},
      {62, 23, false, 1081},            // an array without description
      {113, 3, true, 1081},             // a member object without description
  };
  for (const auto& c : cases) {
    // A new variable for each row means the error code checked below comes from this one access.
    // Setup itself must succeed, even for the two codes without a description.
    SVariable v(CValueType(c.code, 0));
    CStackEntry out;
    bool bDone = c.set ? v.bSet(c.property, Int(1)) : v.bGet(c.property, &out);
    EXPECT_FALSE(bDone) << c.code << " " << c.property;
    EXPECT_EQ(v.error.nCode, c.error) << c.code << " " << c.property;
  }
  SFontVariable font;
  font.font.nZero1 = 0;
  // Emptiness cannot be written on a font either, even with its style word at zero.
  EXPECT_FALSE(font.bSet(24, Int(1)));
  EXPECT_EQ(font.error.nCode, 1102);
}

TEST_F(VariablePropertiesMoreTest, VariantAnswersHeldTypeNameAndElementCount) {
  SVariable v(CValueType(kTypeVariant, 0));
  // With -1 selected, the write replaces the variant's whole value, so the 7 becomes the integer
  // it holds.
  v.p->m_nProperty = -1;
  ASSERT_TRUE(v.p->bSetPropriete(Int(7), nullptr, &v.error, 0));
  CStackEntry out;
  ASSERT_TRUE(v.bGet(21, &out));
  EXPECT_FALSE(TextOf(out).empty()) << "the held integer's type has a display name";
  EXPECT_FALSE(v.bGet(23, &out)) << "an integer has no elements";
  EXPECT_EQ(v.error.nCode, 1102);

  // An array of three typed values in the variant.
  CTypedValue elements[3];
  CTypedValue held;
  held.SetType(kTypeValueArray);
  // The elements keep their default state, since the test needs just their number: the 3 given
  // here is what property 23 must answer.
  ASSERT_EQ(held.nSetContent(elements, 3), 0);
  SVariable list(CValueType(kTypeVariant, 0));
  new (list.storage) CTypedValue(held);  // the variant's storage is one typed value
  ASSERT_TRUE(list.bGet(23, &out));
  EXPECT_EQ(out.Get<int32_t>(), 3);
}

// A data-source service that records what reaches it.
class CRecordingService : public IDataSourceService {
 public:
  // Calls are logged as text such as "set Clients 4". The number is built as one character counted
  // from '0', so it reads as a digit for properties 0 to 9 only.
  bool bSetSourceProperty(const char16_t* pszName, int32_t nProperty, const CTypedValue& value, CExecContext*,
                          CXError*) noexcept override {
    calls.push_back(u"set " + std::u16string(pszName) + u" " + char16_t(u'0' + nProperty));
    value.nGetInt32(&lastValue);
    return accept;
  }
  bool bGetSourceProperty(const char16_t* pszName, int32_t nProperty, CTypedValue* pOut, CExecContext*,
                          CXError*) noexcept override {
    calls.push_back(u"get " + std::u16string(pszName) + u" " + char16_t(u'0' + nProperty));
    // The value is written even when accept is false, so a refused read shows in the return value
    // and not in the output.
    pOut->SetInt32(99);
    return accept;
  }
  bool bSetObjectProperty(void* pObject, int32_t, const CTypedValue&, CExecContext*, CXError*) noexcept override {
    // Logs whether an object arrived rather than its address, which keeps the log comparable with
    // fixed text.
    calls.push_back(pObject ? u"set object" : u"set null");
    return accept;
  }
  bool bGetObjectProperty(void* pObject, int32_t, CTypedValue* pOut, CExecContext*, CXError*) noexcept override {
    calls.push_back(pObject ? u"get object" : u"get null");
    pOut->SetInt32(5);
    return accept;
  }
  bool bAssignToSource(const char16_t* pszName, const CStackEntry&, bool bCopy, CExecContext*,
                       CXError*) noexcept override {
    calls.push_back((bCopy ? u"copy to " : u"assign to ") + std::u16string(pszName));
    return accept;
  }
  // Refuses whatever accept says, and leaves the output entry untouched.
  bool bSourceObject(const char16_t* pszName, CStackEntry*, CExecContext*, CXError*) noexcept override {
    calls.push_back(u"object " + std::u16string(pszName));
    return false;
  }
  // Answers 0 for a property it does not know; the variable's nGetTypeCode is then expected to
  // give 16. The query is not logged, so it does not disturb the expected call lists.
  uint16_t nPropertyCode(int32_t nProperty, CExecContext*) noexcept override { return nProperty == 3 ? 12 : 0; }
  IVariable* pSourceMember(const char16_t* pszSource, const char16_t* pszMember, CExecContext*,
                           CXError*) noexcept override {
    calls.push_back(u"member " + std::u16string(pszSource) + u"." + pszMember);
    if (!accept) return nullptr;
    // The returned pointer carries a reference of its own, which whoever receives it must release.
    // A refusal is logged too, but returns null before a reference is taken.
    member->AddRef();
    return member;
  }
  std::vector<std::u16string> calls;
  // Borrowed from the test, which must set it before a member is requested while accept is true.
  IVariable* member = nullptr;
  int32_t lastValue = 0;
  bool accept = true;
};

struct SInstalledService {
  SInstalledService() { SetDataSourceService(&service); }
  // This body runs before the service member is destroyed, so the registered pointer does not
  // outlive its object. Code after the scope runs with no service installed.
  ~SInstalledService() { SetDataSourceService(nullptr); }
  CRecordingService service;
};

TEST_F(VariablePropertiesMoreTest, NamedDataSourcesRouteTheirPropertiesToTheService) {
  CRefString wide;
  wide.nAssignWideZ(u"Clients");
  CRefString ansi;
  ansi.nAssignAnsi("Caf\xe9", 4);
  const struct {
    uint16_t code;
    const CRefString* held;
    std::u16string name;
  } cases[] = {{20, &wide, u"Clients"}, {134, &ansi, u"Caf\u00e9"}};
  for (const auto& c : cases) {
    // Declared before v and therefore destroyed after it, so the service stays installed while the
    // variable is torn down.
    SInstalledService installed;
    SVariable v(CValueType(c.code, 0));
    // The source name is constructed in the storage directly, without an assignment through the
    // variable, so the log contains just the property calls made below.
    new (v.storage) CRefString(*c.held);
    ASSERT_TRUE(v.bSet(4, Int(42)));
    CStackEntry out;
    ASSERT_TRUE(v.bGet(3, &out));
    EXPECT_EQ(out.Get<int32_t>(), 99);
    EXPECT_EQ(installed.service.lastValue, 42);
    EXPECT_EQ(installed.service.calls, (std::vector<std::u16string>{u"set " + c.name + u" 4", u"get " + c.name + u" 3"}));
    // bGet left property 3 selected, so this question and the next concern that property.
    EXPECT_EQ(v.p->nGetAccessKind(), 2) << "a property is reached as a value";
    EXPECT_EQ(v.p->nGetTypeCode(nullptr), 12) << "the code of the data-source property table";
    v.p->m_nProperty = 9;
    EXPECT_EQ(v.p->nGetTypeCode(nullptr), 16) << "a property the table does not know";
    v.p->m_nProperty = 3;
    v.p->m_nProperty = -1;
    EXPECT_EQ(v.p->nGetAccessKind(), 1) << "the variable itself designates the source";

    installed.service.accept = false;
    EXPECT_FALSE(v.bGet(3, &out));
    EXPECT_EQ(v.error.nCode, 1066);
    // A std::u16string cannot be built from a null pointer. Using an empty text makes a missing
    // debug message fail the search below instead of crashing the test.
    std::u16string debug = v.error.pszDebug ? v.error.pszDebug : u"";
    EXPECT_NE(debug.find(u"CVariable::__bGetPropriete sur source de donnees"), std::u16string::npos);
  }
  // Without a service every data-source property is refused.
  SVariable v(CValueType(20, 0));
  new (v.storage) CRefString(wide);
  // The loop's last SInstalledService has been destroyed, so no service is registered at this
  // point.
  EXPECT_FALSE(v.bSet(1, Int(1)));
  EXPECT_EQ(v.error.nCode, 1066);
}

// A member of a named data source (its item) is the service's variable;
// a member the service does not give is refused with error 1066.
TEST_F(VariablePropertiesMoreTest, NamedDataSourcesGiveTheirMembersThroughTheService) {
  CRefString wide, ansi;
  wide.nAssignWideZ(u"Clients");
  ansi.nAssignAnsi("Caf\xe9", 4);
  SVariable item(CValueType(8, 0));
  for (const uint16_t nCode : {uint16_t(20), uint16_t(134)}) {
    SCOPED_TRACE(nCode);
    SInstalledService installed;
    installed.service.member = item.p;
    SVariable v(CValueType(nCode, 0));
    new (v.storage) CRefString(nCode == 20 ? wide : ansi);
    const std::u16string name = nCode == 20 ? u"Clients" : u"Caf\u00e9";
    IVariable* pMember = v.p->pFindMember(u"Town", nullptr, &v.error);
    EXPECT_EQ(pMember, item.p);
    // Gives back the reference added in pSourceMember. The one owned by item remains for its
    // destructor.
    if (pMember) pMember->Release();
    installed.service.accept = false;
    EXPECT_EQ(v.p->pFindMember(u"Town", nullptr, &v.error), nullptr);
    EXPECT_EQ(v.error.nCode, 1066);
    // Two equal entries show that the refused request also reached the service, so the null came
    // from its answer.
    EXPECT_EQ(installed.service.calls, (std::vector<std::u16string>{u"member " + name + u".Town", u"member " + name + u".Town"}));
  }
  SVariable v(CValueType(20, 0));
  new (v.storage) CRefString(wide);
  EXPECT_EQ(v.p->pFindMember(u"Town", nullptr, &v.error), nullptr) << "no service";
  EXPECT_EQ(v.error.nCode, 1066);
}

TEST_F(VariablePropertiesMoreTest, HeldObjectsAnswerTheirOwnProperties) {
  class CObject : public IPropertyObject {
   public:
    // The counter deletes nothing when it falls, because object is a local of the test and not a
    // heap allocation.
    void AddRef() noexcept override { ++refs; }
    void Release() noexcept override { --refs; }
    int refs = 1;
    bool bSetProperty(int32_t nElement, int32_t nProperty, const CTypedValue& value, CXError*) noexcept override {
      element = nElement;
      property = nProperty;
      value.nGetInt32(&stored);
      return true;
    }
    bool bGetProperty(int32_t, int32_t, CTypedValue* pOut, CXError*) noexcept override {
      // Adding one shows that the value came from the object's answer and not from an echo of what
      // was written: 10 goes in, 11 comes out.
      pOut->SetInt32(stored + 1);
      return true;
    }
    int32_t element = 0, property = 0, stored = 0;
  } object;
  SVariable v(CValueType(54, 0));
  StoreStorage<IPropertyObject*>(v.storage, &object);
  // The element index must travel with the property number, so it is set to something other than
  // the object's initial 0.
  v.p->m_nElement = 2;
  ASSERT_TRUE(v.bSet(6, Int(10)));
  EXPECT_EQ(object.element, 2);
  EXPECT_EQ(object.property, 6);
  CStackEntry out;
  ASSERT_TRUE(v.bGet(6, &out));
  EXPECT_EQ(out.Get<int32_t>(), 11);
  // Takes the local object out of the storage before the variable frees what it holds.
  StoreStorage<IPropertyObject*>(v.storage, nullptr);

  // Data-source objects go through the service; without an object there is
  // nothing to ask.
  SInstalledService installed;
  SVariable source(CValueType(70, 0), 0);
  EXPECT_EQ(source.error.nCode, 1023) << "no database context";
  // Removes the 1023 left by setup, so the 1081 below can only come from the read.
  source.error.Reset();
  EXPECT_FALSE(source.bGet(1, &out));
  EXPECT_EQ(source.error.nCode, 1081);
  struct SDataSource final : IHeldObject {
    void AddRef() noexcept override {}
    void Release() noexcept override {}
  } dataSource;
  StoreStorage<IHeldObject*>(source.storage, &dataSource);
  ASSERT_TRUE(source.bSet(1, Int(1)));
  ASSERT_TRUE(source.bGet(1, &out));
  EXPECT_EQ(out.Get<int32_t>(), 5);
  // There is no "get null" entry: the earlier read without an object was refused before the
  // service was called.
  EXPECT_EQ(installed.service.calls, (std::vector<std::u16string>{u"set object", u"get object"}));
  StoreStorage<void*>(source.storage, nullptr);
}

// Reading property 21 succeeds in three situations: it gives the class name while the instance
// lives, and an empty text once it is released or when there was none. Property 3 without an
// instance has type code 0 and fails to read.
TEST_F(VariablePropertiesMoreTest, PropertyNodeReadsTheClassNameOfALiveInstance) {
  auto* pDescription = new CClassDescription(nullptr, nullptr, 0, 0);
  pDescription->SetName(u"Commande");
  CInstance* pInstance = CInstance::pNew(pDescription);
  ASSERT_NE(pInstance, nullptr);
  CPropertyNode* pNode = CPropertyNode::pNew(21, pInstance);
  ASSERT_NE(pNode, nullptr);
  EXPECT_EQ(pNode->nGetTypeCode(nullptr), kTypeString);
  CStackEntry out;
  ASSERT_TRUE(pNode->bGetPropriete(&out, nullptr, nullptr, 0));
  EXPECT_EQ(TextOf(out), u"Commande");

  CPropertyNode* pClone = pNode->pDuplicate();
  ASSERT_NE(pClone, nullptr);
  EXPECT_EQ(pClone->nProperty(), 21);
  EXPECT_EQ(pClone->pInstance(), pInstance);
  // From here on the clone must stand on its own, as the node it was copied from has given up its
  // reference.
  pNode->Release();

  // Released: the node still holds the storage, and reads the empty name.
  CInstance::Release(pInstance, 0, nullptr, nullptr);
  ASSERT_TRUE(pClone->bGetPropriete(&out, nullptr, nullptr, 0));
  EXPECT_EQ(TextOf(out), u"");
  CXError error;
  EXPECT_FALSE(pClone->bSetPropriete(Int(1), nullptr, &error, 0));
  EXPECT_EQ(error.nCode, 1102);
  pClone->Release();

  CPropertyNode* pOther = CPropertyNode::pNew(3, nullptr);
  EXPECT_EQ(pOther->nGetTypeCode(nullptr), 0);
  EXPECT_FALSE(pOther->bGetPropriete(&out, nullptr, &error, 0));
  CPropertyNode* pMissing = CPropertyNode::pNew(21, nullptr);
  ASSERT_TRUE(pMissing->bGetPropriete(&out, nullptr, nullptr, 0));
  EXPECT_EQ(TextOf(out), u"");
  pOther->Release();
  pMissing->Release();
  pDescription->Clear();
  pDescription->Release();
}

}  // namespace

namespace {

// At namespace scope because the storage kind's callbacks are plain functions and get no pointer
// to the test's data.
int gnKindSets = 0;

// Enumeration values (135) whose storage kind answers the object information.
int EnumProperty(const void*, const CValueType&, int32_t nProperty, CStackEntry* pOut, CExecContext*,
                 CXError*) noexcept {
  // "Not own" marks a property this kind does not answer itself, which is different from reporting
  // success or failure.
  if (nProperty != 35) return kStoragePropertyNotOwn;
  pOut->SetInt32(77);
  return kStoragePropertyDone;
}
// Accepts whatever it is given, so a refused write in the test cannot be the kind's decision. The
// counter reveals whether it was called.
int EnumSetProperty(void*, const CValueType&, int32_t, const CStackEntry&, CExecContext*, CXError*) noexcept {
  ++gnKindSets;
  return kStoragePropertyDone;
}

TEST_F(VariablePropertiesMoreTest, ObjectInformationIsReadFromEnumerationsAndNeverWritten) {
  // Kept so the previous registration can be put back. The replacement is a local, and its address
  // must not stay registered after the test.
  const SStorageKind* pInstalled = pStorageKind(135);
  SStorageKind kind{};
  kind.nGetProperty = EnumProperty;
  kind.nSetProperty = EnumSetProperty;
  RegisterStorageKind(135, &kind);
  gnKindSets = 0;
  {
    SVariable enumeration(CValueType(135, 0));
    CStackEntry out;
    ASSERT_TRUE(enumeration.bGet(35, &out));
    EXPECT_EQ(out.Get<int32_t>(), 77);
    // Rows that only read refuse every code, even one whose kind would take them.
    for (int32_t nProperty : {20, 21, 23, 24, 25, 35, 38}) {
      enumeration.error.Reset();
      EXPECT_FALSE(enumeration.bSet(nProperty, Int(1))) << nProperty;
      EXPECT_EQ(enumeration.error.nCode, 1102) << nProperty;
    }
    // Still zero after seven refused writes, so the refusals were decided before the kind's setter
    // was consulted.
    EXPECT_EQ(gnKindSets, 0);
  }
  // The block above has ended, so the enumeration variable was already torn down under the kind it
  // was created with.
  RegisterStorageKind(135, pInstalled);

  SVariable number(CValueType(kTypeInt32, 0));
  CStackEntry out;
  EXPECT_FALSE(number.bGet(35, &out));
  EXPECT_EQ(number.error.nCode, 1102) << "only enumerations and combinations have it";
}

}  // namespace
