#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/ReferenceErrors.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/variables/arrays/Array.h"
#include "vm/types/classes/Instance.h"
#include "vm/code/conversions/ElementParameters.h"
#include "vm/code/conversions/ContextTemporaries.h"
#include "vm/code/conversions/ElementNames.h"
#include "vm/code/conversions/ElementServices.h"
#include "vm/code/conversions/ObjectValues.h"
#include "vm/code/conversions/ParameterConversions.h"
#include "vm/code/conversions/OperandConversions.h"
#include "vm/variables/model/StringObject.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/values/BindOwnValueOperations.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

// The value that stands for a reference to an element in a variable.
constexpr int32_t kReferenceValue = 0x5EF;

// An element of the fake application: a named node with children, counted.
struct SFakeElement {
  std::u16string name;
  int32_t kind = 1;
  bool subElement = false;
  int32_t refs = 0;
  std::vector<SFakeElement*> children;
  SFakeElement* valueObject = nullptr;
  SFakeElement* value66 = nullptr;
  std::map<uint32_t, SFakeElement*> members;
  // As the object of a value-object slot.
  SFakeElement* defaultMember = nullptr;
  bool defaultIndexed = false;
};

SFakeElement* El(void* p) { return static_cast<SFakeElement*>(p); }

class CFakeServices final : public IElementServices {
 public:
  void AddRef(void* p) noexcept override { ++El(p)->refs; }
  void Release(void* p) noexcept override { --El(p)->refs; }
  void* pFindChild(void* pRoot, std::u16string_view name) noexcept override {
    for (SFakeElement* c : El(pRoot)->children)
      if (c->name == name) return Give(c);
    return nullptr;
  }
  bool bIsSubElement(void* p) noexcept override { return El(p)->subElement; }
  int32_t nElementKind(void* p) noexcept override { return El(p)->kind; }
  void* pFindOpenWindow(CExecContext*, std::u16string_view name) noexcept override {
    for (SFakeElement* w : openWindows)
      if (w->name == name) return Give(w);
    return nullptr;
  }
  void* pFindFromWindow(CExecContext*, void* pWindow, std::u16string_view name) noexcept override {
    ++fromWindowLookups;
    return pWindow ? pFindChild(pWindow, name) : nullptr;
  }
  void* pCachedElement(CExecContext*, std::u16string_view name) noexcept override {
    auto it = cache.find(std::u16string(name));
    return it == cache.end() ? nullptr : Give(it->second);
  }
  void CacheElement(CExecContext*, std::u16string_view name, void* p) noexcept override {
    cache[std::u16string(name)] = El(p);
  }
  // An element slot designates its element; the integer kReferenceValue
  // stands for a reference to the element "referenced".
  void* pElementOfValue(const CStackEntry& value) noexcept override {
    if (value.nCode() == kSlotElement) return Give(El(value.pPointer()));
    return value.nCode() == kTypeInt32 && value.Get<int32_t>() == kReferenceValue && referenced ? Give(referenced)
                                                                                                 : nullptr;
  }
  void* pValueObject(void* p) noexcept override { return El(p)->valueObject ? Give(El(p)->valueObject) : nullptr; }
  void* pFirstValueObject(void* p) noexcept override { return pValueObject(p); }
  bool bElementText(void* p, CRefString* pOut) noexcept override {
    return pOut->nAssignWide(El(p)->name.c_str(), int32_t(El(p)->name.size())) == 0;
  }
  void* pElementValue66(void* p) noexcept override { return El(p)->value66 ? Give(El(p)->value66) : nullptr; }
  const char16_t* pszElementName(void* p) noexcept override {
    named = El(p);
    return El(p)->name.c_str();
  }
  void* pElementMember(void* p, uint32_t n) noexcept override {
    auto it = El(p)->members.find(n);
    return it == El(p)->members.end() ? nullptr : Give(it->second);
  }
  void* pElementOfNumber(CExecContext*, int32_t n) noexcept override {
    auto it = numbered.find(n);
    return it == numbered.end() ? nullptr : Give(it->second);
  }
  void* pDefaultMember(void* p, bool* pbIndexed) noexcept override {
    *pbIndexed = El(p)->defaultIndexed;
    return El(p)->defaultMember ? Give(El(p)->defaultMember) : nullptr;
  }
  int32_t nObjectKind(void* p) noexcept override { return El(p)->kind; }
  // Its own value: its name as a text.
  bool bObjectValue(void* p, uint16_t nKind, CStackEntry* pOut, CExecContext*, CXError*) noexcept override {
    CRefString text;
    if (nKind != kSlotValueObject || !bElementText(p, &text)) return false;
    pOut->SetString(text, kTypeString);
    return true;
  }
  // Integers give 77; the string forms 86 and 99 the object's name.
  bool bConvertObject(void* p, uint16_t nType, CStackEntry* pOut, CExecContext*, CXError*) noexcept override {
    CRefString text;
    if ((nType == 86 || nType == 99) && bElementText(p, &text)) {
      pOut->SetString(text, kTypeString);
      return true;
    }
    if (nType != 8) return false;
    pOut->SetInt32(77);
    return true;
  }
  bool bObjectInterface(void* p, const CValueType&, CStackEntry* pOut) noexcept override {
    if (!El(p)->valueObject) return false;
    SetElementSlot(pOut, kSlotElement, Give(El(p)->valueObject));
    return true;
  }
  void* pProcedureObject(const CStackEntry& procedure) noexcept override {
    return procedure.Get<uint32_t>() == 1 ? &target : nullptr;
  }
  void* pInstanceMember(CInstance*, CNamedItemEntry* pItem) noexcept override {
    auto it = instanceMembers.find(pItem->nNumber);
    return it == instanceMembers.end() ? nullptr : Give(it->second);
  }
  // Automation objects by their first word: 1 converts to the integer 5
  // straight away, 1 and 2 resolve into the text "12", others do not.
  bool bAutomationToInteger(const CStackEntry& object, int32_t* pOut) noexcept override {
    if (object.Get<uint32_t>() != 1) return false;
    *pOut = 5;
    return true;
  }
  bool bResolveAutomation(const CStackEntry& object, CStackEntry* pOut, CExecContext*, CXError*) noexcept override {
    if (object.Get<uint32_t>() > 2) return false;
    CRefString text;
    text.nAssignWideZ(u"12");
    pOut->SetString(text, kTypeString);
    return true;
  }

