// The conversions' element services over the library's windows: a window
// attached to a machine context, its fields found by name through the
// library's gate, an image field's drawing destination taken as a member
// parameter, and the machine's own variables counted beside the library's
// companions, every reference given back.
#include <gtest/gtest.h>

#include <string>

#include "common/component/ComponentManager.h"
#include "common/component/DrawingInterfaces.h"
#include "common/component/LanguageCompanion.h"
#include "common/component/ObjGate.h"
#include "common/component/CompanionReferences.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "controls/objectmodel/component/ComponentTables.h"
#include "controls/objectmodel/gate/LanguageProxy.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/image/ImageField.h"
#include "controls/windows/events/WindowAttachment.h"
#include "tests/controls/windows/events/LibraryGateManager.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tools/fixturekit/AppearanceRecordWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "vm/builtins/propertynodes/ControlPropertyTable.h"
#include "vm/code/conversions/ElementServices.h"
#include "vm/code/conversions/ParameterConversions.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/elements/services/ControlConversionServices.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/variables/model/StringObject.h"

namespace {

using namespace windowfixtures;

// The upper half of the word is the member's number and the lower 16 bits are the declared type,
// 0x7C being 124. In the same way 0x2007C, used further down, asks for member 2 of that type.
constexpr uint32_t kDrawingDestination = 0x1007C;  // member 1 of declared type 124

class ConversionServices : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    CXError error;
    // Static, so one manager serves all tests of this fixture and is still there after each of
    // them has given up its use of the gate.
    static GateManager manager;  // the application keeps it
    ASSERT_TRUE(bInitObjGate(&manager, &error));
    ASSERT_TRUE(bInstallControlPropertyTable(nControlsInfo));
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.base.name = u"WIN_Card";
    spec.fieldList = ListOf({Entry(CEdit::kControlType, u"EDT_Name", fixture::EditPart({})),
                             Entry(CImageField::kControlType, u"IMG_Draw", fixture::PlainImagePart())});
    card_ = Loaded(spec);
    ASSERT_TRUE(card_ && Open(card_, false));
    edit_ = dynamic_cast<CEdit*>(card_->pFindField(u"EDT_Name"));
    image_ = dynamic_cast<CImageField*>(card_->pFindField(u"IMG_Draw"));
    ASSERT_TRUE(edit_ && image_);
    // The counts are taken before the window is attached, so a reference that attaching or a test
    // leaves on a field shows up as a difference.
    editReferences_ = edit_->nReferenceCount();
    imageReferences_ = image_->nReferenceCount();
    // The context is stored in the window first, because attaching is handed only the window and
    // has to find the machine through it.
    card_->pCodeContext = static_cast<IExecContext*>(&machine_);
    AttachWindowToCode(*card_);
  }
  // Undoes SetUp backwards: the window is detached while it still has its context, the gate is
  // given up next, and the windows go last. card_ is null when SetUp stopped before loading it.
  void TearDown() override {
    if (card_) {
      DetachWindowFromCode(*card_);
      card_->pCodeContext = nullptr;
    }
    ReleaseObjGateUse();
    WindowOpening::TearDown();
  }
  static Bytes Entry(uint32_t kind, const std::u16string& name, const Bytes& part) {
    fixture::FieldRecordSpec spec;
    spec.kind = kind;
    spec.base.name = name;
    // The image test expects a drawing destination of exactly this size.
    spec.base.width = 100, spec.base.height = 60;
    spec.appearance = fixture::DefaultAppearanceRecord(kind);
    spec.kindPart = part;
    return fixture::FieldRecord(spec);
  }
  void ExpectReferencesGivenBack() {
    EXPECT_EQ(edit_->nReferenceCount(), editReferences_);
    EXPECT_EQ(image_->nReferenceCount(), imageReferences_);
  }
  // The slot of a text prepared for a parameter of the kind word.
  int Prepare(CStackEntry* slot, const char16_t* text, uint32_t kindWord) {
    CRefString name;
    name.nAssignWide(text, -1);
    slot->SetString(name, kTypeString);
    // Cleared before the conversion, so an error seen afterwards comes from this call and not from
    // the case before it.
    machine_.m_clError.Reset();
    // The cast keeps the declared type, 124 for 0x1007C, while the full word is passed beside it
    // and still carries the member number.
    return nPrepareParameter(&machine_, slot, uint16_t(kindWord), kindWord, 0, 0, nullptr, &machine_.m_clError);
  }

  IElementServices& services_ = ElementServices();
  CExecContext machine_;
  CWindow* card_ = nullptr;
  CEdit* edit_ = nullptr;
  CImageField* image_ = nullptr;
  uint32_t editReferences_ = 0, imageReferences_ = 0;
};

