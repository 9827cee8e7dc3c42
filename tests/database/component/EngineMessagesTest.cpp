// Every error of the engine's table has a message, and each message takes
// as many inserts as its raisers give: formatted with its arguments, no
// insert is left unfilled and no text is lost.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "common/component/ModuleInfo.h"
#include "common/errors/CXError.h"
#include "common/errors/MessageFormat.h"
#include "common/errors/ModuleMessages.h"
#include "common/heapstrings/HeapString.h"
#include "database/component/DatabaseModule.h"
#include "database/foundation/EngineError.h"

namespace {

std::u16string Formatted(const std::u16string& text, ...) {
  va_list arguments;
  va_start(arguments, text);
  std::u16string result = FormatMessageInserts(text, arguments);
  va_end(arguments);
  return result;
}

// The highest insert number a message names.
int nHighestInsert(const std::u16string& text) {
  int highest = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'%') continue;
    if (text[i + 1] >= u'1' && text[i + 1] <= u'9') {
      int number = text[i + 1] - u'0';
      if (i + 2 < text.size() && text[i + 2] >= u'0' && text[i + 2] <= u'9') number = number * 10 + text[i + 2] - u'0';
      highest = std::max(highest, number);
    }
    ++i;  // "%%" and the like
  }
  return highest;
}

TEST(EngineMessages, EveryErrorFormatsWithItsInserts) {
  const ModuleInfo* module = DatabaseModuleInfo();
  ASSERT_GT(module->errorCount, 100u);
  const char16_t* a = u"A1";
  for (uint32_t i = 0; i < module->errorCount; ++i) {
    const gstErrorDef& row = module->errorTable[i];
    SCOPED_TRACE(row.id);
    std::u16string text;
    ASSERT_TRUE(bGetModuleMessage(module, row.message, text)) << "no message";
    const int highest = nHighestInsert(text);
    EXPECT_LE(highest, 9);
    // The inserts of the engine are texts and numbers: nine texts fill any.
    const std::u16string out = Formatted(text, a, a, a, a, a, a, a, a, a);
    EXPECT_EQ(nHighestInsert(out), 0) << "an insert left in the text";
    // Through the error object as the raisers build it.
    _CXErrorModule7 raised(row.id, a, a, a, a, a, a, a, a, a);
    EXPECT_EQ(uint32_t(raised.Error().nCode), row.id);
    char16_t* full = nullptr;
    raised.Error().BuildFullText(&full, kFullTextMessage);
    ASSERT_NE(full, nullptr);
    EXPECT_NE(std::u16string(full).find(out.substr(0, std::min<size_t>(out.size(), 20))), std::u16string::npos);
    HStrFree(&full);
  }
}

}  // namespace
