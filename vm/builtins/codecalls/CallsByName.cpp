#include "vm/builtins/codecalls/CallsByName.h"

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/text/TextService.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/ProcedureCalls.h"
#include "vm/Source/StackEntry.h"

namespace {

// The declared arguments of the two syntaxes: (name, kind) and (name).
constexpr uint32_t kNameAndKindDeclared = 2;
constexpr uint32_t kCompositeDeclared = 1;
// The member text that names a procedure call of the element itself.
constexpr char16_t kProcedureMark[] = u"PRO";
constexpr int32_t kProcedureMarkLength = 3;
constexpr uint32_t kMarkComparison = kTextUpperCase | kTextIgnoreAccents;

std::u16string Text(void* const* arguments, uint32_t position) {
  const CRefString* text = pTextArgument(arguments, position);
  return text && text->pszGet() ? std::u16string(text->pszGet()) : std::u16string();
}

void MoveContextError(CExecContext& context, CComponentBase* library) noexcept {
  CXError* error = pCallError(library);
  if (!error) return;
  if (context.m_clError.bIsError()) error->CopyFrom(context.m_clError);
  else if (!error->bIsError()) SetHeldError(library, kErrProcedureNotFound, u"");
  context.m_clError.Reset();
}

bool bStartsWithProcedureMark(const std::u16string& member) {
  return member.size() >= size_t(kProcedureMarkLength) &&
         pTextService()->nCompareWide(kTextLocaleFrench, kMarkComparison, member.c_str(), kProcedureMarkLength,
                                      kProcedureMark, kProcedureMarkLength) == 0;
}

// The element before the separator and the member after it: a member that
// begins with the procedure mark calls the element as a procedure, any
// other runs that member of the element.
bool bCallElementPart(const SBuiltinCall& call, CComponentBase* library, const std::u16string& element,
                      const std::u16string& member) {
  if (bStartsWithProcedureMark(member))
    return bCallWithFurtherArguments(call, library, kCompositeDeclared, element, u"");
  return bCallWithFurtherArguments(call, library, kCompositeDeclared, member, element);
}

}  // namespace

bool bCallWithFurtherArguments(const SBuiltinCall& call, CComponentBase* library, uint32_t declared,
                               const std::u16string& name, const std::u16string& owner) noexcept {
  CExecContext& context = *call.pContext;
  const uint32_t depth = context.nStackDepth();
  const uint32_t further = nFurtherArgumentCount(call, declared);
  CCodeEntry* procedure = nullptr;
  bool done = context.bFindProcedure(name, owner, &procedure);
  if (done) {
    // The procedure's frame: its result entry, copies of the further
    // arguments and their count. Each copy's source lies the same distance
    // below the top, one slot more than the further arguments.
    done = context.bPushEmpty(&context.m_clError);
    for (uint32_t n = 0; done && n < further; ++n) {
      CStackEntry& source = context.m_pStackTop[-int32_t(further + 1)];
      context.m_pStackTop->Duplicate(source);
      ++context.m_pStackTop;
      done = context.bCheckStackEnd(&context.m_clError);
    }
    done = done && context.bPushInt32(int32_t(further), &context.m_clError) &&
           context.CallProcedure(nullptr, procedure, further, true, 0) < kCallFailed;
  }
  if (done && context.nStackDepth() > depth) {
    CStackEntry answer;
    answer.Move(context.m_pStackTop[-1]);
    --context.m_pStackTop;
    CStackEntry& result = ResultEntry(call);
    if (result.m_nOwns) result.Clear(&context);
    result.Move(answer);
  }
  while (context.nStackDepth() > depth) context.Pop();
  if (!done) MoveContextError(context, library);
  return done;
}

void CallByNameAndKind(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  const int32_t kind = nIntArgument(arguments, 1);
  if (kind == kProcedureKindNone) {
    SetHeldError(library, kErrInvalidProcedureKind);
    return;
  }
  try {
    bCallWithFurtherArguments(*call, library, kNameAndKindDeclared, Text(arguments, 0), u"");
  } catch (...) {
    SetHeldError(library, kErrProcedureNotFound, u"");
  }
}

void CallByCompositeName(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  try {
    const std::u16string name = Text(arguments, 0);
    const size_t pair = name.find(u"..");
    if (pair != std::u16string::npos) {
      bCallElementPart(*call, library, name.substr(0, pair), name.substr(pair + 2));
      return;
    }
    const size_t dot = name.rfind(u'.');
    if (dot == std::u16string::npos) {
      bCallWithFurtherArguments(*call, library, kCompositeDeclared, name, u"");
      return;
    }
    // A whole dotted name is first tried as a procedure name.
    CCodeEntry* procedure = nullptr;
    if (call->pContext->bFindProcedure(name, u"", &procedure)) {
      bCallWithFurtherArguments(*call, library, kCompositeDeclared, name, u"");
      return;
    }
    call->pContext->m_clError.Reset();
    bCallElementPart(*call, library, name.substr(0, dot), name.substr(dot + 1));
  } catch (...) {
    SetHeldError(library, kErrProcedureNotFound, u"");
  }
}
