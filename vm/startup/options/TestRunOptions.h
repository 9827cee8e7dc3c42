#pragma once
// The options the development environment gives a test run, as words of
// the form /KEY=value, /KEY=number or /KEY, and the /LC= command line that
// follows them; the names of the run's element cache files.
#include <array>
#include <cstdint>
#include <string>

#include "vm/startup/options/CommandLine.h"

enum class ETestText : uint8_t {
  kDbg, kDump, kPrjTest, kPrj, kRepNd, kRepWeb, kRep, kCompo, kGo, kElem, kChp, kUser,
  kOpt, kPdt, kTr, kVpdt, kWeb, kProf, kInfoGo, kZrm, kMdp, kTest, kDllTest, kCcc, kCount
};
enum class ETestNumber : uint8_t {
  kODump, kKvFile, kLng, kLi, kCpdt, kOProf, kCfgTest, kCfg, kPv, kPlt, kAudit, kClr, kCount
};
enum class ETestFlag : uint8_t {
  kGop, kReq, kReset, kVista, kPhp, kAndroid, kWidget, kIos, kWinRt, kWindowsPhone, kLinux, kSvc, kEt, kCount
};

// The KVFILE number that asks for the test runner.
inline constexpr int32_t kTestRunnerFile = 17;

// Longest text an option keeps.
inline constexpr size_t kTestTextLimit = 260;

struct STestRunOptions {
  STestRunOptions();

  const std::u16string& Text(ETestText key) const noexcept { return texts[static_cast<size_t>(key)]; }
  int32_t nNumber(ETestNumber key) const noexcept { return numbers[static_cast<size_t>(key)]; }
  bool bFlag(ETestFlag key) const noexcept { return flags[static_cast<size_t>(key)] != 0; }

  std::array<std::u16string, static_cast<size_t>(ETestText::kCount)> texts;
  std::array<int32_t, static_cast<size_t>(ETestNumber::kCount)> numbers{};
  std::array<uint32_t, static_cast<size_t>(ETestFlag::kCount)> flags{};
  uint32_t auditPresent = 0;  // "/AUDIT" was given, with or without a number
  std::u16string cacheFolder;     // set by the run road
  std::u16string cacheSubFolder;  // set by the run road
  CommandLineRef commandLine;     // "/LC=", when given
};

// Fills the options from the text; an unknown or malformed word ends the
// parse, keeping what was read before it.
void ParseTestRunOptions(STestRunOptions& options, const std::u16string& text);

// The cache folder, the sub-folder (when asked for and set), the base name,
// ".%08X" of the hash of the element's name when one is given, and the suffix.
std::u16string BuildCacheFileName(const STestRunOptions& options, const std::u16string& baseName,
                                  const std::u16string* elementName, const std::u16string& suffix,
                                  bool useSubFolder);

// Suffixes of the element cache files.
inline constexpr char16_t kCompiledCacheSuffix[] = u".kcc";
inline constexpr char16_t kBinaryCacheSuffix[] = u".kbc";
