// Classes of a test run taken from their two compiled files, whole compiled
// code files, and the registry of the language parts loaded elements bring.
#include "common/binarystream/BinaryStream.h"
#include "common/files/PathHelpers.h"
#include "vm/code/containers/SharedLibraryContainer.h"
#include "vm/code/project/ClassFiles.h"
#include "vm/code/project/ElementKinds.h"
#include "vm/code/project/Project.h"

namespace {

// The name of a path without its folder and extension; empty for a path
// over 260 characters.
std::u16string BareName(const std::u16string& path) {
  char16_t name[kPathBuffer] = {};
  SplitPath(path.c_str(), nullptr, nullptr, name, nullptr);
  return name;
}

}  // namespace

std::shared_ptr<CCodeSource> CProject::pLoadCodeFile(const std::u16string& logicalName, const std::u16string& path,
                                                     CProjectComponentLink* link,
                                                     std::shared_ptr<SElementObject>* elementObject, CXError& error) {
  CBinaryStream code;
  if (!bReadFileBody(path, kFileTypeClassCode, code, error)) return nullptr;
  std::shared_ptr<CCodeSource> source = pCreateCodeSource(code, logicalName, path, false, nullptr, false, error);
  if (source && elementObject) {
    auto object = std::make_shared<SElementObject>();
    object->name = logicalName;
    object->kind = kKindClass;
    object->link = link;
    object->codeSource = source;
    *elementObject = std::move(object);
  }
  return source;
}

int32_t CProject::nLoadClassFromCompiledFiles(SCompiledFileRecord* record, CElementRequest& request,
                                              CProjectComponentLink* link, bool fromDescription, CXError& error) {
  const STestRunFile& testRun = TestRunFile();
  if (!(m_environment.runFlags & kRunTest) || testRun.projectFile.empty() || !fromDescription) return kLookupNotHere;
  const std::u16string name = BareName(request.physicalName);
  if (name.empty()) return kLookupNotHere;
  const std::u16string recordText = record ? record->path : std::u16string();
  const std::u16string partFiles[] = {CompiledFilePath(testRun, name, recordText, u".kvc.kbc", true),
                                      CompiledFilePath(testRun, name, recordText, u".kvc.kbc", false)};
  CBinaryStream scratch;
  CBinaryStream& target = request.target ? *request.target : scratch;
  bool read = false;
  for (const std::u16string& path : partFiles) {
    CXError attempt;
    if ((read = bReadExecutionPartFile(path, target, attempt))) break;
    error.CopyFrom(attempt);
  }
  if (!read) return kLookupFailed;
  error.Reset();
  request.whereFound = kFoundInElementFile;
  if (record && record->codeSource) {
    NameElementObject(request, link, record->codeSource);
    return kLookupFound;
  }
  const std::u16string codeFile = CompiledFilePath(testRun, name, recordText, u".kvc.kcc", true);
  std::shared_ptr<SElementObject> object;
  std::shared_ptr<CCodeSource> source = pLoadCodeFile(request.logicalName, codeFile, link, &object, error);
  if (!source) return kLookupFailed;
  if (record) record->codeSource = source;
  request.elementObject = std::move(object);
  request.codeSource = std::move(source);
  return kLookupFound;
}

SLanguagePartRecord* CProject::pLanguagePartsByName(const std::u16string& name, uint32_t value) {
  for (const auto& record : m_languageParts)
    if (bSameText(record->physicalName.c_str(), name.c_str())) return record.get();
  auto record = std::make_unique<SLanguagePartRecord>();
  record->project = this;
  record->physicalName = name;
  record->value = value;
  m_languageParts.push_back(std::move(record));
  return m_languageParts.back().get();
}

SLanguagePartRecord* CProject::pLanguagePartsByKey(uint32_t key1, uint32_t key2, CProjectLibrary* library) {
  CLibraryContainer* owner = library ? library->container : nullptr;
  for (const auto& record : m_languageParts)
    if (record->key1 == key1 && record->key2 == key2 && (!owner || record->owner == owner)) return record.get();
  auto record = std::make_unique<SLanguagePartRecord>();
  record->owner = owner;
  record->project = this;
  record->key1 = key1;
  record->key2 = key2;
  m_languageParts.push_back(std::move(record));
  return m_languageParts.back().get();
}
