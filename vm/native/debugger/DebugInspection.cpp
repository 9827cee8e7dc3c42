/*
 * Gathers what the debugger shows of a stopped thread: its frames, the values of expressions,
 * variable lists and watches. An expression text goes through bEvaluateText, which tries the
 * frame's local variables first and otherwise compiles the text to a module and runs it in the
 * frame's context. The outcome collects in a CDebugEvaluation, from which bEvaluateExpression
 * copies flags, value text and type code into the record. Object members and error entries bypass
 * that path: their text is made directly and the record is marked fixed. Frames hold plain
 * pointers to running code and contexts, so they are usable only while those exist.
 */
#include "vm/native/debugger/DebugInspection.h"

#include <algorithm>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "common/values/CTypedValue.h"
#include "platform/Files.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/interpreter/service/ServiceClassOperations.h"
#include "vm/builtins/codecalls/CodeCompilation.h"
#include "vm/builtins/codecalls/CompilerLink.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/native/debugger/DebugValueText.h"
#include "vm/startup/messages/VmMessages.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberEntries.h"
#include "vm/types/classes/MemberTable.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/variables/storage/StorageTypedValue.h"

namespace debuglink {

namespace {

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;
constexpr int32_t kKindLocal = 1;
constexpr int32_t kKindMember = 4;
constexpr int32_t kKindError = 16;
constexpr uint32_t kVariablesLocal = 1;
constexpr uint32_t kVariablesMembers = 4;
constexpr uint32_t kVariablesErrors = 16;
constexpr uint32_t kCaptionErrorHandling = 10, kCaptionErrorValue = 12;
// Bit of a variable's type code that marks a null value; bReadVariable tests it and WriteResult
// strips it from the answer.
constexpr uint16_t kNullFlag = 0x0100;

// Folds the letters a to z and nothing else, so accented letters that differ in case count as
// different in name lookup, hashing and change watches.
char16_t Upper(char16_t c) noexcept { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

bool bSameIgnoringCase(const std::u16string& a, const char16_t* b) noexcept {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  // Equal only when both texts end together: "ab" against "abc" leaves the loop with i = 2, but
  // b[2] is still 'c', so the result is false.
  return i == a.size() && !b[i];
}

// Takes the running hash as a parameter so that several texts can be chained. Letters are folded
// first, so names differing only in the case of a to z give the same result.
uint64_t Hash(uint64_t hash, const std::u16string& text) noexcept {
  for (char16_t c : text) {
    c = Upper(c);
    // Each character goes in as two bytes, low then high, whatever the byte order of the machine.
    hash = (hash ^ uint8_t(c)) * kFnvPrime;
    hash = (hash ^ uint8_t(c >> 8)) * kFnvPrime;
  }
  return hash;
}

// The value text and type code of a variable; false when it gives none.
bool bReadVariable(CVariable& variable, CExecContext* context, CDebugEvaluation* evaluation) noexcept {
  CRefString text;
  CXError error;
  if (!variable.GetText(&text, context, &error)) return false;
  try {
    evaluation->typeCode = variable.nGetTypeCode(context);
    // A null value is shown by a marker in place of the text that GetText gave; the type code
    // still keeps the null bit at this point.
    evaluation->text = (evaluation->typeCode & kNullFlag) ? u"<NULL>" : pszOrEmpty(text.pszGet());
    const auto* bytes = reinterpret_cast<const uint8_t*>(evaluation->text.data());
    // The content is handed over before the text is cut below, because the two limits differ: the
    // text is limited in characters, the raw content in bytes. With a maximum of 10, a text of 8
    // characters stays whole while its 16 bytes are cut to 10.
    evaluation->bReceiveContent(bytes, uint32_t(evaluation->text.size() * sizeof(char16_t)));
    if (evaluation->text.size() > evaluation->maximum) {
      evaluation->text.resize(evaluation->maximum);
      evaluation->flags |= kRawCut;
    }
  } catch (...) {
    return false;
  }
  evaluation->flags |= kEvaluated;
  return true;
}

// Runs a compiled expression in the context, in the scope of its running
// code, and shows the value it gives. A failed run leaves the context's
// error as it was.
bool bRunCompiled(CExecContext& context, CCodeModule& module, CDebugEvaluation* evaluation) noexcept {
  CXError saved;
  // The run uses the stopped program's own context, so its error is copied first and put back
  // after success as well as failure; otherwise looking at an expression could change the error
  // the program sees when it goes on.
  saved.CopyFrom(context.m_clError);
  CTypedValue value;
  const bool ran = bRunModule(context, module, &value);
  context.m_clError.CopyFrom(saved);
  // A run that leaves a value of type 0 counts as a failure, just like one that did not finish.
  if (!ran || value.nLowType() == 0) return false;
  uint32_t flags = 0;
  if (!FormatValueForDebugger(value, &evaluation->text, evaluation->maximum, &flags, kDisplayPlain)) return false;
  evaluation->typeCode = uint16_t(value.nLowType());
  const auto* bytes = reinterpret_cast<const uint8_t*>(evaluation->text.data());
  evaluation->bReceiveContent(bytes, uint32_t(evaluation->text.size() * sizeof(char16_t)));
  evaluation->flags |= flags | kEvaluated;
  return true;
}

// The local variables of the frame's code, each evaluated.
void AddLocals(const SFrame& frame, std::vector<SDebugExpression>& list) {
  for (uint32_t i = 0; i < frame.code->nLocalCount(); ++i) {
    CVariable* local = frame.code->pLocal(i);
    const char16_t* name = local ? local->pszGetName() : nullptr;
    if (!name || !*name) continue;
    SDebugExpression expression;
    expression.text = expression.name = name;
    expression.kind = kKindLocal;
    // The record's text is the variable's name, so the evaluation finds it among the locals and no
    // compile is needed. A variable that cannot be read is dropped.
    if (bEvaluateExpression(frame, &expression)) list.push_back(std::move(expression));
  }
}

// A member whose value is at the storage, shown as the debugger shows
// values; left out when it has no such text.
void AddMember(const CVariableEntry& member, const uint8_t* storage, uint32_t displayMode,
               std::vector<SDebugExpression>& list) {
  CTypedValue value;
  SDebugExpression expression;
  if (ConvertStorageToTypedValue(storage, member.type, &value) != 0 ||
      !FormatValueForDebugger(value, &expression.value, kDefaultMaximum, &expression.flags, displayMode))
    return;
  expression.text = expression.name = member.name;
  expression.kind = kKindMember;
  expression.fixed = true;  // read here: the frame's expressions know no members
  expression.typeCode = member.type.nCode();
  list.push_back(std::move(expression));
}

// The members of a class part whose data starts at partData: its own in
// their order (the static ones from its static block, once there is one),
// then those of its bases in theirs.
void AddPartMembers(const CClassDescription& part, const uint8_t* partData, uint32_t displayMode,
                    std::vector<SDebugExpression>& list) {
  for (const CVariableEntry* member : part.m_variables) {
    if (!member) continue;
    // Offsets of static members count from the class's static block, the others from the end of
    // the base parts. With m_nBasePartSize 16 and nOffset 8, a non-static member lies at byte 24
    // of the part. Without a static block the static members are skipped.
    const uint8_t* block = member->bStatic() ? part.m_pStaticData : partData + part.m_nBasePartSize;
    if (block) AddMember(*member, block + member->nOffset, displayMode, list);
  }
  // The bases of a class are class descriptions.
  for (const SBaseLink& base : part.m_bases)
    if (base.pBase)
      AddPartMembers(*static_cast<const CClassDescription*>(base.pBase), partData + base.nOffset, displayMode, list);
}

// The members of the object the frame's code runs for, as the class of the
// part it sees them through (a base class's for a method of that class)
// lays them out.
void AddObjectMembers(const SFrame& frame, uint32_t displayMode, std::vector<SDebugExpression>& list) {
  const SObjectHolder* self = frame.context ? frame.context->pRunningSelf() : nullptr;
  CInstance* instance = self ? pHeldInstance(*self) : nullptr;
  if (CInstance::nCheckValid(instance, 0, nullptr, nullptr) != kInstanceUsable) return;
  CClassDescription* description = instance->pDescription();
  const auto* view = static_cast<const CMemberTable*>(self->pClassView);
  // Without a view the object's own class is used with offset 0; with one, both the layout and the
  // data offset come from the view, and the two must stay paired or members would be read at wrong
  // places.
  CClassDescription* part = view ? view->pDescription() : description;
  if (!description || !part) return;
  // The displacement comes from the class of the whole object, even when the members listed are
  // those of a base part; the view's offset then leads to that part.
  AddPartMembers(*part, instance->pDataBase() + description->nDataDisplacement() + (view ? view->nDataOffset() : 0),
                 displayMode, list);
}

// An entry of the error information: the caption's text and a value text
// that is not evaluated again.
void AddErrorEntry(uint32_t caption, std::u16string value, std::vector<SDebugExpression>& list) {
  SDebugExpression expression = CDebugExpressionFromCaption(0, caption);
  expression.kind = kKindError;
  expression.fixed = true;
  // Set by hand because no evaluation runs for these entries, and a record with flags 0 stands for
  // one that failed.
  expression.flags = kEvaluated;
  expression.value = std::move(value);
  list.push_back(std::move(expression));
}

// The action of the error-handling record in force in the frame's code
// (-1: none), and the message of the context's error when there is one.
void AddErrorInformation(const SFrame& frame, std::vector<SDebugExpression>& list) {
  const CHandlingRecord* record = frame.code->m_handling.pErrorRecords;
  const int64_t handling = record ? int64_t(nActionCode(record->m_nAction)) : -1;
  if (handling != -1) {
    const std::string digits = std::to_string(handling);
    // The digits and the minus sign are plain ASCII, so widening them one by one gives correct
    // UTF-16.
    AddErrorEntry(kCaptionErrorHandling, std::u16string(digits.begin(), digits.end()), list);
  }
  const char16_t* message = frame.context ? frame.context->m_clError.pszMessage : nullptr;
  if (message && *message) AddErrorEntry(kCaptionErrorValue, message, list);
}

}  // namespace

// Passes the record's own module holder along, so the text is compiled on the first evaluation and
// the module reused later. On failure only the flags are cleared: value and type keep their last
// state, which nCheckChangeWatch relies on. The type code is stored with its null bit.
bool bEvaluateExpression(const SFrame& frame, SDebugExpression* expression) noexcept {
  CDebugEvaluation evaluation(0, kDefaultMaximum);
  if (!bEvaluateText(frame, expression->text, &evaluation, &expression->compiled)) {
    expression->flags = 0;
    return false;
  }
  expression->flags = evaluation.flags;
  expression->value = evaluation.text;
  expression->typeCode = evaluation.typeCode;
  return true;
}

int64_t nElementIdentifier(const SCodeBlock& block) noexcept {
  if (block.pModule) return int64_t(block.pModule->nObjectId());
  // Code without a module is identified by its two names. The extra multiplication equals hashing
  // one zero byte, which separates them, so "AB" with "C" is not hashed as the same sequence as
  // "A" with "BC".
  return int64_t(Hash(Hash(kFnvOffset, block.elementName) * kFnvPrime, block.codeName));
}

int32_t nStatementOf(const CRunningCode& code) noexcept {
  const uint16_t line = code.nCurrentLine();
  return line == kNoLine ? -1 : int32_t(line);
}

SDebugCodeLocation LocationOf(const SCodeBlock& block, int32_t statement) noexcept {
  SDebugCodeLocation location;
  location.version = 1;
  location.element = nElementIdentifier(block);
  location.first = block.pModule ? int32_t(block.pModule->nCodeId()) : 0;
  location.second = 0;
  location.statement = int16_t(statement);
  try {
    // Copying the name may run out of memory; the location is then returned without it, its
    // numbers already being set.
    location.name = block.elementName;
  } catch (...) {
  }
  return location;
}

std::vector<SFrame> FramesOf(CExecContext* context) noexcept {
  std::vector<SFrame> frames;
  try {
    // Walks from the given context to its owners. A context that is its own owner ends the walk,
    // which would otherwise never stop. Contexts with no running code give no frame, so the code
    // pointer of a returned frame is never null.
    for (CExecContext* at = context; at; at = at->m_pOwnerContext == at ? nullptr : at->m_pOwnerContext)
      if (at->m_pCodeInstance) frames.push_back({at->m_pCodeInstance, at});
  } catch (...) {
  }
  return frames;
}

// Needs a frame whose code and block are set. Element "Main" with code "Init" gives "Main (Init)";
// with an empty code name it gives "Main".
std::u16string FrameText(const SFrame& frame) {
  const SCodeBlock& block = *frame.code->m_pBlock;
  return block.codeName.empty() ? block.elementName : block.elementName + u" (" + block.codeName + u")";
}

// A requested maximum may lower the default but not raise it: 500 stays 500, while 0 and 20000
// both become 9987.
CDebugEvaluation::CDebugEvaluation(uint32_t requestOptions, uint32_t requested) noexcept
    : maximum(requested >= 1 && requested < kDefaultMaximum ? requested : kDefaultMaximum),
      options(requestOptions) {}

bool CDebugEvaluation::bReceiveContent(const uint8_t* bytes, uint32_t n) {
  if (!(options & kOptionRawContent)) return true;
  // With a file named, the whole content goes there uncut, and raw and fullLength stay untouched.
  // The callers here ignore the returned value, so fileFailed is what preserves the outcome.
  if (!file.empty()) {
    fileFailed = !bReceiveToFile(bytes, n);
    return !fileFailed;
  }
  // Keeps the size before the cut: 12000 bytes with a maximum of 9987 leave 9987 in raw,
  // fullLength 12000 and the cut flag set.
  fullLength = n;
  const uint32_t kept = std::min(n, maximum);
  raw.assign(bytes, bytes + kept);
  if (kept < n) flags |= kRawCut;
  return true;
}

bool CDebugEvaluation::bReceiveToFile(const uint8_t* bytes, uint32_t n) const noexcept {
  return platform::bWriteWholeFile(file, bytes, n);
}

void CDebugEvaluation::WriteResult(SEvaluationResult* result) const {
  result->flags = flags;
  result->text = text;
  // The null bit does not belong to the type sent to the debugger: 0x0108 goes out as 0x0008. The
  // text already shows that the value is null.
  result->typeCode = typeCode & ~uint32_t(kNullFlag);
  result->raw = raw;
}

CompiledExpression CompileExpression(const std::u16string& text, CRunningCode& watched) noexcept {
  CXError error;
  CCodeModule* module = CompilingLink().pCompileToModule(text, false, &watched, 0, &error);
  if (!module) return nullptr;
  try {
    // The module is given back through Release, not delete, when the last copy of the pointer
    // goes.
    return CompiledExpression(module, [](CCodeModule* held) { held->Release(); });
  } catch (...) {
    module->Release();
    return nullptr;
  }
}

bool bEvaluateText(const SFrame& frame, const std::u16string& text, CDebugEvaluation* evaluation,
                   CompiledExpression* compiled) noexcept {
  if (!frame.code || text.empty()) return false;
  for (uint32_t i = 0; i < frame.code->nLocalCount(); ++i) {
    CVariable* local = frame.code->pLocal(i);
    const char16_t* name = local ? local->pszGetName() : nullptr;
    // A local variable hides anything else the same text could mean. If its value cannot be read,
    // the answer is false; the text is not then tried as an expression.
    if (name && bSameIgnoringCase(text, name)) return bReadVariable(*local, frame.context, evaluation);
  }
  // Holds the module when the caller passes no holder, so it is released on return. With a holder
  // the module survives even a failed run, whereas a failed compile leaves the holder null and the
  // next call compiles again.
  CompiledExpression once;
  CompiledExpression& module = compiled ? *compiled : once;
  if (!module) module = CompileExpression(text, *frame.code);
  return module && frame.context && bRunCompiled(*frame.context, *module, evaluation);
}

SDebugExpression CDebugExpressionFromCaption(uint32_t projectWord, uint32_t caption) {
  // The message of each caption, and the text shown when the message
  // table lacks it.
  static constexpr struct {
    uint32_t message;
    const char16_t* fallback;
  } kCaptions[] = {{25222, u"Error handling"},  {25215, u"Error"},           {25207, u"Error value"},
                   {25210, u"Exception state"}, {25214, u"Exception handled"}, {25211, u"Exception number"},
                   {25212, u"Exception message"}, {25213, u"Exception code"}};
  SDebugExpression expression;
  expression.projectWord = projectWord;
  if (caption < kFirstCaption || caption > kLastCaption) return expression;
  // The table is indexed from kFirstCaption, so it needs one entry for each caption from 10 to 17,
  // in order. Caption 12 takes entry 2, message 25207.
  const auto& entry = kCaptions[caption - kFirstCaption];
  std::u16string text;
  if (!bVmMessageText(entry.message, text)) text = entry.fallback;
  expression.text = expression.name = text;
  return expression;
}

std::u16string ReturnRecordText(const SReturnRecord& record) {
  switch (record.state) {
    case 0:
      return u"<pas de valeur de retour>";
    case 1:
      return u"<valeur de retour non evaluable>";
    // State 2 and any other number show the stored text.
    default:
      return record.value;
  }
}

int32_t CWatchList::nAdd(const SDebugExpression& expression) {
  // Slots emptied by Remove are not reused, so an index handed out earlier cannot come to mean
  // another expression before Clear. Growing the vector may move the records, so pointers from pAt
  // must not be kept across this call.
  m_slots.emplace_back(expression);
  return int32_t(m_slots.size()) - 1;
}

SDebugExpression* CWatchList::pAt(int32_t index) noexcept {
  if (index < 0 || index >= nCount() || !m_slots[size_t(index)]) return nullptr;
  return &*m_slots[size_t(index)];
}

void CWatchList::SetChangeWatch(int32_t index, bool on) noexcept {
  SDebugExpression* expression = pAt(index);
  // Leaving when nothing changes keeps the counter exact, since switching on twice must count
  // once. Apart from Clear, this is the only place that moves m_changeWatches, so the flag of a
  // listed record has to be changed through here.
  if (!expression || expression->changeWatch == on) return;
  expression->changeWatch = on;
  m_changeWatches += on ? 1 : -1;
}

void CWatchList::Remove(int32_t index) noexcept {
  // Must come before the slot is emptied: it needs the record to see whether a change watch has to
  // be taken off the count. A bad index or an already empty slot does nothing.
  SetChangeWatch(index, false);
  if (pAt(index)) m_slots[size_t(index)].reset();
}

void CWatchList::Clear() noexcept {
  // Drops the slots themselves, so numbering starts again at 0 and earlier indexes lose their
  // meaning.
  m_slots.clear();
  m_changeWatches = 0;
}

int32_t CWatchList::nCheckChangeWatch(const SFrame& frame) noexcept {
  for (int32_t i = 0; i < nCount(); ++i) {
    SDebugExpression* expression = pAt(i);
    if (!expression || !expression->changeWatch) continue;
    // A copy is needed because the evaluation overwrites the record's value.
    const std::u16string before = expression->value;
    // A watch that cannot be evaluated in this frame does not count as changed; its old text
    // remains for the next comparison.
    if (!bEvaluateExpression(frame, expression)) continue;
    // The sizes are compared first because std::equal takes its length from the first range and
    // would read past a shorter second one.
    const bool same = before.size() == expression->value.size() &&
                      std::equal(before.begin(), before.end(), expression->value.begin(),
                                 [](char16_t a, char16_t b) { return Upper(a) == Upper(b); });
    // Stopping here leaves the later watches with their old texts, so a change in one of them is
    // still found by the next call. A change from "abc" to "ABC" passes as the same, though the
    // record now holds the new text.
    if (!same) return i;
  }
  return -1;
}

std::vector<SDebugExpression> VariablesOf(const SFrame& frame, uint32_t flags, uint32_t displayMode) noexcept {
  std::vector<SDebugExpression> list;
  if (!frame.code) return list;
  try {
    // The flags are bits and combine: 5 gives the locals followed by the members. Running out of
    // memory part way returns the entries gathered so far.
    if (flags & kVariablesLocal) AddLocals(frame, list);
    if (flags & kVariablesMembers) AddObjectMembers(frame, displayMode, list);
    if (flags & kVariablesErrors) AddErrorInformation(frame, list);
  } catch (...) {
  }
  return list;
}

}  // namespace debuglink