TEST_F(ConversionServices, TheLibrarysServicesAreInstalledWhenTheMachineLoads) {
  EXPECT_EQ(&services_, &ControlConversionServices());
}

TEST_F(ConversionServices, ElementsAreFoundByNameAsTheWindowsCodeSeesThem) {
  struct Case {
    const char16_t* name;
    const char16_t* found;  // its name; null when nothing is found
    // Zero stands for a name that is not found and is not compared; a window answers kind 1.
    int32_t kind;
  } const cases[] = {
      {u"IMG_Draw", u"IMG_Draw", int32_t(CImageField::kControlType)},
      {u"EDT_Name", u"EDT_Name", int32_t(CEdit::kControlType)},
      {u"WIN_Card", u"WIN_Card", 1},
      {u"WIN_Card.EDT_Name", u"EDT_Name", int32_t(CEdit::kControlType)},
      {u"IMG_Missing", nullptr, 0},
      {u"WIN_Card.IMG_Missing", nullptr, 0},
  };
  for (const Case& c : cases) {
    const std::u16string_view name(c.name);
    const size_t dot = name.find(u'.');
    void* element = nullptr;
    // A name without a dot is looked up from the attached window. One with a dot is split there:
    // for WIN_Card.EDT_Name the dot is at 8, so the first 8 characters name the window and the
    // text from 9 on the field.
    if (dot == std::u16string_view::npos) {
      element = services_.pFindFromWindow(&machine_, machine_.m_pWindowElement, name);
    } else {
      void* window = services_.pFindOpenWindow(&machine_, name.substr(0, dot));
      ASSERT_NE(window, nullptr);
      element = services_.pFindChild(window, name.substr(dot + 1));
      // The window is given back before the field is used, so the field found in it has to hold a
      // reference of its own.
      services_.Release(window);
    }
    const std::string what(name.begin(), name.end());
    // Compares found with expected in both directions, and stops the test before a null element
    // can be used.
    ASSERT_EQ(element != nullptr, c.found != nullptr) << what;
    if (!element) continue;
    EXPECT_EQ(std::u16string(services_.pszElementName(element)), c.found) << what;
    if (c.kind) {
      EXPECT_EQ(services_.nElementKind(element), c.kind) << what;
    }
    services_.Release(element);
  }
  EXPECT_EQ(services_.pFindOpenWindow(&machine_, u"EDT_Name"), nullptr) << "a field is no open window";
  ExpectReferencesGivenBack();
}

TEST_F(ConversionServices, AnImageFieldNamedForAMemberParameterGivesItsDrawingDestination) {
  CStackEntry slot{};
  // The conversion replaces the text in the slot itself: the entry goes in as a string and comes
  // out as an element member holding the destination.
  ASSERT_EQ(Prepare(&slot, u"IMG_Draw", kDrawingDestination), kPrepareReady) << machine_.m_clError.nCode;
  ASSERT_EQ(slot.nKind(), kSlotElementMember);
  auto* destination = static_cast<IDrawingDestination*>(slot.pPointer());
  // Asking the field directly leaves no reference behind, as the counts below show. The
  // companion's pMember in the last test hands one out that must be released.
  ASSERT_EQ(destination, image_->pMember(CImageField::kDrawingMember));
  EXPECT_EQ(destination->nWidth(), 100);
  EXPECT_EQ(destination->nHeight(), 60);
  CStackEntry copy{};
  // The copy is cleared first and the original after it. Each has to own its reference: a shared
  // one would be given back twice, a forgotten one would leave the count too high.
  copy.Duplicate(slot);
  copy.Clear(&machine_);
  slot.Clear(&machine_);
  ExpectReferencesGivenBack();

  // Names that give no destination: nothing has the name, a field with no
  // member of that number, an image's member of another number.
  struct Refused {
    const char16_t* name;
    uint32_t kindWord;
  } const refused[] = {{u"IMG_Missing", kDrawingDestination}, {u"EDT_Name", kDrawingDestination},
                       {u"IMG_Draw", 0x2007C}, {u"WIN_Card", kDrawingDestination}};
  for (const Refused& r : refused) {
    CStackEntry text{};
    EXPECT_EQ(Prepare(&text, r.name, r.kindWord), kPrepareFailed)
        << std::string(r.name, r.name + std::char_traits<char16_t>::length(r.name));
    EXPECT_TRUE(machine_.m_clError.bIsError());
    // A failed preparation leaves the slot to the caller, so it is cleared here as well.
    text.Clear(&machine_);
  }
  ExpectReferencesGivenBack();
}

