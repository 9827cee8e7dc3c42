// The image component's language functions as the machine calls them: the
// element table of the loaded kp200img.so hands out the handler of a
// syntax, which runs on a real execution context. The functions whose
// reader is not part of this system give their empty answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/startup/run/ManagerElementSource.h"
#include "vm/variables/model/ComponentElementTable.h"

namespace {

constexpr uint32_t kComponent = 25;

class ImageLanguageTest : public MachineComponentManagerTest {
 protected:
  // The base class sets up first, since the source is built on m_vm, and the table is then built
  // on the source.
  void SetUp() override {
    MachineComponentManagerTest::SetUp();
    m_source = std::make_unique<CManagerElementSource>(*m_vm);
    m_table = std::make_unique<CComponentElementTable>(*m_source, nullptr, 0);
  }
  // Teardown runs in reverse, so the table goes before the source it was given.
  void TearDown() override {
    m_table.reset();
    m_source.reset();
    MachineComponentManagerTest::TearDown();
  }

  // Runs the syntax with `count` text slots; the call's result.
  CTypedValue Call(uint32_t element, uint32_t syntax, uint32_t count) {
    CTypedValue result;
    const SElementRecord* record = nullptr;
    CComponentBase* library = nullptr;
    CXError error;
    EXPECT_TRUE(m_table->bFindFunctionEntry(int32_t(kComponent), element, &library, &record, &error)) << error.nCode;
    // EXPECT_TRUE does not end the function, so a failed lookup returns the default value here,
    // before the record is dereferenced and before anything is pushed.
    if (!record) return result;
    const SOverloadEntry& overload = pElementSyntaxes(*record)[syntax];
    EXPECT_NE(overload.handler, 0u);
    if (!overload.handler) return result;
    CExecContext& c = m_harness.context;
    // The empty value reserves the result's slot beneath the arguments.
    EXPECT_TRUE(c.bPushEmpty(nullptr));
    std::vector<void*> block(kArgumentBlockSize, nullptr);
    const char16_t* text = u"\\a.pdf";
    for (uint32_t i = 0; i < count; ++i) {
      EXPECT_TRUE(c.bPushString(text, nullptr));
      // Each block entry points at the local text pointer, not at the characters, so that local
      // must stay alive through the handler call.
      block[i] = &text;
    }
    CElementCallRecord call{&c, kComponent, element, syntax, count, 0, 0};
    reinterpret_cast<ElementHandlerFn>(overload.handler)(&call, library, block.data());
    CXError read;
    // The stack top lies one past the last value: with 3 arguments they sit at -1 to -3 and the
    // result at -4. The cast keeps the negation signed; an unsigned count would wrap to a huge
    // index.
    c.m_pStackTop[-int32_t(count) - 1].bGetValueInto(&result, 0, &c, &read);
    // Arguments and result slot go together, leaving the stack as it was before the call.
    c.PopN(count + 1);
    return result;
  }

  CInterpreterHarness m_harness;
  std::unique_ptr<CManagerElementSource> m_source;
  std::unique_ptr<CComponentElementTable> m_table;
};

TEST_F(ImageLanguageTest, DocumentFunctionsWithoutTheirReaderGiveEmptyAnswers) {
  const struct {
    uint32_t element, syntax, count, type;
    int32_t number;
  } rows[] = {
      {14, 0, 1, kTypeString, 0}, {14, 2, 3, kTypeString, 0}, {15, 0, 1, kTypeInt32, 0},
      {16, 0, 1, kTypeBoolean, 0}, {16, 1, 2, kTypeBoolean, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.element);
    const CTypedValue result = Call(row.element, row.syntax, row.count);
    EXPECT_EQ(result.nType(), row.type);
    if (row.type == kTypeString) {
      // Starting at 1, and the number below at -1, means an answer that was never written cannot
      // pass for an empty one.
      uint32_t size = 1;
      EXPECT_FALSE(IsFailure(result.nGetDataSize(&size)));
      EXPECT_EQ(size, 0u) << "an empty text";
    } else {
      int32_t number = -1;
      result.nGetInt32(&number);
      EXPECT_EQ(number, row.number);
    }
  }
}

}  // namespace
