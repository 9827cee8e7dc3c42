/*
 * Checks how the settings file is found from the program path, and how texts and numbers are read
 * from it and written to it. SetApplicationPath fixes both the path and the base name, so the
 * tests call it before any read or write on the shared settings object. Files are prepared or
 * inspected on the host under the fixture's root, where \App\app.wx on the device is App/app.wx.
 */
#include "vm/startup/run/RuntimeSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/common/streams/StreamTestSupport.h"

namespace {

class RuntimeSettingsTest : public DeviceRootTest {
 protected:
  // The buffer starts zeroed, so a lookup that writes nothing comes back as an empty string.
  std::u16string Text(const char16_t* section, const char16_t* key, const char16_t* fallback = u"none") {
    char16_t buffer[64] = {};
    settings.nGetString(section, key, fallback, buffer, 64);
    return buffer;
  }
  CRuntimeSettings settings;
};

TEST_F(RuntimeSettingsTest, TheSettingsPathAndBaseNameComeFromTheProgramPath) {
  struct SCase {
    const char16_t* program;
    const char16_t* path;
    const char16_t* name;
  };
  // An extension is looked for after the last backslash and from the last dot: two.parts.exe keeps
  // two.parts, and the dot in My.Folder is left alone.
  const SCase cases[] = {
      {u"\\Program Files\\App\\app.exe", u"\\Program Files\\App\\app.wx", u"app"},
      {u"\\Program Files\\App\\app", u"\\Program Files\\App\\app.wx", u"app"},
      {u"\\My.Folder\\run", u"\\My.Folder\\run.wx", u"run"},
      {u"\\App\\two.parts.exe", u"\\App\\two.parts.wx", u"two.parts"},
  };
  for (const SCase& c : cases) {
    settings.SetApplicationPath(c.program);
    EXPECT_EQ(settings.Path(), c.path);
    EXPECT_EQ(settings.BaseName(), c.name);
  }
  // The normalised name is in upper case without its accent.
  settings.SetApplicationPath(u"\\App\\Éte.exe");
  EXPECT_EQ(settings.NormalisedBaseName(), u"ETE");
}

TEST_F(RuntimeSettingsTest, PathsPastTheLimitGiveNoBaseNameOrNoPath) {
  // The folder takes 252 characters, so four letters and .exe bring the program path to 260; the
  // extra backslash further down makes it 261.
  const std::u16string folder = u"\\" + std::u16string(250, u'f') + u"\\";
  // 260 characters: the base name is taken, but ".wx" makes a path that does
  // not fit.
  const std::u16string exact = folder + std::u16string(260 - folder.size() - 4, u'n') + u".exe";
  ASSERT_EQ(exact.size(), 260u);
  settings.SetApplicationPath(exact.c_str());
  EXPECT_FALSE(settings.BaseName().empty());
  const std::u16string longer = u"\\" + exact;
  settings.SetApplicationPath(longer.c_str());
  EXPECT_TRUE(settings.BaseName().empty());
  EXPECT_TRUE(settings.Path().empty());
  // Without a path, reads give 0 and an empty text instead of the caller's defaults, and a write
  // reports failure.
  EXPECT_EQ(settings.nGetInt(u"S", u"K", 5), 0);
  EXPECT_EQ(Text(u"S", u"K"), u"");
  EXPECT_FALSE(settings.bSetString(u"S", u"K", u"v"));
}

TEST_F(RuntimeSettingsTest, ValuesAreWrittenAndReadBack) {
  settings.SetApplicationPath(u"\\App\\app.exe");
  EXPECT_FALSE(settings.bSettingsFileExists());
  ASSERT_TRUE(settings.bSetString(u"LOG", u"FILE", u"run.log"));
  ASSERT_TRUE(settings.bSetInt(u"LOG", u"ACTIF", -12));
  EXPECT_TRUE(settings.bSettingsFileExists());
  EXPECT_EQ(ReadHost("App/app.wx").find("ACTIF") != std::string::npos, true);
  EXPECT_EQ(Text(u"LOG", u"FILE"), u"run.log");
  EXPECT_EQ(Text(u"LOG", u"MISSING"), u"none");
  EXPECT_EQ(settings.nGetInt(u"LOG", u"ACTIF", 0), -12);
  EXPECT_EQ(settings.nGetInt(u"LOG", u"MISSING", 7), 7);
}

TEST_F(RuntimeSettingsTest, AFolderIsNoSettingsFile) {
  std::filesystem::create_directories(root_ + "/App/app.wx");
  settings.SetApplicationPath(u"\\App\\app.exe");
  EXPECT_FALSE(settings.bSettingsFileExists());
}

TEST_F(RuntimeSettingsTest, FallbacksApplyWhenTheFirstKeyIsAbsentEmptyOrTheMarker) {
  WriteHost("App/app.wx",
            "[NEW]\r\nEmpty=\r\nSet=4\r\nMarker=-1886417009\r\n"
            "[OLD]\r\nEmpty=old\r\nSet=9\r\nMarker=11\r\nAbsent=12\r\n");
  settings.SetApplicationPath(u"\\App\\app.exe");
  struct SCase {
    const char16_t* key;
    int32_t number;
    const char16_t* text;
  };
  // The number read treats -1886417009 under NEW as not set and goes on to 11 under OLD, while the
  // text read returns it as it stands. An empty text falls back to "old"; the number for that key
  // is 0, not the default -1.
  const SCase cases[] = {
      {u"Set", 4, u"4"}, {u"Empty", 0, u"old"}, {u"Marker", 11, u"-1886417009"}, {u"Absent", 12, u"12"}};
  for (const SCase& c : cases) {
    EXPECT_EQ(settings.nGetIntWithFallback(u"NEW", c.key, u"OLD", c.key, -1), c.number) << int(c.number);
    char16_t buffer[32] = {};
    settings.nGetStringWithFallback(u"NEW", c.key, u"OLD", c.key, u"dflt", buffer, 32);
    EXPECT_EQ(std::u16string(buffer), c.text);
  }
  EXPECT_EQ(settings.nGetIntWithFallback(u"NEW", u"Nowhere", u"OLD", u"Nowhere", -3), -3);
  char16_t buffer[32] = {};
  settings.nGetStringWithFallback(u"NEW", u"Nowhere", u"OLD", u"Nowhere", u"dflt", buffer, 32);
  EXPECT_EQ(std::u16string(buffer), u"dflt");
}

}  // namespace
