// The driver of one compilation: it copies the source, lends the compiler
// the origin of the code, parses the text behind the start word of the
// mode, runs the generation of the mode, and copies the code out when the
// message list holds no error. Everything it makes is gone when it returns.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "compiler/calls/ElementDictionary.h"
#include "compiler/classes/CompiledClassDesc.h"
#include "compiler/codebuffers/CompilerWorkBuffers.h"
#include "compiler/codegen/CodeGenerator.h"
#include "compiler/codegen/StackRoom.h"
#include "compiler/frontend/component/CompilerObject.h"
#include "compiler/frontend/keywords/KeywordTables.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/frontend/parser/Parser.h"
#include "compiler/messages/CompileEnvironment.h"
#include "compiler/messages/CompileMessageList.h"
#include "compiler/scopes/NameTable.h"
#include "compiler/service/CompileService.h"
#include "compiler/source/SourceInput.h"

namespace {

constexpr char16_t kLineEnd[] = u"\r\n";

// The start word's token of a mode, 0 for an unknown mode.
int32_t nStartTokenOfMode(uint32_t mode) noexcept {
  switch (mode) {
    case kCompileDynamic: return KW_START_DYNAMIC;
    case kCompileWatch:
    case kCompileWatchFlagged: return KW_START_WATCH;
    case kCompileExternal: return KW_START_EXTERNAL_LANGUAGE;
    default: return 0;
  }
}

// The source to parse: the request's text, with CR LF after a dynamic block.
bool bCopySource(const CompileRequest& request, std::u16string& copy) noexcept {
  try {
    copy = request.source ? request.source : u"";
    if (request.mode == kCompileDynamic) copy += kLineEnd;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Lends the compiler the origin of the code for the compilation's duration.
struct LentOrigin {
  CCompiler& compiler;
  CompileOrigin origin;
  LentOrigin(CCompiler& owner, const CompileRequest& request) noexcept
      : compiler(owner),
        origin{request.elementName, request.elementName, request.displayName, request.identifier1,
               request.identifier2, request.identifier3, 0, 0} {
    compiler.SetOrigin(&origin);
  }
  ~LentOrigin() { compiler.SetOrigin(nullptr); }
};

// Parses the text; true when it gave a tree without errors.
bool bParse(CCompileService& service, CScanner& parser, const std::u16string& source, int32_t startToken) noexcept {
  if (!SetSourceInput(parser, source.data(), int32_t(source.size()), pszStartWord(startToken))) return false;
  parser.SetErrorSink(service.pMessageSink());
  parser.errorFlag = 0;
  ParseSource(parser);
  parser.SetErrorSink(nullptr);
  return !parser.errorFlag && parser.pSyntaxRoot;
}

// The bytes as a new result, or null.
CompiledCodeBuffer* pCopyCode(const uint8_t* bytes, uint32_t length) noexcept {
  auto* code = new (std::nothrow) CompiledCodeBuffer{nullptr, length};
  if (!code) return nullptr;
  code->data = static_cast<uint8_t*>(std::malloc(code->length ? code->length : 1));
  if (!code->data) {
    delete code;
    return nullptr;
  }
  if (code->length) std::memcpy(code->data, bytes, code->length);
  return code;
}

// The result of a class element: the description of the class the element
// declares, which the service keeps; null for another element.
CompiledCodeBuffer* pClassElementResult(CCompileService& service, CCodeGenerator& generator,
                                        const CompileRequest& request) noexcept {
  const std::shared_ptr<CCompiledClassDesc> desc =
      pDeclaredClass(generator, request.elementName ? request.elementName : u"");
  if (!desc || !service.ProjectClasses().bKeep(desc)) return nullptr;
  try {
    const std::vector<uint8_t> bytes = ClassDescriptionBytes(*desc);
    return pCopyCode(bytes.data(), uint32_t(bytes.size()));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Lends the compile environment the project's classes and globals and the
// service's target configuration for the compilation's duration.
struct LentClasses {
  CCompileEnvironment& environment;
  LentClasses(CCompileEnvironment& owner, CCompileService& service) noexcept : environment(owner) {
    environment.projectClasses = &service.ProjectClasses();
    environment.projectGlobals = &service.ProjectGlobals();
    environment.targetConfig = &service.Config();
  }
  ~LentClasses() {
    environment.projectClasses = nullptr;
    environment.projectGlobals = nullptr;
    environment.targetConfig = nullptr;
  }
};

// Lends the compile environment the dictionary the request brings for the
// compilation's duration.
struct LentDictionary {
  CCompileEnvironment& environment;
  CElementDictionary dictionary;
  LentDictionary(CCompileEnvironment& owner, const CompileRequest& request) noexcept
      : environment(owner), dictionary(pRequestDictionary(request)) {
    environment.dictionary = &dictionary;
  }
  ~LentDictionary() { environment.dictionary = nullptr; }
  static IDictionaryElements* pRequestDictionary(const CompileRequest& request) noexcept {
    const bool carried = request.size >= offsetof(CompileRequest, elementDictionary) + sizeof(void*);
    return carried ? static_cast<IDictionaryElements*>(request.elementDictionary) : nullptr;
  }
};

// Lends the service's globals those of the running application's project
// code that the request brings, which every element sees, for the
// compilation's duration.
struct LentRunningGlobals {
  CProjectGlobals& globals;
  LentRunningGlobals(CCompileService& service, const CompileRequest& request) noexcept
      : globals(service.ProjectGlobals()) {
    const bool carried = request.size >= offsetof(CompileRequest, runningGlobalCount) + sizeof(uint32_t);
    if (!carried || !request.runningGlobals) return;
    try {
      std::vector<SDeclaredGlobal> running;
      for (uint32_t i = 0; i < request.runningGlobalCount; ++i) {
        const SRunningGlobal& global = request.runningGlobals[i];
        if (global.name && *global.name) running.push_back({global.name, global.typeCode});
      }
      globals.SetRunning(std::move(running));
    } catch (const std::bad_alloc&) {
      // The compilation then stores into the globals as into untyped names.
    }
  }
  ~LentRunningGlobals() { globals.ClearRunning(); }
  LentRunningGlobals(const LentRunningGlobals&) = delete;
  LentRunningGlobals& operator=(const LentRunningGlobals&) = delete;
};

// Generates the code of the tree; true when the message list holds no
// error, with the result stored into the request.
bool bGenerate(CCompileService& service, CompileRequest& request, CompilerWorkBuffers& buffers,
               CScanner& parser) noexcept {
  CCompiler& compiler = service.Compiler();
  CScopeHeader rootScope;
  CNameTable rootNames;
  LentDictionary lent(compiler.Environment(), request);
  LentRunningGlobals running(service, request);
  LentClasses classes(compiler.Environment(), service);
  CCodeGenerator generator({&compiler.Environment(), &compiler.Tables(), compiler.pOrigin(), request.mode,
                            request.generatorFlags, &rootScope, &rootNames},
                           buffers);
  generator.nGenerate(parser.pSyntaxRoot);
  parser.ReleaseAll();
  CompiledCodeBuffer* classElement =
      compiler.pMessages()->HasError() ? nullptr : pClassElementResult(service, generator, request);
  DestroyScopeTree(rootNames);
  if (compiler.pMessages()->HasError()) return false;
  CompiledCodeBuffer* code =
      classElement ? classElement : pCopyCode(generator.Code().pData(), generator.Code().nLength());
  if (!code) return false;
  // A method element ("Class.Method") declares its method in the kept class.
  if (!classElement && request.elementName) service.ProjectClasses().bDeclareMethod(request.elementName);
  if (request.elementName)
    service.ProjectGlobals().bKeep(request.elementName, (request.requestFlags & kRequestProjectCode) != 0,
                                   generator.WrittenGlobals());
  request.result = code;
  return true;
}

}  // namespace

namespace {

bool bCompileSource(CCompileService& service, CompileRequest& request) noexcept {
  CCompiler& compiler = service.Compiler();
  CCompileMessageList* messages = compiler.pMessages();
  std::u16string source;
  if (!messages || !bCopySource(request, source)) return false;
  LentOrigin lent(compiler, request);
  messages->Clear();
  CCompileEnvironment& environment = compiler.Environment();
  int32_t startToken = nStartTokenOfMode(request.mode);
  if (!startToken) {
    std::u16string mode;
    for (char c : std::to_string(request.mode)) mode += char16_t(c);
    environment.nReportMessage(nullptr, kErrUnknownCompileMode, 0, nullptr, {mode.c_str()});
    return false;
  }
  std::unique_ptr<CScanner> parser(new (std::nothrow) CScanner(&compiler.Tables(), messages));
  if (!parser) return false;
  parser->environment = &environment;
  parser->externalLanguage = request.mode == kCompileExternal;
  if (!bParse(service, *parser, source, startToken)) return false;
  CompilerWorkBuffers* buffers = pLibraryWorkBuffers();
  return buffers && bGenerate(service, request, *buffers, *parser);
}

}  // namespace

bool CompileSource(CCompileService& service, CompileRequest& request) noexcept {
  struct SCompileRun {
    CCompileService& service;
    CompileRequest& request;
    bool produced;
  } run{service, request, false};
  RunOnCompileStack(
      [](void* argument) {
        auto& compile = *static_cast<SCompileRun*>(argument);
        compile.produced = bCompileSource(compile.service, compile.request);
      },
      &run);
  return run.produced;
}