  static void* Give(SFakeElement* p) {
    ++p->refs;
    return p;
  }

  std::vector<SFakeElement*> openWindows;
  std::map<std::u16string, SFakeElement*> cache;
  std::map<int32_t, SFakeElement*> numbered;
  std::map<uint32_t, SFakeElement*> instanceMembers;  // by named-item number
  SFakeElement target;
  SFakeElement* referenced = nullptr;  // what kReferenceValue refers to
  SFakeElement* named = nullptr;  // the last element whose name was asked
  int fromWindowLookups = 0;
};

// Binds an integer global of the name into the context's own globals.
void AddGlobal(CExecContext& context, const char16_t* pszName, int32_t nValue) {
  SCodeVariable declaration;
  declaration.pszName = pszName;
  declaration.type = CValueType(kTypeInt32, 0);
  declaration.nStorageSize = 4;
  CStackEntry value{};
  value.SetInt32(nValue);
  CXError error;
  CGlobalsOwner& globals = context.m_clDefaultInstance;
  EXPECT_TRUE(globals.frame.bBind(declaration, &value, &context, &error));
  globals.nState = 2;
}

class ElementConversionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BindOwnValueOperations();
    edit.name = u"Edit";
    edit.kind = 43;
    edit.valueObject = &editValue;
    group.name = u"Group";
    group.subElement = true;
    group.children = {&edit};
    field.name = u"Field";
    field.kind = 43;
    field.subElement = true;
    window.name = u"Main";
    window.children = {&group, &field};
    other.name = u"Other";
    other.children = {&field};
    services.openWindows = {&window, &other};
    SetElementServices(&services);
    m_context.m_pWindowElement = &window;
    m_context.m_pCurrentElement = &field;
  }
  void TearDown() override {
    SetElementServices(nullptr);
    ReleaseContextTemporaries(&m_context);
  }
  // Every element back to the counts it started with (0).
  void ExpectBalanced() {
    for (SFakeElement* p : {&window, &other, &group, &edit, &field, &editValue, &services.target})
      EXPECT_EQ(p->refs, 0) << std::string(p->name.begin(), p->name.end());
  }
  static CStackEntry Text(const char16_t* p) {
    CRefString s;
    s.nAssignWideZ(p);
    CStackEntry e;
    e.SetString(s, 16);
    return e;
  }
  static CStackEntry ObjectSlot(SFakeElement* p) {
    CStackEntry e;
    e.SetRaw(kSlotValueObject, &p, sizeof p, 0);
    return e;
  }

  SFakeElement window, other, group, edit, field, editValue;
  CFakeServices services;
  CExecContext m_context;
};

