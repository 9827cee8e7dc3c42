// A property of a control named after ".." in source, compiled by the
// run-time compiler and run by the machine: the control is found by its
// bare name through the element services, the property by its name in the
// gate family's properties, and its value read and written through the
// control library's gate. The control library is stood in for by a target
// that keeps its properties and a bound gate.
#include <map>
#include <string>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"
#include "tests/vm/builtins/propertynodes/FakeTargets.h"
#include "tests/vm/types/dictionary/DictionaryFixture.h"
#include "vm/builtins/propertynodes/AccessNodes.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/members/RunTimeNames.h"

namespace {

using namespace dictionary_test;

constexpr int32_t kCaption = 7;
constexpr int32_t kWidth = 11;
constexpr uint16_t kText = 16;
constexpr uint16_t kInteger = 8;

// The gate family's property table: the width an integer, every other
// property a text.
struct GateTable {
  GateTable() {
    for (auto& descriptor : descriptors) descriptor.declaredType = kText;
    descriptors[kWidth].declaredType = kInteger;
    for (int32_t i = 0; i < 16; ++i) descriptors[i].componentId = int16_t(i);
    InstallPropertyTable(kFamilyGate, &table);
  }
  ~GateTable() { InstallPropertyTable(kFamilyGate, nullptr); }
  SNodePropertyDescriptor descriptors[16];
  SPropertyTable table{15, descriptors};
};

// The running window's fields by their names; the object of a field is a
// node of the gate over its target.
class Fields final : public IRunTimeNameServices, public IEventElementServices {
 public:
  explicit Fields(std::map<std::u16string, FakeTarget*> named) : m_named(std::move(named)) {
    InstallRunTimeNameServices(this);
    InstallElementServices(this);
  }
  ~Fields() {
    InstallRunTimeNameServices(nullptr);
    InstallElementServices(nullptr);
  }

  int nFindElement(CExecContext*, const char16_t* pszName, void** ppElement) noexcept override {
    const auto it = m_named.find(pszName);
    if (it == m_named.end()) return 1;
    *ppElement = it->second;
    return 0;
  }
  IVariable* pElementObject(CExecContext*, void* pElement, CXError*) noexcept override {
    auto* pTarget = static_cast<FakeTarget*>(pElement);
    pTarget->AddRef();
    return pNewControlNode(pTarget, 0);
  }
  void ReleaseElement(void*) noexcept override {}
  CExecContext* pElementContext(void*, int32_t) noexcept override { return nullptr; }
  std::u16string ElementFullName(void* pElement) noexcept override {
    return static_cast<FakeTarget*>(pElement)->name;
  }
  int32_t nEventNumber(void*, int32_t) noexcept override { return -1; }
  int32_t nEventNumberOfCode(void*, const std::u16string&) noexcept override { return -1; }
  CCodeEntry* pEventProcedure(CExecContext*, void*, int32_t) noexcept override { return nullptr; }
  const SEventHook* pEventHook(void*, int32_t) noexcept override { return nullptr; }
  uint32_t nElementKind(void*) noexcept override { return 4; }
  void* pParentElement(void*) noexcept override { return nullptr; }
  IVariable* pTabOfElement(CExecContext*, void*, int32_t) noexcept override { return nullptr; }
  IVariable* pExternalObject(CExecContext*, const char16_t*, int32_t) noexcept override { return nullptr; }
  int32_t nProjectNameKind(CExecContext*, const char16_t*) noexcept override { return 0; }
  int32_t nDatabaseNameClass(IDatabaseContext*, const char16_t*) noexcept override { return -1; }
  IVariable* pNewDatabaseElement(IDatabaseContext*, const char16_t*, int32_t) noexcept override { return nullptr; }
  bool bKnowsItem(IDatabaseContext*, const char16_t*, const char16_t*) noexcept override { return false; }
  int32_t nItemData(IDatabaseContext*, const char16_t*, const char16_t*, IVariable**, CXError*) noexcept override {
    return kNameLookupAbsent;
  }
  IVariable* pMakeItemData(IDatabaseContext*, const char16_t*, const char16_t*) noexcept override { return nullptr; }
  IVariable* pNewItemReference(IDatabaseContext*, const char16_t*, const char16_t*) noexcept override {
    return nullptr;
  }

