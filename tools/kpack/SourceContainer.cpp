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

}  // namespace

bool bCompileSourceContainer(const std::string& frameworkFolder, Project* project, std::string* error) {
  CSourceCompiler compiler(frameworkFolder);
  if (!compiler.bStart(error)) return false;
  fixture::ApplicationSpec spec{project->name, u"", {}};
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
  project->container = fixture::WriteApplicationContainer(spec, error);
  return !project->container.empty();
}

}  // namespace kpack
