#pragma once
// The messages of one compiler: it makes them, holds the errors among them
// (category 6) and gives the first error's text with its position.
#include <cstdint>
#include <vector>

#include "common/strings/CRefString.h"
#include "compiler/messages/CompileMessage.h"

class CCompileMessageList {
 public:
  CCompileMessageList() = default;
  CCompileMessageList(const CCompileMessageList&) = delete;
  CCompileMessageList& operator=(const CCompileMessageList&) = delete;
  ~CCompileMessageList() { Clear(); }

  int32_t HasError() const noexcept { return m_firstError != nullptr; }
  // A new message with count 0, or null when memory is short.
  ICompileMessage* CreateMessage() noexcept;
  // Holds the message when it is an error; answers its category otherwise.
  int32_t AddMessage(ICompileMessage* message, uintptr_t origin) noexcept;
  void Clear() noexcept;
  // Deletes a message outright, whatever its count.
  void DeleteMessage(ICompileMessage* message) noexcept;
  // The first error's text with " (line)" or " (line,column)"; null when
  // there is none. Valid until the next call or the list's end.
  const char16_t* FirstErrorText() noexcept;

  size_t nHeldCount() const noexcept { return m_held.size(); }
  ICompileMessage* pHeld(size_t index) const noexcept { return m_held[index]; }

 private:
  ICompileMessage* m_firstError = nullptr;
  // The first error holds its reference here when the list had no room.
  bool m_firstErrorUnlisted = false;
  CRefString m_errorText;
  std::vector<ICompileMessage*> m_held;
};
