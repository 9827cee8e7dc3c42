// Elements reached by number and by name: controls and sub-elements found
// by name, the window made current, members of an element, elements read
// and assigned whole, their names and objects pushed and the fields of the
// current window; every reference handed out is given back.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/native/elementpaths/WindowTreeDouble.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/errors/ReferenceErrors.h"
#include "vm/native/elementpaths/ControlLookup.h"
#include "vm/native/elementpaths/ElementsByNumber.h"
#include "vm/native/members/MemberAccess.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

using elementtest::CWindowTree;
using elementtest::SElement;

// An object with named members, numbered properties and a value; it owns
// none of them.
class CNode final : public CVariableObject {
 public:
  int32_t nGetKind() noexcept override { return 99; }
  void DeleteThis(bool) noexcept override { delete this; }
  IVariable* pFindMember(const char16_t* pszName, CExecContext*, CXError* pError) noexcept override {
    const auto it = members.find(pszName);
    if (it == members.end()) return CVariableObject::pFindMember(pszName, nullptr, pError);
    it->second->AddRef();
    return it->second;
  }
  IVariable* pGetProperty(int32_t n, CXError* pError) noexcept override {
    const auto it = properties.find(n);
    if (it == properties.end()) return CVariableObject::pGetProperty(n, pError);
    it->second->AddRef();
    return it->second;
  }
  bool bGetTypedValue(CTypedValue* pOut, uint32_t, CExecContext*, CXError*) noexcept override {
    pOut->Assign(value);
    return true;
  }
  bool bSetTypedValue(const CTypedValue& source, CExecContext*, CXError*) noexcept override {
    value.Assign(source);
    return true;
  }

  std::map<std::u16string, CNode*> members;
  std::map<int32_t, CNode*> properties;
  CTypedValue value;
};

std::u16string FullText(const CXError& error) {
  char16_t* psz = nullptr;
  error.BuildFullText(&psz, kFullTextAll);
  std::u16string text = psz ? psz : u"";
  HStrFree(&psz);
  return text;
}

int32_t nValueOf(const CTypedValue& value) {
  int32_t n = -1;
  value.nGetInt32(&n);
  return n;
}

// Main window "Main" (number 0) with the control "Edit" (kind 2) and the
// field 1 (kind 40); window "Form" (number 3, open) with the button
// "Button" (kind 40), the sub-element "Part" (kind 31, a sub-element
// itself), the control "Label" (kind 2) and the fields 1 (a column, kind
// 2, holding the object "Cell") and 2 (kind 2, holding nothing).
class ElementsByNumberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(context.bReserveStack());
    Element(main, u"Main", 1, mainObject);
    Element(form, u"Form", 1, formObject);
    Element(button, u"Button", 40, buttonObject);
    Element(part, u"Part", 31, partObject);
    part.bSubElement = true;
    Element(label, u"Label", 2, labelObject);
    Element(edit, u"Edit", 2, editObject);
    Element(column, u"Column", 2, nullptr);
    Element(cell, u"Cell", 2, cellObject);
    Element(empty, u"Empty", 2, nullptr);
    Element(mainField, u"MainField", 40, mainFieldObject);
    column.pValueObject = &cell;
    for (SElement* p : {&main, &form, &button, &part, &label, &edit, &column, &cell, &empty, &mainField})
      tree.elements.insert(p);
    for (SElement* p : {&button, &part, &label, &column, &empty}) {
      form.children[p->name] = p;
      p->pParent = &form;
    }
    part.children[u"Inner"] = &label;
    main.children[u"Edit"] = &edit;
    main.fields[1] = &mainField;
    form.fields[1] = &column;
    form.fields[2] = &empty;
    tree.numbers = {{0, &main}, {3, &form}};
    tree.openWindows = {{u"Form", &form}, {u"Main", &main}};
    formObject->members[u"Caption"] = captionObject;
    formObject->properties[7] = captionObject;
    formObject->value.SetInt32(30);
    captionObject->value.SetInt32(70);
    mainObject->value.SetInt32(1);
  }
  void TearDown() override {
    EXPECT_EQ(context.nStackDepth(), 0u);
    for (SElement* p : {&main, &form, &button, &part, &label, &edit, &column, &cell, &empty, &mainField})
      EXPECT_EQ(p->nRefs, 0) << "element references not given back: " << std::string(p->name.begin(), p->name.end());
    for (CNode* p : {mainObject, formObject, buttonObject, partObject, labelObject, editObject, cellObject,
                     mainFieldObject, captionObject}) {
      EXPECT_EQ(p->nRefCount(), 1) << "object references not given back";
      p->Release();
    }
  }
  static void Element(SElement& e, const char16_t* pszName, int32_t nKind, CNode* pObject) {
    e.name = pszName;
    e.nKind = nKind;
    e.pObject = pObject;
  }
  // The object in the top slot, popped (the slot's reference given back).
  IVariable* pPopObject() {
    EXPECT_GT(context.nStackDepth(), 0u);
    if (context.nStackDepth() == 0) return nullptr;
    EXPECT_EQ(context.m_pStackTop[-1].nCode(), kSlotValueObject);
    auto* pObject = static_cast<IVariable*>(context.m_pStackTop[-1].pPointer());
    context.Pop();
    return pObject;
  }

  CExecContext context;
  CWindowTree tree;
  SElement main, form, button, part, label, edit, column, cell, empty, mainField;
  CNode* mainObject = new CNode;
  CNode* formObject = new CNode;
  CNode* buttonObject = new CNode;
  CNode* partObject = new CNode;
  CNode* labelObject = new CNode;
  CNode* editObject = new CNode;
  CNode* cellObject = new CNode;
  CNode* mainFieldObject = new CNode;
  CNode* captionObject = new CNode;
};

