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
    module.objectId = kProjectObject;
    module.codeId = code.codeId;
    module.elementName = spec.name;
    module.fullName = spec.name;
    const Bytes block = WriteCodeModule(module);
    DirectoryEntry entry;
    entry.objectId = kProjectObject;
    entry.codeId = code.codeId;
    entry.name = spec.name;
    entry.secondName = spec.name;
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
