/*
 * Builds command lines from a text, which is split into arguments, and from arguments, which are
 * joined into a text, and checks that both forms answer alike; the objects are reference counted
 * and freed by Release.
 */
#include <gtest/gtest.h>

#include "vm/startup/run/CommandLineObjects.h"

namespace {

TEST(CommandLineObjects, TextFormSplitsItsArguments) {
  CCommandLine* line = CCommandLine::pFromText(u"-a \"two words\" b");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Text(), u"-a \"two words\" b");
  ASSERT_EQ(line->nArgumentCount(), 3u);
  EXPECT_EQ(line->Argument(1), u"two words");
  // An index equal to the count gives an empty text, not a failure.
  EXPECT_EQ(line->Argument(3), u"");
  line->Release();
  CCommandLine* empty = CCommandLine::pFromText(nullptr);
  EXPECT_EQ(empty->Text(), u"");
  EXPECT_EQ(empty->nArgumentCount(), 0u);
  empty->Release();
}

// The empty argument is written as "", or it would vanish from the text.
TEST(CommandLineObjects, ArgumentFormBuildsItsText) {
  const char16_t* arguments[] = {u"one", u"two words", u""};
  CCommandLine* line = CCommandLine::pFromArguments(3, arguments);
  ASSERT_NE(line, nullptr);
  // The second reference needs a second Release below.
  line->AddRef();
  EXPECT_EQ(line->Text(), u"one \"two words\" \"\"");
  EXPECT_EQ(line->nArgumentCount(), 3u);
  EXPECT_EQ(line->Argument(0), u"one");
  EXPECT_EQ(line->Argument(3), u"");
  line->Release();
  line->Release();
  // A negative count is taken as no arguments.
  CCommandLine* none = CCommandLine::pFromArguments(-5, arguments);
  EXPECT_EQ(none->nArgumentCount(), 0u);
  none->Release();
}

}  // namespace