TEST_F(ElementsByNumberTest, ControlsAndSubElementsByName) {
  struct SCase {
    const char16_t* pszName;
    SElement* pFrom;
    bool bRestrict;
    bool bSubElement;  // pFindSubElement, else pFindControlByName
    SElement* pExpected;
  };
  const SCase cases[] = {
      {u"Label", &form, false, false, &label},   // a control of the window
      {u"Main", &form, false, false, &main},     // not in the window: an open window
      {u"Main", nullptr, false, false, &main},   // no window
      {u"None", &form, false, false, nullptr},
      {nullptr, &form, false, false, nullptr},
      {u"Label", &form, false, true, &label},    // unrestricted: any sub-element
      {u"Button", &form, true, true, &button},   // kind 40 kept
      {u"Label", &form, true, true, &label},     // kind 2 not kept: found again as a control
      {u"Part", &form, true, true, &part},       // a sub-element itself: found again as a control
      {u"Form", &form, true, true, &form},       // no such sub-element: the open window
      {u"Form", &form, false, true, nullptr},    // unrestricted: no fallback
      {u"Inner", &form, true, true, nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName ? std::string(c.pszName, c.pszName + std::char_traits<char16_t>::length(c.pszName))
                           : std::string("(null)"));
    void* pFound = c.bSubElement ? pFindSubElement(&context, c.pFrom, c.pszName, c.bRestrict)
                                 : pFindControlByName(&context, c.pszName, c.pFrom);
    EXPECT_EQ(pFound, c.pExpected);
    if (pFound) {
      EXPECT_EQ(static_cast<SElement*>(pFound)->nRefs, 1);
    }
    tree.Release(pFound);
  }
}

TEST_F(ElementsByNumberTest, ControlObjectIsTheElementsObject) {
  IVariable* pObject = pControlObject(&context, &button, &context.m_clError);
  EXPECT_EQ(pObject, buttonObject);
  if (pObject) pObject->Release();
  EXPECT_EQ(pControlObject(&context, &column, &context.m_clError), nullptr);
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrNoVariableOfName));
}

TEST_F(ElementsByNumberTest, SelectWindowElement) {
  struct SCase {
    int32_t nElement;
    const char16_t* pszMember;
    int32_t nAnswer;
    SElement* pWindowAfter;
    IVariable* pPushed;
    int32_t nError;
  };
  const SCase cases[] = {
      {3, nullptr, kSelectWindowOnly, &form, nullptr, 0},
      {0, nullptr, kSelectWindowOnly, &edit, nullptr, 0},  // the main element alone: window kept
      {0, u"Edit", kSelectPushedControl, &main, editObject, 0},
      {3, u"Button", kSelectPushedControl, &form, buttonObject, 0},
      {3, u"Missing", kSelectFailed, &form, nullptr, kErrNoVariableOfName},
      {9, nullptr, kSelectFailed, &edit, nullptr, kErrNoVariableOfName},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nElement);
    context.m_clError.Reset();
    context.m_pWindowElement = &edit;
    EXPECT_EQ(SelectWindowElement(&context, c.nElement, c.pszMember), c.nAnswer);
    EXPECT_EQ(context.m_pWindowElement, c.pWindowAfter);
    if (c.pPushed) {
      EXPECT_EQ(pPopObject(), c.pPushed);
    }
    EXPECT_EQ(context.nStackDepth(), 0u);
    EXPECT_EQ(context.m_clError.bIsError(), c.nError != 0);
    EXPECT_EQ(context.m_clError.nCode, c.nError);
  }
  context.m_pWindowElement = nullptr;
}

