// The record of the language type CodeBarres as kp200barc.so hands it to
// the machine: its descriptor, its constructor, its property routines
// giving their values to an access record of a real execution context,
// and its copy.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "barcodes/language/BarcodeTypeRecord.h"
#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "platform/Modules.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/types/state/StackEntry.h"
#include "vm/startup/components/ComponentManager.h"

namespace {

// Loads the barcode component through the machine's component manager, asks its InfoComposante
// export for the tables of the language type, and calls the raw function addresses found there.
// SetUp stores the type record that the helpers index and cast, so they depend on it having
// succeeded. A value goes from the constructor through the setters into the object, and comes back
// through a getter, an access record and a stack slot as a CTypedValue. The tests own the values
// they construct and release them.
constexpr uint32_t kBarcodeComponent = 40;
using barcodes::BarcodePropertyRecord;
using barcodes::BarcodeTypeRecord;

class CodeBarresRecord : public MachineComponentManagerTest {
 protected:
  void SetUp() override {
    MachineComponentManagerTest::SetUp();
    CXError error;
    // The object is created to get the module loaded, since hGetLoadedModule looks up a module
    // that the manager already has. It is released at once; the tables read below belong to the
    // module, not to it.
    void* barcode = m_manager->pclCreateObject(1, kBarcodeComponent, u"CodeBarre", &error);
    ASSERT_NE(barcode, nullptr);
    platform::ModuleHandle module = m_manager->hGetLoadedModule(kBarcodeComponent);
    reinterpret_cast<void (*)(void*)>(platform::GetModuleExport(module, "Release"))(barcode);
    auto info = reinterpret_cast<uintptr_t (*)(uint32_t, uint32_t)>(platform::GetModuleExport(module, "InfoComposante"));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info(30, 0), 1u);
    ASSERT_EQ(info(32, 0), 1u);
    // The answers are integers that carry addresses. Selector 31 leads to an array of strings
    // whose first entry is the descriptor; selector 29 leads to an array of words whose word 0 is
    // the address of the type record.
    m_descriptor = reinterpret_cast<const char* const*>(info(31, 0))[0];
    m_registration = reinterpret_cast<const uintptr_t*>(info(29, 0));
    ASSERT_NE(m_registration, nullptr);
    m_type = reinterpret_cast<const BarcodeTypeRecord*>(m_registration[0]);
  }
  const BarcodePropertyRecord& Property(uint32_t number) const {
    const auto* properties = reinterpret_cast<const BarcodePropertyRecord*>(m_type->properties);
    // The records lie in the order of their numbers from 57 on, so 60 is entry 3. The number is
    // not checked: the caller must stay within 57 to 62.
    return properties[number - 57];
  }
  // Word 0 of the constructor table is the address of a function without arguments. The caller
  // must give the result to Release.
  void* Construct() const {
    const auto* entry = reinterpret_cast<const uintptr_t*>(m_type->constructors);
    return reinterpret_cast<barcodes::BarcodeConstructor>(entry[0])();
  }
  // The value a property's getter hands to the access record.
  CTypedValue Read(void* value, uint32_t number) {
    // The getter writes through the access record into this slot, which has to be empty
    // beforehand. The value is taken out into result before Clear empties the slot again.
    CStackEntry slot;
    slot.SetEmpty();
    SAccessRecord access{&slot, 0, &h.context};
    CXError error;
    EXPECT_TRUE(reinterpret_cast<barcodes::BarcodeGetter>(Property(number).getter)(value, &access, &error));
    CTypedValue result;
    slot.bGetValueInto(&result, 0, &h.context, &error);
    slot.Clear(&h.context);
    return result;
  }
  int32_t ReadInt(void* value, uint32_t number) {
    // The status of the conversion is not looked at, so a conversion that writes nothing shows as
    // 0.
    int32_t word = 0;
    Read(value, number).nGetInt32(&word);
    return word;
  }
  void WriteInt(void* value, uint32_t number, int32_t word) {
    // The setter takes the address of the word. What that address must point at depends on the
    // property: an int32_t here, a CTypedValue for 59 and a CRefString for 60.
    EXPECT_TRUE(reinterpret_cast<barcodes::BarcodeSetter>(Property(number).setter)(value, &word, 0, nullptr));
  }
  static void Release(void* value) {
    // The object's address is used unchanged as that of its IValueInterface, so this interface
    // must stand at the very start of the value.
    reinterpret_cast<IValueInterface*>(value)->Release();
  }

