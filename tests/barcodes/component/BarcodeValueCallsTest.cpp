// CodeBarres values crossing the calls of kp200barc.so's functions: the
// machine's dictionary registers the component's type, the reader's
// handler hands back a value that the result slot holds as an instance of
// the type's class, its properties read through the property records, and
// the check digit's value syntax takes the instance as its argument.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "platform/Modules.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/componenttypes/ComponentPropertyAccessor.h"
#include "vm/interpreter/componenttypes/ComponentTypeCalls.h"
#include "vm/interpreter/componenttypes/ComponentTypeClasses.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/types/state/StackEntry.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/types/dictionary/ComponentRecord.h"
#include "vm/types/dictionary/LanguageDictionary.h"
#include "tests/vm/variables/NoComponents.h"
#include "vm/variables/model/ComponentElementTable.h"

namespace {

// Calls the component's functions against a real execution context and follows a value through the
// machine's own classes. SetUp builds a chain in which each link needs the one before: module,
// library, component record, dictionary, element table, and finally the context that points at the
// table. A handler leaves its value in a result slot, and the instance in that slot is then read
// and written by property name. Results and slots belong to the tests, which clear them with the
// same context.
constexpr uint32_t kBarcodeComponent = 40;
constexpr uint32_t kCodeBarres = 0x1006f;
using Handler = void (*)(CElementCallRecord*, CComponentBase*, void**);

// The loaded library as the dictionary registers it.
class CLoadedBarcodes final : public IComponentRecord {
 public:
  explicit CLoadedBarcodes(InfoComposanteFn info) : m_info(info) {}
  int32_t nComponentNumber() noexcept override { return int32_t(kBarcodeComponent); }
  InfoComposanteFn pInfoComposante() noexcept override { return m_info; }
  // With no execution function, the registration has to get the type from InfoComposante's answers
  // alone.
  ExecutionFn pExecution() noexcept override { return nullptr; }

