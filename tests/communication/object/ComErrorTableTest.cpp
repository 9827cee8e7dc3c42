// The component's error definitions: every number its functions report, the
// message each one shows and its level, as a program reads them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/component/MessageTable.h"
#include "common/component/ModuleInfo.h"
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "communication/component/module/ComModule.h"

namespace {

std::string Text(const char16_t* text) { return text ? Utf16ToUtf8(text) : std::string(); }

TEST(ComErrorTable, EveryRowIsDefinedOnceAndHasItsText) {
  const ModuleInfo* module = ComModuleInfo();
  ASSERT_EQ(module->errorCount, 219u);
  std::set<uint32_t> numbers, messages;
  for (uint32_t i = 0; i < module->errorCount; ++i) {
    const gstErrorDef& row = module->errorTable[i];
    SCOPED_TRACE(row.id);
    EXPECT_TRUE(numbers.insert(row.id).second) << "defined twice";
    EXPECT_TRUE(messages.insert(row.message).second) << "a message shared";
    EXPECT_GE(row.id, 100001u);
    EXPECT_LE(row.id, 101801u);
    EXPECT_EQ(row.shownCode, row.id);
    EXPECT_TRUE(row.level == kErrorLevelWarning || row.level == kErrorLevelError);
    char16_t text[512];
    EXPECT_GT(ComMessageTable().GetText(row.message, text, 512), 0u) << "no text for message " << row.message;
  }
}

struct Reported {
  uint32_t error;
  uint32_t message;
  uint32_t level;
  const char* shown;
};

void Report(CXError& error, uint32_t number, ...) {
  va_list arguments;
  va_start(arguments, number);
  error.SetErrorV(ComModuleInfo(), number, arguments);
  va_end(arguments);
}

const gstErrorDef* Row(uint32_t number) {
  const ModuleInfo* module = ComModuleInfo();
  for (uint32_t i = 0; i < module->errorCount; ++i)
    if (module->errorTable[i].id == number) return &module->errorTable[i];
  return nullptr;
}

TEST(ComErrorTable, ReportedErrorsShowTheirMessageAndLevel) {
  // Each row is reported with the text argument "s1" and the number 0 where
  // its message takes them.
  const Reported rows[] = {
      {100001, 10001, 2, "The Internet session cannot be opened."},
      {100024, 1824, 2, "The socket cannot be closed."},
      {100027, 1570, 2, "The socket is already connected."},
      {100086, 2249, 3, "The socket <s1> does not exist."},
      {100087, 2246, 3, "A socket needs a name."},
      {100112, 2449, 2, "The length to read must be greater than 0."},
      {100254, 3922, 2, "A datagram is limited to 65000 bytes."},
      {101002, 5309, 2, "The secure connection could not be made."},
      {101007, 6980, 2, "The secure connection was renegotiated during a read."},
      {101261, 5532, 2, "The service class <s1> is unknown."},
      {100401, 10401, 2, "No provider serves <s1>."},
      {101757, 11757, 2, "The number of recipients exceeds their list."},
      {101801, 11801, 2, "The text is longer than the 0 characters allowed."},
  };
  for (const Reported& row : rows) {
    SCOPED_TRACE(row.error);
    const gstErrorDef* definition = Row(row.error);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->message, row.message);
    EXPECT_EQ(definition->level, row.level);
    CXError error(ComModuleInfo());
    if (std::string(row.shown).find("s1") != std::string::npos)
      Report(error, row.error, u"s1");
    else
      Report(error, row.error, 0);
    EXPECT_EQ(error.nCode, int32_t(row.error));
    EXPECT_EQ(error.nLevel, row.level);
    EXPECT_EQ(Text(error.pszMessage), row.shown);
  }
}

TEST(ComErrorTable, NumbersBetweenAndAroundTheRowsAreNotErrors) {
  // 100352 and 101376 are argument codes of the messages, never errors.
  for (uint32_t number : {100000u, 100004u, 100012u, 100352u, 101376u, 101802u}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(Row(number), nullptr);
    CXError error(ComModuleInfo());
    Report(error, number);
    EXPECT_EQ(error.nLevel, kErrorLevelError);
    EXPECT_NE(Text(error.pszDebug).find("<" + std::to_string(number) + ">"), std::string::npos);
  }
}

}  // namespace
