// Fields named in a window's code: the window attached to a machine
// context, the machine's element services finding its fields through the
// library's gate, the access node over a found field reading and writing
// the field's value, and every reference given back.
#include <gtest/gtest.h>

#include <string>

#include "common/component/ComponentManager.h"
#include "common/component/ObjGate.h"
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/component/ComponentTables.h"
#include "controls/objectmodel/gate/LanguageProxy.h"
#include "controls/standard/edit/Edit.h"
#include "controls/windows/events/WindowAttachment.h"
#include "tests/controls/windows/events/LibraryGateManager.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "vm/builtins/propertynodes/ControlPropertyTable.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/elements/NamedObjectCache.h"
#include "vm/interpreter/members/RunTimeNames.h"
#include "vm/types/variablemodel/IVariable.h"

namespace {

using namespace windowfixtures;

class FieldsByName : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    CXError error;
    static GateManager manager;  // the application keeps it
    ASSERT_TRUE(bInitObjGate(&manager, &error));
    ASSERT_TRUE(bInstallControlPropertyTable(nControlsInfo));
    // Two windows are opened but only the first is attached below, so the tests can tell fields of
    // the code's own window from those of one that is merely open.
    card_ = OpenedWindow(u"WIN_Card", {EditEntry(u"EDT_Name"), FieldEntry(testkinds::kPlainKind, u"NUM_Size")});
    other_ = OpenedWindow(u"WIN_Other", {EditEntry(u"EDT_Town")});
    ASSERT_NE(card_, nullptr);
    ASSERT_NE(other_, nullptr);
    name_ = dynamic_cast<CEdit*>(card_->pFindField(u"EDT_Name"));
    ASSERT_NE(name_, nullptr);
    // Taken before attaching: the window's count is expected to rise by one while it is attached,
    // the field's not at all.
    windowReferences_ = card_->nReferenceCount();
    fieldReferences_ = name_->nReferenceCount();
    card_->pCodeContext = static_cast<IExecContext*>(&machine_);
    AttachWindowToCode(*card_);
  }
  void TearDown() override {
    if (card_) {
      DetachWindowFromCode(*card_);
      card_->pCodeContext = nullptr;
    }
    ReleaseObjGateUse();
    WindowOpening::TearDown();
  }
  // Null when loading or opening fails, so the two checks in SetUp cover both steps.
  CWindow* OpenedWindow(const std::u16string& name, const std::vector<Bytes>& fields) {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.base.name = name;
    spec.fieldList = ListOf(fields);
    CWindow* window = Loaded(spec);
    return window && Open(window, false) ? window : nullptr;
  }
  static Bytes EditEntry(const std::u16string& name) {
    fixture::FieldRecordSpec spec;
    spec.kind = CEdit::kControlType;
    spec.base.name = name;
    spec.base.width = 120, spec.base.height = 24;
    spec.appearance = fixture::DefaultAppearanceRecord(CEdit::kControlType);
    spec.kindPart = fixture::EditPart({});
    return fixture::FieldRecord(spec);
  }
  // The object the machine makes for a name its code uses, with one
  // reference; null when nothing has the name.
  IVariable* Named(const char16_t* name) {
    // Two steps, as the machine does it: the name gives an element, and the element gives the
    // object. The element is released once the object is made, so the object alone keeps the field
    // from then on. A result other than 0 from nFindElement means nothing was found.
    void* element = nullptr;
    if (pElementServices()->nFindElement(&machine_, name, &element) != 0) return nullptr;
    IVariable* object = pRunTimeNameServices()->pElementObject(&machine_, element, &machine_.m_clError);
    pElementServices()->ReleaseElement(element);
    return object;
  }
  // Reads the field's value, not the text on the screen, so both can be checked separately. A
  // value that gives no text comes back as an empty string. The text is copied into the result
  // before the local value goes away.
  std::u16string Text(CField* field) {
    CTypedValue value;
    field->GetProperty1(&value);
    const char16_t* text = nullptr;
    return value.nGetTextW(&text) == 0 && text ? text : u"";
  }

  CExecContext machine_;
  CWindow* card_ = nullptr;
  CWindow* other_ = nullptr;
  CEdit* name_ = nullptr;
  uint32_t windowReferences_ = 0, fieldReferences_ = 0;
};

TEST_F(FieldsByName, TheAttachedWindowIsHeldUntilItIsDetached) {
  EXPECT_EQ(card_->nReferenceCount(), windowReferences_ + 1);
  EXPECT_NE(machine_.m_pWindowElement, nullptr);
  // TearDown detaches the same window again, so a second detach has to do nothing.
  DetachWindowFromCode(*card_);
  EXPECT_EQ(card_->nReferenceCount(), windowReferences_);
  EXPECT_EQ(machine_.m_pWindowElement, nullptr);
  EXPECT_EQ(machine_.m_pCurrentElement, nullptr);
}

