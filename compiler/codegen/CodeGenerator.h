#pragma once
// The central object of one compilation: the compile driver builds it after
// a successful parse, it writes the compiled module into the library's work
// buffers (its construction empties them).
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/component/CompilerInterfaces.h"
#include "compiler/calls/ArgumentHints.h"
#include "compiler/calls/CallReferences.h"
#include "compiler/classes/MemberRecords.h"
#include "compiler/codegen/ExternalReferences.h"
#include "compiler/declarations/ParameterState.h"
#include "compiler/declarations/ProjectGlobals.h"
#include "compiler/designators/ResolutionCache.h"
#include "compiler/designators/NameResolver.h"
#include "compiler/messages/CompileEnvironment.h"
#include "compiler/messages/CompileOrigin.h"
#include "compiler/statements/StatementBlocks.h"

class CGrowBuffer;
class CKeywordTables;
class CNameTable;
class CScopeHeader;
struct CNameEntry;
struct CAny;
struct CompilerWorkBuffers;
struct CVariableRecord;

// Generation modes: a whole element, a watch expression (1 flagged, 3
// plain) and a block of statements of an external language.
enum : uint32_t {
  kGenerateElement = 0,
  kGenerateWatchFlagged = 1,
  kGenerateStatements = 2,
  kGenerateWatch = 3,
};

// Generator flags: texts are written as 8-bit texts; the dynamic arrays
// declared without "dynamique" are marked (the watch flag is the compile
// request's, kGeneratorWatchedWithSubject).
inline constexpr uint32_t kGeneratorAnsiTexts = 0x4;
inline constexpr uint32_t kGeneratorMarkedArrays = 0x10;

// What the driver hands a generator: the environment through which it
// reports, and what the compilation is about.
struct CodeGeneratorSetup {
  CCompileEnvironment* environment;
  const CKeywordTables* tables = nullptr;
  const CompileOrigin* origin = nullptr;
  uint32_t mode = kGenerateWatch;
  uint32_t flags = 0;
  // The root scope of the compilation: its header and its name table.
  CScopeHeader* scope = nullptr;
  CNameTable* names = nullptr;
  // For an internal procedure's generator: the names of the routine that
  // declares it.
  CNameTable* declaringNames = nullptr;
  // and the global variables that routine declared before it.
  const std::vector<std::unique_ptr<CVariableRecord>>* declaringGlobals = nullptr;
};

// Opcodes of a deferred raise: the compiled code raises the message's text
// when it runs at that point.
enum : uint8_t {
  kOpDeferredRaise = 7,
  kRaiseReported = 34,
  kRaiseAtRunTime = 35,
};
// The category word of a message made to be raised at run time.
inline constexpr int32_t kCategoryWordRaisedAtRunTime = 0x20000040;

// The header slots of the module, numbered as the module layout numbers
// them (slot 1 the code block ... slot 13).
inline constexpr uint32_t kModuleSlots = 13;

// Bit of a call word: the code tests the call's failure itself, so the
// machine offers no retry.
inline constexpr uint32_t kCallWordNoRetry = 4;

// The call word last written, which later code may still mark: state 2
// right after the call, 0 when there is none.
struct PendingCallWord {
  int32_t state = 0;
  uint32_t value = 0;
  uint32_t offset = 0;
};

class CCodeGenerator final : public CNameResolver {
 public:
  CCodeGenerator(const CodeGeneratorSetup& setup, CompilerWorkBuffers& buffers) noexcept;
  ~CCodeGenerator();
  CCodeGenerator(const CCodeGenerator&) = delete;
  CCodeGenerator& operator=(const CCodeGenerator&) = delete;

  // What a generator of a whole element needs to compile an internal
  // procedure of this one into the procedure's scope and names.
  CodeGeneratorSetup CloneSetup(CScopeHeader* scope, CNameTable* names) const noexcept {
    return {&m_environment, m_tables, m_origin, kGenerateElement, m_flags, scope, names, m_names, &m_globals};
  }

