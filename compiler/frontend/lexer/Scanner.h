#pragma once
// The scanner state of one parse (the compiler core calls it its parse
// context): the lexer's input buffer and start conditions, the current token
// record, the syntax record pools the tree is built from, the parser's
// lookahead slots, and the context flags through which the parser and the
// identifier classifier steer the reading of words. Every layer of the front
// end works on this one record; it belongs to one parse on one thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "compiler/frontend/instances/ValueHolder.h"
#include "compiler/frontend/lexer/CharClasses.h"
#include "compiler/frontend/lexer/TokenLocation.h"
#include "compiler/syntax/SyntaxRecords.h"

class CKeywordTables;
class CSourceInput;
class CCompileEnvironment;
class CCompileMessageList;
class ICompileMessage;


// Where the errors of a parse go: operation 1 takes a compile message and
// answers whether it was taken.
class ICompileMessageSink {
 public:
  virtual int32_t nKind() noexcept { return 0; }                         // 0
  virtual int32_t nTakeMessage(ICompileMessage* message) noexcept = 0;   // 1

 protected:
  ~ICompileMessageSink() = default;
};

// Start conditions of the lexer.
enum StartCondition : int32_t {
  kConditionNone = -1,
  CODE = 0,
  COLON_APOSTROPHE = 1,
  COLON_CURLY = 2,
  COLON_CORNER = 3,
  APOSTROPHE = 7,
  CURLY_SINGLE = 8,
  CORNER = 9,
  DOUBLE_QUOTE = 10,
  CURLY_DOUBLE = 11,
  WHITE_CORNER = 12,
  MULTILINE = 13,
  MARKER = 14,
};

enum BufferStatus : int32_t {
  kBufferNew = 0,
  kBufferNormal = 1,
  kBufferEndPending = 2,
};

// The input buffer: the bytes held (and two end marks), the read position
// and the start of the token being matched.
struct CInputBuffer {
  char* bytes = nullptr;
  int32_t size = 0;  // room for bytes, without the end marks
  int32_t held = 0;
  int32_t cursor = 0;
  int32_t tokenStart = 0;
  bool ownMemory = true;
  bool atLineStart = true;
  BufferStatus status = kBufferNew;
};

// A saved location-and-value record of the parser; the records of open
// blocks carry the block's code.
struct CSavedTokenRecord {
  CTokenLocation location;
  CNod* value;
  int32_t blockCode;
};

class CScanner {
 public:
  static constexpr int32_t kBufferSize = 16384;
  static constexpr int32_t kReadBlock = 8192;
  static constexpr int32_t kCommentBytes = 4000;
  static constexpr int32_t kBlankLineReadAhead = 1000;
  static constexpr int32_t kDefaultMaxBufferSize = 64 * 1024 * 1024;

  CScanner(const CKeywordTables* tables, CCompileMessageList* messages) noexcept;
  CScanner(const CScanner&) = delete;
  CScanner& operator=(const CScanner&) = delete;
  ~CScanner();

  // The lexer: the next token, 0 at the end of the input (and again after).
  int32_t LexNextToken() noexcept;

  // Buffer and input.
  bool pCreateBuffer(int32_t size) noexcept;
  void Restart() noexcept;
  int32_t nReadInput(char* destination, int32_t maximum) noexcept;
  int32_t nFillBuffer() noexcept;
  void nPreviousState() noexcept;
  void Unput(char byte) noexcept;
  int32_t nInputChar() noexcept;
  void SetInput(CSourceInput* input) noexcept;  // takes ownership
  CSourceInput* pInput() const noexcept { return m_input.get(); }

  // Positions and start conditions.
  // The hook of every matched rule: counts the windows down and gives the
  // token record the positions of the text matched (units: its length in
  // UTF-16 units).
  void OnRule() noexcept { OnRuleOfUnits(nUtf16Units(pTokenText(), nTokenLength())); }
  inline void OnRuleOfUnits(int32_t units) noexcept;
  void OnNewLine() noexcept;
  void NewLine() noexcept;
  void PushStartCondition(int32_t condition) noexcept;
  void PopStartCondition() noexcept;
  void ResetPosition() noexcept;  // the first action of every compilation mode

  // Context flags and errors.
  void ResetContextFlags() noexcept;
  int32_t bPlusContinued() noexcept;
  int32_t ReportScanError(const char* message) noexcept;
  void SetErrorSink(ICompileMessageSink* sink) noexcept { errorSink = sink; }

  // The current token text (UTF-8) and its length in bytes.
  const char* pTokenText() const noexcept { return buffer.bytes + buffer.tokenStart; }
  int32_t nTokenLength() const noexcept { return buffer.cursor - buffer.tokenStart; }

  // Sets the token record's token and copies its positions to the location slot.
  void SetTokenRecord(int32_t token) noexcept {
    tokenRecord.kind = token;
    CopyLocation();
  }
  void CopyLocation() noexcept {
    if (!pTokenLocation) return;
    const CSourceSpan& span = tokenRecord.span;
    pTokenLocation->first_line = span.firstLine;
    pTokenLocation->first_column = span.firstColumn;
    pTokenLocation->last_line = span.lastLine;
    pTokenLocation->last_column = span.lastColumn;
  }
  void ClearAfterFor() noexcept { afterFor1 = afterFor2 = 0; }
  void FinishQuotedLiteral(int32_t skip, uint32_t flags) noexcept;

