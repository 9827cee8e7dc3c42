#include "common/profile/ProfileFile.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/FileSystemFaults.h"
#include "tests/common/streams/StreamTestSupport.h"

namespace {

const char16_t* kPath = u"\\App\\app.ini";

class ProfileFileTest : public DeviceRootTest {
 protected:
  std::u16string Get(const char16_t* section, const char16_t* key, const char16_t* fallback = u"none",
                     uint32_t size = 64) {
    char16_t buffer[64] = {};
    nGetProfileString(section, key, fallback, buffer, size, kPath);
    return buffer;
  }
};

const char kSample[] =
    "; settings\r\n"
    "[Serial]\r\n"
    "PortName = COM9\r\n"
    "  Port =   \t3\r\n"
    ";Speed=1\r\n"
    "Speed=9600\r\n"
    "\r\n"
    "[Other]\r\n"
    "Key=v\r\n";

TEST_F(ProfileFileTest, ReadsValuesKeysAndSections) {
  WriteHost("App/app.ini", kSample);
  EXPECT_EQ(Get(u"serial", u"port"), u"3");  // section and key without regard to case
  EXPECT_EQ(Get(u"Serial", u"PortName"), u"COM9");
  EXPECT_EQ(Get(u"Serial", u"Speed"), u"9600");  // the commented line is not a key
  EXPECT_EQ(Get(u"Serial", u"Key"), u"none");    // keys stop at the next section
  EXPECT_EQ(Get(u"Serial", nullptr), u"PortName\r\nPort\r\nSpeed\r\n");
  EXPECT_EQ(Get(u"", nullptr), u"Serial\r\nOther\r\n");
  EXPECT_EQ(Get(u"Missing", u"Key", u"default"), u"default");
  EXPECT_EQ(nGetProfileInt(u"Serial", u"Speed", 5, kPath), 9600);
  EXPECT_EQ(nGetProfileInt(u"Serial", u"Nothing", -5, kPath), -5);
  char16_t buffer[4];
  EXPECT_EQ(nGetProfileString(u"Serial", u"PortName", u"", buffer, 0, kPath), 0u);
}

TEST_F(ProfileFileTest, MissingFileGivesTheDefaultCutToTheBuffer) {
  EXPECT_EQ(Get(u"A", u"B", u"abcdef", 4), u"abc");
}

TEST_F(ProfileFileTest, WritesAndRewritesKeys) {
  ASSERT_TRUE(bWriteProfileString(u"Net", u"Host", u"example", kPath));
  ASSERT_TRUE(bWriteProfileString(u"Net", u"Port", u"80", kPath));
  EXPECT_EQ(ReadHost("App/app.ini"), "[Net]\r\nHost = example\r\nPort = 80\r\n");
  ASSERT_TRUE(bWriteProfileString(u"Net", u"Host", u"caf\u00E9", kPath));  // replaced in place
  EXPECT_EQ(ReadHost("App/app.ini"), "[Net]\r\nHost = caf\xE9\r\nPort = 80\r\n");
  EXPECT_EQ(Get(u"Net", u"Host"), u"caf\u00E9");
  ASSERT_TRUE(bWriteProfileString(u"Net", u"Host", nullptr, kPath));  // removed
  EXPECT_EQ(ReadHost("App/app.ini"), "[Net]\r\nPort = 80\r\n");
  ASSERT_TRUE(bWriteProfileString(u"NET", u"Port", u"81", kPath));  // the section is found ignoring case
  EXPECT_EQ(ReadHost("App/app.ini"), "[Net]\r\nPort = 81\r\n");
  EXPECT_FALSE(bWriteProfileString(nullptr, u"k", u"v", kPath));
}

TEST_F(ProfileFileTest, FailedWritesAreReported) {
  WriteHost("App/app.ini", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
  struct Case {
    const char* name;
    const char16_t *section, *key, *value;
  };
  const Case cases[] = {
      {"replace a key", u"A", u"x", u"2"},
      {"insert a key", u"A", u"z", u"3"},
      {"append a section", u"C", u"k", u"v"},
      {"empty a section", u"A", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::FileSystemFaultInjector faults;
    faults.FailWrites(0);
    EXPECT_FALSE(bWriteProfileString(c.section, c.key, c.value, kPath));
  }
  EXPECT_EQ(ReadHost("App/app.ini"), "[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
}

TEST_F(ProfileFileTest, InsertsAtTheEndOfTheSectionAndEmptiesSections) {
  WriteHost("App/app.ini", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n[C]\r\nz=3");
  ASSERT_TRUE(bWriteProfileString(u"A", u"PortName", u"v", kPath));
  ASSERT_TRUE(bWriteProfileString(u"A", u"x", u"9", kPath));
  EXPECT_EQ(ReadHost("App/app.ini"), "[A]\r\nx = 9\r\nPortName = v\r\n\r\n[B]\r\ny=2\r\n[C]\r\nz=3");
  ASSERT_TRUE(bWriteProfileString(u"B", nullptr, nullptr, kPath));
  EXPECT_EQ(ReadHost("App/app.ini"), "[A]\r\nx = 9\r\nPortName = v\r\n\r\n[B]\r\n[C]\r\nz=3");
  ASSERT_TRUE(bWriteProfileString(u"C", u"w", u"4", kPath));  // the last line had no line end
  EXPECT_EQ(ReadHost("App/app.ini"), "[A]\r\nx = 9\r\nPortName = v\r\n\r\n[B]\r\n[C]\r\nz=3\r\nw = 4\r\n");
  ASSERT_TRUE(bWriteProfileString(u"C", nullptr, nullptr, kPath));
  EXPECT_EQ(ReadHost("App/app.ini"), "[A]\r\nx = 9\r\nPortName = v\r\n\r\n[B]\r\n[C]\r\n");
}

}  // namespace
