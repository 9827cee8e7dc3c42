/*
 * Serves the debugger's commands while the program is stopped. nRun waits for a message, lets
 * bServe hand it to the method for its number and sends the answer under that number, until a
 * command sets m_done or the link fails. Commands work on state kept in the debug link, such as
 * the selected frame, the watches, the lists and the step to take. Handlers that read their
 * request answer false when it is malformed, which makes the loop drop the link. nServeUntilResume
 * is a smaller loop that acts on only part of these commands.
 */
#include "vm/native/debugger/CommandLoop.h"

#include "common/binarystream/BinaryStream.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/native/debugger/DebugLink.h"
#include "vm/native/debugger/DebugMessages.h"

namespace debuglink {

namespace {

constexpr uint32_t kAnswerVersion = 1;
constexpr uint32_t kOptionDisplayMode = 1;
constexpr uint32_t kOptionNoStopInHandlers = 2;
constexpr uint32_t kStatementRecord = 0;
constexpr uint32_t kStatementJump = 1;
constexpr uint32_t kDescribeName = 0, kDescribeNameToo = 1;
constexpr uint32_t kSwitchNow = 0;
constexpr uint32_t kSaveIntoFile = 1;

bool bEcho(CBinaryStream& request, CBinaryStream& answer) noexcept {
  return answer.WriteBytes(request.pData(), request.nSize());
}

// The code exchange's question about a code location: answered with the
// word 4 and the location asked about.
constexpr uint32_t kCodeExchangeWord = 4;
bool bCodeExchange(CBinaryStream& request, CBinaryStream& answer) noexcept {
  request.ReadInt32();
  request.ReadInt32();
  SDebugCodeLocation location;
  if (!bReadsComplete(request) || !ReadCodeLocation(request, &location)) return false;
  return answer.WriteInt32(kAnswerVersion) && answer.WriteInt32(kCodeExchangeWord) &&
         WriteCodeLocation(answer, location);
}

// Folds only a to z; accented letters must match exactly.
bool bSameWord(const std::u16string& a, const std::u16string& b) noexcept {
  const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

// Splits a statement into identifier tokens.
std::vector<std::u16string> Identifiers(const std::u16string& text) {
  std::vector<std::u16string> tokens;
  std::u16string token;
  // The added space ends a token that reaches the end of the text. "total = prix2 + 3x" gives
  // total and prix2; 3x is dropped for its leading digit.
  for (char16_t c : text + u' ') {
    const bool part = c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                      c >= 0xC0;
    if (part) {
      token.push_back(c);
    } else if (!token.empty()) {
      if (!(token[0] >= u'0' && token[0] <= u'9')) tokens.push_back(token);
      token.clear();
    }
  }
  return tokens;
}

}  // namespace

// Null when nothing valid is selected, an index of -1 included; the callers then go on without
// evaluating.
const SFrame* CCommandLoop::pSelectedFrame() const noexcept {
  const auto& frames = m_link.m_frames;
  const int32_t index = m_link.m_selectedFrame;
  return index >= 0 && index < int32_t(frames.size()) ? &frames[size_t(index)] : nullptr;
}

// The options and the maximum come in through the result, which is then filled in. Without a
// selected frame it receives the state of an evaluation that never ran, so the caller still has
// something to send. When given, compiled is the stored form of this same text and has to be kept
// in step with it.
void CCommandLoop::Evaluate(const std::u16string& text, SEvaluationResult* result,
                            CompiledExpression* compiled) noexcept {
  CDebugEvaluation evaluation(result->options, result->maxRaw);
  const SFrame* frame = pSelectedFrame();
  if (frame) bEvaluateText(*frame, text, &evaluation, compiled);
  try {
    evaluation.WriteResult(result);
  } catch (...) {
  }
}

// A failed send drops the link here, so callers only have to leave their loop.
bool CCommandLoop::bSendAnswer(uint32_t number, CBinaryStream& answer, bool noBody) noexcept {
  if (m_link.m_channel->bSend(number, noBody ? nullptr : &answer)) return true;
  m_link.Drop();
  return false;
}

int32_t CCommandLoop::nRun() noexcept {
  while (!m_done) {
    CBinaryStream request, answer;
    uint32_t number = 0;
    const int32_t waited = m_link.nWaitMessage(&number, request);
    // A peer that has gone lets the program run on; any other failed wait ends the loop as failed.
    if (waited == kPeerGone) return kLoopRun;
    if (waited != kMessageRead) return kLoopFailed;
    bool noBody = false;
    if (!bServe(number, request, answer, &noBody)) {
      m_link.Drop();
      return kLoopFailed;
    }
    // A resume or an end sets m_done and goes unanswered. A thread switch sets m_doneAfterAnswer
    // instead, so its answer is sent before the loop ends.
    if (!m_done && !bSendAnswer(number, answer, noBody)) return kLoopFailed;
    m_done = m_done || m_doneAfterAnswer;
  }
  return m_result;
}

// What it acts on depends on the opening message: after a code exchange, further exchanges and
// reloads; otherwise breakpoints and options. The rest is echoed, so that the peer is not left
// waiting for an answer.
int32_t CCommandLoop::nServeUntilResume(uint32_t opening) noexcept {
  const bool exchange = opening == kMsgCodeExchange;
  for (;;) {
    CBinaryStream request, answer;
    uint32_t number = 0;
    const int32_t waited = m_link.nWaitMessage(&number, request);
    if (waited == kPeerGone) return kLoopRun;
    if (waited != kMessageRead) return kLoopFailed;
    // The request is not read: its mode and location have no effect here, and no step is set up.
    if (number == kMsgResume) return kLoopRun;
    bool served = true;
    if (exchange && number == kMsgCodeExchange)
      served = bCodeExchange(request, answer);
    else if (exchange && number == kMsgReloadCode)
      served = bReload(request);
    else if (exchange)
      served = bEcho(request, answer);
    else if (number == kMsgSetBreakpoint || number == kMsgRemoveBreakpoint)
      served = bBreakpoint(number, request, answer);
    else if (number == kMsgOption)
      served = bOption(request, answer);
    else
      served = bEcho(request, answer);
    if (!served) {
      m_link.Drop();
      return kLoopFailed;
    }
    if (!bSendAnswer(number, answer, false)) return kLoopFailed;
  }
}

bool CCommandLoop::bServe(uint32_t number, CBinaryStream& request, CBinaryStream& answer, bool* noBody) noexcept {
  switch (number) {
    case kMsgSetBreakpoint:
    case kMsgRemoveBreakpoint:
      return bBreakpoint(number, request, answer);
    case kMsgResume:
      return bResume(request);
    case kMsgEndByForward:
    case kMsgGoodbye:
    case kMsgEndProgram:
    case kMsgEndOther:
      // With m_done set, nRun sends no answer to these.
      m_link.EndProgram();
      m_done = true;
      m_result = kLoopRun;
      return true;
    case kMsgFrameCount:
    case kMsgFrame:
    case kMsgSelectFrame:
      return bFrames(number, request, answer);
    case kMsgEvaluateWatch:
    case kMsgAddWatch:
    case kMsgChangeWatch:
    case kMsgExpandWatch:
    case kMsgDeleteWatch:
      return bWatch(number, request, answer);
    case kMsgClearWatches:
      m_link.m_watches.Clear();
      *noBody = true;
      return true;
    case kMsgAutomaticCount:
    case kMsgAutomaticEntry:
    case kMsgVariableCount:
    case kMsgVariableEntry:
      return bLists(number, request, answer);
    case kMsgThreadCount:
    case kMsgSelectedThread:
    case kMsgSelectThread:
      return bThreads(number, request, answer);
    case kMsgThreadDescription:
      return bThreadDescription(request, answer);
    case kMsgSwitchThread:
      return bSwitchThread(request, answer);
    case kMsgOption:
      return bOption(request, answer);
    case kMsgCodeExchange:
      return bCodeExchange(request, answer);
    case kMsgReloadCode:
      return bReload(request);
    case kMsgStatement:
      return bStatement(request, answer);
    case kMsgSaveValue:
      return bSaveValue(request, answer);
    case kMsgValueFile: {
      SValueFileRequest file;
      // Parsed only to reject a malformed request; nothing is written to a file here.
      return ReadValueFileRequest(request, &file) && bEcho(request, answer);
    }
    default:
      // Unknown here: answered with the same number and the request.
      return bEcho(request, answer);
  }
}

bool CCommandLoop::bBreakpoint(uint32_t number, CBinaryStream& request, CBinaryStream& answer) noexcept {
  request.ReadInt32();  // version
  const uint32_t value = request.ReadInt32();
  SDebugCodeLocation location;
  if (!bReadsComplete(request) || !ReadCodeLocation(request, &location)) return false;
  if (number == kMsgRemoveBreakpoint) {
    m_link.RemoveBreakpoint(location);
    return bEcho(request, answer);
  }
  // A breakpoint that cannot be set counts as a failed command, so the loop drops the link rather
  // than answer.
  if (!m_link.bSetBreakpoint(location, value)) return false;
  return answer.WriteInt32(kAnswerVersion) && answer.WriteInt32(value) && WriteCodeLocation(answer, location);
}

// The code reload: {word, kind, code location}; answered without a body.
bool CCommandLoop::bReload(CBinaryStream& request) noexcept {
  request.ReadInt32();
  const uint32_t kind = request.ReadInt32();
  SDebugCodeLocation location;
  if (!bReadsComplete(request) || !ReadCodeLocation(request, &location)) return false;
  m_link.ReloadCode(kind, location);
  return true;
}

// Turns the mode into the step kept by the link and ends the loop. The three step modes record
// thread, place and depth; run-to has its stop placed by SetRunTo; other modes just clear the
// former step. nRun then gives kLoopRun for a plain run and kLoopResumed for the rest.
bool CCommandLoop::bResume(CBinaryStream& request) noexcept {
  request.ReadInt32();
  const int32_t mode = int32_t(request.ReadInt32());
  request.ReadInt32();  // the step marker
  SDebugCodeLocation location;
  if (!bReadsComplete(request) || !ReadCodeLocation(request, &location)) return false;
  CDebugLink& link = m_link;
  link.m_collectReturns = false;
  CExecContext* context = link.m_stopped;
  // The stop is placed in the code before the state is taken.
  if (mode == kRunTo) link.SetRunTo(location);
  // Guards the returns and the step; bLists takes the same lock to read the returns.
  std::lock_guard<std::mutex> hold(link.m_stateLock);
  link.m_returns.clear();
  // Reset whatever the mode, or a step left from the stop before would still be set after a plain
  // run.
  link.m_step = CDebugLink::SStep();
  switch (mode) {
    case kStepInto:
    case kStepOver:
    case kStepPlain:
      // kStepPlain is kept as a step into; it differs only in not collecting the returned values.
      link.m_step.mode = mode == kStepOver ? kStepOver : kStepInto;
      link.m_step.thread = context ? context->m_pThread : nullptr;
      try {
        link.m_step.start = link.m_here;
      } catch (...) {
        return false;
      }
      // The frames of this context plus the call depth it keeps: 3 frames at a call depth of 1
      // give 4.
      link.m_step.depth = context ? int32_t(FramesOf(context).size()) + context->m_nCallDepth : 0;
      link.m_collectReturns = mode != kStepPlain;
      break;
    default:
      break;
  }
  m_done = true;
  m_result = mode == kRun ? kLoopRun : kLoopResumed;
  return true;
}

// The second word is read for all three requests, though the count makes no use of it.
bool CCommandLoop::bFrames(uint32_t number, CBinaryStream& request, CBinaryStream& answer) noexcept {
  request.ReadInt32();
  const int32_t n = int32_t(request.ReadInt32());
  const auto& frames = m_link.m_frames;
  if (!bReadsComplete(request)) return false;
  if (number == kMsgFrameCount) return answer.WriteInt32(kAnswerVersion) && answer.WriteInt32(uint32_t(frames.size()));
  const bool inList = n >= 0 && n < int32_t(frames.size());
  if (number == kMsgSelectFrame) {
    // An index outside the list changes nothing, yet the answer repeats it.
    if (inList) m_link.m_selectedFrame = n;
    return answer.WriteInt32(kAnswerVersion) && answer.WriteInt32(uint32_t(n));
  }
  std::u16string text;
  SDebugCodeLocation location;
  // The request carries the answer's fields as well; they are read to check its form and then
  // replaced.
  if (!bReadText(request, &text) || !ReadCodeLocation(request, &location)) return false;
  if (!inList) return bEcho(request, answer);
  const SFrame& frame = frames[size_t(n)];
  // The stopped frame is where the thread stopped; an outer one is at the
  // call it made, whose opcode has been read.
  const uint16_t line = frame.code->nCurrentLine();
  try {
    const SDebugCodeLocation at =
        n == 0 ? m_link.m_selectedHere : LocationOf(*frame.code->m_pBlock, line == kNoLine ? -1 : line);
    return answer.WriteInt32(kAnswerVersion) && answer.WriteInt32(uint32_t(n)) &&
           WriteText(answer, FrameText(frame)) && WriteCodeLocation(answer, at);
  } catch (...) {
    return false;
  }
}

// The request is filled in and sent back as the answer, so a command that finds no entry, or an
// empty text to add, returns it as it was read.
bool CCommandLoop::bWatch(uint32_t number, CBinaryStream& request, CBinaryStream& answer) noexcept {
  SExpressionRequest expression;
  if (!ReadExpressionRequest(request, &expression)) return false;
  CWatchList& watches = m_link.m_watches;
  try {
    SDebugExpression* stored = watches.pAt(expression.index);
    switch (number) {
      case kMsgEvaluateWatch:
        // Index -1 evaluates the text sent along without storing it; another index uses the stored
        // text and its compiled form.
        if (expression.index == -1) Evaluate(expression.expression, &expression.result);
        else if (stored) Evaluate(stored->text, &expression.result, &stored->compiled);
        break;
      case kMsgAddWatch: {
        if (expression.expression.empty()) break;
        SDebugExpression record;
        record.text = record.name = expression.expression;
        Evaluate(record.text, &expression.result, &record.compiled);
        record.value = expression.result.text;
        record.flags = expression.result.flags;
        expression.index = watches.nAdd(record);
        // Only an expression that could be evaluated can be watched for changes. Clearing the word
        // in the answer tells the peer that the watch was not set.
        const bool watch = expression.word != 0 && (expression.result.flags & kEvaluated);
        watches.SetChangeWatch(expression.index, watch);
        if (!watch) expression.word = 0;
        break;
      }
      case kMsgChangeWatch:
        if (!stored) break;
        if (!expression.expression.empty()) {
          stored->text = expression.expression;
          // Compiled from the old text, so it must go before the new one is evaluated.
          stored->compiled.reset();
        }
        Evaluate(stored->text, &expression.result, &stored->compiled);
        stored->value = expression.result.text;
        watches.SetChangeWatch(expression.index, expression.word != 0 && (expression.result.flags & kEvaluated));
        if (!stored->changeWatch) expression.word = 0;
        break;
      case kMsgDeleteWatch:
        watches.Remove(expression.index);
        break;
      default:
        break;  // nothing of these values expands
    }
  } catch (...) {
    return false;
  }
  return WriteExpressionRequest(answer, expression);
}

// The count commands build the list and the entry commands index the one last built. A count
// therefore has to come first, and again once the frame or the statement has changed. An entry
// past the list is echoed.
bool CCommandLoop::bLists(uint32_t number, CBinaryStream& request, CBinaryStream& answer) noexcept {
  const bool automatic = number == kMsgAutomaticCount || number == kMsgAutomaticEntry;
  std::vector<SDebugExpression>& list = automatic ? m_link.m_automatic : m_link.m_variables;
  request.ReadInt32();
  const uint32_t word = request.ReadInt32();
  if (!bReadsComplete(request)) return false;
  const SFrame* frame = pSelectedFrame();
  try {
    if (number == kMsgVariableCount) {
      list = frame ? VariablesOf(*frame, word, m_link.m_displayMode) : std::vector<SDebugExpression>();
      return answer.WriteInt32(kAnswerVersion) && answer.WriteInt32(word) && answer.WriteInt32(uint32_t(list.size()));
    }
    if (number == kMsgAutomaticCount) {
      list.clear();
      for (const std::u16string& token : Identifiers(m_link.m_statementText)) {
        bool known = false;
        // A name already listed is skipped whatever its case: "x = X + 1" gives one entry.
        for (const SDebugExpression& e : list) known = known || bSameWord(e.text, token);
        CDebugEvaluation evaluation(0, kDefaultMaximum);
        // Trial evaluation picks out the names worth showing: a token that does not evaluate in
        // the selected frame is left out.
        if (known || !frame || !bEvaluateText(*frame, token, &evaluation)) continue;
        SDebugExpression expression;
        expression.text = expression.name = token;
        expression.kind = 1;
        list.push_back(expression);
      }
      // Taken only now, so that the evaluations above run without the lock.
      std::lock_guard<std::mutex> hold(m_link.m_stateLock);
      for (const SReturnRecord& record : m_link.m_returns) {
        // Returned values are shown only for the statement now stopped at or the one before.
        const bool atCall =
            bSameStatement(record.place, m_link.m_here) || bSameStatement(record.place, m_link.m_previous);
        if (!atCall) continue;
        SDebugExpression expression;
        expression.name = record.name;
        // Marks a value taken as text here; an entry request sends it as it is, where other
        // entries are evaluated anew each time.
        expression.fixed = true;
        expression.value = ReturnRecordText(record);
        expression.flags = kEvaluated;
        list.push_back(expression);
      }
      return answer.WriteInt32(kAnswerVersion) && answer.WriteInt32(word) && answer.WriteInt32(uint32_t(list.size()));
    }
    // An entry: word, index, text, word, evaluation result.
    const int32_t index = int32_t(word);
    std::u16string text;
    SEvaluationResult result;
    if (!bReadText(request, &text)) return false;
    request.ReadInt32();
    if (!bReadsComplete(request) || !ReadEvaluationResult(request, &result)) return false;
    if (index < 0 || index >= int32_t(list.size())) return bEcho(request, answer);
    const SDebugExpression& entry = list[size_t(index)];
    if (entry.fixed) {
      result.flags = entry.flags;
      result.text = entry.value;
      result.typeCode = entry.typeCode;
    } else {
      // The result read from the request brings the options and the maximum for this evaluation.
      Evaluate(entry.text, &result);
    }
    return answer.WriteInt32(kAnswerVersion) && answer.WriteInt32(uint32_t(index)) && WriteText(answer, entry.name) &&
           answer.WriteInt32(uint32_t(entry.kind)) && WriteEvaluationResult(answer, result);
  } catch (...) {
    return false;
  }
}

bool CCommandLoop::bThreads(uint32_t number, CBinaryStream& request, CBinaryStream& answer) noexcept {
  request.ReadInt32();
  const uint32_t n = request.ReadInt32();
  if (!bReadsComplete(request)) return false;
  if (number == kMsgThreadCount)
    return answer.WriteInt32(kAnswerVersion) && answer.WriteInt32(uint32_t(m_link.m_threads.nCount()));
  if (number == kMsgSelectedThread)
    return answer.WriteInt32(kAnswerVersion) && answer.WriteInt32(uint32_t(m_link.m_selectedThread));
  // The outcome is not passed on: the answer repeats the number asked for.
  m_link.SelectThread(n);
  return answer.WriteInt32(kAnswerVersion) && answer.WriteInt32(n);
}

// Kinds 0 and 1 give the thread's name and its number of call frames (-1:
// none); other kinds, and an index past the list, keep what was asked.
bool CCommandLoop::bThreadDescription(CBinaryStream& request, CBinaryStream& answer) noexcept {
  request.ReadInt32();
  const uint32_t kind = request.ReadInt32();
  const uint32_t index = request.ReadInt32();
  std::u16string text, last;
  if (!bReadsComplete(request) || !bReadText(request, &text)) return false;
  // Both texts and the five words start as the request's own, so whatever is not replaced below
  // goes back as it came.
  uint32_t words[5];
  for (uint32_t& word : words) word = request.ReadInt32();
  if (!bReadsComplete(request) || !bReadText(request, &last)) return false;
  const std::optional<SThreadEntry> entry = m_link.m_threads.Entry(index);
  if (entry && (kind == kDescribeName || kind == kDescribeNameToo)) {
    text = entry->name;
    // Three frames give 3; none gives -1, sent as 0xFFFFFFFF.
    words[0] = entry->frames.empty() ? uint32_t(-1) : uint32_t(entry->frames.size());
    words[1] = 0;
  }
  bool written = answer.WriteInt32(kAnswerVersion) && answer.WriteInt32(kind) && answer.WriteInt32(index) &&
                 WriteText(answer, text);
  for (uint32_t word : words) written = written && answer.WriteInt32(word);
  return written && WriteText(answer, last);
}

// Mode 0 asks for a parked thread: it serves the stop once this one has
// answered.
bool CCommandLoop::bSwitchThread(CBinaryStream& request, CBinaryStream& answer) noexcept {
  request.ReadInt32();
  const uint32_t index = request.ReadInt32();
  const uint32_t mode = request.ReadInt32();
  if (!bReadsComplete(request)) return false;
  // When the thread is not parked, or for another mode, the request is just repeated and this loop
  // goes on.
  if (mode == kSwitchNow && m_link.m_threads.bParked(index)) {
    m_link.m_requestedThread = index;
    // Setting m_done itself would suppress the answer in nRun.
    m_doneAfterAnswer = true;
    m_result = kLoopSwitch;
  }
  return answer.WriteInt32(kAnswerVersion) && answer.WriteInt32(index) && answer.WriteInt32(mode);
}

// Kind 1 writes the raw content of the expression's value into the file
// named; the answer gives back what was asked. A file that cannot be
// written in full fails the command.
bool CCommandLoop::bSaveValue(CBinaryStream& request, CBinaryStream& answer) noexcept {
  SValueFileRequest file;
  if (!ReadValueFileRequest(request, &file)) return false;
  const SFrame* frame = pSelectedFrame();
  if (file.kind == kSaveIntoFile && frame) {
    CDebugEvaluation evaluation(kOptionRawContent, kDefaultMaximum);
    // The file is written in the course of the evaluation, so its name must be in place before the
    // call, and a failure is read from fileFailed after it.
    try {
      evaluation.file = file.fileName;
    } catch (...) {
      return false;
    }
    bEvaluateText(*frame, file.expression, &evaluation);
    if (evaluation.fileFailed) return false;
  }
  return answer.WriteInt32(kAnswerVersion) && WriteText(answer, file.expression) && answer.WriteInt32(file.kind) &&
         WriteText(answer, file.fileName) && answer.WriteInt32(file.word2) && answer.WriteInt32(file.word3) &&
         answer.WriteInt64(uint64_t(file.value));
}

// An unknown option changes nothing and is answered like the others. nServeUntilResume takes this
// command too.
bool CCommandLoop::bOption(CBinaryStream& request, CBinaryStream& answer) noexcept {
  request.ReadInt32();
  const uint32_t option = request.ReadInt32();
  const uint32_t value = request.ReadInt32();
  if (!bReadsComplete(request)) return false;
  if (option == kOptionDisplayMode) m_link.m_displayMode = value;
  if (option == kOptionNoStopInHandlers) m_link.m_noStopInHandlers = value;
  return answer.WriteInt32(kAnswerVersion) && answer.WriteInt32(option) && answer.WriteInt32(value);
}

bool CCommandLoop::bStatement(CBinaryStream& request, CBinaryStream& answer) noexcept {
  request.ReadInt32();
  const uint32_t kind = request.ReadInt32();
  std::u16string text;
  if (!bReadsComplete(request) || !bReadText(request, &text)) return false;
  int32_t number = int32_t(request.ReadInt32());
  if (!bReadsComplete(request)) return false;
  if (kind == kStatementRecord) {
    try {
      m_link.m_statementText = text;
    } catch (...) {
      return false;
    }
  } else if (kind != kStatementJump || !bMoveToStatement(int64_t(number) + 1)) {
    // Also the answer for a kind that is neither record nor jump.
    number = -1;
  }
  return answer.WriteInt32(kAnswerVersion) && answer.WriteInt32(kind) && WriteText(answer, text) &&
         answer.WriteInt32(uint32_t(number));
}

// Only the stopped frame moves, and not at an error: an outer frame, like a
// thread stopped by an error, is inside an instruction that reads on from
// where it is.
bool CCommandLoop::bMoveToStatement(int64_t statement) noexcept {
  const SFrame* frame = pSelectedFrame();
  if (!frame || m_link.m_selectedThread != m_link.m_stoppedThread || m_link.m_selectedFrame != 0 ||
      m_link.m_stopCode == kStopError)
    return false;
  const SCodeBlock& block = *frame->code->m_pBlock;
  for (const SLineEntry& entry : block.lines) {
    // The first entry with the statement's number decides; later ones of the same number are not
    // looked at.
    if (entry.nLine != statement) continue;
    if (entry.nOffset >= block.nSize) return false;  // a damaged line table
    frame->code->SetPosition(entry.nOffset);
    // Both places follow the move: a step starts from m_here, and the description of frame 0 uses
    // m_selectedHere.
    m_link.m_here = LocationOf(block, entry.nLine);
    m_link.m_selectedHere = m_link.m_here;
    return true;
  }
  return false;
}

}  // namespace debuglink
