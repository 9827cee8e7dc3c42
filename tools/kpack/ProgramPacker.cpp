#include "tools/kpack/ProgramPacker.h"

#include <filesystem>

#include "tools/fixturekit/LauncherBlockWriter.h"

namespace kpack {

namespace {

namespace fs = std::filesystem;

constexpr char16_t kMachineFileName[] = u"kp200vm.dll";

uint64_t Append(std::vector<uint8_t>& file, const std::vector<uint8_t>& block) {
  const uint64_t offset = file.size();
  file.insert(file.end(), block.begin(), block.end());
  return offset;
}

}  // namespace

std::vector<uint8_t> PackProgram(const std::vector<uint8_t>& launcherImage, const Project& project) {
  std::vector<uint8_t> file = launcherImage;
  fixture::LauncherRecord record;
  record.vmFileName = kMachineFileName;
  record.applicationName = project.name;
  record.requiredVersion = project.framework;
  record.language = project.language;
  record.severalInstances = project.severalInstances;
  record.launcherParameter = project.parameter;
  record.containerOffset = Append(file, project.container);
  record.containerSize = uint32_t(project.container.size());
  record.containerEnd = uint32_t(file.size());
  record.externalOffset = Append(file, project.external);
  record.externalSize = uint32_t(project.external.size());
  record.splashOffset = Append(file, project.splash);
  record.splashSize = uint32_t(project.splash.size());
  record.splashImageName = project.splashKind;
  record.libraryListSize = uint32_t(project.libraryList.size());
  fixture::Bytes folder = fixture::Utf16TextResource(project.folder);
  folder.resize(std::max<size_t>(folder.size(), kFolderResourceBytes), 0);
  std::vector<fixture::LauncherResource> resources = {{"INFOEXE", 124, fixture::WriteLauncherRecord(record)},
                                                      {"FILEPATH", 109, folder}};
  if (!project.libraryList.empty()) resources.push_back({"INFOEXE", 125, project.libraryList});
  Append(file, fixture::WriteLauncherResources(file.size(), resources));
  return file;
}

bool bWriteProgram(const std::string& launcherPath, const Project& project, const std::string& outputPath,
                   std::string* error) {
  fixture::Bytes image;
  if (!fixture::ReadFileBytes(launcherPath, image) || image.empty()) {
    *error = "cannot read the launcher program: " + launcherPath;
    return false;
  }
  if (!fixture::WriteFileBytes(outputPath, PackProgram(image, project))) {
    *error = "cannot write the program: " + outputPath;
    return false;
  }
  std::error_code code;
  fs::permissions(outputPath, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec, code);
  if (code) {
    *error = "cannot make the program executable: " + outputPath;
    return false;
  }
  if (!project.settingsFile.empty()) {
    const fs::path settings = fs::path(outputPath).replace_extension(".kx");
    fs::copy_file(project.settingsFile, settings, fs::copy_options::overwrite_existing, code);
    if (code) {
      *error = "cannot write the settings beside the program: " + settings.string();
      return false;
    }
  }
  return true;
}

}  // namespace kpack
