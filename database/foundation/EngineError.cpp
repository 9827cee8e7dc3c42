/*
 * Builds the engine's errors and message texts from the message table of DatabaseModuleInfo and
 * variadic inserts. The constructors and AddMessage hand their arguments on to CXError::SetErrorV,
 * while FormatEngineMessage looks the message up and formats it itself.
 */
#include "database/foundation/EngineError.h"

#include "common/errors/MessageFormat.h"
#include "common/errors/ModuleMessages.h"
#include "common/heapstrings/HeapString.h"
#include "database/component/DatabaseModule.h"

_CXErrorModule7::_CXErrorModule7() noexcept : m_error(DatabaseModuleInfo()) {}

_CXErrorModule7::_CXErrorModule7(uint32_t code, ...) noexcept : m_error(DatabaseModuleInfo()) {
  va_list arguments;
  va_start(arguments, code);
  m_error.SetErrorV(DatabaseModuleInfo(), code, arguments);
  va_end(arguments);
}

_CXErrorModule7::_CXErrorModule7(const char16_t* text, uint32_t code, ...) noexcept : m_error(DatabaseModuleInfo()) {
  va_list arguments;
  va_start(arguments, code);
  m_error.SetErrorV(DatabaseModuleInfo(), code, arguments);
  va_end(arguments);
  // The text is added after the error is set, so it follows the message as an extra line.
  m_error.AddText(text);
}

void AddMessage(CXError& error, uint32_t code, ...) noexcept {
  va_list arguments;
  va_start(arguments, code);
  error.SetErrorV(DatabaseModuleInfo(), code, arguments);  // no reset: earlier lines stay
  va_end(arguments);
}

void FormatEngineMessage(uint32_t message, char16_t** out, ...) noexcept {
  std::u16string text;
  // A message that is not found counts as empty text, so out is still assigned and the caller gets
  // no sign of the miss.
  if (!bGetModuleMessage(DatabaseModuleInfo(), message, text)) text.clear();
  va_list arguments;
  va_start(arguments, out);
  const std::u16string formatted = FormatMessageInserts(text, arguments);
  va_end(arguments);
  HStrAssign(out, formatted.c_str());
}

std::u16string InternalErrorText(uint32_t module, uint32_t location) {
  std::string text = "IEKVND=" + std::to_string(module) + "." + std::to_string(location) +
                     "\r\nModule=<KVND>\r\nVersion=<20.0.85.0>";
  // Widening char by char is enough because the text is pure ASCII; module 3 and location 12 make
  // it begin with "IEKVND=3.12".
  return std::u16string(text.begin(), text.end());
}
