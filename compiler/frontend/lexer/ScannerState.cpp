// The scanner state's life, positions, start conditions and context flags.
#include <cstdlib>

#include "common/text/Utf8.h"
#include "compiler/frontend/ideographic/IdeographicTable.h"
#include "compiler/frontend/lexer/CharClasses.h"
#include "compiler/frontend/lexer/Scanner.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/frontend/tree/SyntaxErrors.h"
#include "compiler/frontend/tree/TreeBuilders.h"
#include "compiler/source/SourceInput.h"

// Keeps the scanner's state between tokens: the line position, the stack of start conditions, the
// keyword context and the teardown of the memory held. NewLine moves the position and, through
// OnNewLine, restarts the keyword context that ResetContextFlags also resets. FinishQuotedLiteral
// makes an identifier node of the current token text, and ReportScanError marks the scan as failed
// before it passes a message on.
CScanner::CScanner(const CKeywordTables* keywordTables, CCompileMessageList* messageList) noexcept
    : tables(keywordTables), messages(messageList) {}

CScanner::~CScanner() { ReleaseAll(); }

// The destructor runs this again after an explicit call, so the buffer record is emptied once its
// memory is freed.
void CScanner::ReleaseAll() noexcept {
  savedRecords.clear();
  pools.ReleaseAll();
  m_input.reset();
  ClearLeafText(&tokenRecord);
  pools.FreeBlocks();
  if (buffer.ownMemory) std::free(buffer.bytes);
  buffer = CInputBuffer{};
  startConditions.clear();
  pSyntaxRoot = nullptr;
}

void CScanner::ResetPosition() noexcept {
  lineCounter = 1;
  bWordSeen = 0;
  tokenRecord.span = {0, 0, 0, 0};
  atLineStart = true;
  afterMultiLineEnd = false;
}

void CScanner::OnNewLine() noexcept { nKeywordContext = kIdeographicContextStart; }

// The record is placed at the start of the new line (0-based, as tokens are).
void CScanner::NewLine() noexcept {
  ++lineCounter;
  uint16_t line = uint16_t(lineCounter - 1);
  tokenRecord.span = {line, line, 0, 0};
  atLineStart = true;
  OnNewLine();
}

void CScanner::PushStartCondition(int32_t next) noexcept {
  startConditions.push_back(condition);
  condition = next;
}

// A pop without a matching push falls back to CODE instead of reading an empty stack.
void CScanner::PopStartCondition() noexcept {
  if (startConditions.empty()) {
    condition = CODE;
    return;
  }
  condition = startConditions.back();
  startConditions.pop_back();
}

void CScanner::ResetContextFlags() noexcept {
  bKeywordLookup = 1;
  bTypeWords = bTypeWordsExtra = 0;
  nKeywordContext = kIdeographicContextStart;
  afterFor1 = 0;
  bEachTargets = 0;
  bErrorWord = 0;
}

// With nestedPlus at 2, two calls answer 0 while counting down; the third clears plusContinued and
// answers 1.
int32_t CScanner::bPlusContinued() noexcept {
  if (!plusContinued) return 0;
  if (nestedPlus == 0) {
    plusContinued = 0;
    return 1;
  }
  --nestedPlus;
  return 0;
}

int32_t CScanner::ReportScanError(const char* message) noexcept {
  // The flag is set even when no sink takes the message.
  errorFlag = 1;
  if (!errorSink) return 1;
  return nDeliverError(*this, ReportSyntaxError(*this, message));
}

void CScanner::FinishQuotedLiteral(int32_t skip, uint32_t flags) noexcept {
  std::u16string wide = Utf8ToUtf16(std::string_view(pTokenText(), size_t(nTokenLength())));
  tokenRecord.kind = TK_IDENTIFIER;
  // A skip past the end is cut to the text's length, so the pointer stops at the terminating null.
  size_t from = size_t(skip) < wide.size() ? size_t(skip) : wide.size();
  CNod* node = pMakeLeafNode(pools, tokenRecord, wide.c_str() + from, flags);
  if (pTokenValue) *pTokenValue = node;
  CopyLocation();
}
