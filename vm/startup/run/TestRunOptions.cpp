#include "vm/startup/run/TestRunOptions.h"

#include <cstdlib>
#include <string>

namespace {

constexpr size_t kTextValueLength = 260;

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

std::u16string UpperOf(std::u16string text) {
  for (char16_t& c : text) c = Upper(c);
  return text;
}

}  // namespace

STestRunOptions ParseTestRunOptions(const std::u16string& text) {
  STestRunOptions options;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == u' ') ++at;
    if (at >= text.size() || text[at] != u'/') break;
    size_t end = at + 1;
    while (end < text.size() && text[end] != u'=' && text[end] != u' ') ++end;
    const std::u16string key = UpperOf(text.substr(at + 1, end - at - 1));
    std::u16string value;
    if (end < text.size() && text[end] == u'=') {
      ++end;
      if (end < text.size() && text[end] == u'"') {
        const size_t close = text.find(u'"', end + 1);
        if (close == std::u16string::npos) break;  // an unclosed quote ends the text
        value = text.substr(end + 1, close - end - 1);
        end = close + 1;
      } else {
        const size_t blank = text.find(u' ', end);
        value = text.substr(end, blank == std::u16string::npos ? std::u16string::npos : blank - end);
        end = blank == std::u16string::npos ? text.size() : blank;
      }
    }
    if (value.size() > kTextValueLength) value.resize(kTextValueLength);
    if (key == u"GO") options.go = value;
    else if (key == u"TEST") options.test = value;
    else if (key == u"DLLTEST") options.dllTest = value;
    else if (key == u"OPT") options.opt = value;
    else if (key == u"KVFILE") options.kvFile = std::atoi(std::string(value.begin(), value.end()).c_str());
    else if (key == u"ET") options.et = true;
    at = end;
  }
  return options;
}
