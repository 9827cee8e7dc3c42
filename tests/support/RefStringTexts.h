#pragma once
// Reference-counted strings made from and read back as literal texts.
#include <cstring>
#include <string>

#include "common/strings/CRefString.h"

inline CRefString Ansi(const char* text) {
  CRefString s;
  s.nAssignBytes(text, int32_t(std::strlen(text)));
  return s;
}
inline CRefString Wide(const char16_t* text) {
  CRefString s;
  s.nAssignWideZ(text);
  return s;
}
inline std::string AnsiOf(const CRefString& s) {
  return std::string(reinterpret_cast<const char*>(s.pBytes()), s.nByteLength());
}
inline std::u16string WideOf(const CRefString& s) {
  return s.nByteLength() ? std::u16string(s.pszGet(), s.nWideLength()) : u"";
}