TEST_F(ElementsByNumberTest, MemberOfElementByNumber) {
  // Without running code the member found is pushed.
  ASSERT_TRUE(AccessMemberOfElement(&context, 3, u"Caption"));
  EXPECT_EQ(pPopObject(), captionObject);

  EXPECT_FALSE(AccessMemberOfElement(&context, 3, u"Width"));
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrMemberOfElement));
  EXPECT_EQ(context.nStackDepth(), 0u);
  context.m_clError.Reset();
  EXPECT_FALSE(AccessMemberOfElement(&context, 8, u"Caption"));
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrNoVariableOfName));
}

TEST_F(ElementsByNumberTest, ElementsReadByNameAndNumber) {
  struct SCase {
    const char16_t* pszName;  // null: by number
    int32_t nNumberOrSelector;
    int32_t nExpected;  // -1: refused with 1017
  };
  context.m_pWindowElement = &form;
  tree.numbers[500] = &form;
  tree.numbers[501] = &main;
  tree.openWindows[u"501"] = &form;
  const SCase cases[] = {
      {u"", 0, 30},       // the context's own element: its window
      {u".", 0, 1},       // the project's main element
      {u"Form", 0, 30},   // an element of the name
      {u"Form", 7, 70},   // its property 7
      {u"Nothing", 0, -1},
      {nullptr, 3, 30},   // project element 3
      {nullptr, 1, -1},   // no project element 1
      {nullptr, 500, 30}, // the last project element
      {nullptr, 501, 30}, // beyond the project's elements: the context's lookup of "501", not element 501
      {nullptr, 0, -1},   // below them: the lookup of "0", not the main element
      {nullptr, 502, -1}, // the context's lookup finds nothing
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nNumberOrSelector);
    context.m_clError.Reset();
    CTypedValue out;
    const bool bDone = c.pszName ? bAccessElementByName(&context, &out, c.pszName, c.nNumberOrSelector, nullptr)
                                 : bAccessElementByNumber(&context, &out, c.nNumberOrSelector, nullptr);
    EXPECT_EQ(bDone, c.nExpected >= 0);
    if (bDone) {
      EXPECT_EQ(nValueOf(out), c.nExpected);
    } else {
      EXPECT_EQ(context.m_clError.nCode, int32_t(kErrNoVariableOfName));
    }
  }
  context.m_pWindowElement = nullptr;
}

TEST_F(ElementsByNumberTest, ElementsAssignedByNameAndNumber) {
  CTypedValue value;
  value.SetInt32(44);
  ASSERT_TRUE(bAccessElementByName(&context, nullptr, u"Form", 7, &value));
  EXPECT_EQ(nValueOf(captionObject->value), 44);
  value.SetInt32(45);
  ASSERT_TRUE(bAccessElementByNumber(&context, nullptr, 3, &value));
  EXPECT_EQ(nValueOf(formObject->value), 45);
}

TEST_F(ElementsByNumberTest, ElementPushedByNameOrObject) {
  ASSERT_TRUE(PushElementByDescriptor(&context, 3, true));
  EXPECT_EQ(context.m_pStackTop[-1].nCode(), kTypeString);
  context.Pop();
  ASSERT_TRUE(PushElementByDescriptor(&context, 3, false));
  EXPECT_EQ(pPopObject(), formObject);
  EXPECT_FALSE(PushElementByDescriptor(&context, 4, true));
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrNoVariableOfName));
}

TEST_F(ElementsByNumberTest, FieldsOfTheCurrentWindow) {
  struct SCase {
    SElement* pWindow;
    int32_t nField;
    IVariable* pExpected;
    int32_t nError;
    const char16_t* pszLine;
  };
  const SCase cases[] = {
      {nullptr, 1, mainFieldObject, 0, nullptr},  // no current window: the main window's field, kind 40
      {&form, 1, cellObject, 0, nullptr},         // kind 2: the object it holds
      {&form, 2, nullptr, kErrNoParentField, u"Champ : 2"},
      {&form, 5, nullptr, kErrNoVariableOfName, nullptr},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nField);
    context.m_clError.Reset();
    context.m_pWindowElement = c.pWindow;
    IVariable* pObject = pCurrentFieldObject(&context, c.nField);
    EXPECT_EQ(pObject, c.pExpected);
    if (pObject) pObject->Release();
    EXPECT_EQ(context.m_clError.bIsError(), c.nError != 0);
    EXPECT_EQ(context.m_clError.nCode, c.nError);
    if (c.pszLine) {
      EXPECT_NE(FullText(context.m_clError).find(c.pszLine), std::u16string::npos);
    }
  }
  context.m_pWindowElement = nullptr;
}

}  // namespace