  // Releases the records and the input (the compiler core's end of a parse).
  void ReleaseAll() noexcept;

  // --- state ---
  const CKeywordTables* tables;
  CCompileMessageList* messages;
  CInputBuffer buffer;
  std::unique_ptr<CSourceInput> m_input;
  int32_t lineCounter = 1;
  std::vector<int32_t> startConditions;
  int32_t condition = kConditionNone;
  bool firstCall = true;
  bool keepText = false;  // the next match begins with the current text

  CNodePool pools;
  CLeaf tokenRecord{};
  CSourceSpan multiLineStart{};
  bool atLineStart = true;
  bool afterMultiLineEnd = false;

  CValueHolder valueHolder{*this};
  CNod* pSyntaxRoot = nullptr;
  CNod** pTokenValue = nullptr;
  CTokenLocation* pTokenLocation = nullptr;
  char commentBuffer[kCommentBytes + 4] = {};

  int32_t nKeywordContext = 1;
  bool continuing = false;
  bool blankLineStart = false;
  std::vector<CSavedTokenRecord> savedRecords;
  int32_t nPrevLineStart = 0;
  int32_t nLineStart = 1;
  int32_t bColonNames = 1;

  // Context flags of the classifier and the parser: keywords are looked up;
  // type-only words (bTypeWords, the declaration context) and the type
  // definition words (bTypeWordsExtra, kept for one word) are recognised.
  int32_t bKeywordLookup = 1;
  int32_t previousToken = 0;  // the last token the parser was given
  int32_t bTypeWords = 0;
  int32_t bTypeWordsExtra = 0;
  int32_t ideographicTypeContext = 0;
  int32_t bTargetWords = 0;
  int32_t bErrorWord = 0;
  int32_t afterIf = 0;
  int32_t afterInherits = 0;
  int32_t afterFor1 = 0;
  int32_t afterFor2 = 0;
  int32_t bEachTargets = 0;
  int32_t bWordSeen = 0;    // a word of the code was read (after the start word)
  int32_t bHeaderSeen = 0;  // PROCEDURE was read, or a procedure header parsed
  int32_t bCaseValue = 0;   // a CASE label is being read
  int32_t nPpTarget = 0;
  int32_t externalLanguage = 0;

  bool endOfInput = false;
  int32_t bMultiLineQuotes = 0;
  int32_t realWindow = 0;
  int32_t stringWindow = 0;
  int32_t plusWindow = 0;
  CSourceSpan lastStringSpan{};
  int32_t plusContinued = 0;
  int32_t nestedPlus = 0;
  int32_t indentCount = 0;
  bool indentCounting = false;
  int32_t multiLineRead = 0;  // a multi-line string was read
  int32_t bNamedArgEnd = 0;

  ICompileMessageSink* errorSink = nullptr;
  // The language context of the compilation the parse belongs to; its errors
  // are made there (null for a parse on its own).
  CCompileEnvironment* environment = nullptr;
  int32_t errorFlag = 0;
  // What the parser expected where a syntax error was met (token numbers,
  // END_OF_INPUT included); the error report chooses its number from them.
  std::vector<int32_t> expectedTokens;
  bool inputErrorReported = false;
  int32_t maxBufferSize = kDefaultMaxBufferSize;  // a longer token ends the input with an error

  // Whether the byte at cursor + offset is there, refilling as needed.
  bool bHasByte(int32_t offset) noexcept {
    return buffer.cursor + offset < buffer.held || bRefillFor(offset);
  }

 private:
  bool bRefillFor(int32_t offset) noexcept;
  bool bGrowBuffer(int32_t needed) noexcept;
  void ReportInputFailure(const char* message) noexcept;
};

void CScanner::OnRuleOfUnits(int32_t units) noexcept {
  if (realWindow > 0) --realWindow;
  if (plusWindow > 0) --plusWindow;
  if (stringWindow > 0) --stringWindow;
  CSourceSpan& span = tokenRecord.span;
  if (afterMultiLineEnd) {
    span.firstLine = span.lastLine;
    span.firstColumn = 0;
    span.lastColumn = 1;
    afterMultiLineEnd = false;
  } else {
    uint16_t line = uint16_t(lineCounter - 1);
    span.firstLine = span.lastLine = line;
    if (atLineStart) {
      span.firstColumn = 0;
      span.lastColumn = uint16_t(units - 1);
      atLineStart = false;
    } else if (continuing) {
      span.lastColumn = uint16_t(span.firstColumn + units - 1);
    } else {
      span.firstColumn = uint16_t(span.lastColumn + 1);
      span.lastColumn = uint16_t(span.lastColumn + units);
    }
  }
  tokenRecord.kind = 0;
}

// The compiler core's name for the scanner state.
using CParseContext = CScanner;