TEST_F(ElementConversionsTest, DottedNamesWalkChildrenAndFilterTheLastPart) {
  struct Case {
    const char16_t* text;
    int32_t mode;
    SFakeElement* expected;
  } cases[] = {
      {u"Group.Edit", kDottedAnyChild, &edit},
      {u"Group.Edit", kDottedTopLevelOnly, &edit},   // kind 43 and not a sub-element
      {u"Group", kDottedAnyChild, &group},
      {u"Group", kDottedTopLevelOnly, nullptr},      // a sub-element
      {u"Field", kDottedTopLevelOnly, nullptr},
      {u"Group.Missing", kDottedAnyChild, nullptr},
      {u"Missing.Edit", kDottedAnyChild, nullptr},
      {u"Group.Edit.Deeper", kDottedAnyChild, nullptr},
  };
  for (const Case& c : cases) {
    void* pFound = pFindByDottedName(c.text, &window, c.mode);
    EXPECT_EQ(pFound, c.expected) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    if (pFound) services.Release(pFound);
    ExpectBalanced();  // intermediates and refused parts released
  }
}

TEST_F(ElementConversionsTest, ResolvingNamesFromTheWindowThroughTheCache) {
  void* pFound = nullptr;
  struct Case {
    const char16_t* text;
    bool fromWindow;
    int32_t answer;
    SFakeElement* expected;
  } cases[] = {
      // Empty (or blank) texts name the window or the current element.
      {u"  ", true, kNameFound, &window},
      {u"", false, kNameFound, &field},
      // A dotted name starts in the window, else among the open windows.
      {u"Group.Edit  ", true, kNameFound, &edit},
      {u"Other.Field", true, kNameFound, &field},
      {u"Nowhere.Field", true, kNameNotFound, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nResolveElementName(&m_context, &pFound, c.text, c.fromWindow, 0, false), c.answer);
    EXPECT_EQ(pFound, c.expected);
    if (pFound) services.Release(pFound);
  }
  // With the cache, a hit is learnt and answered next time without a lookup.
  ASSERT_EQ(nResolveElementName(&m_context, &pFound, u"Group", true, 0, true), kNameFound);
  services.Release(pFound);
  EXPECT_EQ(services.cache.count(u"Group"), 1u);
  const int nLookups = services.fromWindowLookups;
  ASSERT_EQ(nResolveElementName(&m_context, &pFound, u"Group", true, 0, true), kNameFound);
  EXPECT_EQ(pFound, &group);
  services.Release(pFound);
  EXPECT_EQ(services.fromWindowLookups, nLookups);
  // No window and no current element: nothing.
  m_context.m_pWindowElement = m_context.m_pCurrentElement = nullptr;
  EXPECT_EQ(nResolveElementName(&m_context, &pFound, u"", true, 0, false), kNameNotFound);
  ExpectBalanced();
}

