#pragma once
// The command line of a run, as the run exports hand it over: a copy of the
// text, or a count of arguments and the caller's array (not copied) whose
// text is built when asked for. Reference-counted: the machine holds one
// reference for the run.
#include <cstdint>
#include <string>

class CCommandLine {
 public:
  // The text form: the text is copied (null gives an empty line).
  static CCommandLine* pFromText(const char16_t* text) noexcept;
  // The argument form: count arguments of the caller's array.
  static CCommandLine* pFromArguments(int32_t count, const char16_t* const* arguments) noexcept;

  void AddRef() noexcept { ++m_references; }
  void Release() noexcept;

  // The whole command line; in the argument form the arguments joined by
  // spaces, an argument holding a space between double quotes.
  std::u16string Text() const;
  // The argument count and the n-th argument of the argument form (the text
  // form splits its text at spaces outside double quotes).
  uint32_t nArgumentCount() const;
  std::u16string Argument(uint32_t n) const;

 private:
  CCommandLine() = default;
  ~CCommandLine() = default;

  uint32_t m_references = 1;
  bool m_argumentForm = false;
  std::u16string m_text;
  int32_t m_count = 0;
  const char16_t* const* m_arguments = nullptr;
};