TEST_F(ConversionServices, AFieldGivesItsValueObjectAndText) {
  edit_->SetControlText(u"Ann", false);
  void* element = services_.pFindFromWindow(&machine_, machine_.m_pWindowElement, u"EDT_Name");
  ASSERT_NE(element, nullptr);
  CRefString text;
  ASSERT_TRUE(services_.bElementText(element, &text));
  EXPECT_EQ(std::u16string(text.pszGet(), text.nWideLength()), u"Ann");
  // The value object comes with a reference separate from the element's. It goes back through
  // ReleaseObject, the element through Release.
  auto* object = static_cast<IVariable*>(services_.pValueObject(element));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(std::u16string(object->pszGetName()), u"EDT_Name");
  services_.ReleaseObject(object);
  // The edit field has no member of this number, so the answer is null and there is nothing to
  // release.
  EXPECT_EQ(services_.pElementMember(element, CImageField::kDrawingMember), nullptr);
  services_.Release(element);
  ExpectReferencesGivenBack();
}

// The machine's variables go through the same counting as the library's
// companions (the object of a holder is an element as well): each is
// counted its own way.
TEST_F(ConversionServices, TheMachinesVariablesAreCountedBesideTheLibrarysElements) {
  CRefString text;
  text.nAssignWide(u"free", -1);
  IVariable* variable = CTextValueObject::pCopyOf(text, kTypeString);
  ASSERT_NE(variable, nullptr);
  // The variable starts with 1 reference; the two calls make it 3, whichever of them is used.
  // Release then answers 2, ReleaseObject leaves 1, and the last Release frees it.
  services_.AddRef(variable);
  services_.AddRefObject(variable);
  EXPECT_EQ(variable->Release(), 2);
  services_.ReleaseObject(variable);
  EXPECT_EQ(services_.nElementKind(variable), 0) << "a variable is no control";
  EXPECT_EQ(services_.pElementMember(variable, CImageField::kDrawingMember), nullptr);
  EXPECT_EQ(services_.pFindChild(variable, u"EDT_Name"), nullptr);
  services_.Release(variable);  // the last reference: ASan sees it freed once

  void* window = machine_.m_pWindowElement;
  const uint32_t windowReferences = card_->nReferenceCount();
  // The element is the window's companion, yet the count that moves is the window's: holding the
  // companion keeps the window alive.
  services_.AddRef(window);
  EXPECT_EQ(card_->nReferenceCount(), windowReferences + 1);
  services_.Release(window);
  EXPECT_EQ(card_->nReferenceCount(), windowReferences);
}

// The gate tells a live companion of the library from any other handle,
// and forgets it once its object is gone; a companion answers its object's
// control type and members.
TEST_F(ConversionServices, TheGateTellsItsLiveCompanionsFromOtherHandles) {
  IObjGate* gate = BoundObjGate();
  ASSERT_NE(gate, nullptr);
  void* element = services_.pFindFromWindow(&machine_, machine_.m_pWindowElement, u"IMG_Draw");
  ASSERT_NE(element, nullptr);
  EXPECT_TRUE(gate->bIsCompanion(element));
  EXPECT_TRUE(gate->bIsCompanion(machine_.m_pWindowElement));
  // An address with no companion behind it has to be told apart without being treated as one.
  int other = 0;
  EXPECT_FALSE(gate->bIsCompanion(&other));
  EXPECT_FALSE(gate->bIsCompanion(static_cast<ILanguageObject*>(image_))) << "an object is not its companion";
  EXPECT_FALSE(gate->bIsCompanion(nullptr));
  auto* companion = static_cast<ILanguageCompanion*>(element);
  EXPECT_EQ(companion->nControlType(), CImageField::kControlType);
  IDrawingDestination* destination = companion->pMember(CImageField::kDrawingMember);
  ASSERT_NE(destination, nullptr);
  // The same member number that makes the 0x2007C case fail above.
  EXPECT_EQ(companion->pMember(2), nullptr);
  destination->Release();
  services_.Release(element);
  ExpectReferencesGivenBack();

  // A window of its own, its companion made and the window let go.
  fixture::WindowSpec spec = BasicWindow(7125);
  spec.base.name = u"WIN_Short";
  CWindow* window = Loaded(spec);
  ASSERT_NE(window, nullptr);
  // The fixture releases the windows in this list at the end; left there, this one would be
  // released a second time.
  windows.pop_back();  // released here, not by the fixture
  void* gone = gate->pGetObjectCompanion(window);
  ASSERT_NE(gone, nullptr);
  EXPECT_TRUE(gate->bIsCompanion(gone));
  // The companion's reference goes first. While it is held the window stays alive, and the release
  // on the next line would not be the last.
  ReleaseControlElement(gone);
  window->nReleaseReference();
  // The handle is now only an address to look up and must not be used as an object any more.
  EXPECT_FALSE(gate->bIsCompanion(gone)) << "gone with its object";
}

}  // namespace