TEST_F(ElementConversionsTest, NamesFallBackToVariablesHoldingObjects) {
  // Globals of the context: one refers to the edit control, one holds a number.
  services.referenced = &edit;
  AddGlobal(m_context, u"ref", kReferenceValue);
  AddGlobal(m_context, u"count", 4);
  struct Case {
    const char16_t* text;
    int32_t answer;
    SFakeElement* expected;
  } cases[] = {
      {u"Field", kNameFound, &field},
      {u"ref", kNameFound, &edit},
      {u"count", kNameNotFound, nullptr},
      {u"nothing", kNameNoVariable, nullptr},
  };
  for (const Case& c : cases) {
    void* pFound = nullptr;
    EXPECT_EQ(nResolveElementOrVariable(&m_context, &pFound, c.text, true), c.answer);
    EXPECT_EQ(pFound, c.expected);
    if (pFound) services.Release(pFound);
  }
  services.cache.clear();
  ExpectBalanced();
}

TEST_F(ElementConversionsTest, ParametersOfElementKinds) {
  services.numbered[5] = &edit;
  edit.members[3] = &field;
  struct Case {
    const char16_t* text;
    uint16_t declared;
    uint32_t kindWord;
    int answer;
    uint16_t code;
    SFakeElement* held;
  } cases[] = {
      {u"Group.Edit", 57, 57, kPrepareReady, kSlotElement, &edit},
      {u"Group.Edit", 4153, 4153, kPrepareReady, kSlotElement, &edit},
      {u"Group.Edit", 43, 43, kPrepareReady, kSlotValueObjectOf, &editValue},
      {u"Group.Edit", 46, 46, kPrepareReady, kSlotValueObjectOfToo, &editValue},
      {u"Group.Edit", 15, 15, kPrepareReady, kSlotValueObject, &editValue},
      {u"Group.Edit", 124, 124 | (3u << 16), kPrepareReady, kSlotElementMember, &field},
      {u"Group.Edit", 124, 124 | (4u << 16), kPrepareFailed, 16, nullptr},  // no such member
      {u"Group.Edit", 66, 66, kPrepareFailed, 16, nullptr},                 // no type-66 value
      {u"Missing", 57, 57, kPrepareFailed, 16, nullptr},
      {u"x", 123, 123, kPrepareReady, kTypeInt32 | kTypeNullBit, nullptr},  // the null element
      {u"Missing", 123, 123, kPrepareFailed, 16, nullptr},
  };
  for (const Case& c : cases) {
    CStackEntry slot = Text(c.text);
    CXError error;
    EXPECT_EQ(nPrepareParameter(&m_context, &slot, c.declared, c.kindWord, 0, 0, nullptr, &error), c.answer)
        << c.declared;
    EXPECT_EQ(slot.nCode(), c.code) << c.declared;
    EXPECT_EQ(error.bIsError(), c.answer == kPrepareFailed) << c.declared;
    if (c.held) {
      EXPECT_EQ(slot.pPointer(), c.held) << c.declared;
    }
    if (c.code == (kTypeInt32 | kTypeNullBit)) {
      EXPECT_EQ(slot.m_nOwns, 0);
    }
    slot.Clear(&m_context);
  }
  CXError missing;
  CStackEntry slot = Text(u"Missing");
  nPrepareParameter(&m_context, &slot, 57, 57, 0, 0, nullptr, &missing);
  EXPECT_EQ(missing.nCode, 1017);
  slot.Clear(&m_context);
  CXError noValue;
  slot = Text(u"Group.Edit");
  nPrepareParameter(&m_context, &slot, 66, 66, 0, 0, nullptr, &noValue);
  EXPECT_EQ(noValue.nCode, int32_t(kErrObjectWithoutValue));
  slot.Clear(&m_context);
  // 123 by identity number: 0 the null element, a known number its element.
  struct Number {
    int32_t n;
    int answer;
    uint16_t code;
  } numbers[] = {{0, kPrepareReady, kTypeInt32 | kTypeNullBit}, {5, kPrepareReady, kSlotElement}};
  for (const Number& c : numbers) {
    CStackEntry number;
    number.SetInt32(c.n);
    EXPECT_EQ(nPrepareParameter(&m_context, &number, 123, 123, 0, 0, nullptr, nullptr), c.answer) << c.n;
    EXPECT_EQ(number.nCode(), c.code) << c.n;
    number.Clear(&m_context);
  }
  services.cache.clear();
  ExpectBalanced();
}