 private:
  InfoComposanteFn m_info;
};

class BarcodeValueCalls : public MachineComponentManagerTest {
 protected:
  void SetUp() override {
    MachineComponentManagerTest::SetUp();
    CXError error;
    void* barcode = m_manager->pclCreateObject(1, kBarcodeComponent, u"CodeBarre", &error);
    ASSERT_NE(barcode, nullptr);
    platform::ModuleHandle module = m_manager->hGetLoadedModule(kBarcodeComponent);
    reinterpret_cast<void (*)(void*)>(platform::GetModuleExport(module, "Release"))(barcode);
    m_info = reinterpret_cast<InfoComposanteFn>(platform::GetModuleExport(module, "InfoComposante"));
    auto query = reinterpret_cast<void* (*)(uint32_t)>(platform::GetModuleExport(module, "pQueryProxy"));
    ASSERT_TRUE(m_info && query);
    m_library = static_cast<CComponentBase*>(query(60));
    ASSERT_NE(m_library, nullptr);
    m_record = std::make_unique<CLoadedBarcodes>(m_info);
    // The record is passed by reference. It lives in a member declared before m_dictionary, so it
    // is destroyed after the dictionary.
    ASSERT_TRUE(m_dictionary.bRegisterComponent(*m_record, true, nullptr));
    m_table = std::make_unique<CComponentElementTable>(m_components, &m_dictionary, 0);
    h.context.m_pElementTable = m_table.get();
  }
  void TearDown() override {
    // The table is destroyed before the harness, which is the first member declared. Left in
    // place, this pointer would dangle while the context is taken down.
    h.context.m_pElementTable = nullptr;
    h.context.m_pCurrentElementCall = nullptr;
    // TearDown also runs when an assertion has ended SetUp early, and the library may then still
    // be null.
    if (m_library) m_library->Destroy(1);
    MachineComponentManagerTest::TearDown();
  }
  Handler SyntaxHandler(uint32_t function, uint32_t syntax) const {
    const auto* functions = reinterpret_cast<const uintptr_t*>(m_info(33, 0));
    // Function entries are 8 words wide with the address of the syntaxes in word 7; syntax entries
    // are 6 words wide with the handler in word 0. Function 1, syntax 0 therefore reads
    // functions[15] and then syntaxes[0].
    const auto* syntaxes = reinterpret_cast<const uintptr_t*>(functions[function * 8 + 7]);
    return reinterpret_cast<Handler>(syntaxes[syntax * 6]);
  }
  // Runs a handler as the machine's call does: the call record is the
  // running one and the result slot lies below the arguments' slots.
  CStackEntry Call(uint32_t function, uint32_t syntax, void** arguments, uint32_t count) {
    // The record lives on this function's own stack, so the context must stop pointing at it
    // before the return.
    CElementCallRecord call{&h.context, kBarcodeComponent, function, syntax, count, 0, 0};
    h.context.m_pCurrentElementCall = &call;
    CStackEntry* top = h.context.m_pStackTop;
    // One slot more than there are arguments is emptied. With count 1, top[0] takes the result,
    // top[1] stands for the argument and the stack top moves to top + 2. The handler gets its
    // arguments through the pointer array; the argument slots stay empty.
    for (uint32_t i = 0; i <= count; ++i) top[i].SetEmpty();
    h.context.m_pStackTop = top + count + 1;
    // After this reset, ErrorMessage speaks of this call alone.
    m_library->pGetError()->Reset();
    SyntaxHandler(function, syntax)(&call, m_library, arguments);
    h.context.m_pStackTop = top;
    h.context.m_pCurrentElementCall = nullptr;
    CStackEntry result{};
    result.SetEmpty();
    // The result is duplicated before top[0] is cleared, so that the caller's entry still holds
    // the instance afterwards. The caller has to clear that entry.
    result.Duplicate(top[0]);
    top[0].Clear(&h.context);
    return result;
  }
  CTypedValue Read(CInstance* instance, const char16_t* name) {
    CXError error;
    CComponentPropertyAccessor* accessor = CComponentPropertyAccessor::pNew(instance, name, &error);
    CTypedValue value;
    EXPECT_NE(accessor, nullptr) << Utf16ToUtf8(name);
    // An unknown name is reported as a failure and gives a default value, so the test goes on
    // without a null accessor.
    if (!accessor) return value;
    CStackEntry out{};
    out.SetEmpty();
    EXPECT_TRUE(accessor->bGetPropriete(&out, &h.context, &error, 0)) << error.nCode;
    out.bGetValueInto(&value, 0, &h.context, &error);
    out.Clear(&h.context);
    accessor->Release();
    return value;
  }
  int32_t ReadInt(CInstance* instance, const char16_t* name) {
    int32_t word = 0;
    Read(instance, name).nGetInt32(&word);
    return word;
  }
  std::string ReadText(CInstance* instance, const char16_t* name) {
    const char16_t* text = nullptr;
    CTypedValue value = Read(instance, name);
    // A failed read gives "?", which keeps it apart from a text that is really empty.
    return value.nGetTextW(&text) == 0 && text ? Utf16ToUtf8(text) : std::string("?");
  }
  void Write(CInstance* instance, const char16_t* name, const CStackEntry& value) {
    CXError error;
    CComponentPropertyAccessor* accessor = CComponentPropertyAccessor::pNew(instance, name, &error);
    // A fatal assertion in a helper leaves the helper, not the test that called it.
    ASSERT_NE(accessor, nullptr);
    EXPECT_TRUE(accessor->bSetPropriete(value, &h.context, &error, 0)) << error.nCode;
    accessor->Release();
  }
  std::string ErrorMessage() const {
    const char16_t* message = m_library->pGetError()->pszMessage;
    return message ? Utf16ToUtf8(message) : std::string();
  }

