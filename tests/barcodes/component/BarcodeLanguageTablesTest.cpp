// The language elements of kp200barc.so as the machine reads them: the
// counts and records InfoComposante hands out, and the handlers of the
// function table run with the library object the component makes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "barcodes/language/BarcodeElementTables.h"
#include "barcodes/language/BarcodeFunctions.h"
#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "platform/Modules.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "vm/startup/components/ComponentManager.h"

namespace {

constexpr uint32_t kBarcodeComponent = 40;
using barcodes::BarcodeElementRecord;
using barcodes::BarcodeHandler;
using barcodes::BarcodeSyntax;

// The library object outlives the barcode that caused the load: SetUp creates a barcode, binds the
// exports, releases it and keeps the library for the handlers to run with.
class BarcodeLanguageTables : public MachineComponentManagerTest {
 protected:
  void SetUp() override {
    MachineComponentManagerTest::SetUp();
    CXError error;
    // This request is what loads the component; the module lookup below depends on it.
    void* barcode = m_manager->pclCreateObject(1, kBarcodeComponent, u"CodeBarre", &error);
    ASSERT_NE(barcode, nullptr);
    platform::ModuleHandle module = m_manager->hGetLoadedModule(kBarcodeComponent);
    m_info = reinterpret_cast<uintptr_t (*)(uint32_t, uint32_t)>(platform::GetModuleExport(module, "InfoComposante"));
    auto query = reinterpret_cast<void* (*)(uint32_t)>(platform::GetModuleExport(module, "pQueryProxy"));
    ASSERT_NE(m_info, nullptr);
    ASSERT_NE(query, nullptr);
    reinterpret_cast<void (*)(void*)>(platform::GetModuleExport(module, "Release"))(barcode);
    m_library = static_cast<CComponentBase*>(query(60));
    ASSERT_NE(m_library, nullptr);
  }
  void TearDown() override {
    // SetUp can stop at a failed assertion before the library is set, hence the test for null. The
    // library goes before the base class takes the machine down, while its code is still loaded.
    if (m_library) m_library->Destroy(1);
    MachineComponentManagerTest::TearDown();
  }
  const BarcodeElementRecord* Functions() const {
    return reinterpret_cast<const BarcodeElementRecord*>(m_info(33, 0));
  }
  // Runs a syntax's handler with one pointer per argument and answers the
  // message the library's error object took.
  std::string Run(uint32_t function, uint32_t syntax, void** arguments) const {
    // Both indexes start at 0, while the records number themselves from 1: Run(2, 1, ...) takes
    // the second syntax of function number 3.
    const auto* syntaxes = reinterpret_cast<const BarcodeSyntax*>(Functions()[function].word28);
    auto handler = reinterpret_cast<BarcodeHandler>(syntaxes[syntax].handler);
    EXPECT_NE(handler, nullptr);
    // The error object is shared by every run, so it is cleared first; otherwise a handler that
    // succeeds would seem to raise the previous message.
    m_library->pGetError()->Reset();
    handler(nullptr, m_library, arguments);
    const char16_t* message = m_library->pGetError()->pszMessage;
    // No message gives an empty string, which is how the tests recognise a call that was accepted.
    return message ? Utf16ToUtf8(message) : std::string();
  }

  uintptr_t (*m_info)(uint32_t, uint32_t) = nullptr;
  CComponentBase* m_library = nullptr;
};

TEST_F(BarcodeLanguageTables, CountsAndRecordsAreThoseTheMachineReads) {
  EXPECT_EQ(m_info(0, 0), 13u);
  EXPECT_EQ(m_info(1, 0), 40u);
  EXPECT_EQ(m_info(2, 0), 79u);
  EXPECT_EQ(m_info(3, 0), 1u);
  // 52 is the number of constants, so the last row checked below, at 51, is the end of their
  // table. The 3 after it is the number of functions.
  EXPECT_EQ(m_info(24, 0), 52u);
  EXPECT_EQ(m_info(34, 0), 3u);
  EXPECT_NE(m_info(40, 0), 0u);
  EXPECT_GT(m_info(41, 0), 0u);
  EXPECT_EQ(m_info(42, 0), 0u);
  const BarcodeElementRecord* functions = Functions();
  ASSERT_NE(functions, nullptr);
  const uint32_t ids[] = {0x03280000, 0x01280001, 0x03280002};
  const uint32_t flags[] = {0xc122821c, 0xc0228000, 0xc0228000};
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(functions[i].number, i + 1);
    EXPECT_EQ(functions[i].id, ids[i]);
    EXPECT_EQ(functions[i].flags, flags[i]);
    EXPECT_EQ(functions[i].word20, 1u);
  }
  const auto* read = reinterpret_cast<const BarcodeSyntax*>(functions[1].word28);
  EXPECT_EQ(read[0].parameterCount, 1u);
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(read[0].signature)[1], 31u);

  const auto* constants = reinterpret_cast<const BarcodeElementRecord*>(m_info(23, 0));
  ASSERT_NE(constants, nullptr);
  struct Row {
    uint32_t at, identifier, value, flags;
  };
  const Row rows[] = {{0, 0x4e, 1, 0x01000010},      {13, 0x4a, 22, 0x01000010},  {23, 0x1d, 0x200000, 0x01000011},
                      {35, 0xea2, 23, 0x01000010},   {50, 0x1028, 0x100, 0x10}, {51, 0x12d1, 0, 0x01000010}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.at);
    // Constants continue the numbering after the three functions: index 0 has number 4 and index
    // 51 has number 55.
    EXPECT_EQ(constants[row.at].number, row.at + 4);
    EXPECT_EQ(constants[row.at].word4, row.identifier);
    EXPECT_EQ(constants[row.at].id, row.value);
    EXPECT_EQ(constants[row.at].flags, row.flags);
    EXPECT_EQ(constants[row.at].word28, 0x828u);
  }
}

TEST_F(BarcodeLanguageTables, CheckDigitRefusalsRaiseTheirMessages) {
  int32_t type = 23;
  const char16_t* text = u"400638133393";
  // The array holds the addresses of the variables, so changing the type between runs is enough
  // and the array is not rebuilt. The text argument is a pointer to the string pointer.
  void* arguments[] = {&type, &text};
  EXPECT_EQ(Run(2, 1, arguments), "Barcodes of type 23 have no check digit.");
  type = 21;
  EXPECT_EQ(Run(2, 1, arguments), "Barcodes of type 21 have no check digit.");
  type = 7;
  // An unknown type gives two lines, the function's own message and then the barcode's reason.
  // Types 21 and 23 are known and get a message naming the type instead.
  EXPECT_EQ(Run(2, 1, arguments), "The check digit could not be computed.\r\nUnknown barcode type.");
  type = 3;
  EXPECT_EQ(Run(2, 1, arguments), "");
  int32_t options = 0;
  void* withOptions[] = {&type, &text, &options};
  // Syntax 2 takes the options as a third argument, and with options of 0 it accepts the same text
  // and type as syntax 1.
  EXPECT_EQ(Run(2, 2, withOptions), "");
}

TEST_F(BarcodeLanguageTables, TheConstructorIsNotAvailable) {
  // No argument array is passed, so the handler has to refuse without reading an argument.
  EXPECT_EQ(Run(0, 0, nullptr), "The function cbCreate is not available in this version.");
}

}  // namespace
