#include "tools/kpack/SourceContainer.h"

#include <filesystem>

#include "common/text/Utf8.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "tools/kpack/SourceCompiler.h"

namespace kpack {

namespace {

// The code identifiers of the project's initialisation code and of a
// procedure, and the first object identifier of the procedures.
constexpr uint32_t kInitialisationCode = 0x30000;
constexpr uint32_t kProcedureCode = 0x00010001;
constexpr uint64_t kFirstProcedureObject = 0x7002;
// The identities of the windows' objects: each window's, then its fields'
// and its menu's after it.
constexpr uint64_t kFirstWindowObject = 0x0000000100000000ull;
constexpr uint64_t kWindowObjectStride = 0x1000;

bool bCompileFile(CSourceCompiler& compiler, const std::string& path, const std::string& element,
                  fixture::ProjectCodeSpec* code, std::string* error) {
  fixture::Bytes text;
  if (!fixture::ReadFileBytes(path, text)) {
    *error = "cannot read " + path;
    return false;
  }
  SourceError failure;
  if (!compiler.bCompile(element, std::string(text.begin(), text.end()), &code->compiled, &failure)) {
    *error = path + ":" + std::to_string(failure.line) + ":" + std::to_string(failure.column) + ": " +
             failure.message;
    return false;
  }
  return true;
}

// The code of an object's events: each module owned by the object's
// identity and numbered by its event.
bool bCompileEvents(CSourceCompiler& compiler, const std::vector<EventSource>& events, uint64_t identity,
                    const std::u16string& window, fixture::ApplicationWindowSpec* element, std::string* error) {
  for (const EventSource& event : events) {
    fixture::ProjectCodeSpec code;
    code.objectId = identity;
    code.codeId = event.event;
    if (!bCompileFile(compiler, event.path, Utf16ToUtf8(window), &code, error)) return false;
    element->code.push_back(std::move(code));
  }
  return true;
}

}  // namespace

bool bCompileSourceContainer(const std::string& frameworkFolder, Project* project, std::string* error) {
  CSourceCompiler compiler(frameworkFolder);
  if (!compiler.bStart(error)) return false;
  fixture::ApplicationSpec spec{project->name, u"", {}};
  // The classes first: the compiler keeps each, the code after them finds it.
  for (const std::string& path : project->classSources) {
    fixture::ApplicationClassSpec element;
    element.block.name = Utf8ToUtf16(std::filesystem::path(path).stem().string());
    fixture::ProjectCodeSpec declaration;
    if (!bCompileFile(compiler, path, Utf16ToUtf8(element.block.name), &declaration, error)) return false;
    element.compiledBlock = std::move(declaration.compiled);
    spec.classes.push_back(std::move(element));
  }
  fixture::ProjectCodeSpec initialisation;
  initialisation.codeId = kInitialisationCode;
  if (!bCompileFile(compiler, project->codeSource, Utf16ToUtf8(project->name), &initialisation, error)) return false;
  spec.code.push_back(std::move(initialisation));
  uint64_t objectId = kFirstProcedureObject;
  for (const std::string& path : project->procedureSources) {
    fixture::ProjectCodeSpec procedure;
    procedure.codeId = kProcedureCode;
    procedure.procedure = Utf8ToUtf16(std::filesystem::path(path).stem().string());
    procedure.objectId = objectId++;
    if (!bCompileFile(compiler, path, Utf16ToUtf8(procedure.procedure), &procedure, error)) return false;
    spec.code.push_back(std::move(procedure));
  }
  uint64_t identity = kFirstWindowObject;
  for (const WindowSource& window : project->windows) {
    fixture::ApplicationWindowSpec element{window.name, WindowDescriptionOf(window, identity)};
    // The window's own code, then its fields', each by the identity the
    // description gives the object.
    if (!bCompileEvents(compiler, window.events, identity, window.name, &element, error)) return false;
    for (size_t i = 0; i < window.fields.size(); ++i)
      if (!bCompileEvents(compiler, window.fields[i].events, identity + 1 + i, window.name, &element, error))
        return false;
    spec.windows.push_back(std::move(element));
    identity += kWindowObjectStride;
  }
  spec.firstWindow = project->firstWindow;
  project->container = fixture::WriteApplicationContainer(spec, error);
  return !project->container.empty();
}

}  // namespace kpack
