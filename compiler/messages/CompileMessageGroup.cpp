/*
 * Makes several messages behave as one: a setter is repeated on each of them, and single-valued
 * readings come from the first. The constructor stores one message and nothing here removes any,
 * so front() and back() are valid for the group's whole life. Category and error flag are gathered
 * by Note as messages join, while the joined text is built in m_text only when pszText asks for
 * it. Each entry of m_messages owns one reference, dropped when the group goes.
 */
#include "compiler/messages/CompileMessageGroup.h"

#include <new>

// The vector is filled before AddRef, so if its allocation throws, no reference has been taken;
// the destructor would not run to drop it. The message must not be null, as it is used at once.
CCompileMessageGroup::CCompileMessageGroup(ICompileMessage* first) : m_messages{first} {
  first->AddRef();
  Note(first);
}

CCompileMessageGroup::~CCompileMessageGroup() {
  // Balances the AddRef of the constructor and of each successful bAdd. A message added twice has
  // two entries and two references, so it is released twice.
  for (ICompileMessage* message : m_messages) message->Release();
}

bool CCompileMessageGroup::bAdd(ICompileMessage* message) noexcept {
  try {
    // Storing comes before AddRef and Note: when push_back throws, the message's count and the
    // group's category and flag are still untouched, and the caller can go on using both.
    m_messages.push_back(message);
  } catch (const std::bad_alloc&) {
    return false;
  }
  message->AddRef();
  Note(message);
  return true;
}

// Both results are taken once, on joining, and never go down: a message of category 3 joining a
// group at category 6 changes nothing. The error flag tests for equality with kCategoryError, not
// for a category at least that large.
void CCompileMessageGroup::Note(ICompileMessage* message) noexcept {
  if (message->nCategory() == kCategoryError) m_error = 1;
  if (message->nCategory() > m_category) m_category = message->nCategory();
}

void CCompileMessageGroup::Release() noexcept {
  // The old count is compared, so the step from 1 to 0 deletes the group. A new group has count 0
  // and needs an AddRef first: a lone Release would take it to -1 and delete nothing. No member
  // may be touched after the delete.
  if (m_refCount-- == 1) delete this;
}

const char16_t* CCompileMessageGroup::pszText() noexcept {
  // A lone message answers with its own pointer, which may be null; m_text is not involved.
  if (m_messages.size() == 1) return m_messages.front()->pszText();
  try {
    m_text.clear();
    for (ICompileMessage* message : m_messages) {
      // The break goes in only once there is text before it. A null text followed by "a" gives
      // just "a", but "a", null, "b" gives an empty line between the two.
      if (!m_text.empty()) m_text += u"\r\n";
      if (const char16_t* text = message->pszText()) m_text += text;
    }
  } catch (const std::bad_alloc&) {
    // The method is noexcept, so a failed allocation must end here; the first message's text
    // stands in for the joined one.
    return m_messages.front()->pszText();
  }
  return m_text.c_str();
}

void CCompileMessageGroup::FreeTexts() noexcept {
  for (ICompileMessage* message : m_messages) message->FreeTexts();
  // The pointer a joined pszText returned points into m_text, so it must not be used after this;
  // the next pszText builds the text again.
  m_text.clear();
}

void CCompileMessageGroup::AppendText(const char16_t* first, const char16_t* second) noexcept {
  // The last message's text ends the joined text, so adding to it alone lengthens the whole once.
  // Adding to each message would repeat the addition on every line.
  m_messages.back()->AppendText(first, second);
}

