// The paths of a run: the command line kept, the program's path, folder
// and name, the program settings, the component manager's program folder
// and the launcher's data folder with its folder token resolved.
#include <algorithm>
#include <climits>
#include <unistd.h>

#include "platform/DevicePaths.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/options/CommandLine.h"
#include "vm/startup/run/RunIdentity.h"
#include "vm/startup/run/RunRoad.h"

namespace {

constexpr size_t kLongestProgramPath = 260;
constexpr uint32_t kSettingsWithOutputs = 1;

std::string RunningProgramHostPath() {
  char host[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", host, sizeof host - 1);
  return n > 0 ? std::string(host, size_t(n)) : std::string();
}

}  // namespace

bool CVM::bSetPaths(const char16_t* name, ICommandLine* commandLine) noexcept {
  SRunRoad& run = Run();
  if (commandLine) commandLine->AddRef();
  if (run.commandLine) run.commandLine->Release();
  run.commandLine = commandLine;
  try {
    // A test link of this run names its own mapping.
    run.testMappingName.clear();
    run.runName = name ? name : u"";
    if (run.programHostPath.empty()) run.programHostPath = RunningProgramHostPath();
    if (run.programPath.empty()) run.programPath = platform::DevicePathFromHost(run.programHostPath);
    run.programFolder.clear();
    run.programName.clear();
    if (run.programPath.size() <= kLongestProgramPath) {
      const size_t separator = run.programPath.rfind(u'\\');
      const size_t start = separator == std::u16string::npos ? 0 : separator + 1;
      run.programFolder = run.programPath.substr(0, start);
      const std::u16string file = run.programPath.substr(start);
      run.programName = file.substr(0, file.rfind(u'.'));
    }
  } catch (...) {
    return false;
  }
  if (!bReadProgramSettings(kSettingsWithOutputs)) return false;
  if (!run.programFolder.empty() && run.programFolder.back() != u'\\') run.programFolder += u'\\';
  if (m_manager) m_manager->SetFolders(run.dllFolder, run.programFolder, u"");
  if (dataFolder.empty()) return true;
  try {
    SetDataFolderCopy(ExpandPathTokens(RunIdentitySource(*this), dataFolder));
  } catch (...) {
    return false;
  }
  return true;
}

void CVM::SetDataFolderCopy(const std::u16string& folder) noexcept {
  const size_t kept = std::min(folder.size(), kDataFolderCopyLength);
  std::copy_n(folder.data(), kept, dataFolderCopy);
  dataFolderCopy[kept] = 0;
}
