#include "vm/builtins/codecalls/CodeCompilation.h"

#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/builtins/codecalls/CompilerLink.h"
#include "vm/startup/messages/VmMessages.h"

namespace {

CCompilerLink* gLink = nullptr;

// The names of the temporary procedures of a block and of an expression.
constexpr uint32_t kBlockCaption = 7013;
constexpr uint32_t kExpressionCaption = 7014;
constexpr char16_t kReturnKeyword[] = u"RENVOYER ";
constexpr char16_t kCompilerFile[] = u"kp200cpl";

CCompilerLink& Link() noexcept { return gLink ? *gLink : RunTimeCompilerLink(); }

std::u16string Caption(uint32_t number) {
  std::u16string text;
  return bVmMessageText(number, text) ? text : std::u16string();
}

// Compiles the source under the name; the answer of the link, with its
// failure reported as a non-fatal error. Compiled code cannot be run by
// these functions yet (the code of a procedure value needs its project):
// it is given back and reported as not usable.
int32_t nCompile(CComponentBase* library, const std::u16string& name, const std::u16string& source,
                 std::u16string& message) {
  CompiledCodeBuffer* block = nullptr;
  CXError error;
  const int32_t answer = Link().nCompileCode(name, source, nullptr, message, &block, true, &error);
  switch (answer) {
    case kCompiled:
      Link().ReleaseBlock(block);
      SetHeldError(library, kErrCompilationFailed, name.c_str());
      break;
    case kCompileError: SetHeldError(library, kErrCompilationFailed, message.c_str()); break;
    default: SetHeldError(library, kErrCompilerComponentMissing, kCompilerFile, u""); break;
  }
  MarkNonFatal(library);
  return answer;
}

}  // namespace

void UseCompilerLink(CCompilerLink* link) noexcept { gLink = link; }

void CompileProcedure(SBuiltinCall* call, CComponentBase* library, void** arguments) {
  try {
    const bool named = call->nSyntax == 0;
    std::u16string message;
    nCompile(library, named ? TextArgument(arguments, 0) : u"", TextArgument(arguments, named ? 1 : 0), message);
    CRefString result;
    result.nAssignWideZ(message.c_str());
    SetTextResult(*call, result);
  } catch (...) {
    SetHeldError(library, kErrCompilationFailed, u"");
  }
}

void CompileAndRun(SBuiltinCall*, CComponentBase* library, void** arguments) {
  try {
    std::u16string message;
    nCompile(library, Caption(kBlockCaption), TextArgument(arguments, 0), message);
  } catch (...) {
    SetHeldError(library, kErrCompilationFailed, u"");
  }
}

void EvaluateExpression(SBuiltinCall*, CComponentBase* library, void** arguments) {
  try {
    std::u16string message;
    nCompile(library, Caption(kExpressionCaption), kReturnKeyword + TextArgument(arguments, 0), message);
  } catch (...) {
    SetHeldError(library, kErrCompilationFailed, u"");
  }
}
