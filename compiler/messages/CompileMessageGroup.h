#pragma once
// CCompileMessageGroup: the messages one check made about one use, handed
// on as a single message. Its category is the largest of its messages', it
// is an error when one of them is, its text is theirs one per line; the
// other readings are its first message's, and what is set on it is set on
// each of them.
#include <string>
#include <vector>

#include "compiler/messages/CompileMessage.h"

class CCompileMessageGroup final : public ICompileMessage {
 public:
  // The group's first message (a reference is taken). The group is made
  // without a reference, as the environment's messages are.
  explicit CCompileMessageGroup(ICompileMessage* first);
  ~CCompileMessageGroup();
  CCompileMessageGroup(const CCompileMessageGroup&) = delete;
  CCompileMessageGroup& operator=(const CCompileMessageGroup&) = delete;

  // Adds a message (a reference is taken); false when memory is short.
  bool bAdd(ICompileMessage* message) noexcept;
  size_t nCount() const noexcept { return m_messages.size(); }
  ICompileMessage* pMessage(size_t index) const noexcept { return m_messages[index]; }

  void AddRef() noexcept override { ++m_refCount; }
  void Release() noexcept override;
  int32_t nCategory() noexcept override { return m_category; }
  int32_t bIsError() noexcept override { return m_error; }
  const char16_t* pszText() noexcept override;
  void FreeTexts() noexcept override;
  // Appends to the last message's text.
  void AppendText(const char16_t* first, const char16_t* second) noexcept override;
  void SetBaseWordB(uintptr_t word) noexcept override;
  uintptr_t nBaseWordB() noexcept override;
  void SetBaseWordA(uintptr_t word) noexcept override;
  uintptr_t nBaseWordA() noexcept override;
  void SetValue64(int64_t value) noexcept override;
  int64_t nValue64() noexcept override;
  int32_t nValueWord1() noexcept override;
  int32_t nValueWord2() noexcept override;
  int32_t nNumber() noexcept override;
  int32_t nCategoryWord() noexcept override;
  int32_t nLocationWord2() noexcept override;
  int32_t nLocationWord1() noexcept override;
  int32_t nPositionKind() noexcept override;
  CompilePosition* pGetPosition(CompilePosition* out) noexcept override;
  uintptr_t nExtraWord() noexcept override;
  const char16_t* pszDetail() noexcept override;
  void SetLineWhenMarked(int32_t line) noexcept override;
  int32_t bHasBaseWordA() noexcept override;
  void SetTextConcat(const char16_t* first, const char16_t* second) noexcept override;
  void SetTextCopy(const char16_t* text) noexcept override;
  void SetPosition(int32_t firstColumn, int32_t firstLine, int32_t lastColumn, int32_t lastLine) noexcept override;
  void SetLocationWord2(int32_t word) noexcept override;
  void SetNumber(int32_t number) noexcept override;
  void SetDetail(const char16_t* text) noexcept override;
  void SetLocationWord1(int32_t word) noexcept override;
  void SetSubject(const char16_t* text) noexcept override;
  void SetPositionMarked(int32_t firstColumn, int32_t firstLine, int32_t lastColumn, int32_t lastLine,
                         int32_t mark) noexcept override;
  void SetExtraWord(uintptr_t word) noexcept override;
  void SetCategoryWord(int32_t word, int32_t ignored) noexcept override;
  void PrependText(const char16_t* first, const char16_t* second) noexcept override;
  void SetPositionKind(int32_t kind) noexcept override;
  void SetMarked() noexcept override;
  int32_t bMarked() noexcept override;
  void SetTextFromTwo(const char16_t* first, const char16_t* second) noexcept override;
  void SetTextFromOne(const char16_t* text) noexcept override;
  const char16_t* pszSubject() noexcept override;
  void SetValueWord2(int32_t word) noexcept override;
  void ReplaceValue64(int64_t value) noexcept override;
  void SetValueWord1(int32_t word) noexcept override;

 private:
  void Note(ICompileMessage* message) noexcept;

  std::vector<ICompileMessage*> m_messages;
  std::u16string m_text;
  int32_t m_refCount = 0;
  int32_t m_category = kCategoryInfo;
  int32_t m_error = 0;
};
