#include "vm/startup/options/TestRunOptions.h"

#include <gtest/gtest.h>

namespace {

STestRunOptions Parse(const char16_t* text) {
  STestRunOptions options;
  ParseTestRunOptions(options, text);
  return options;
}

TEST(TestRunOptions, DefaultsBeforeAnyOption) {
  STestRunOptions options;
  EXPECT_EQ(options.nNumber(ETestNumber::kCfg), -1);
  EXPECT_EQ(options.nNumber(ETestNumber::kCfgTest), -1);
  EXPECT_EQ(options.nNumber(ETestNumber::kLng), -1);
  EXPECT_EQ(options.nNumber(ETestNumber::kLi), -1);
  EXPECT_EQ(options.nNumber(ETestNumber::kPlt), -1);
  EXPECT_EQ(options.nNumber(ETestNumber::kCpdt), 6);
  EXPECT_EQ(options.nNumber(ETestNumber::kPv), 20);
  EXPECT_EQ(options.nNumber(ETestNumber::kAudit), 0);
  EXPECT_EQ(options.Text(ETestText::kGo), u"");
  EXPECT_FALSE(options.bFlag(ETestFlag::kSvc));
  EXPECT_EQ(options.commandLine, nullptr);
}



}  // namespace
namespace {

TEST(TestRunOptions, EachWordIsTriedInEveryPass) {
  for (const char16_t* text : {u"/PRJTEST=a /PRJ=b", u"  /prj=b /PrjTest=a"}) {
    STestRunOptions options = Parse(text);
    EXPECT_EQ(options.Text(ETestText::kPrjTest), u"a");
    EXPECT_EQ(options.Text(ETestText::kPrj), u"b");
  }
  STestRunOptions options = Parse(u"/REPND=n /REPWEB=w /REP=r /GOP /GO=\"Win A\" /CFGTEST=3 /CFG=-4");
  EXPECT_TRUE(options.bFlag(ETestFlag::kGop));
  EXPECT_EQ(options.Text(ETestText::kGo), u"Win A");
  EXPECT_EQ(options.Text(ETestText::kRepWeb), u"w");
  EXPECT_EQ(options.Text(ETestText::kRepNd), u"n");
  EXPECT_EQ(options.Text(ETestText::kRep), u"r");
  EXPECT_EQ(options.nNumber(ETestNumber::kCfgTest), 3);
  EXPECT_EQ(options.nNumber(ETestNumber::kCfg), -4);
}

TEST(TestRunOptions, MalformedWordsEndTheParse) {
  struct Case {
    const char16_t* text;
    const char16_t* dllTest;  // read after the faulty word, or before it
    int32_t lng;
  } cases[] = {
      {u"/GO /DLLTEST=x", u"", -1},           // text keyword without "="
      {u"/LNG /DLLTEST=x", u"", -1},          // number keyword without "="
      {u"/DLLTEST=\"x /LNG=3", u"", -1},      // quote never closed
      {u"/DLLTEST=x /UNKNOWN=1 /LNG=3", u"x", -1},
      {u"/DLLTEST=x /LNG=3", u"x", 3},
  };
  for (const Case& c : cases) {
    STestRunOptions options = Parse(c.text);
    EXPECT_EQ(options.Text(ETestText::kDllTest), c.dllTest) << (const char*)c.text;
    EXPECT_EQ(options.nNumber(ETestNumber::kLng), c.lng) << (const char*)c.text;
  }
}

TEST(TestRunOptions, AuditAloneOnlyMarksItsPresence) {
  STestRunOptions alone = Parse(u"/AUDIT /ET");
  EXPECT_EQ(alone.auditPresent, 1u);
  EXPECT_EQ(alone.nNumber(ETestNumber::kAudit), 0);
  EXPECT_TRUE(alone.bFlag(ETestFlag::kEt));
  STestRunOptions valued = Parse(u"/AUDIT=12");
  EXPECT_EQ(valued.auditPresent, 1u);
  EXPECT_EQ(valued.nNumber(ETestNumber::kAudit), 12);
}

TEST(TestRunOptions, TextsAreCutAtTheirLimit) {
  std::u16string text = u"/USER=" + std::u16string(kTestTextLimit + 1, u'u');
  EXPECT_EQ(Parse(text.c_str()).Text(ETestText::kUser).size(), kTestTextLimit);
  text = u"/USER=" + std::u16string(kTestTextLimit, u'u');
  EXPECT_EQ(Parse(text.c_str()).Text(ETestText::kUser).size(), kTestTextLimit);
}

TEST(TestRunOptions, TheCommandLineFollowsTheOptions) {
  STestRunOptions options = Parse(u"/GO=Start /LC=/a=1 \"b c\"");
  EXPECT_EQ(options.Text(ETestText::kGo), u"Start");
  ASSERT_NE(options.commandLine, nullptr);
  EXPECT_EQ(options.commandLine->FullText(), u"/a=1 \"b c\"");
  EXPECT_EQ(Parse(u"/LC").commandLine, nullptr);
}

TEST(TestRunOptions, CacheFileNames) {
  STestRunOptions options;
  options.cacheFolder = u"C:\\cache\\";
  std::u16string element = u"A";  // 5381 * 33 + 65
  EXPECT_EQ(BuildCacheFileName(options, u"base", &element, kCompiledCacheSuffix, true), u"C:\\cache\\base.0002B5E6.kcc");
  EXPECT_EQ(BuildCacheFileName(options, u"base", nullptr, kBinaryCacheSuffix, true), u"C:\\cache\\base.kbc");
  options.cacheSubFolder = u"sub";
  EXPECT_EQ(BuildCacheFileName(options, u"base", nullptr, kBinaryCacheSuffix, true), u"C:\\cache\\sub\\base.kbc");
  EXPECT_EQ(BuildCacheFileName(options, u"base", nullptr, kBinaryCacheSuffix, false), u"C:\\cache\\base.kbc");
}

}  // namespace