TEST_F(FieldsByName, AFieldOfTheWindowIsWrittenAndReadByItsName) {
  IVariable* object = Named(u"EDT_Name");
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(std::u16string(object->pszGetName()), u"EDT_Name");
  CTypedValue ann;
  ann.SetString(u"Ann");
  ASSERT_TRUE(object->bSetTypedValue(ann, &machine_, &machine_.m_clError)) << machine_.m_clError.nCode;
  EXPECT_EQ(Text(name_), u"Ann") << "the edit field stores the text";
  EXPECT_EQ(name_->GetControlText(0), u"Ann") << "and shows it";

  // The field is changed behind the object's back. Reading Bob shows that the object asks the
  // field each time and does not keep the Ann it wrote.
  name_->SetControlText(u"Bob", false);
  CTypedValue read;
  ASSERT_TRUE(object->bGetTypedValue(&read, 0, &machine_, &machine_.m_clError));
  const char16_t* text = nullptr;
  ASSERT_EQ(read.nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text), u"Bob");
  // The object holds the field, so it has to go before the counts are compared.
  object->Release();
  EXPECT_EQ(name_->nReferenceCount(), fieldReferences_) << "the node gave its reference back";
}

// Names that are not a field of the context's window: a window's own
// name, a field of another window by the path through its window, and
// names nothing has.
TEST_F(FieldsByName, NamesOutsideTheWindowsFields) {
  // A field of another window needs its window's name in front: EDT_Town alone is not found.
  // Behind the dot only fields count, so WIN_Card.WIN_Card gives nothing, and neither does a name
  // with an empty part on either side of the dot.
  struct Case {
    const char16_t* name;
    bool found;
  } cases[] = {
      {u"WIN_Other", true},       {u"WIN_Other.EDT_Town", true}, {u"EDT_Town", false},
      {u"EDT_Nam", false},        {u"EDT_Name.", false},         {u"WIN_Card.WIN_Card", false},
      {u"WIN_Card.EDT_Name", true}, {u"", false},                {u".EDT_Name", false},
  };
  for (const Case& entry : cases) {
    IVariable* object = Named(entry.name);
    EXPECT_EQ(object != nullptr, entry.found) << std::string(entry.name, entry.name + std::char_traits<char16_t>::length(entry.name));
    if (object) object->Release();
  }
  EXPECT_EQ(name_->nReferenceCount(), fieldReferences_);
}

// The resolution of a name the code's object references give (kind 0:
// anything): the field's node, and nothing for a name no field has, which
// the reference turns into error 1059.
TEST_F(FieldsByName, TheResolutionOfANameFindsTheFieldAndNothingElse) {
  struct Case {
    const char16_t* name;
    bool found;
  } cases[] = {{u"EDT_Name", true}, {u"EDT_Nope", false}};
  for (const Case& entry : cases) {
    // Starts as null because the object is the only sign of success: the call answers true for the
    // unknown name too, and raises no error on the machine.
    IVariable* object = nullptr;
    ASSERT_TRUE(machine_.bResolveByKind(entry.name, &object, 0, false));
    EXPECT_EQ(object != nullptr, entry.found);
    if (object) object->Release();
  }
  EXPECT_EQ(machine_.m_clError.nLevel, kLevelNone);
  EXPECT_EQ(name_->nReferenceCount(), fieldReferences_);
}

TEST_F(FieldsByName, AfterTheWindowClosesItsFieldsAreNoLongerFound) {
  DetachWindowFromCode(*card_);
  // Without an attached window a bare field name has nowhere to be looked up, although the window
  // is still open. A path through a window's name does not depend on the attachment.
  EXPECT_EQ(Named(u"EDT_Name"), nullptr);
  IVariable* other = Named(u"WIN_Other.EDT_Town");
  ASSERT_NE(other, nullptr) << "the open windows are still found";
  other->Release();
}

// An element the context keeps in its cache of objects found by name.
struct KeptElement final : ICachedElement {
  // The 1 is the test's own reference. The cache's AddRef and Release only move the number, since
  // the element lives on the stack and must not delete itself.
  int references = 1;
  void AddRef() noexcept override { ++references; }
  void Release() noexcept override { --references; }
  int32_t nNameKind(const char16_t*, void*) noexcept override { return 1; }
  void* pWindowOfKind(int32_t) noexcept override { return nullptr; }
  // False lets the cache take the element; the test then sees it counted.
  bool bNotCacheable() noexcept override { return false; }
};

TEST_F(FieldsByName, AFieldThatLeavesTheWindowEmptiesWhatItsCodeFoundByName) {
  KeptElement kept;
  CacheNamedObject(&machine_, &kept, u"EDT_Name", nullptr);
  ASSERT_NE(machine_.m_pNamedObjects, nullptr);
  ASSERT_EQ(machine_.m_pNamedObjects->nCount(), 1u);
  // An extra reference keeps the field alive after the window lets go of it. It is given back at
  // the end, after which name_ is not used again: TearDown works on card_ only.
  name_->nAddReference();
  card_->DetachField(name_);
  // Detaching has to clear the cache; otherwise the code would still reach the departed field
  // through the object kept under its name.
  EXPECT_EQ(machine_.m_pNamedObjects->nCount(), 0u);
  EXPECT_EQ(kept.references, 1) << "the cache gave its reference back";
  EXPECT_EQ(Named(u"EDT_Name"), nullptr) << "the code no longer finds the field";
  name_->nReleaseReference();
}

}  // namespace
