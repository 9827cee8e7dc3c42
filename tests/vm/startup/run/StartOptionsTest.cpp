/*
 * Checks that start option texts are parsed into the right flag bits, and that output file names
 * are built from templates with fixed macro values.
 */
#include <gtest/gtest.h>

#include <string>

#include "vm/startup/run/StartOptions.h"

namespace {

TEST(StartOptions, LogOptionTexts) {
  // Empty text gives a flag of its own, a star gives the P and F bits together, and an unknown
  // letter sets nothing.
  const struct {
    const char16_t* text;
    uint32_t flags;
  } cases[] = {
      {u"", 0x40000000}, {u"+P", 0x10000}, {u"+F", 0x20000}, {u"+P+F", 0x30000},
      {u"*", 0x30000},   {u"+P*", 0x30000}, {u"+X", 0},       {u"+", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(nParseLogOptions(c.text), c.flags) << std::u16string(c.text).size();
}

TEST(StartOptions, AuditOptionLetters) {
  // A star replaces the letters before it: +CA+WA gives 0xC0000, but 0x30000 once * follows. An
  // incomplete option such as +UA sets nothing, and empty text gives 0, unlike the log options.
  const struct {
    const char16_t* text;
    uint32_t flags;
  } cases[] = {
      {u"+F", 0},           {u"", 0},           {u"+CA+WA", 0xC0000},   {u"+CA+WA*", 0x30000},
      {u"+WP", 0x100000},   {u"+WU", 0x200000}, {u"+UAC", 0x400000},    {u"+EA", 0x800000},
      {u"+ER", 0x1000000},  {u"+EX", 0x2000000}, {u"+C", 0},            {u"+UA", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(nParseAuditOptions(c.text), c.flags);
}

SFileNameMacros Macros() {
  SFileNameMacros macros;
  macros.programFolder = u"\\App\\";
  macros.programName = u"Demo";
  macros.dataFolder = u"\\Data\\";
  macros.date = u"20261227";
  macros.time = u"173000";
  return macros;
}

TEST(StartOptions, FileNameTemplates) {
  // The extension replaces what follows the last dot of the file part, so trace.txt becomes
  // trace.klog while the folder Logs.d keeps its dot. Macro names match in either case.
  const struct {
    const char16_t* pattern;
    const char16_t* extension;
    const char16_t* name;
  } cases[] = {
      {u"", u"klog", u"\\Data\\Demo_20261227_173000.klog"},
      {u"[%ExeName%]-[%NomExe%]", u"kaudit", u"Demo-Demo.kaudit"},
      {u"[%exedir%]trace.txt", u"klog", u"\\App\\trace.klog"},
      {u"[%RepExe%][%UserName%][%NomMachine%]x", u"kmem", u"\\App\\x.kmem"},
      {u"[%DataDirUser%][%Time%]", u"kdump", u"\\Data\\173000.kdump"},
      {u"\\Logs.d\\run", u"klog", u"\\Logs.d\\run.klog"},
  };
  for (const auto& c : cases) EXPECT_EQ(BuildFileName(c.pattern, Macros(), c.extension), c.name);
}

TEST(StartOptions, ALongNameIsCutBeforeItsExtension) {
  // The cut falls at 259 characters, before the extension is added: 260 letters lose one, and the
  // result is 264 long.
  const std::u16string exact(259, u'a');
  EXPECT_EQ(BuildFileName(exact, Macros(), u"klog"), exact + u".klog");
  EXPECT_EQ(BuildFileName(exact + u"b", Macros(), u"klog"), exact + u".klog");
  const std::u16string shorter(258, u'a');
  EXPECT_EQ(BuildFileName(shorter, Macros(), u"klog"), shorter + u".klog");
}

}  // namespace