  // Runs the generation routine of the mode over the tree; answers the
  // outcome word.
  int32_t nGenerate(const CNod* root) noexcept;

  // Reports a message at the leaf (or nowhere) in the position kind (the
  // severity of the compile routines) and hands it to the message list; an
  // error is also written into the code as a deferred raise. A message the
  // list does not keep is gone when this returns.
  void ReportError(int32_t number, int32_t severity, const CLeaf* position, MessageArguments arguments) noexcept;
  // ReportError with the severity of the compile routines: at the leaf's
  // line and column.
  void ReportMessage(int32_t number, const CLeaf* position, MessageArguments arguments = {}) noexcept {
    ReportError(number, kPositionLineColumn, position, arguments);
  }
  // ReportError with a text given to the message's making besides its
  // arguments.
  void ReportErrorText(int32_t number, const char16_t* text, int32_t severity, const CLeaf* position,
                       MessageArguments arguments) noexcept;
  // Hands a made message to the message list; an error is also written
  // into the code as a deferred raise (35 for a message made to be raised
  // at run time, else 34).
  void EmitDeferredRaise(ICompileMessage* message) noexcept;
  // A type name that names no type: message 103 about the name, at its
  // leaf, raised where it was written.
  void ReportDeclarationMessage(const char16_t* name, const CLeaf* position) noexcept;
  // An inline class, which this compiler refuses: message 1045 at the
  // leaf; answers 1.
  int32_t ReportMessageAt(const CLeaf* position) noexcept;

  // The compiled module written so far.
  const CGrowBuffer& Code() const noexcept;
  CGrowBuffer& CodeBuffer() noexcept;
  CompilerWorkBuffers& Buffers() noexcept { return m_buffers; }

  uint32_t nMode() const noexcept { return m_mode; }
  // How far the targets of the compile service lie inside the group of
  // devices whose texts are 8-bit: 1 all of them, 0 none, 2 some (0
  // without a service).
  int32_t nTargetSupportLevel() const noexcept;
  // Whether the compile service's targets are sites (the single target a
  // site kind, or the set naming a site platform): what a site cannot run
  // is refused.
  bool bTargetsSites() const noexcept;
  // Whether they are devices whose texts are 8-bit (the single target of
  // that kind, or the set naming one of that group).
  bool bTargetsEightBitDevices() const noexcept;
  CCompileEnvironment& Environment() noexcept { return m_environment; }
  // Whether texts are written as 8-bit texts.
  bool bAnsiTexts() const noexcept { return (m_flags & kGeneratorAnsiTexts) != 0; }
  bool bDynamicArraysMarked() const noexcept { return (m_flags & kGeneratorMarkedArrays) != 0; }
  const CKeywordTables* pTables() const noexcept { return m_tables; }
  const CompileOrigin* pOrigin() const noexcept { return m_origin; }
  CExternalReferences& ExternalReferences() noexcept { return m_externals; }
  CallRefTable& CallReferences() noexcept { return m_callRefs; }
  // The parameters of the procedure compiled.
  CParameterState& ParameterState() noexcept { return m_parameters; }
  // The root scope (null when the generator was made without one).
  CScopeHeader* pScope() const noexcept { return m_scope; }
  CNameTable* pLocalNames() const noexcept { return m_names; }

  // Module offsets of the header slots (0 while a slot is not written).
  void SetSlotAt(uint32_t slot, uint32_t offset) noexcept { m_slotAt[slot - 1] = offset; }
  uint32_t nSlotAt(uint32_t slot) const noexcept { return m_slotAt[slot - 1]; }
  // Overwrites a 32-bit placeholder already in the code.
  void PatchWord(uint32_t offset, uint32_t value) noexcept;
  // Sets a header slot to the current length of the code.
  void SetSlotHere(uint32_t slot) noexcept;

  PendingCallWord& PendingCall() noexcept { return m_pendingCall; }
  // Designators being resolved inside the arguments or bounds of others.
  uint32_t& NestedResolutions() noexcept { return m_nestedResolutions; }

