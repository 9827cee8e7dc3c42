#include "tools/fixturekit/ApplicationWriter.h"

#include "tools/fixturekit/Assembler.h"
#include "tools/fixturekit/CodeDirectoryWriter.h"
#include "tools/fixturekit/CodeModuleWriter.h"
#include "tools/fixturekit/ContainerWriter.h"
#include "tools/fixturekit/ProjectWriter.h"

namespace fixture {

namespace {

constexpr uint32_t kProjectElementKind = 4097;
constexpr uint32_t kCodeVersion = 600;
constexpr uint64_t kProjectObject = 0x7001;

}  // namespace

Bytes WriteApplicationContainer(const ApplicationSpec& spec, std::string* error) {
  CodeDirectorySpec directory;
  for (const ProjectCodeSpec& code : spec.code) {
    SAssembledCode assembled;
    if (!bAssemble(code.text, kCodeVersion, &assembled, error)) return {};
    CodeModuleSpec module;
    module.byteCode.assign(assembled.bytes.begin(), assembled.bytes.begin() + assembled.nCodeSize);
    for (const SAssembledText& text : assembled.texts)
      (text.bWide ? module.codeTexts : module.ansiCodeTexts).emplace_back(text.nField, text.text);
    module.locals = code.locals;
    const bool procedure = !code.procedure.empty();
    const uint64_t objectId = procedure ? code.objectId : kProjectObject;
    const std::u16string& name = procedure ? code.procedure : spec.name;
    for (uint8_t i = 0; i < code.parameters && i < module.locals.size(); ++i) module.locals[i].parameter = i;
    module.mandatory = module.declared = code.parameters;
    module.objectId = objectId;
    module.codeId = code.codeId;
    module.elementName = name;
    module.fullName = name;
    const Bytes block = WriteCodeModule(module);
    DirectoryEntry entry;
    entry.objectId = objectId;
    entry.codeId = code.codeId;
    entry.name = name;
    entry.secondName = procedure ? u"" : spec.name;
    entry.codeOffset = uint32_t(directory.codeData.size());
    entry.codeSize = uint32_t(block.size());
    directory.codeData.insert(directory.codeData.end(), block.begin(), block.end());
    directory.entries.push_back(entry);
  }
  ProjectDescriptionSpec description;
  description.name = spec.name;
  description.folder = u"\\App";
  description.firstWindow = spec.firstWindow;
  KvlElement element;
  element.name = spec.name;
  element.path = u"C:\\Src\\" + spec.name + u".kwp";
  element.kind = kProjectElementKind;
  element.mainParts.push_back({0, WriteProjectDescription(description)});
  if (!spec.code.empty()) element.blockA = EncodeElementCode(WriteCodeDirectory(directory));
  KvlContainer container;
  container.elements.push_back(element);
  return WriteContainer(container);
}

}  // namespace fixture
