#include "vm/startup/options/CommandLine.h"

#include "common/text/TextCompare.h"

namespace {

// "/name" and "-name", the name cut to its limit.
std::u16string SwitchText(char16_t lead, const std::u16string& name) {
  return lead + name.substr(0, kSwitchNameLimit);
}

bool bEndsSwitch(const std::u16string& text, size_t position) {
  return position >= text.size() || bCommandLineBlank(text[position]) || text[position] == u'=';
}

// The first position at or after from where text holds needle, case and
// accents ignored; npos when none.
size_t FindFolded(const std::u16string& text, const std::u16string& needle, size_t from) {
  for (size_t at = from; at + needle.size() <= text.size(); ++at) {
    if (bStartsWithFolded(text, at, needle)) return at;
  }
  return std::u16string::npos;
}

// Quotes the part after the "=" of an argument that holds a blank after
// its "="; wholeWhenNoEquals quotes every other argument with a blank.
std::u16string QuotedArgument(const std::u16string& argument, bool wholeWhenNoEquals) {
  size_t blank = argument.find(u' ');
  if (blank == std::u16string::npos) return argument;
  size_t equals = argument.find(u'=');
  if (equals != std::u16string::npos && equals < blank) {
    return argument.substr(0, equals + 1) + u'"' + argument.substr(equals + 1) + u'"';
  }
  return wholeWhenNoEquals ? u'"' + argument + u'"' : argument;
}

}  // namespace

bool bCommandLineBlank(char16_t c) noexcept { return c == u' ' || (c >= 9 && c <= 13); }

bool bStartsWithFolded(const std::u16string& text, size_t position, const std::u16string& prefix) noexcept {
  if (position > text.size() || text.size() - position < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (nCompareCharNoCase(text[position + i], prefix[i]) != 0) return false;
  }
  return true;
}

bool CCommandLineText::bHasSwitch(const std::u16string& name) const {
  for (char16_t lead : {u'/', u'-'}) {
    std::u16string needle = SwitchText(lead, name);
    for (size_t at = FindFolded(m_text, needle, 0); at != std::u16string::npos;
         at = FindFolded(m_text, needle, at + 1)) {
      if (bEndsSwitch(m_text, at + needle.size())) return true;
    }
  }
  return false;
}

bool CCommandLineText::bSwitchValue(std::u16string& out, const std::u16string& name,
                                    const std::u16string& defaultValue) const {
  for (char16_t lead : {u'/', u'-'}) {
    std::u16string needle = SwitchText(lead, name);
    for (size_t at = FindFolded(m_text, needle, 0); at != std::u16string::npos;
         at = FindFolded(m_text, needle, at + 1)) {
      size_t value = at + needle.size();
      if (value >= m_text.size() || m_text[value] != u'=') continue;
      ++value;
      if (value < m_text.size() && (m_text[value] == u'"' || m_text[value] == u'\'')) {
        size_t close = m_text.find(m_text[value], value + 1);
        out = m_text.substr(value + 1, close == std::u16string::npos ? std::u16string::npos : close - value - 1);
        return true;
      }
      size_t end = value;
      while (end < m_text.size() && !bCommandLineBlank(m_text[end])) ++end;
      out = m_text.substr(value, end - value);
      return true;
    }
  }
  out = defaultValue;
  return false;
}

bool CCommandLineText::bArgument(std::u16string& out, int32_t index) const {
  out.clear();
  if (index == -1) return true;
  if (index < 0) return false;
  size_t at = 0;
  for (int32_t current = 0;; ++current) {
    while (at < m_text.size() && bCommandLineBlank(m_text[at])) ++at;
    if (at >= m_text.size()) return false;
    std::u16string argument;
    if (m_text[at] == u'"') {
      size_t close = m_text.find(u'"', at + 1);
      if (close == std::u16string::npos) return false;
      argument = m_text.substr(at + 1, close - at - 1);
      at = close + 1;
    } else {
      size_t start = at;
      while (at < m_text.size() && !bCommandLineBlank(m_text[at])) {
        if (m_text[at] == u'"') {
          size_t close = m_text.find(u'"', at + 1);
          if (close == std::u16string::npos) return false;
          at = close;
        }
        ++at;
      }
      argument = m_text.substr(start, at - start);
    }
    if (current == index) {
      out = std::move(argument);
      return true;
    }
  }
}

const std::u16string& CCommandLineArgs::FullText() {
  if (m_built) return m_fullText;
  m_built = true;
  for (const std::u16string& argument : m_arguments) {
    if (!m_fullText.empty()) m_fullText += u' ';
    m_fullText += QuotedArgument(argument, true);
  }
  if (m_fullText.size() > kArgumentTextLimit) m_fullText.resize(kArgumentTextLimit);
  return m_fullText;
}

bool CCommandLineArgs::bHasSwitch(const std::u16string& name) const {
  for (char16_t lead : {u'/', u'-'}) {
    std::u16string needle = SwitchText(lead, name);
    for (const std::u16string& argument : m_arguments) {
      if (!bStartsWithFolded(argument, 0, needle)) continue;
      if (argument.size() == needle.size() || argument[needle.size()] == u'=') return true;
    }
  }
  return false;
}

bool CCommandLineArgs::bSwitchValue(std::u16string& out, const std::u16string& name,
                                    const std::u16string& defaultValue) const {
  for (const std::u16string& argument : m_arguments) {
    if (argument.empty() || (argument[0] != u'/' && argument[0] != u'-')) continue;
    if (!bStartsWithFolded(argument, 1, name)) continue;
    size_t equals = 1 + name.size();
    if (equals < argument.size() && argument[equals] == u'=') {
      out = argument.substr(equals + 1);
      return true;
    }
  }
  out = defaultValue;
  return false;
}

bool CCommandLineArgs::bArgument(std::u16string& out, int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_arguments.size()) {
    out.clear();
    return false;
  }
  out = QuotedArgument(m_arguments[static_cast<size_t>(index)], false);
  return true;
}