 private:
  std::map<std::u16string, FakeTarget*> m_named;
};

// The text of a target's property, empty when it has none.
std::u16string TextOf(FakeTarget& target, int32_t nId) {
  CTypedValue value;
  const char16_t* text = nullptr;
  if (!target.bReadOwnProperty(nId, &value, nullptr) || value.nGetTextW(&text) != 0 || !text) return {};
  return text;
}

class PropertyRunTest : public CompiledModuleFixture {
 protected:
  void SetUp() override {
    CompiledModuleFixture::SetUp();
    // The running machine, whose registry the nodes ask for property names.
    CVM::Publish(&Machine());
    controls.AddProperty(controls.Names(u"Libellé", u"Caption"), kCaption, {0, 12});
    controls.AddProperty(controls.Names(u"Largeur", u"Width"), kWidth, {0, 12});
    controls.Seal();
    ASSERT_TRUE(Machine().pDictionary()->bRegisterComponent(controls, true, nullptr));
  }
  void TearDown() override {
    CVM::Publish(nullptr);
    CompiledModuleFixture::TearDown();
  }
  // Runs the procedure whose body is the source.
  RunOutcome RunBody(const std::u16string& source) {
    std::u16string message;
    CCodeModule* module = pCompileBody(u"PROC_Caption", source, message);
    EXPECT_NE(module, nullptr) << Utf16ToUtf8(message);
    if (!module) return {};
    const RunOutcome outcome = Run(*module);
    module->Release();
    return outcome;
  }

  FakeComponent controls{1};
  GateTable table;
  BoundFakeGate gate;
  FakeTarget button{u"BTN_OK", kTargetFamilyControl, 1};
  FakeTarget first{u"EDT_1", kTargetFamilyControl, 1}, second{u"EDT_2", kTargetFamilyControl, 1};
  FakeTarget fields{u"ARR_Field", kTargetFamilyControl, 1};
  Fields window{{{u"BTN_OK", &button}, {u"ARR_Field", &fields}}};
};

TEST_F(PropertyRunTest, TheCaptionOfAButtonIsWrittenAndReadByItsName) {
  const RunOutcome outcome =
      RunBody(u"BTN_OK..Libellé = \"Go\"\nRENVOYER BTN_OK..Caption + \"!\"");
  ASSERT_TRUE(outcome.ran);
  EXPECT_EQ(outcome.text, u"Go!");
  EXPECT_EQ(TextOf(button, kCaption), u"Go");
  EXPECT_EQ(button.refs, 1);
}

TEST_F(PropertyRunTest, AWidthIsSteppedAndAddedToInPlace) {
  const RunOutcome outcome =
      RunBody(u"BTN_OK..Largeur = 10\nBTN_OK..Width++\nBTN_OK..Largeur += 5\nRENVOYER BTN_OK..Width");
  ASSERT_TRUE(outcome.ran);
  EXPECT_EQ(outcome.text, u"16");
  CTypedValue width;
  int32_t n = 0;
  ASSERT_TRUE(button.bReadOwnProperty(kWidth, &width, nullptr));
  ASSERT_EQ(width.nGetInt32(&n), 0);
  EXPECT_EQ(n, 16);
}

TEST_F(PropertyRunTest, AnElementOfAListOfFieldsTakesTheProperty) {
  fields.children = {&first, &second};
  const RunOutcome outcome = RunBody(u"ARR_Field[2]..Caption = \"B\"\nRENVOYER ARR_Field[2]..Libellé");
  ASSERT_TRUE(outcome.ran);
  EXPECT_EQ(outcome.text, u"B");
  EXPECT_EQ(TextOf(second, kCaption), u"B");
  EXPECT_EQ(TextOf(first, kCaption), u"");
  EXPECT_EQ(second.refs, 1);
}

TEST_F(PropertyRunTest, APropertyTheFamilyLacksStopsTheCode) {
  EXPECT_FALSE(RunBody(u"RENVOYER BTN_OK..Inconnue").ran);
  EXPECT_EQ(button.refs, 1);
}

}  // namespace
