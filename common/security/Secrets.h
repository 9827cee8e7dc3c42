#pragma once
// Every built-in secret of the stored formats, in one place. These only
// scramble stored descriptions so they are not readable at a glance; they
// are not a protection against a determined reader. A deployment that wants
// its own stream pass phrase sets KP_STREAM_PASSPHRASE (UTF-8); streams
// written with one pass phrase cannot be read with another.
#include <cstdint>
#include <string>

namespace secrets {

// Pass phrase of byte-buffer streams that are enciphered without one.
inline constexpr char16_t kDefaultStreamPassPhrase[] = u"Tiny frogs hum beneath the mossy ridge.";
inline constexpr const char* kStreamPassPhraseSetting = "KP_STREAM_PASSPHRASE";

// The stream pass phrase: the setting when present and not empty, else the
// default. Read once.
const std::u16string& StreamPassPhrase();

// Constants of the stream cipher and of its key derivation.
inline constexpr uint8_t kDeriveStart[16] = {0x5B, 0xC1, 0x37, 0x8E, 0x02, 0xF4, 0x69, 0xAD,
                                             0x13, 0x7C, 0xE8, 0x45, 0x9A, 0x26, 0xD3, 0x60};
inline constexpr uint8_t kDeriveKey[16] = {0xA7, 0x1E, 0x64, 0xC9, 0x3B, 0x82, 0xF0, 0x5D,
                                           0x2C, 0x97, 0x48, 0xE1, 0x76, 0x0B, 0xBE, 0x53};
inline constexpr uint32_t kSingleByteAddend = 0x9E3779B9;
inline constexpr uint8_t kFirstPredecessor = 0xA5;
inline constexpr uint8_t kMeetAddend = 0x3D;
inline constexpr uint8_t kChainAddend = 0x6B;
inline constexpr uint8_t kChainModulus = 251;

// Password of library containers: their information block, directory and
// enciphered element parts. The development environment writes containers
// with the same text; a deployment that uses another sets
// KP_CONTAINER_PASSWORD (UTF-8). Read once.
inline constexpr char16_t kDefaultContainerPassword[] = u"Kv7#qLm2!Rt9@Wx4";
inline constexpr const char* kContainerPasswordSetting = "KP_CONTAINER_PASSWORD";

const std::u16string& ContainerPassword();

// Password of stored text tables of version 4 and above, shared by the tools
// that write them; a deployment that writes its own sets
// KP_TEXT_TABLE_PASSWORD (UTF-8, 10 characters). Read once.
inline constexpr char16_t kDefaultTextTablePassword[] = u"Lang Tab 7";
static_assert(sizeof kDefaultTextTablePassword / sizeof(char16_t) == 11);
inline constexpr const char* kTextTablePasswordSetting = "KP_TEXT_TABLE_PASSWORD";

const std::u16string& TextTablePassword();

// Password of the code blocks of library elements and of their record
// tables; the development environment writes element code with the same
// text. Setting: KP_ELEMENT_CODE_PASSWORD (UTF-8). Read once.
inline constexpr char16_t kDefaultElementCodePassword[] = u"Code Elt 5";
static_assert(sizeof kDefaultElementCodePassword / sizeof(char16_t) == 11);
inline constexpr const char* kElementCodePasswordSetting = "KP_ELEMENT_CODE_PASSWORD";

const std::u16string& ElementCodePassword();

// Pass phrase of the saved values of password edit fields (26 characters);
// a deployment that wants its own sets KP_EDIT_SAVED_PASSPHRASE (UTF-8).
// Values saved with one pass phrase are not read back with another.
inline constexpr char16_t kDefaultEditSavedPassPhrase[] = u"Slow rivers keep old maps.";
static_assert(sizeof kDefaultEditSavedPassPhrase / sizeof(char16_t) == 27);
inline constexpr const char* kEditSavedPassPhraseSetting = "KP_EDIT_SAVED_PASSPHRASE";

const std::u16string& EditSavedPassPhrase();

// Password of the execution and language parts of compiled elements (language
// parts of layout 4 and above are packed and enciphered with it); the
// development environment writes them with the same text. Setting:
// KP_EXECUTION_PART_PASSWORD (UTF-8). Read once.
inline constexpr char16_t kDefaultExecutionPartPassword[] = u"Exec Prt 4";
static_assert(sizeof kDefaultExecutionPartPassword / sizeof(char16_t) == 11);
inline constexpr const char* kExecutionPartPasswordSetting = "KP_EXECUTION_PART_PASSWORD";

const std::u16string& ExecutionPartPassword();

// Pass phrase of compiled project descriptions. Setting:
// KP_DESCRIPTION_PASSPHRASE (UTF-8). Read once.
inline constexpr char16_t kDefaultDescriptionPassPhrase[] = u"Le vieux phare veille sur les barques endormies";
static_assert(sizeof kDefaultDescriptionPassPhrase / sizeof(char16_t) == 48);
inline constexpr const char* kDescriptionPassPhraseSetting = "KP_DESCRIPTION_PASSPHRASE";

const std::u16string& DescriptionPassPhrase();

// Password of the user groupware's data files when a project description
// gives none (six capital letters and four digits). Setting:
// KP_GROUPWARE_PASSWORD (UTF-8). Read once.
inline constexpr char16_t kDefaultGroupwarePassword[] = u"GRPWRE2741";
static_assert(sizeof kDefaultGroupwarePassword / sizeof(char16_t) == 11);
inline constexpr const char* kGroupwarePasswordSetting = "KP_GROUPWARE_PASSWORD";

const std::u16string& GroupwarePassword();

// Passwords of the program dump and of the memory report streams, shared
// with the development environment that reads them. Settings:
// KP_DUMP_PASSWORD and KP_MEMORY_REPORT_PASSWORD (UTF-8). Read once.
inline constexpr char16_t kDefaultDumpPassword[] = u"Dump Strm 2026";
static_assert(sizeof kDefaultDumpPassword / sizeof(char16_t) == 15);
inline constexpr const char* kDumpPasswordSetting = "KP_DUMP_PASSWORD";
inline constexpr char16_t kDefaultMemoryReportPassword[] = u"Mem Rpt 9";
static_assert(sizeof kDefaultMemoryReportPassword / sizeof(char16_t) == 10);
inline constexpr const char* kMemoryReportPasswordSetting = "KP_MEMORY_REPORT_PASSWORD";

const std::u16string& DumpPassword();
const std::u16string& MemoryReportPassword();

} // namespace secrets