  // The statement compiler's block stack and levels.
  StatementState& Statements() noexcept { return m_statements; }
  // Records the line of the leaf in the line table when it starts a new
  // line (and no procedure of the environment is being compiled).
  void RecordLine(const CLeaf* leaf) noexcept;
  // Records code that belongs to no source line (line 0).
  void RecordNoLine() noexcept;

  // The line table: pairs of (line + 1, offset from the body start).
  std::vector<std::pair<uint32_t, uint32_t>>& Lines() noexcept { return m_lines; }
  uint32_t m_bodyStart = 0;
  uint32_t m_codeMarkerAt = 0;
  // Where the routine's header declares its result type (null: nowhere).
  const CLeaf* m_declaredTypeAt = nullptr;

  // A new constant of the compilation (one reference, held until the
  // generator goes), or null when memory is short.
  CAny* pNewConstant(uint16_t type) noexcept;
  // False, with the refusal reported (message 5, once per compilation),
  // when the stack has no room left for walking one level deeper into an
  // expression: however deep a text nests, walking it cannot exhaust the
  // stack.
  bool bNestingAccepted(const CNod* node) noexcept;
  // Refuses the nesting at the node as bNestingAccepted does.
  void RefuseNesting(const CNod* node) noexcept;

  // The name-resolution face: a first name is a name of the built-in name
  // tables, else a name of the local name table (message 318 when it is
  // not visible at that line), else an implicitly declared name; what the
  // local name table gives is kept in the resolution cache (a table call when whole
  // elements are compiled and the set asks for it).
  void ResolveIdentifier(CCandidateSet& set, const CLeaf& name, uint32_t flags) noexcept override;
  // A name of the local name table visible at the name's line: one reading
  // of the entry's kind, before the others. An entry of the name that is
  // not visible there goes to hidden.
  bool bResolveLocalName(CCandidateSet& set, const CLeaf& name, const CNameEntry** hidden) noexcept;
  // Readings copied from the resolution cache: a local name no longer
  // visible at the name's line is read as the entry visible there, or
  // dropped.
  void RecheckCachedReadings(CCandidateSet& set, const CLeaf& name) noexcept;
  // An internal procedure of the routine: one reading holding its number.
  // Inside an internal procedure, the routine's internal procedures (the
  // procedure itself among them) are not numbered in its own module: the
  // name has no reading, and is refused where it stands.
  bool bResolveInternalProcedure(CCandidateSet& set, const CLeaf& name) noexcept;
  CResolutionCache& ResolutionCache() noexcept { return m_resolved; }
  // The hint of the call whose argument is being compiled; cleared at each
  // new line.
  CArgumentHint& ArgumentHint() noexcept { return m_argumentHint; }
  // The member records of the classes the compilation's designators reach.
  CMemberRecords& MemberRecords() noexcept { return m_memberRecords; }
  // The newest entry of the name in force at its line, or null.
  const CNameEntry* pVisibleEntry(const CLeaf& name) noexcept;
  // In the expression modes a declared name is a member of the watched
  // code's context, found when the code runs.
  void ResolveDeclaredName(CCandidateSet& set, const CLeaf& name, int32_t use, const CLeaf& span) noexcept override;
  // Whether the mode compiles an expression (the watch modes).
  bool bExpressionMode() const noexcept { return m_mode == kGenerateWatchFlagged || m_mode == kGenerateWatch; }
  // Whether a leading full stop of the watched expression names a member
  // of the watched code's innermost WITH subject.
  bool bWatchesWithSubject() const noexcept { return bExpressionMode() && (m_flags & kGeneratorWatchedWithSubject); }
  bool bImplicitDeclarationAllowed() const noexcept override { return true; }
  // A reserved word, an obsolete name (with its replacement) or an unknown
  // identifier, in the run's language.
  ICompileMessage* pUnknownNameDiagnostic(const char16_t* name, const CSourceSpan& span) noexcept override;
  ICompileMessage* pFunctionDiagnostic(int32_t number, const CInstrList& call) noexcept override;
  bool bNameReserved(const char16_t*) const noexcept override { return false; }
  bool bEightBitTexts() const noexcept override { return bAnsiTexts(); }

