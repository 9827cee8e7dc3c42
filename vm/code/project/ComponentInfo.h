#pragma once
// The information items of a component project, read from the component's
// library container and its declaration, and the commands of the language
// on a component.
#include <cstdint>
#include <string>

class CProject;
class CXError;

// A value answered by an information item.
struct SInfoValue {
  enum Type : uint8_t { kNone, kText, kNumber, kBoolean };
  Type type = kNone;
  std::u16string text;
  int64_t number = 0;
};

// Items 1 to 14 of a component project (1 the library's path, 3 its version
// text, 4 its oldest accepted version, 11 the declared name, 12 whether the
// declaration has no flags, 14 whether the component loads as a shared
// project...). False, value unchanged, for any other item or a project
// without a library of a declared component.
bool bComponentInfo(const CProject& project, uint32_t item, SInfoValue& value);
// Further items: 2 and 16 the description's name (16: info text 14 without
// one), 3 the file name of the description's path without folder and
// extension, 4, 5 and 8 info texts 9, 10 and 11, 0x87654321 the library's
// identity as 32 hexadecimal digits. False for any other item.
bool bComponentInfo2(const CProject& project, uint32_t item, SInfoValue& value);

// Command 10 is information (value: the status of CProject::nComponentStatus);
// any other command is an information item of the component's project,
// which is looked at without being loaded when it is not loaded yet. False
// on failure, with the error set.
bool nComponentCommand(CProject& project, const std::u16string& name, const std::u16string& path, uint32_t command,
                       SInfoValue& value, CXError& error);
