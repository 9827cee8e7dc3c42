#pragma once
// The start options of a run read from the program settings file beside
// the program: the log and the audit with their file-name templates and
// option letters.
#include <cstdint>
#include <string>

// Log option flags.
enum : uint32_t {
  kLogProcedures = 0x10000,
  kLogFunctions = 0x20000,
  kLogEverything = 0x30000,
  kLogOptionEmpty = 0x40000000,
};

// The flags of the log's OPTION text.
uint32_t nParseLogOptions(const std::u16string& text) noexcept;
// The flags of an audit option text.
uint32_t nParseAuditOptions(const std::u16string& text) noexcept;

// What the file-name macros stand for.
struct SFileNameMacros {
  std::u16string programFolder;  // with its trailing separator
  std::u16string programName;
  std::u16string dataFolder;     // with its trailing separator
  std::u16string date;           // YYYYMMDD
  std::u16string time;           // HHMMSS
};
// The template with its macros replaced (case ignored; an empty template
// stands for the default one), cut to 259 characters, with the extension
// set.
std::u16string BuildFileName(const std::u16string& pattern, const SFileNameMacros& macros,
                             const std::u16string& extension);
