/*
 * Builds the bytes of a library container from an application's spec: the project element first,
 * then the text-only elements, the classes, the windows and the reports. Each code passes through
 * bCodeModule, which takes compiled bytes or assembles the text, and bAddCode files the block in
 * the directory that gathers the code of one element. The finished directory is encoded into that
 * element's blockA. A text that does not assemble stops the whole build: false travels up through
 * the helpers and the caller gets empty bytes, with the reason in *error, so error must point to a
 * string.
 */
#include "tools/fixturekit/ApplicationWriter.h"

#include "tools/fixturekit/Assembler.h"
#include "tools/fixturekit/CodeDirectoryWriter.h"
#include "tools/fixturekit/CodeModuleWriter.h"
#include "tools/fixturekit/ContainerWriter.h"
#include "tools/fixturekit/ProjectWriter.h"

namespace fixture {

namespace {

constexpr uint32_t kProjectElementKind = 4097;
constexpr uint32_t kClassElementKind = 4;
constexpr uint32_t kWindowElementKind = 2;
constexpr uint32_t kReportElementKind = 3;
// The version the assembler starts with; a .version line in the text replaces it for the lines
// that follow.
constexpr uint32_t kCodeVersion = 600;

// The module of one code: compiled, or assembled from its text.
bool bCodeModule(const ProjectCodeSpec& code, uint64_t objectId, const std::u16string& name, Bytes* block,
                 std::string* error) {
  // Compiled bytes win over the text, and the code's locals, globals, parameters and withLines are
  // then not read. bAddCode still files the block under codeId.
  if (!code.compiled.empty()) {
    *block = code.compiled;
    return true;
  }
  SAssembledCode assembled;
  if (!bAssemble(code.text, kCodeVersion, &assembled, error)) return false;
  CodeModuleSpec module;
  // The assembler appends the texts behind the code, so the bytes are cut at nCodeSize and each
  // text travels apart, with the position of the field that refers to it.
  module.byteCode.assign(assembled.bytes.begin(), assembled.bytes.begin() + assembled.nCodeSize);
  for (const SAssembledText& text : assembled.texts)
    (text.bWide ? module.codeTexts : module.ansiCodeTexts).emplace_back(text.nField, text.text);
  module.locals = code.locals;
  module.globals = code.globals;
  if (code.withLines)
    for (const SAssembledLine& line : assembled.lines) module.lines.push_back({line.nLine, line.nOffset});
  // Numbers the leading locals as parameters: with parameters 2 and three locals, locals 0 and 1
  // get 0 and 1, and the third keeps its default. The second bound keeps the index inside the
  // vector.
  for (uint8_t i = 0; i < code.parameters && i < module.locals.size(); ++i) module.locals[i].parameter = i;
  module.mandatory = module.declared = code.parameters;
  module.objectId = objectId;
  module.codeId = code.codeId;
  module.elementName = name;
  module.fullName = name;
  *block = WriteCodeModule(module);
  return true;
}

// Adds the code's module to the directory, owned by the object and named
// as given; false when the text does not assemble.
bool bAddCode(const ProjectCodeSpec& code, uint64_t objectId, const std::u16string& name,
              const std::u16string& secondName, CodeDirectorySpec& directory, std::string* error) {
  Bytes block;
  // The block is made before the directory is touched, so a failing text leaves no half-added
  // entry.
  if (!bCodeModule(code, objectId, name, &block, error)) return false;
  DirectoryEntry entry;
  entry.objectId = objectId;
  entry.codeId = code.codeId;
  entry.name = name;
  entry.secondName = secondName;
  // Taken before the block is appended, so it is the block's own start: after a first block of 100
  // bytes the second gets offset 100.
  entry.codeOffset = uint32_t(directory.codeData.size());
  entry.codeSize = uint32_t(block.size());
  directory.codeData.insert(directory.codeData.end(), block.begin(), block.end());
  directory.entries.push_back(entry);
  return true;
}

// The class element: its block as its first main part, its methods' code
// in its block A.
bool bAddClass(const ApplicationClassSpec& spec, KvlContainer& container, std::string* error) {
  CodeDirectorySpec directory;
  // Methods are owned by the class block's codeId; the objectId of the method's own spec is not
  // used here.
  for (const ProjectCodeSpec& method : spec.methods)
    if (!bAddCode(method, spec.block.codeId, method.procedure, spec.block.name, directory, error)) return false;
  KvlElement element;
  element.name = spec.block.name;
  element.path = u"C:\\Src\\" + spec.block.name + u".kwc";
  element.kind = kClassElementKind;
  element.qualifier = spec.component;
  element.mainParts.push_back({0, spec.compiledBlock.empty() ? ClassBlockBytes(spec.block) : spec.compiledBlock});
  if (!spec.methods.empty()) element.blockA = EncodeElementCode(WriteCodeDirectory(directory));
  container.elements.push_back(element);
  return true;
}

// The window element: its description, its event code in its block A.
bool bAddWindow(const ApplicationWindowSpec& spec, KvlContainer& container, std::string* error) {
  CodeDirectorySpec directory;
  // Unlike a class's methods, each code brings its own objectId, since the window and its fields
  // are separate owners. Both names are the window's.
  for (const ProjectCodeSpec& code : spec.code)
    if (!bAddCode(code, code.objectId, spec.name, spec.name, directory, error)) return false;
  KvlElement element;
  element.name = spec.name;
  element.path = u"C:\\Src\\" + spec.name + u".kwf";
  element.kind = kWindowElementKind;
  element.mainParts.push_back({0, spec.description});
  if (!spec.code.empty()) element.blockA = EncodeElementCode(WriteCodeDirectory(directory));
  container.elements.push_back(element);
  return true;
}

// Each table names the element that carries it by its identifier.
void AddTexts(const TextTables& texts, KvlElement& element) {
  // The table is a copy, so setting resourceId leaves the caller's spec alone. The identifier is
  // read at this moment: one given to the element later would not reach its tables.
  for (auto [language, table] : texts) {
    table.resourceId = element.identifier;
    element.secondParts.push_back({language, WriteTextTable(table)});
  }
}

}  // namespace

Bytes WriteApplicationContainer(const ApplicationSpec& spec, std::string* error) {
  CodeDirectorySpec directory;
  for (const ProjectCodeSpec& code : spec.code) {
    const bool procedure = !code.procedure.empty();
    // Code without a procedure name belongs to the project itself, under kProjectCodeObject and
    // the project's name; a procedure brings its own object, name and owner.
    if (!bAddCode(code, procedure ? code.objectId : kProjectCodeObject, procedure ? code.procedure : spec.name,
                  procedure ? code.owner : spec.name, directory, error))
      return {};
  }
  ProjectDescriptionSpec description;
  description.name = spec.name;
  description.folder = u"\\App";
  description.firstWindow = spec.firstWindow;
  description.firstWindowComponent = spec.firstWindowComponent;
  description.components = spec.components;
  // The window gets an element record only when it belongs to the project itself; its record comes
  // ahead of those in spec.elements.
  if (!spec.firstWindow.empty() && spec.firstWindowComponent.empty() && spec.firstWindowRecorded)
    description.elements.push_back({spec.firstWindow, u"C:\\Src\\" + spec.firstWindow + u".kwf", kWindowElementKind});
  description.elements.insert(description.elements.end(), spec.elements.begin(), spec.elements.end());
  description.analysisPath = spec.analysisPath;
  description.analysisPassword = spec.analysisPassword;
  description.byteBuffers = spec.descriptionBuffers;
  description.defaultNation = spec.defaultNation;
  KvlElement element;
  element.name = spec.name;
  element.path = u"C:\\Src\\" + spec.name + u".kwp";
  element.kind = kProjectElementKind;
  element.mainParts.push_back({0, WriteProjectDescription(description)});
  if (!spec.code.empty()) element.blockA = EncodeElementCode(WriteCodeDirectory(directory));
  AddTexts(spec.texts, element);
  KvlContainer container;
  // The element is copied into the container, so its parts, code and texts must be complete by
  // now.
  container.elements.push_back(element);
  for (const ApplicationTextElement& each : spec.textElements) {
    KvlElement texts;
    texts.name = each.name;
    texts.path = u"C:\\Src\\" + each.name;
    texts.kind = each.kind;
    AddTexts(each.texts, texts);
    container.elements.push_back(texts);
  }
  for (const ApplicationClassSpec& each : spec.classes)
    if (!bAddClass(each, container, error)) return {};
  for (const ApplicationWindowSpec& each : spec.windows)
    if (!bAddWindow(each, container, error)) return {};
  for (const ApplicationReportSpec& each : spec.reports) {
    KvlElement report;
    report.name = each.name;
    report.path = u"C:\\Src\\" + each.name + u".kve";
    report.kind = kReportElementKind;
    report.mainParts.push_back({0, each.description});
    container.elements.push_back(report);
  }
  return WriteContainer(container);
}

}  // namespace fixture
