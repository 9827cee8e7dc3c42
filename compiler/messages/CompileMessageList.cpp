/*
 * Keeps the errors of a compilation in m_held and remembers the first, from which FirstErrorText
 * builds the answer in m_errorText. AddMessage takes a reference on errors alone, and Clear, which
 * the destructor also calls, gives them back. m_firstError normally relies on the reference of its
 * m_held entry; m_firstErrorUnlisted marks the case where it owns one itself.
 */
#include "compiler/messages/CompileMessageList.h"

#include <cstdio>
#include <new>

namespace {

// The position as the text shows it: 1-based.
int32_t nShown(int32_t zeroBased) noexcept { return zeroBased + 1; }

}  // namespace

ICompileMessage* CCompileMessageList::CreateMessage() noexcept { return new (std::nothrow) CCompileMessage; }

int32_t CCompileMessageList::AddMessage(ICompileMessage* message, uintptr_t) noexcept {
  int32_t category = message->nCategory();
  if (category != kCategoryError) return category;
  message->AddRef();
  try {
    m_held.push_back(message);
  } catch (const std::bad_alloc&) {
    // Without room in the list the first error is still kept, since its
    // text answers the compilation; a later one is let go.
    if (m_firstError) {
      // This may drop the last reference, so the return below uses the category read at the start,
      // not the message.
      message->Release();
      return category;
    }
    m_firstErrorUnlisted = true;
  }
  if (!m_firstError) m_firstError = message;
  return category;
}

void CCompileMessageList::Clear() noexcept {
  // Must run before m_firstError is reset. A listed first error is released by the loop instead,
  // so neither case releases it twice.
  if (m_firstErrorUnlisted) m_firstError->Release();
  m_firstErrorUnlisted = false;
  m_firstError = nullptr;
  for (ICompileMessage* message : m_held) message->Release();
  m_held.clear();
}

void CCompileMessageList::DeleteMessage(ICompileMessage* message) noexcept {
  // The cast fits only what CreateMessage made, not a group. A message still in m_held must not
  // come here, since Clear would release it again.
  delete static_cast<CCompileMessage*>(message);
}

const char16_t* CCompileMessageList::FirstErrorText() noexcept {
  ICompileMessage* message = m_firstError;
  if (!message) return nullptr;
  // A redirecting message carries in its extra word the address of a pointer to another message,
  // whose text and position are used instead. A first line of 0 or a null pointer on the way gives
  // null, as if there were no error.
  if (message->nCategoryWord() == kCategoryWordRedirect) {
    CompilePosition position;
    if (message->pGetPosition(&position)->firstLine == 0) return nullptr;
    auto* record = reinterpret_cast<ICompileMessage* const*>(message->nExtraWord());
    if (!record || !*record) return nullptr;
    message = *record;
  }
  // Emptied first because a null or empty text skips the assignment, and the suffix would then
  // follow the previous answer.
  m_errorText.Release();
  const char16_t* text = message->pszText();
  if (text && *text) m_errorText.nAssignWideZ(text);
  CompilePosition position;
  message->pGetPosition(&position);
  // A first line of 11 and first column of 4 give " (12,5)". Two full-length negative numbers need
  // 27 characters with the ending zero, so 32 are enough. Other position kinds leave it empty and
  // the loop adds nothing.
  char suffix[32] = "";
  if (message->nPositionKind() == kPositionLine)
    std::snprintf(suffix, sizeof suffix, " (%d)", nShown(position.firstLine));
  else if (message->nPositionKind() == kPositionLineColumn)
    std::snprintf(suffix, sizeof suffix, " (%d,%d)", nShown(position.firstLine), nShown(position.firstColumn));
  for (const char* c = suffix; *c; ++c) {
    char16_t unit = char16_t(*c);
    m_errorText.nAppend(&unit, 1);
  }
  // An error with neither text nor position answers an empty string, which keeps it apart from
  // null.
  const char16_t* result = m_errorText.pszGet();
  return result ? result : u"";
}
