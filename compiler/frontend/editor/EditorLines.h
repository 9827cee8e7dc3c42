#pragma once
// Support of a code editor: which keyword or name starts at a place of a
// text, and the cutting of one line into runs (blanks, words, keywords,
// numbers, strings, comments, single characters), each handed to the
// editor with its place relative to the caret.
#include <cstdint>

class CKeywordTables;

// Where a run lies relative to the caret.
enum CaretRelation : int32_t {
  kRunBeforeCaret = 0,
  kRunEndsAtCaret = 1,
  kRunHoldsCaret = 2,
  kRunStartsAtCaret = 3,
  kRunAfterCaret = 4,
};

// Receives the runs of a line: operation 1 answers 0 to stop the walk.
class ILineRunSink {
 public:
  virtual int32_t nKind() noexcept { return 0; }                                                    // 0
  virtual int32_t bTakeRun(int32_t start, int32_t length, int32_t relation, int32_t kind,
                           int32_t token) noexcept = 0;                                             // 1

 protected:
  ~ILineRunSink() = default;
};

enum : uint32_t {
  kLineComments = 1,  // comments are recognised
};

struct CLineRecord {
  const char16_t* text;  // zero-terminated
  int32_t caret;
  uint32_t options;
  ILineRunSink* sink;
};

int32_t nCaretRelation(int32_t start, int32_t length, int32_t caret) noexcept;
// The length of the keyword or name that starts the text (0 when it does
// not start with an identifier character); its token through the out
// argument (0 for none; the out argument may be null).
int32_t nFindEditorWord(const CKeywordTables& tables, const char16_t* text, int32_t* token) noexcept;
// 1 when the whole line was reported, 0 when the sink stopped it.
int32_t bClassifyEditorLine(const CKeywordTables& tables, const CLineRecord& line) noexcept;