TEST_F(ElementConversionsTest, ObjectsGiveTheirDefaultMemberOrConvertThemselves) {
  SFakeElement object;
  object.kind = 12;
  object.defaultMember = &edit;
  // A plain default member takes the form of the declared code.
  CStackEntry slot = ObjectSlot(&object);
  EXPECT_TRUE(bObjectToValue(&m_context, &slot, 57, 57, nullptr));
  EXPECT_EQ(slot.nCode(), kSlotElement);
  EXPECT_EQ(slot.pPointer(), &edit);
  slot.Clear(&m_context);
  slot = ObjectSlot(&object);
  ASSERT_EQ(nPrepareParameter(&m_context, &slot, 39, 39, 0, 0, nullptr, nullptr), kPrepareReady);
  CRefString text;
  slot.nToRefString(&text, 0);
  EXPECT_EQ(std::u16string(text.pszGet()), u"Edit");
  slot.Clear(&m_context);
  // A default member without a type-66 value: error 1086 names the object.
  slot = ObjectSlot(&object);
  CXError noValue;
  EXPECT_FALSE(bObjectToValue(&m_context, &slot, 66, 66, &noValue));
  EXPECT_EQ(noValue.nCode, int32_t(kErrObjectWithoutValue));
  EXPECT_EQ(services.named, &object);
  // An indexed default member is passed over: the object converts itself.
  object.defaultIndexed = true;
  slot = ObjectSlot(&object);
  EXPECT_TRUE(bObjectToValue(&m_context, &slot, 8, 8, nullptr));
  EXPECT_EQ(slot.Get<int32_t>(), 77);
  // 100 retags the object's plain value, unless retagging would keep a
  // text from being released.
  slot = ObjectSlot(&object);
  EXPECT_FALSE(bObjectToValue(&m_context, &slot, 100, 100, nullptr));
  EXPECT_EQ(slot.nCode(), kTypeString);
  slot.Clear(&m_context);
  // String forms 86 and 99 record the kind of the object the slot held.
  for (uint16_t nForm : {uint16_t(86), uint16_t(99)}) {
    slot = ObjectSlot(&object);
    SStringForm form;
    ASSERT_EQ(nPrepareParameter(&m_context, &slot, nForm, nForm, 0, 0, &form, nullptr), kPrepareReady) << nForm;
    EXPECT_EQ(slot.nCode(), kTypeString);
    EXPECT_EQ(form.nForm, nForm);
    EXPECT_EQ(form.nExtra, 12u) << nForm;
    slot.Clear(&m_context);
  }
  // Kind tests of 93 and 94 leave the object as it is.
  slot = ObjectSlot(&object);
  EXPECT_FALSE(bObjectToValue(&m_context, &slot, 93, 93, nullptr));
  EXPECT_TRUE(bObjectToValue(&m_context, &slot, 94, 94, nullptr));
  EXPECT_EQ(slot.nCode(), kSlotValueObject);
  // Class parameters: an object offering the interface becomes a reference to it.
  object.valueObject = &editValue;
  ASSERT_EQ(nPrepareParameter(&m_context, &slot, CValueType(111, 0), 111, 0, 0, nullptr, nullptr), kPrepareReady);
  EXPECT_EQ(slot.pPointer(), &editValue);
  slot.Clear(&m_context);
  object.valueObject = nullptr;
  slot = ObjectSlot(&object);
  CXError error;
  EXPECT_EQ(nPrepareParameter(&m_context, &slot, CValueType(111, 0), 111, 0, 0, nullptr, &error), kPrepareFailed);
  EXPECT_TRUE(error.bIsError());
  ExpectBalanced();
}

