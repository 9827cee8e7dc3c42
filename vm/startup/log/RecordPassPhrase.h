#pragma once
// The pass phrase of the recorder's cipher: fixed parts, the identifier
// text of the project's first library container, the project code as two
// hexadecimal digits and the project name. The fixed parts are shared with
// the tools that read the files; a deployment that uses its own sets
// KP_RECORD_PASSPHRASE (UTF-8). Read once.
#include <cstdint>
#include <string>

inline constexpr char16_t kDefaultRecordPassPhrase[] = u"Sept lanternes sous la pluie";
inline constexpr const char* kRecordPassPhraseSetting = "KP_RECORD_PASSPHRASE";

// The fixed parts: the setting when present and not empty, else the default.
const std::u16string& RecordPassPhraseBase();

// The pass phrase of a project's records.
std::u16string RecordPassPhrase(const std::u16string& identifierText, uint32_t projectCode,
                                const std::u16string& projectName);
