#include "vm/startup/run/CommandLineObjects.h"

#include <new>
#include <vector>

namespace {

std::vector<std::u16string> SplitArguments(const std::u16string& text) {
  std::vector<std::u16string> out;
  std::u16string current;
  bool quoted = false, started = false;
  for (char16_t c : text) {
    if (c == u'"') {
      quoted = !quoted;
      started = true;
    } else if (c == u' ' && !quoted) {
      if (started) out.push_back(std::move(current));
      current.clear();
      started = false;
    } else {
      current.push_back(c);
      started = true;
    }
  }
  if (started) out.push_back(std::move(current));
  return out;
}

}  // namespace

CCommandLine* CCommandLine::pFromText(const char16_t* text) noexcept {
  auto* line = new (std::nothrow) CCommandLine;
  if (!line) return nullptr;
  try {
    line->m_text = text ? text : u"";
  } catch (...) {
    delete line;
    return nullptr;
  }
  return line;
}

CCommandLine* CCommandLine::pFromArguments(int32_t count, const char16_t* const* arguments) noexcept {
  auto* line = new (std::nothrow) CCommandLine;
  if (!line) return nullptr;
  line->m_argumentForm = true;
  line->m_count = arguments && count > 0 ? count : 0;
  line->m_arguments = arguments;
  return line;
}

void CCommandLine::Release() noexcept {
  if (--m_references == 0) delete this;
}

std::u16string CCommandLine::Text() const {
  if (!m_argumentForm) return m_text;
  std::u16string text;
  for (int32_t i = 0; i < m_count; ++i) {
    const std::u16string argument = m_arguments[i] ? m_arguments[i] : u"";
    if (i) text += u' ';
    const bool quote = argument.empty() || argument.find(u' ') != std::u16string::npos;
    text += quote ? u"\"" + argument + u"\"" : argument;
  }
  return text;
}

uint32_t CCommandLine::nArgumentCount() const {
  return m_argumentForm ? uint32_t(m_count) : uint32_t(SplitArguments(m_text).size());
}

std::u16string CCommandLine::Argument(uint32_t n) const {
  if (m_argumentForm) return n < uint32_t(m_count) && m_arguments[n] ? m_arguments[n] : u"";
  const std::vector<std::u16string> arguments = SplitArguments(m_text);
  return n < arguments.size() ? arguments[n] : u"";
}