void CCompileMessageGroup::SetBaseWordB(uintptr_t word) noexcept {
  for (ICompileMessage* message : m_messages) message->SetBaseWordB(word);
}
uintptr_t CCompileMessageGroup::nBaseWordB() noexcept { return m_messages.front()->nBaseWordB(); }
void CCompileMessageGroup::SetBaseWordA(uintptr_t word) noexcept {
  for (ICompileMessage* message : m_messages) message->SetBaseWordA(word);
}
uintptr_t CCompileMessageGroup::nBaseWordA() noexcept { return m_messages.front()->nBaseWordA(); }
void CCompileMessageGroup::SetValue64(int64_t value) noexcept {
  for (ICompileMessage* message : m_messages) message->SetValue64(value);
}
int64_t CCompileMessageGroup::nValue64() noexcept { return m_messages.front()->nValue64(); }
int32_t CCompileMessageGroup::nValueWord1() noexcept { return m_messages.front()->nValueWord1(); }
int32_t CCompileMessageGroup::nValueWord2() noexcept { return m_messages.front()->nValueWord2(); }
int32_t CCompileMessageGroup::nNumber() noexcept { return m_messages.front()->nNumber(); }
int32_t CCompileMessageGroup::nCategoryWord() noexcept { return m_messages.front()->nCategoryWord(); }
int32_t CCompileMessageGroup::nLocationWord2() noexcept { return m_messages.front()->nLocationWord2(); }
int32_t CCompileMessageGroup::nLocationWord1() noexcept { return m_messages.front()->nLocationWord1(); }
int32_t CCompileMessageGroup::nPositionKind() noexcept { return m_messages.front()->nPositionKind(); }
// The caller's buffer goes to the first message, and the pointer that message returns is passed
// back as it is.
CompilePosition* CCompileMessageGroup::pGetPosition(CompilePosition* out) noexcept {
  return m_messages.front()->pGetPosition(out);
}
uintptr_t CCompileMessageGroup::nExtraWord() noexcept { return m_messages.front()->nExtraWord(); }
const char16_t* CCompileMessageGroup::pszDetail() noexcept { return m_messages.front()->pszDetail(); }
void CCompileMessageGroup::SetLineWhenMarked(int32_t line) noexcept {
  for (ICompileMessage* message : m_messages) message->SetLineWhenMarked(line);
}
int32_t CCompileMessageGroup::bHasBaseWordA() noexcept { return m_messages.front()->bHasBaseWordA(); }
void CCompileMessageGroup::SetTextConcat(const char16_t* first, const char16_t* second) noexcept {
  for (ICompileMessage* message : m_messages) message->SetTextConcat(first, second);
}
void CCompileMessageGroup::SetTextCopy(const char16_t* text) noexcept {
  for (ICompileMessage* message : m_messages) message->SetTextCopy(text);
}
void CCompileMessageGroup::SetPosition(int32_t firstColumn, int32_t firstLine, int32_t lastColumn,
                                       int32_t lastLine) noexcept {
  for (ICompileMessage* message : m_messages) message->SetPosition(firstColumn, firstLine, lastColumn, lastLine);
}
void CCompileMessageGroup::SetLocationWord2(int32_t word) noexcept {
  for (ICompileMessage* message : m_messages) message->SetLocationWord2(word);
}
void CCompileMessageGroup::SetNumber(int32_t number) noexcept {
  for (ICompileMessage* message : m_messages) message->SetNumber(number);
}
void CCompileMessageGroup::SetDetail(const char16_t* text) noexcept {
  for (ICompileMessage* message : m_messages) message->SetDetail(text);
}
void CCompileMessageGroup::SetLocationWord1(int32_t word) noexcept {
  for (ICompileMessage* message : m_messages) message->SetLocationWord1(word);
}
void CCompileMessageGroup::SetSubject(const char16_t* text) noexcept {
  for (ICompileMessage* message : m_messages) message->SetSubject(text);
}
void CCompileMessageGroup::SetPositionMarked(int32_t firstColumn, int32_t firstLine, int32_t lastColumn,
                                             int32_t lastLine, int32_t mark) noexcept {
  for (ICompileMessage* message : m_messages)
    message->SetPositionMarked(firstColumn, firstLine, lastColumn, lastLine, mark);
}
void CCompileMessageGroup::SetExtraWord(uintptr_t word) noexcept {
  for (ICompileMessage* message : m_messages) message->SetExtraWord(word);
}
void CCompileMessageGroup::SetCategoryWord(int32_t word, int32_t ignored) noexcept {
  for (ICompileMessage* message : m_messages) message->SetCategoryWord(word, ignored);
}
// Unlike AppendText this reaches each message, so in a joined text every message's part gets the
// prefix.
void CCompileMessageGroup::PrependText(const char16_t* first, const char16_t* second) noexcept {
  for (ICompileMessage* message : m_messages) message->PrependText(first, second);
}
void CCompileMessageGroup::SetPositionKind(int32_t kind) noexcept {
  for (ICompileMessage* message : m_messages) message->SetPositionKind(kind);
}
void CCompileMessageGroup::SetMarked() noexcept {
  for (ICompileMessage* message : m_messages) message->SetMarked();
}
int32_t CCompileMessageGroup::bMarked() noexcept { return m_messages.front()->bMarked(); }
void CCompileMessageGroup::SetTextFromTwo(const char16_t* first, const char16_t* second) noexcept {
  for (ICompileMessage* message : m_messages) message->SetTextFromTwo(first, second);
}
void CCompileMessageGroup::SetTextFromOne(const char16_t* text) noexcept {
  for (ICompileMessage* message : m_messages) message->SetTextFromOne(text);
}
const char16_t* CCompileMessageGroup::pszSubject() noexcept { return m_messages.front()->pszSubject(); }
void CCompileMessageGroup::SetValueWord2(int32_t word) noexcept {
  for (ICompileMessage* message : m_messages) message->SetValueWord2(word);
}
void CCompileMessageGroup::ReplaceValue64(int64_t value) noexcept {
  for (ICompileMessage* message : m_messages) message->ReplaceValue64(value);
}
void CCompileMessageGroup::SetValueWord1(int32_t word) noexcept {
  for (ICompileMessage* message : m_messages) message->SetValueWord1(word);
}