  CInterpreterHarness h;
  const char* m_descriptor = nullptr;
  const uintptr_t* m_registration = nullptr;
  const BarcodeTypeRecord* m_type = nullptr;
};

TEST_F(CodeBarresRecord, TheRecordIsTheTypesOwn) {
  EXPECT_STREQ(m_descriptor, "+:040:0:BARC:CodeBarres");
  EXPECT_STREQ(reinterpret_cast<const char*>(m_type->descriptor), m_descriptor);
  EXPECT_EQ(m_type->number, 56u);
  EXPECT_EQ(m_type->flags, 0x61000010u);
  EXPECT_EQ(m_type->flags2, 0x202u);
  EXPECT_EQ(m_type->valueSize, 56u);
  EXPECT_EQ(m_type->constructorCount, 1u);
  EXPECT_EQ(m_type->propertyCount, 6u);
  EXPECT_EQ(m_registration[1], 6u);
  EXPECT_EQ(m_registration[3], 12u);
  EXPECT_EQ(m_registration[5], 20u);
  struct Row {
    uint32_t number, typeCode, flags;
    bool textSetter;
  };
  // The flags of 61 and 62 are those of the others with the top bit added: 0x61000010 + 0x80000000
  // = 0xe1000010.
  const Row rows[] = {{57, 8, 0x61000010, false}, {58, 8, 0x61000010, false}, {59, 73, 0x61000010, false},
                      {60, 16, 0x61000010, true},  {61, 8, 0xe1000010, false}, {62, 8, 0xe1000010, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.number);
    const BarcodePropertyRecord& p = Property(row.number);
    EXPECT_EQ(p.number, row.number);
    EXPECT_EQ(p.typeCode, row.typeCode);
    EXPECT_EQ(p.flags, row.flags);
    EXPECT_EQ(p.marker44, 0x202u);
    EXPECT_NE(p.getter, 0u);
    // Exactly one of the two setters is present: 60 has just the text setter, the others just the
    // plain one.
    EXPECT_EQ(p.setter == 0, row.textSetter);
    EXPECT_EQ(p.textSetter != 0, row.textSetter);
  }
}

TEST_F(CodeBarresRecord, PropertiesReadWhatWasWrittenAndTheCopyTakesThemAll) {
  void* value = Construct();
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(ReadInt(value, 61), -1) << "a new value has no level";
  WriteInt(value, 57, 2);
  WriteInt(value, 58, 23);
  WriteInt(value, 61, 3);
  // 0x10000 needs 17 bits, so it reads back as 0 if the setter, the getter or the copy narrows it
  // to 16.
  WriteInt(value, 62, 0x10000);
  CRefString text;
  text.nAssignWide(u"mailto:a@b.c", 12);
  EXPECT_TRUE(reinterpret_cast<barcodes::BarcodeSetter>(Property(60).textSetter)(value, &text, 0, nullptr));
  CTypedValue content;
  content.SetString(u"a@b.c");
  EXPECT_TRUE(reinterpret_cast<barcodes::BarcodeSetter>(Property(59).setter)(value, &content, 0, nullptr));

  void* copy = Construct();
  ASSERT_NE(copy, nullptr);
  // The destination comes first and the source second. The loop below reads both, which also shows
  // that copying leaves the source as it was.
  EXPECT_TRUE(reinterpret_cast<barcodes::BarcodeCopy>(m_type->copy)(copy, value, nullptr, nullptr));
  for (void* v : {value, copy}) {
    EXPECT_EQ(ReadInt(v, 57), 2);
    EXPECT_EQ(ReadInt(v, 58), 23);
    EXPECT_EQ(ReadInt(v, 61), 3);
    EXPECT_EQ(ReadInt(v, 62), 0x10000);
    const char16_t* read = nullptr;
    // The CTypedValue is kept in a variable, so that it is still alive when the text behind the
    // pointer is compared.
    CTypedValue textRead = Read(v, 60);
    ASSERT_EQ(textRead.nGetTextW(&read), 0);
    EXPECT_EQ(Utf16ToUtf8(read), "mailto:a@b.c");
    CTypedValue contentRead = Read(v, 59);
    ASSERT_EQ(contentRead.nGetTextW(&read), 0);
    EXPECT_EQ(Utf16ToUtf8(read), "a@b.c");
  }
  Release(copy);
  Release(value);
}

