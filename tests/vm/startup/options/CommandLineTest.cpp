#include "vm/startup/options/CommandLine.h"

#include <gtest/gtest.h>

namespace {

CommandLineRef Text(const char16_t* text) { return CommandLineRef(new CCommandLineText(text)); }
CommandLineRef Args(std::vector<std::u16string> args) { return CommandLineRef(new CCommandLineArgs(std::move(args))); }

TEST(CommandLineText, SwitchPresenceNeedsAnEndAfterTheName) {
  struct Case {
    const char16_t* text;
    const char16_t* name;
    bool present;
  } cases[] = {
      {u"a /X", u"X", true},       {u"a /XY", u"X", false},   {u"-x=3 b", u"X", true},
      {u"/XY /x\tb", u"X", true},  {u"", u"X", false},        {u"/X", u"Y", false},
      {u"/é", u"E", true},         {u"x/X=", u"X", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.text)->bHasSwitch(c.name), c.present) << (const char*)c.text;
}

TEST(CommandLineText, SwitchValueRunsToABlankOrTheMatchingQuote) {
  struct Case {
    const char16_t* text;
    bool found;
    const char16_t* value;
  } cases[] = {
      {u"/N=abc d", true, u"abc"},    {u"-n=\"a b\" c", true, u"a b"}, {u"/N='x y'", true, u"x y"},
      {u"/N abc", false, u"def"},     {u"/NAME=1 /N=2", true, u"2"},   {u"/N=", true, u""},
      {u"/N=\"open", true, u"open"},
  };
  for (const Case& c : cases) {
    std::u16string out;
    EXPECT_EQ(Text(c.text)->bSwitchValue(out, u"N", u"def"), c.found) << (const char*)c.text;
    EXPECT_EQ(out, c.value);
  }
}

TEST(CommandLineText, ArgumentsAreSplitAtBlanksOutsideQuotes) {
  CommandLineRef line = Text(u"  one \"two three\" a=\"b c\"d last");
  std::u16string out;
  const char16_t* expected[] = {u"one", u"two three", u"a=\"b c\"d", u"last"};
  for (int32_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(line->bArgument(out, i));
    EXPECT_EQ(out, expected[i]);
  }
  EXPECT_FALSE(line->bArgument(out, 4));
  EXPECT_TRUE(line->bArgument(out, -1));
  EXPECT_EQ(out, u"");
  EXPECT_FALSE(line->bArgument(out, -2));
  EXPECT_FALSE(Text(u"a \"open")->bArgument(out, 1));
  EXPECT_EQ(Text(u"keep")->FullText(), u"keep");
}

TEST(CommandLineArgs, FullTextQuotesArgumentsWithBlanks) {
  EXPECT_EQ(Args({u"/name=a b"})->FullText(), u"/name=\"a b\"");
  EXPECT_EQ(Args({u"x", u"a b=c", u"y"})->FullText(), u"x \"a b=c\" y");
  EXPECT_EQ(Args({})->FullText(), u"");
  std::u16string longArgument(1030, u'a');
  EXPECT_EQ(Args({longArgument})->FullText().size(), kArgumentTextLimit);
}

TEST(CommandLineArgs, SwitchesAndArguments) {
  CommandLineRef line = Args({u"/Go=first", u"-flag", u"/flagger", u"plain", u"/v=a b", u"c d"});
  EXPECT_TRUE(line->bHasSwitch(u"GO"));
  EXPECT_TRUE(line->bHasSwitch(u"FLAG"));
  EXPECT_FALSE(line->bHasSwitch(u"PLAIN"));
  EXPECT_FALSE(line->bHasSwitch(u"FLA"));
  std::u16string out;
  EXPECT_TRUE(line->bSwitchValue(out, u"go", u"-"));
  EXPECT_EQ(out, u"first");
  EXPECT_FALSE(line->bSwitchValue(out, u"flag", u"-"));
  EXPECT_EQ(out, u"-");
  EXPECT_TRUE(line->bArgument(out, 4));
  EXPECT_EQ(out, u"/v=\"a b\"");
  EXPECT_TRUE(line->bArgument(out, 5));
  EXPECT_EQ(out, u"c d");
  EXPECT_FALSE(line->bArgument(out, 6));
  EXPECT_EQ(out, u"");
  EXPECT_FALSE(line->bArgument(out, -1));
}

TEST(CommandLine, ReferencesKeepTheObject) {
  CommandLineRef line = Text(u"a");
  line->AddRef();
  line->Release();
  EXPECT_EQ(line->FullText(), u"a");
}

}  // namespace