TEST_F(ElementConversionsTest, NativeDataOfObjectsIsTheirOwnWhenItFits) {
  SFakeElement object;
  object.name = u"own";
  struct Case {
    uint16_t kind;
    uint16_t code;
  } cases[] = {{77, kTypeString}, {80, kTypeString}, {78, kTypeAnsiString}, {8, kTypeInt32}};
  for (const Case& c : cases) {
    CStackEntry slot = ObjectSlot(&object);
    CXError error;
    void* pData = pSlotDataForNative(&m_context, &slot, c.kind, &error);
    if (c.kind == 78) {  // the wide text does not fit, and the object converts only to integers
      EXPECT_EQ(pData, nullptr);
      EXPECT_EQ(slot.nCode(), kSlotValueObject);
      continue;
    }
    ASSERT_EQ(pData, slot.pValue()) << c.kind;
    EXPECT_EQ(slot.nCode(), c.code) << c.kind;
    if (c.code == kTypeInt32) {
      EXPECT_EQ(slot.Get<int32_t>(), 77);
    }
    slot.Clear(&m_context);
  }
}

TEST_F(ElementConversionsTest, AnEndingContextGivesUpItsTemporaries) {
  CStackEntry slot = Text(u"kept");
  SStringForm form;
  auto pContext = std::make_unique<CExecContext>();
  CExecContext* pEnded = pContext.get();
  ASSERT_EQ(nToStringForm(pEnded, &slot, 76, 0, &form, nullptr), kPrepareReady);
  const CRefString copy = *static_cast<const CRefString*>(slot.pValue());
  slot.Clear(pEnded);
  EXPECT_EQ(copy.nRefCount(), 2);  // this copy and the context's
  pContext.reset();
  EXPECT_EQ(nContextTemporaryCount(pEnded), 0u);  // the address only, never read
  EXPECT_EQ(copy.nRefCount(), 1);
}

TEST_F(ElementConversionsTest, CopyingStringFormKeepsAPrivateCopyWithTheContext) {
  CStackEntry slot = Text(u"abc");
  const char* pOriginal = static_cast<const CRefString*>(slot.pValue())->pText();
  SStringForm form;
  ASSERT_EQ(nToStringForm(&m_context, &slot, 76, 0, &form, nullptr), kPrepareReady);
  const CRefString& copy = *static_cast<const CRefString*>(slot.pValue());
  EXPECT_NE(copy.pText(), pOriginal);
  EXPECT_EQ(std::u16string(copy.pszGet()), u"abc");
  EXPECT_EQ(copy.nRefCount(), 2);  // the slot and the context
  EXPECT_EQ(form.nForm, 76);
  EXPECT_EQ(nContextTemporaryCount(&m_context), 1u);
  slot.Clear(&m_context);
  ReleaseContextTemporaries(&m_context);
  EXPECT_EQ(nContextTemporaryCount(&m_context), 0u);
  CStackEntry number;
  number.SetInt32(3);
  CXError error;
  EXPECT_EQ(nToStringForm(&m_context, &number, 76, 0, &form, &error), kPrepareFailed);
  EXPECT_TRUE(error.bIsError());
  EXPECT_EQ(number.nCode(), kTypeInt32);
}