// The check digit of a value made by the type's constructor: its type and
// content decide; a value of no CodeBarres is refused.
TEST_F(CodeBarresRecord, TheCheckDigitOfAValueUsesItsTypeAndContent) {
  platform::ModuleHandle module = m_manager->hGetLoadedModule(kBarcodeComponent);
  auto query = reinterpret_cast<void* (*)(uint32_t)>(platform::GetModuleExport(module, "pQueryProxy"));
  auto info = reinterpret_cast<uintptr_t (*)(uint32_t, uint32_t)>(platform::GetModuleExport(module, "InfoComposante"));
  auto* library = static_cast<CComponentBase*>(query(60));
  ASSERT_NE(library, nullptr);
  const auto* functions = reinterpret_cast<const uintptr_t*>(info(33, 0));
  // A function's entry is 8 words wide and its word 7 holds the address of its syntaxes, so
  // function 2 is found at word 23. Word 0 of the syntaxes is the first handler.
  const auto* syntaxes = reinterpret_cast<const uintptr_t*>(functions[2 * 8 + 7]);
  auto handler = reinterpret_cast<void (*)(CElementCallRecord*, CComponentBase*, void**)>(syntaxes[0]);
  ASSERT_NE(handler, nullptr);
  auto message = [&](void* value) {
    // Without the reset, a call that succeeds would still show the message of the call before it.
    library->pGetError()->Reset();
    // The handler takes the address of the variable holding the object, not the object's own
    // address.
    void* arguments[] = {&value};
    handler(nullptr, library, arguments);
    const char16_t* text = library->pGetError()->pszMessage;
    return text ? Utf16ToUtf8(text) : std::string();
  };
  void* value = Construct();
  ASSERT_NE(value, nullptr);
  WriteInt(value, 58, 23);
  CTypedValue content;
  content.SetString(u"x");
  reinterpret_cast<barcodes::BarcodeSetter>(Property(59).setter)(value, &content, 0, nullptr);
  EXPECT_EQ(message(value), "Barcodes of type 23 have no check digit.");
  WriteInt(value, 58, 7);
  EXPECT_EQ(message(value), "The check digit could not be computed.\r\nUnknown barcode type.");
  WriteInt(value, 58, 3);
  content.SetString(u"400638133393");
  reinterpret_cast<barcodes::BarcodeSetter>(Property(59).setter)(value, &content, 0, nullptr);
  EXPECT_EQ(message(value), "");
  content.SetInt32(5);
  reinterpret_cast<barcodes::BarcodeSetter>(Property(59).setter)(value, &content, 0, nullptr);
  EXPECT_EQ(message(value), "The check digit could not be computed.\r\nThe text must hold at least 12 digits (1 given).")
      << "a number is written as its digits";
  // The argument itself is valid here and the object it leads to is null. The message then ends
  // after its first line, with no reason given.
  EXPECT_EQ(message(nullptr), "The check digit could not be computed.");
  Release(value);
  library->Destroy(1);
}

TEST_F(CodeBarresRecord, RoutinesGivenNoObjectDoNothing) {
  int32_t word = 1;
  for (uint32_t number = 57; number <= 62; ++number) {
    SCOPED_TRACE(number);
    const BarcodePropertyRecord& p = Property(number);
    EXPECT_FALSE(reinterpret_cast<barcodes::BarcodeGetter>(p.getter)(nullptr, nullptr, nullptr));
    // Property 60 has no plain setter, so its text setter is tried instead; both are called
    // through the same signature.
    auto setter = reinterpret_cast<barcodes::BarcodeSetter>(p.setter ? p.setter : p.textSetter);
    EXPECT_FALSE(setter(nullptr, &word, 0, nullptr));
  }
  EXPECT_FALSE(reinterpret_cast<barcodes::BarcodeCopy>(m_type->copy)(nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
