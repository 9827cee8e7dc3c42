#pragma once
// Build identifiers of the framework ("06F200041k"): the one an application
// needs (from its record) against the one of the installed machine library
// (its "VersionVI" version value).
#include <string>
#include <string_view>

namespace launcher {

// The text without trailing blanks and without any "#".
std::u16string NormalizeVersionIdentifier(std::u16string_view text);
// A first character "x" or "X" turns the check off.
bool bVersionCheckDisabled(std::u16string_view normalized);
// Whether the installed identifier is older than the required one: their six
// characters from the fourth compared ignoring case. False when either turns
// the check off.
bool bInstalledVersionOlder(std::u16string_view installed, std::u16string_view required);
// The required identifier from its fourth character (trailing blanks removed),
// as kept in "LAST_FRAMEWORK" and used in download names; empty when shorter.
std::u16string VersionFromFourthCharacter(std::u16string_view required);
// The "VersionVI" value of a host library file (at most 19 characters);
// false when the file has no version block or no such value.
bool bReadVersionIdentifier(const std::string& hostPath, std::u16string* identifier);

}  // namespace launcher