  CInterpreterHarness h;
  InfoComposanteFn m_info = nullptr;
  CComponentBase* m_library = nullptr;
  std::unique_ptr<CLoadedBarcodes> m_record;
  CLanguageDictionary m_dictionary;
  CNoComponents m_components;
  std::unique_ptr<CComponentElementTable> m_table;
};

TEST_F(BarcodeValueCalls, TheReaderHandsBackAValueWhosePropertiesRead) {
  CTypedValue image;
  // The device root must be set before the call, which names the image by a path that starts with
  // a backslash.
  setenv("KP_DEVICE_ROOT", KP_SOURCE_DIR "/tests/language/fixtures", 1);
  image.SetString(u"\\greeting-qr.png");
  void* arguments[] = {&image};
  CStackEntry result = Call(1, 0, arguments, 1);
  // The instance is borrowed from result, which is therefore cleared at the very end of the test.
  CInstance* instance = result.pGetInstance();
  ASSERT_NE(instance, nullptr) << ErrorMessage();
  ASSERT_NE(pComponentTypeOfInstance(instance), nullptr);
  EXPECT_EQ(ReadInt(instance, u"Type"), 23);
  EXPECT_EQ(ReadInt(instance, u"ContentKind"), 1);
  EXPECT_EQ(ReadText(instance, u"Text"), "Bonjour, QR");
  EXPECT_EQ(ReadText(instance, u"Content"), "Bonjour, QR");
  EXPECT_EQ(ErrorMessage(), "");

  // The value syntax of the check digit takes the instance's object.
  CXError error;
  void* value = nullptr;
  ASSERT_TRUE(bComponentTypeArgument(&h.context, kBarcodeComponent, kCodeBarres, result, &value, &error));
  ASSERT_NE(value, nullptr);
  // What bComponentTypeArgument delivers is already in the form the handler expects, so it goes in
  // as it is, without taking its address.
  void* checkArguments[] = {value};
  CStackEntry refused = Call(2, 0, checkArguments, 1);
  EXPECT_EQ(ErrorMessage(), "Barcodes of type 23 have no check digit.");
  // A refused call still has a result entry that must be cleared.
  refused.Clear(&h.context);
  CStackEntry number{};
  number.SetInt32(3);
  Write(instance, u"Type", number);
  CRefString digits;
  digits.nAssignWide(u"400638133393", 12);
  CStackEntry text{};
  text.SetEmpty();
  text.SetString(digits);
  Write(instance, u"Content", text);
  text.Clear(&h.context);
  // The argument was obtained before the two writes and is used again unchanged, so the new type
  // and content are seen only if argument and instance share one object. For 400638133393 the
  // digits in odd places add up to 20 and those in even places to 23; 20 + 3 x 23 = 89, and 1 is
  // missing to 90.
  CStackEntry digit = Call(2, 0, checkArguments, 1);
  EXPECT_EQ(ErrorMessage(), "");
  CTypedValue digitValue;
  ASSERT_TRUE(digit.bGetValueInto(&digitValue, 0, &h.context, &error));
  const char16_t* digitText = nullptr;
  ASSERT_EQ(digitValue.nGetTextW(&digitText), 0);
  EXPECT_EQ(Utf16ToUtf8(digitText), "1");
  digit.Clear(&h.context);
  result.Clear(&h.context);
}

// The function that makes a value is not available: message 32, and an
// empty value all the same; an image that does not load gives an empty
// value.
TEST_F(BarcodeValueCalls, AnEmptyValueComesBackWhenThereIsNothingToRead) {
  // With no arguments, just the result slot is set up, and the null array has nothing to deliver.
  CStackEntry made = Call(0, 0, nullptr, 0);
  EXPECT_EQ(ErrorMessage(), "The function cbCreate is not available in this version.");
  ASSERT_NE(made.pGetInstance(), nullptr);
  EXPECT_EQ(ReadInt(made.pGetInstance(), u"Type"), 0);
  EXPECT_EQ(ReadInt(made.pGetInstance(), u"ErrorCorrectionLevel"), -1);
  made.Clear(&h.context);

  CTypedValue image;
  image.SetString(u"/no/such/image.png");
  void* arguments[] = {&image};
  CStackEntry empty = Call(1, 0, arguments, 1);
  ASSERT_NE(empty.pGetInstance(), nullptr);
  // An empty string proves that the property was read, since a failed read would give "?".
  EXPECT_EQ(ReadText(empty.pGetInstance(), u"Text"), "");
  empty.Clear(&h.context);
}

}  // namespace
