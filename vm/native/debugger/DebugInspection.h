#pragma once
// What the debugger inspects while a thread is stopped: the frames of the
// stopped thread, expressions evaluated in the selected frame (a local
// variable of the frame's code, or an expression compiled at run time),
// the watch list with its change watch, the variable list and the values
// procedures returned.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vm/native/debugger/DebugRecords.h"

class CCodeModule;
class CExecContext;
class CRunningCode;
struct SCodeBlock;
class CRunningCode;

namespace debuglink {

// The raw content and the value text are cut to this by default.
inline constexpr uint32_t kDefaultMaximum = 9987;

// The code location of a position in a code block (statement -1: none).
SDebugCodeLocation LocationOf(const SCodeBlock& block, int32_t statement) noexcept;
// The statement of the running code's current line; -1 when it has none.
int32_t nStatementOf(const CRunningCode& code) noexcept;
// The 64-bit identifier of the code element of a block: its module's
// object identifier (code made at run time: one made of its names). With
// the first number of a location (the module's code identifier) it names
// the code in the project's code store.
int64_t nElementIdentifier(const SCodeBlock& block) noexcept;

// One frame of the stopped thread: the code and the context it runs in.
struct SFrame {
  CRunningCode* code = nullptr;
  CExecContext* context = nullptr;
};
// The frames of a context, innermost first.
std::vector<SFrame> FramesOf(CExecContext* context) noexcept;
// "%s (%s)": the element name and the code name when there is one.
std::u16string FrameText(const SFrame& frame);

// An evaluation made for one answer (`CDebugEvaluation`).
class CDebugEvaluation {
 public:
  CDebugEvaluation(uint32_t options, uint32_t maximum) noexcept;
  ~CDebugEvaluation() = default;
  // Takes the raw content (only when asked for): cut to the maximum, or
  // all of it into the holder's file when it names one.
  bool bReceiveContent(const uint8_t* bytes, uint32_t n);
  // Writes the content into the file, created or replaced.
  bool bReceiveToFile(const uint8_t* bytes, uint32_t n) const noexcept;
  // Fills the evaluation result of an answer.
  void WriteResult(SEvaluationResult* result) const;

  uint32_t maximum;
  uint32_t options;
  uint32_t flags = 0;
  std::u16string text;
  uint16_t typeCode = 0;
  std::vector<uint8_t> raw;
  uint32_t fullLength = 0;
  std::u16string file;  // empty: the content stays in raw
  bool fileFailed = false;  // the file could not be written in full
};

// An expression text compiled by the run-time compiler (shared by the
// copies of a record, given back with the last one).
using CompiledExpression = std::shared_ptr<CCodeModule>;
// The text compiled as an expression watched in the code (the code is
// passed as the compile's owner, which asks for the watch form: a leading
// full stop names a member of its WITH subject); null when it does not
// compile.
CompiledExpression CompileExpression(const std::u16string& text, CRunningCode& watched) noexcept;

// Evaluates the text in the frame: the value of the frame's local variable
// of that name (case ignored), else the text compiled (into *compiled when
// given and still null) and run in the frame's scope. False when the text
// does not compile or its run fails.
bool bEvaluateText(const SFrame& frame, const std::u16string& text, CDebugEvaluation* evaluation,
                   CompiledExpression* compiled = nullptr) noexcept;

// An expression of the watch, automatic or variable list (`CDebugExpression`).
struct SDebugExpression {
  std::u16string text;
  std::u16string name;
  int32_t kind = 0;  // 1 local variable, 4 member of the frame's object
  bool changeWatch = false;
  bool fixed = false;  // holds a fixed value text
  uint32_t flags = 0;
  std::u16string value;
  uint16_t typeCode = 0;
  uint32_t projectWord = 0;
  CompiledExpression compiled;  // compiled on first use, dropped with a new text
};

// The captions of the variable list's information entries (message numbers
// of the machine's message table by caption index).
inline constexpr uint32_t kFirstCaption = 10, kLastCaption = 17;
// An expression record named by a caption (`CDebugExpression`): its text and
// name are the caption's text; an unknown caption index gives an empty one.
SDebugExpression CDebugExpressionFromCaption(uint32_t projectWord, uint32_t caption);
// Evaluates a record in the frame: its flags, value text and type; false
// (flags 0) when the frame does not know its text.
bool bEvaluateExpression(const SFrame& frame, SDebugExpression* expression) noexcept;

// A value a procedure returned, shown at the place of its call.
struct SReturnRecord {
  std::u16string name;  // procedure name and "()"
  int32_t state = 0;    // 0 no value, 1 not evaluable, 2 value text present
  std::u16string value;
  SDebugCodeLocation place;
};
// The text the automatic list shows for a return record.
std::u16string ReturnRecordText(const SReturnRecord& record);

// The watch list; deleted entries leave an empty slot so that the indexes
// of the others do not move.
class CWatchList {
 public:
  int32_t nAdd(const SDebugExpression& expression);
  SDebugExpression* pAt(int32_t index) noexcept;
  void Remove(int32_t index) noexcept;
  void Clear() noexcept;
  int32_t nCount() const noexcept { return int32_t(m_slots.size()); }
  bool bChangeWatchActive() const noexcept { return m_changeWatches > 0; }
  void SetChangeWatch(int32_t index, bool on) noexcept;
  // Evaluates every change watch in order: the index of the first whose
  // value text changed (case ignored), which keeps the new text; -1 when
  // none changed.
  int32_t nCheckChangeWatch(const SFrame& frame) noexcept;

 private:
  std::vector<std::optional<SDebugExpression>> m_slots;  // empty: deleted
  int32_t m_changeWatches = 0;
};

// Variables of the frame by the request's flags (1: its local variables, 4:
// the members of the object its code runs for, 16: the error information),
// each evaluated; those that fail are left out.
std::vector<SDebugExpression> VariablesOf(const SFrame& frame, uint32_t flags, uint32_t displayMode) noexcept;

}  // namespace debuglink