TEST_F(ElementConversionsTest, AdaptationsByDeclaredCode) {
  // 30: a text becomes a string object with its own copy.
  CStackEntry slot = Text(u"xy");
  ASSERT_EQ(nPrepareParameter(&m_context, &slot, 30, 30, 0, 0, nullptr, nullptr), kPrepareReady);
  ASSERT_EQ(slot.nCode(), kTypeSharedData);
  EXPECT_EQ(std::u16string(static_cast<CStringObject*>(slot.pPointer())->Text().pszGet()), u"xy");
  slot.Clear(&m_context);
  // Text kinds 47-49, 105, 106 take texts as they are; 132 only for sub-kinds 7-11.
  struct Case {
    uint16_t declared;
    uint32_t kindWord;
    int answer;
  } texts[] = {{47, 47, kPrepareReady}, {106, 106, kPrepareReady}, {132, 132 | (7u << 16), kPrepareReady},
               {132, 132 | (12u << 16), kPrepareFailed}};
  for (const Case& c : texts) {
    slot = Text(u"t");
    EXPECT_EQ(nPrepareParameter(&m_context, &slot, c.declared, c.kindWord, 0, 0, nullptr, nullptr), c.answer)
        << c.declared << "/" << (c.kindWord >> 16);
    if (c.answer == kPrepareReady) {
      EXPECT_EQ(slot.nCode(), kTypeString);
    }
    slot.Clear(&m_context);
  }
  // 146: a value becomes a holder of that one value.
  CStackEntry value;
  value.SetInt32(9);
  ASSERT_EQ(nPrepareParameter(&m_context, &value, kSlotNamedArguments, kSlotNamedArguments, 0, 0, nullptr, nullptr),
            kPrepareReady);
  EXPECT_EQ(value.nCode(), kSlotNamedArguments);
  EXPECT_EQ(value.Get<uint32_t>(4), 1u);
  EXPECT_EQ(value.Get<const CStackEntry*>()->Get<int32_t>(), 9);
  value.Clear(&m_context);
  // 112: a list becomes an array holding copies of its values.
  auto* pItems = static_cast<CStackEntry*>(std::malloc(2 * sizeof(CStackEntry)));
  pItems[0].SetInt32(1);
  pItems[1] = Text(u"two");
  CStackEntry list;
  list.SetRaw(kSlotList, &pItems, sizeof pItems, 1);
  list.Put(uint32_t(2), 4);
  ASSERT_EQ(nPrepareParameter(&m_context, &list, 112, 112, 0, 0, nullptr, nullptr), kPrepareReady);
  ASSERT_EQ(list.nCode(), kVtDynamicArray);
  auto* pArray = static_cast<CArray*>(list.pPointer());
  ASSERT_EQ(pArray->nDimensions(), 1u);
  ASSERT_EQ(pArray->nSize(0), 2);
  const int32_t nSecond = 2;
  IVariable* pElement = pArray->pElementVariable(1, &nSecond, &m_context, nullptr);
  ASSERT_NE(pElement, nullptr);
  CStackEntry second;
  second.SetEmpty();
  ASSERT_TRUE(pElement->bGetPropriete(&second, &m_context, nullptr, 0));
  CRefString text;
  second.nToRefString(&text, 0);
  EXPECT_EQ(std::u16string(text.pszGet()), u"two");
  second.Clear(&m_context);
  pElement->Release();
  // 125: the array's values become a native argument block.
  ASSERT_EQ(nPrepareParameter(&m_context, &list, kSlotNativeBlock, kSlotNativeBlock, 0, 0, nullptr, nullptr),
            kPrepareReady);
  ASSERT_EQ(list.nCode(), kSlotNativeBlock);
  const uint8_t* pBlock = list.Get<const uint8_t*>();
  for (uint32_t i = 0; i < 3; ++i) {
    uint16_t nType = 0;
    std::memcpy(&nType, pBlock + i * kNativeArgumentSize + 4, 2);
    EXPECT_EQ(nType, i == 0 ? kTypeInt32 : i == 1 ? kTypeString : 0) << i;
  }
  list.Clear(&m_context);
  CStackEntry noArray;
  CArray* pNone = nullptr;
  noArray.SetRaw(kVtDynamicArray, &pNone, sizeof pNone, 1);
  CXError noArrayError;
  EXPECT_EQ(nPrepareParameter(&m_context, &noArray, kSlotNativeBlock, kSlotNativeBlock, 0, 0, nullptr, &noArrayError),
            kPrepareFailed);
  EXPECT_TRUE(noArrayError.bIsError());
  // 141: a procedure value keeps the object it designates; none is error 1177.
  CStackEntry procedure;
  const uint32_t anDesignates[2] = {1, 0};
  procedure.SetRaw(61, anDesignates, sizeof anDesignates, 0);
  ASSERT_EQ(nPrepareParameter(&m_context, &procedure, 141, 141, 0, 0, nullptr, nullptr), kPrepareReady);
  EXPECT_EQ(procedure.Get<void*>(4), &services.target);
  const uint32_t anNothing[2] = {2, 0};
  procedure.SetRaw(61, anNothing, sizeof anNothing, 0);
  CXError error;
  EXPECT_EQ(nPrepareParameter(&m_context, &procedure, 141, 141, 0, 0, nullptr, &error), kPrepareFailed);
  EXPECT_EQ(error.nCode, int32_t(kErrObjectIdentityNotFound));
  ExpectBalanced();
}

