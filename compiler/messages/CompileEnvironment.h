#pragma once
// The language-context part of the compiler through which every compile
// message is made: it finds the message's definition, formats its text in
// the run's language, positions it (within the procedure being compiled, or
// relative to a start line) and stamps it with the element being compiled.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "compiler/messages/CompileMessage.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/messages/CompileOrigin.h"
#include "compiler/syntax/SyntaxRecords.h"

class CCompileMessageList;
class CElementDictionary;
class CProjectClasses;
class CProjectGlobals;
struct CTargetConfig;

using MessageArguments = std::initializer_list<const char16_t*>;

// The procedure being compiled: messages are placed on its span.
struct CompileProcedure {
  const char16_t* name = nullptr;  // null: no procedure
  CSourceSpan span{};
};

// The base of the language context, with its three operations.
class CCompileEnvironmentBase {
 public:
  virtual ~CCompileEnvironmentBase() = default;                                           // 0
  virtual void Reserved1() noexcept {}                                                    // 1
  virtual const CompileMessageDefinition* pFindMessageDefinition(int32_t number) const noexcept;  // 2
};

class CCompileEnvironment : public CCompileEnvironmentBase {
 public:
  static constexpr int32_t kNoStartLine = -1;

  explicit CCompileEnvironment(CCompileMessageList* messages) noexcept : m_messages(messages) {}

  // The text of a message text number with its inserts (%1, %2 ...); none
  // when the number has no text.
  std::optional<std::u16string> pFormatMessageText(int32_t textNumber, MessageArguments arguments) const noexcept;
  std::optional<std::u16string> pFormatMessageArgs(int32_t textNumber, MessageArguments arguments) const noexcept {
    return pFormatMessageText(textNumber, arguments);
  }

  // A filled message (not handed to the list), or null.
  ICompileMessage* pMakeMessage(int32_t number, const char16_t* subject, bool suppress, int32_t positionKind,
                                const CSourceSpan* span, MessageArguments arguments) noexcept;
  ICompileMessage* pMakeMessageAt(int32_t number, int32_t positionKind, const CSourceSpan* span,
                                  MessageArguments arguments) noexcept {
    return pMakeMessage(number, nullptr, false, positionKind, span, arguments);
  }
  ICompileMessage* pMakeSubjectMessageAt(int32_t number, const char16_t* subject, int32_t positionKind,
                                         const CSourceSpan* span, MessageArguments arguments) noexcept {
    return pMakeMessage(number, subject, false, positionKind, span, arguments);
  }
  // Builds the message into the slot, or hands it to the list; answers its
  // category, -1 when none could be made.
  int32_t nMakeAndKeepMessage(int32_t number, const char16_t* subject, bool suppress, int32_t positionKind,
                              const CSourceSpan* span, MessageArguments arguments, ICompileMessage** slot) noexcept;
  int32_t nReportMessage(ICompileMessage** slot, int32_t number, int32_t positionKind, const CSourceSpan* span,
                         MessageArguments arguments) noexcept {
    return nMakeAndKeepMessage(number, nullptr, false, positionKind, span, arguments, slot);
  }
  int32_t nMakeMessageEx(ICompileMessage** slot, int32_t number, bool suppress, int32_t positionKind,
                         const CSourceSpan* span, MessageArguments arguments) noexcept {
    return nMakeAndKeepMessage(number, nullptr, suppress, positionKind, span, arguments, slot);
  }

  // The identifier pair of the current element, -1 when there is none.
  int64_t nCurrentElementIds() const noexcept;
  // Moves an existing message onto the current procedure's span.
  void PlaceMessageInProcedure(ICompileMessage* message) noexcept;
  // Stamps a message with the element and hands it to the list.
  void KeepMessage(ICompileMessage* message) noexcept;

  CCompileMessageList* pMessages() const noexcept { return m_messages; }
  void SetMessages(CCompileMessageList* messages) noexcept { m_messages = messages; }

  // The context's words and records, set by the compile routines.
  uintptr_t textWord = 0;
  int32_t valueWord2 = 0;
  uintptr_t extraWord = 0;
  const CompileOrigin* currentElement = nullptr;
  const CompileOrigin* overridingElement = nullptr;
  CompileProcedure procedure;
  int32_t startLineOffset = kNoStartLine;
  // The configuration of the #IF branch being compiled (0 outside one),
  // which declarations record, and the diagnostics word it clears.
  int32_t configurationWord = 0;
  int32_t diagnosticsWord = 0;
  // The element dictionary of the compilation's machine, or null.
  const CElementDictionary* dictionary = nullptr;
  // The project's classes compiled before, kept by the compile service; or null.
  const CProjectClasses* projectClasses = nullptr;
  // The globals the project's elements compiled before declared, kept by
  // the compile service; or null.
  const CProjectGlobals* projectGlobals = nullptr;
  // The compile service's target configuration, or null.
  const CTargetConfig* targetConfig = nullptr;
  std::u16string detailText;

 private:
  // The position record of a span in a position kind.
  static CompilePosition SpanToPosition(const CSourceSpan* span, int32_t positionKind) noexcept;
  void StampElement(ICompileMessage* message, const CompileOrigin* element) const noexcept;

  CCompileMessageList* m_messages;
};