  // An allocation of the project class the name names; an unknown name is
  // reported (message 103) and nothing is written.
  void CompileNamedAllocation(const CNod* name, const CNod* arguments, const CLeaf* position) noexcept;

  // The routine's declared variables, in declaration order (their index
  // in the list is their slot), and where declarations go: 1 local
  // variables, 0 global ones.
  std::vector<std::unique_ptr<CVariableRecord>>& LocalVariables() noexcept { return m_locals; }
  std::vector<std::unique_ptr<CVariableRecord>>& GlobalVariables() noexcept { return m_globals; }
  // For an internal procedure's generator, the declaring routine's global
  // variables; null otherwise.
  const std::vector<std::unique_ptr<CVariableRecord>>* pDeclaringGlobals() const noexcept { return m_declaringGlobals; }
  // The globals the element declared, by name and type, once the routine
  // tables wrote them (the project keeps them for the elements after it).
  std::vector<SDeclaredGlobal>& WrittenGlobals() noexcept { return m_writtenGlobals; }
  int32_t nLocalCode() const noexcept { return m_localCode; }
  void SetLocalCode(int32_t local) noexcept { m_localCode = local; }
  // The running total of the local variables' storage.
  uint32_t m_localStorage = 0;
  // The place of the argument under compilation in its argument list (-1
  // outside one), and whether it forwarded the routine's own parameters,
  // after which the list takes no further argument.
  int32_t m_argumentIndex = -1;
  bool m_argumentsForwarded = false;
  // Set while the values of a CASE are compiled: an unknown member after a
  // colon is then an incomplete name.
  bool m_caseValues = false;
  // The composite whose members are being declared: 0 none, 1 a composed
  // variable, 2 a structure. Their array sizes must be constants.
  int32_t m_compositeState = 0;
  // The loop's own variable while the fast header of its loop is written:
  // the loop does not run yet, so the header cannot read it.
  const void* m_headerLoopVariable = nullptr;

  // The constant that typing folded a node into, or null.
  const CAny* pFoldedConstant(const CNod* node) const noexcept;
  void SetFoldedConstant(const CNod* node, CAny* constant) noexcept;

 private:
  // Hands the message to the list and, for an error, writes the raise with
  // the opcode that follows 7.
  void KeepAndRaise(ICompileMessage* message, uint8_t raiseKind) noexcept;

  CCompileEnvironment& m_environment;
  CompilerWorkBuffers& m_buffers;
  const CKeywordTables* m_tables;
  const CompileOrigin* m_origin;
  CScopeHeader* m_scope;
  CNameTable* m_names;
  CNameTable* m_declaringNames;
  uint32_t m_mode;
  uint32_t m_flags;
  std::array<uint32_t, kModuleSlots> m_slotAt{};
  std::vector<std::pair<uint32_t, uint32_t>> m_lines;
  CExternalReferences m_externals;
  CallRefTable m_callRefs;
  CParameterState m_parameters;
  CResolutionCache m_resolved;
  CArgumentHint m_argumentHint;
  CMemberRecords m_memberRecords;
  std::vector<CAny*> m_constants;
  std::unordered_map<const CNod*, CAny*> m_folded;
  bool m_nestingRefused = false;
  StatementState m_statements;
  PendingCallWord m_pendingCall;
  uint32_t m_nestedResolutions = 0;
  uint32_t m_currentLine = 0;
  std::vector<std::unique_ptr<CVariableRecord>> m_locals;
  std::vector<std::unique_ptr<CVariableRecord>> m_globals;
  const std::vector<std::unique_ptr<CVariableRecord>>* m_declaringGlobals;
  std::vector<SDeclaredGlobal> m_writtenGlobals;
  int32_t m_localCode = 1;
};
