#pragma once
// The engine's error object (module 7) as it is raised inside the engine:
// an error object of the engine's table, built from an identifier and its
// message parameters, optionally with a text as its first extra line. It
// is thrown only inside the engine library; the entry points turn it back
// into an error value.
#include <cstdarg>
#include <cstdint>
#include <string>

#include "common/errors/CXError.h"

class _CXErrorModule7 {
 public:
  // An error object of the engine without an error yet, for its raiser to set.
  _CXErrorModule7() noexcept;
  // The error of the identifier with its message inserts.
  explicit _CXErrorModule7(uint32_t code, ...) noexcept;
  // The same with the text as its first extra line.
  _CXErrorModule7(const char16_t* text, uint32_t code, ...) noexcept;
  _CXErrorModule7(const _CXErrorModule7& other) noexcept : m_error(other.m_error) {}
  ~_CXErrorModule7() = default;

  CXError& Error() noexcept { return m_error; }
  const CXError& Error() const noexcept { return m_error; }

 private:
  CXError m_error;
};

// Sets the identifier and its message without emptying the object first,
// so that the lines gathered so far stay.
void AddMessage(CXError& error, uint32_t code, ...) noexcept;
// The text of an engine message with its inserts, in a new heap wide text
// (freed with HStrFree).
void FormatEngineMessage(uint32_t message, char16_t** out, ...) noexcept;

// "IE" text of an internal error raised at the location of the module.
std::u16string InternalErrorText(uint32_t module, uint32_t location);
