#include "tools/kpack/SourceContainer.h"

#include <filesystem>

#include "common/text/Utf8.h"
#include "compiler/classes/ClassNumbers.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "tools/kpack/SourceCompiler.h"

namespace kpack {

namespace {

// The code identifiers of the project's initialisation code and of a
// procedure, and the first object identifier of the procedures, whose high
// word is the one below the first window's identity.
constexpr uint32_t kInitialisationCode = 0x30000;
constexpr uint32_t kProcedureCode = 0x00010001;
constexpr uint64_t kFirstProcedureObject = 0x7002;
// The identities of the windows' objects, from the project's first window
// identity: each window's, then its fields' and its menu's after it.
constexpr uint64_t kWindowObjectStride = 0x1000;
bool bCompileFile(CSourceCompiler& compiler, const std::string& path, const std::string& element,
                  fixture::ProjectCodeSpec* code, std::string* error, bool projectCode = false) {
  fixture::Bytes text;
  if (!fixture::ReadFileBytes(path, text)) {
    *error = "cannot read " + path;
    return false;
  }
  SourceError failure;
  if (!compiler.bCompile(element, std::string(text.begin(), text.end()), &code->compiled, &failure, projectCode)) {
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

// The class element's declaration compiled: its description as the
// compiler knows the class now.
bool bCompileDeclaration(CSourceCompiler& compiler, const std::string& path, fixture::ApplicationClassSpec* element,
                         std::string* error) {
  fixture::ProjectCodeSpec declaration;
  if (!bCompileFile(compiler, path, Utf16ToUtf8(element->block.name), &declaration, error)) return false;
  // A file that declares no class of its name compiles into plain code.
  const fixture::Bytes& bytes = declaration.compiled;
  if (bytes.size() < 2 || bytes[0] != (kClassDescriptionTag & 0xFF) || bytes[1] != kClassDescriptionTag >> 8) {
    *error = path + ": declares no class " + Utf16ToUtf8(element->block.name);
    return false;
  }
  element->compiledBlock = std::move(declaration.compiled);
  return true;
}

// The kept class a method element "<class>.<method>" belongs to, or null.
fixture::ApplicationClassSpec* pMethodOwner(std::vector<fixture::ApplicationClassSpec>& classes,
                                            const std::u16string& name) {
  const size_t dot = name.find(u'.');
  for (fixture::ApplicationClassSpec& element : classes)
    if (dot != std::u16string::npos && name.compare(0, dot, element.block.name) == 0 && element.block.name.size() == dot)
      return &element;
  return nullptr;
}

// The classes first (the compiler keeps each; the code after them finds
// it), then their methods, each element "<class>.<method>" numbered as the
// compiler numbers it; then each class again, whose description now lists
// its methods.
bool bCompileClasses(CSourceCompiler& compiler, const Project& project, std::vector<fixture::ApplicationClassSpec>* classes,
                     std::string* error) {
  for (size_t i = 0; i < project.classSources.size(); ++i) {
    fixture::ApplicationClassSpec& element = classes->emplace_back();
    element.block.name = Utf8ToUtf16(std::filesystem::path(project.classSources[i]).stem().string());
    element.block.codeId = kFirstClassId + i;
    if (!bCompileDeclaration(compiler, project.classSources[i], &element, error)) return false;
  }
  for (const std::string& path : project.methodSources) {
    const std::u16string name = Utf8ToUtf16(std::filesystem::path(path).stem().string());
    fixture::ApplicationClassSpec* owner = pMethodOwner(*classes, name);
    if (!owner) {
      *error = path + ": METHODS names a method of a class CLASSES does not list";
      return false;
    }
    fixture::ProjectCodeSpec method;
    method.procedure = name.substr(name.find(u'.') + 1);
    method.codeId = kFirstMethodCode + uint32_t(owner->methods.size());
    if (!bCompileFile(compiler, path, Utf16ToUtf8(name), &method, error)) return false;
    owner->methods.push_back(std::move(method));
  }
  for (size_t i = 0; i < project.classSources.size() && !project.methodSources.empty(); ++i)
    if (!bCompileDeclaration(compiler, project.classSources[i], &(*classes)[i], error)) return false;
  return true;
}

// The methods once more, now that the project's code is compiled: their
// code then knows the types of the globals it declares.
bool bRecompileMethods(CSourceCompiler& compiler, const Project& project,
                       std::vector<fixture::ApplicationClassSpec>& classes, std::string* error) {
  std::vector<size_t> done(classes.size(), 0);
  for (const std::string& path : project.methodSources) {
    const std::u16string name = Utf8ToUtf16(std::filesystem::path(path).stem().string());
    fixture::ApplicationClassSpec* owner = pMethodOwner(classes, name);
    fixture::ProjectCodeSpec& method = owner->methods[done[size_t(owner - classes.data())]++];
    if (!bCompileFile(compiler, path, Utf16ToUtf8(name), &method, error)) return false;
  }
  return true;
}

}  // namespace

bool bCompileSourceContainer(const std::string& frameworkFolder, Project* project, std::string* error) {
  CSourceCompiler compiler(frameworkFolder);
  if (!compiler.bStart(error)) return false;
  fixture::ApplicationSpec spec{project->name, u"", {}};
  if (!bCompileClasses(compiler, *project, &spec.classes, error)) return false;
  fixture::ProjectCodeSpec initialisation;
  initialisation.codeId = kInitialisationCode;
  if (!bCompileFile(compiler, project->codeSource, Utf16ToUtf8(project->name), &initialisation, error, true))
    return false;
  spec.code.push_back(std::move(initialisation));
  if (!bRecompileMethods(compiler, *project, spec.classes, error)) return false;
  uint64_t objectId = (uint64_t(project->windowIdentity - 1) << 32) | kFirstProcedureObject;
  for (const std::string& path : project->procedureSources) {
    fixture::ProjectCodeSpec procedure;
    procedure.codeId = kProcedureCode;
    procedure.procedure = Utf8ToUtf16(std::filesystem::path(path).stem().string());
    procedure.objectId = objectId++;
    if (!bCompileFile(compiler, path, Utf16ToUtf8(procedure.procedure), &procedure, error)) return false;
    spec.code.push_back(std::move(procedure));
  }
  uint64_t identity = uint64_t(project->windowIdentity) << 32;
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
  for (const auto& [name, description] : project->reports) spec.reports.push_back({name, description});
  spec.firstWindow = project->firstWindow;
  project->container = fixture::WriteApplicationContainer(spec, error);
  return !project->container.empty();
}

}  // namespace kpack