TEST_F(ElementConversionsTest, MembersOfClassInstances) {
  using namespace testclasses;
  CClassDescription* shape = NewClass(u"Shape");
  shape->m_namedItems.push_back(new CNamedItemEntry(shape, u"edge", 3, 2));
  shape->m_namedItems.push_back(new CNamedItemEntry(shape, u"corner", 4, 2));
  Finish(shape);
  services.instanceMembers[3] = &field;  // item 4 stands for no member
  CInstance* instance = CInstance::pNew(shape);
  ASSERT_NE(instance, nullptr);
  struct Case {
    CInstance* instance;
    uint32_t member;
    int answer;
    int32_t error;           // 0: a conversion failure of the kind below
    const char16_t* failure;
  } cases[] = {
      {instance, 3, kPrepareReady, 0, nullptr},
      {instance, 4, kPrepareFailed, 0, u"UEL = 128"},   // the item gives no member
      {instance, 9, kPrepareFailed, 0, u"UEL = 128"},   // no item of that number
      {nullptr, 3, kPrepareFailed, 2401, nullptr},      // no instance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    CStackEntry slot{};
    SetInstanceEntry(&slot, c.instance, nullptr, kVtNamedType);
    CXError error;
    EXPECT_EQ(nPrepareParameter(&m_context, &slot, 124, 124 | (c.member << 16), 0, 0, nullptr, &error), c.answer);
    if (c.answer == kPrepareReady) {
      EXPECT_EQ(slot.nCode(), kSlotElementMember);
      EXPECT_EQ(slot.pPointer(), &field);
      EXPECT_EQ(field.refs, 1);
    } else if (c.failure) {
      const std::u16string debug = error.pszDebug ? error.pszDebug : u"";
      EXPECT_NE(debug.find(c.failure), std::u16string::npos);
      EXPECT_EQ(slot.nKind(), kVtNamedType);
    } else {
      EXPECT_EQ(error.nCode, c.error);
    }
    slot.Clear(&m_context);
  }
  EXPECT_EQ(instance->nObjectCount(), 1);
  CInstance::Release(instance, 0, nullptr, nullptr);
  Free({shape});
  ExpectBalanced();
}

TEST_F(ElementConversionsTest, AutomationObjectsGoThroughTheValueService) {
  struct Case {
    uint32_t object;
    uint16_t to;
    int result;
    const char16_t* text;  // the value converted, as a text
  } cases[] = {
      {1, kTypeInt32, kResultOk, u"5"},     // converted straight to an integer
      {1, kTypeString, kResultOk, u"12"},   // resolved, then converted
      {2, kTypeInt32, kResultOk, u"12"},
      {3, kTypeInt32, kResultNotSupported, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object * 100 + c.to);
    CStackEntry object{}, out{};
    object.SetRaw(kVtAutomation, &c.object, sizeof c.object, 0);
    CXError error;
    EXPECT_EQ(nConvertSlotToCode(object, &out, c.to, 0, nullptr, &m_context, &error), c.result);
    EXPECT_EQ(error.bIsError(), c.text == nullptr);
    if (c.text) {
      EXPECT_EQ(out.nCode(), c.to);
      CRefString text;
      out.nToRefString(&text, 0);
      EXPECT_EQ(std::u16string(text.pszGet()), c.text);
    }
    out.Clear(&m_context);
    object.Clear(&m_context);
  }
}

}  // namespace
