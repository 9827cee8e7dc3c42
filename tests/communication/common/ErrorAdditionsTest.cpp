// Errors set by number from the library's definition table, with system
// messages, context lines and nested errors, as the full text shows them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "communication/common/errors/ErrorAdditions.h"
#include "communication/component/module/ComModule.h"

namespace {

// A null text becomes an empty string, so an unset field can be compared like any other.
std::string Text(const char16_t* text) { return text ? Utf16ToUtf8(text) : std::string(); }

// Lets a test pass message arguments directly, since SetErrorV takes a va_list. The table is a
// parameter of its own, so it need not be the one of the module.
void SetByNumber(CXError& error, const gstErrorDef* table, uint32_t count, uint32_t number, ...) {
  va_list arguments;
  va_start(arguments, number);
  SetErrorV(error, ComModuleInfo(), table, count, number, arguments);
  va_end(arguments);
}

// Finds the message number that belongs to an error number, so a test can build its own table from
// messages the module has. The answer is 0 when the number is not defined.
uint32_t MessageOf(uint32_t number) {
  const ModuleInfo* module = ComModuleInfo();
  for (uint32_t i = 0; i < module->errorCount; ++i)
    if (module->errorTable[i].id == number) return module->errorTable[i].message;
  return 0;
}

TEST(ErrorAdditions, SetByNumberFromATable) {
  const ModuleInfo* module = ComModuleInfo();
  CXError error(module);
  SetByNumber(error, module->errorTable, module->errorCount, kComErrSocketNameUsed, u"client");
  EXPECT_EQ(error.nCode, int32_t(kComErrSocketNameUsed));
  EXPECT_EQ(error.nLevel, kErrorLevelError) << "a name in use fails the operation";
  EXPECT_EQ(Text(pGetMessage(error)), "The socket name <client> is already used.");
  // A number the table does not define: level 3, a trace, no number.
  CXError unknown(module);
  SetByNumber(unknown, module->errorTable, module->errorCount, 100004);
  EXPECT_EQ(unknown.nLevel, kErrorLevelError);
  // The unknown number is not stored as the code; it appears only in the debug text.
  EXPECT_EQ(unknown.nCode, 0);
  EXPECT_NE(Text(unknown.pszDebug).find("identifiant <100004>"), std::string::npos);
  // A number defined twice: the first row in table order.
  const gstErrorDef twice[] = {{100500, MessageOf(kComErrTimeOut), 100500, 2},
                               {100500, MessageOf(kComErrNoMemory), 100500, 3}};
  CXError first(module);
  // Both rows match 100500, and message and level must come from the same, first row: the time-out
  // text with level 2.
  SetByNumber(first, twice, 2, 100500);
  EXPECT_EQ(Text(pGetMessage(first)), "The time allowed has passed.");
  EXPECT_EQ(first.nLevel, 2);
  // The result is 1 because the number looked for is greater than the one in the row.
  EXPECT_EQ(nCompareErrorDef(100501, twice[0]), 1);
}

TEST(ErrorAdditions, SettersAndLevels) {
  CXError error(ComModuleInfo());
  EXPECT_EQ(Text(pGetMessage(error)), "") << "a fresh object";
  SetLevel(error, kErrorLevelNone);
  EXPECT_EQ(error.nLevel, kErrorLevelNone) << "the same level does nothing";
  SetCode(error, 100087);
  SetLevel(error, kErrorLevelError);
  SetValue(error, 7);
  SetFlags(error, 3);
  SetContextText1(error, u"Window");
  SetContextText2(error, u"Button");
  // Each new line goes in front of the text so far, so the line added last is read first. CR LF
  // separates them.
  PrependLine(error, u"second");
  PrependLine(error, u"first");
  EXPECT_EQ(Text(pGetMessage(error)), "first\r\nsecond");
  EXPECT_EQ(error.nCode, 100087);
  // The first context text is kept as the position and the second as its owner.
  EXPECT_EQ(Text(error.pszPosition) + "/" + Text(error.pszPositionOwner), "Window/Button");
  SetLevel(error, kErrorLevelNone);
  EXPECT_EQ(error.nCode, 0) << "level 1 empties the object";
  EXPECT_EQ(error.pszMessage, nullptr);
}

TEST(ErrorAdditions, SystemMessages) {
  CXError error(ComModuleInfo());
  error.SetSystemError(5);
  SetSystemMessage(error, u"refused by the peer");
  // Setting a text of its own clears the system error number 5.
  EXPECT_EQ(error.nSystemError, 0);
  EXPECT_EQ(Text(error.pszSystemMessage), "refused by the peer");
  // The formatted text replaces the earlier one; nothing is appended.
  SetSystemMessageFormat(error, u"code %d from %s", 421, u"server");
  EXPECT_EQ(Text(error.pszSystemMessage), "code 421 from server");
  SetSystemMessageResourceArgs(error, MessageOf(kComErrFileMissing), u"\\data.txt");
  // Without an attached library the message table of the module is not the
  // glue's: the trace tells the message was not loaded.
  const std::string text = Text(error.pszSystemMessage);
  EXPECT_TRUE(text == "The file <\\data.txt> does not exist." || text.find("non charg") != std::string::npos) << text;
  // No message has this number, so the text names the missing resource instead.
  SetSystemMessageResourceArgs(error, 65000);
  EXPECT_NE(Text(error.pszSystemMessage).find("Ressource <65000>"), std::string::npos);
}

TEST(ErrorAdditions, NestedErrorsAndItems) {
  CXError outer(ComModuleInfo());
  outer.SetError(ComModuleInfo(), kComErrSessionNotOpen, u"pop");
  CXError inner(ComModuleInfo());
  inner.SetError(ComModuleInfo(), kComErrTimeOut);
  // Adopting moves the content and leaves inner without an error, whereas AddNested below copies
  // and leaves its source as it was.
  AdoptNested(outer, inner);
  EXPECT_EQ(outer.nInnerCount(), 1u);
  EXPECT_FALSE(inner.bIsError()) << "moved out";
  EXPECT_NE(Text(outer.pszMessage).find("The time allowed has passed."), std::string::npos)
      << "the first nested error's message joins";
  CXError copied(ComModuleInfo());
  copied.SetError(ComModuleInfo(), kComErrNoMemory);
  AddNested(outer, copied);
  EXPECT_EQ(outer.nInnerCount(), 2u);
  EXPECT_TRUE(copied.bIsError()) << "copied, not moved";
  // The full text is allocated for the caller, who releases it with free. It must also include the
  // message of the second nested error.
  char16_t* full = nullptr;
  outer.BuildFullText(&full, kFullTextAll);
  EXPECT_NE(Text(full).find("Not enough memory."), std::string::npos);
  std::free(full);
  uint32_t index = 9;
  // A search without a match answers false, as the object holds no items yet.
  EXPECT_FALSE(nFindInfoItem(outer, EIT_USERNAME, &index));
  outer.SetInfoItem(EIT_SRCFILE, u"a.txt");
  outer.SetInfoItem(EIT_USERNAME, u"ann");
  EXPECT_TRUE(nFindInfoItem(outer, EIT_USERNAME, &index));
  // The user name was added after the source file, and its index counts from 0.
  EXPECT_EQ(index, 1u);
}

}  // namespace
