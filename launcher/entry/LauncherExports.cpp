// The exports of the launcher's library: the program entry that the program
// calls, Run for a host that starts the application itself, LibereMutex, and
// the three entries of the component protocol.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/Export.h"
#include "common/OwnModule.h"
#include "common/text/Utf8.h"
#include "launcher/binding/LauncherComponent.h"
#include "launcher/program/Launcher.h"

namespace {

constexpr char kOwnProgram[] = "/proc/self/exe";
constexpr char kOwnArguments[] = "/proc/self/cmdline";

// When the link cannot be read the path is empty; the error code form keeps that from throwing.
std::string OwnProgramPath() {
  std::error_code error;
  return std::filesystem::read_symlink(kOwnProgram, error).string();
}

// The process's arguments as the system reports them.
std::u16string OwnCommandLine() {
  // Read to its end as a stream, since files under /proc do not report a usable size beforehand.
  std::ifstream file(kOwnArguments, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<const char*> argv;
  // Each argument ends with a zero byte: "p", 0, "-x", 0 is 5 bytes and gives starts 0 and 2. Two
  // zeros in a row give an empty argument, which is kept. The pointers lead into `bytes`, which
  // must outlive the call below.
  for (size_t start = 0; start < bytes.size(); start = bytes.find('\0', start) + 1) {
    argv.push_back(bytes.c_str() + start);
    // A last argument without its zero ends the loop here; otherwise npos + 1 would wrap to 0 and
    // start over for good.
    if (bytes.find('\0', start) == std::string::npos) break;
  }
  return launcher::CommandLineOfArguments(int(argv.size()), argv.data());
}

}  // namespace

// The catch turns every exception into an exit code, since one leaving a noexcept function would
// end the process.
KP_EXPORT int32_t KVExeMain(int argc, const char* const* argv) noexcept {
  try {
    launcher::StartRequest request;
    request.hostProgramPath = OwnProgramPath();
    request.commandLine = launcher::CommandLineOfArguments(argc, argv);
    request.module = OwnModuleHandle();
    request.current = true;
    return launcher::StartLauncher(request);
  } catch (...) {
    return launcher::kExitFailed;
  }
}

// The four parameters are ignored, so the command line comes from the process itself. Unlike
// KVExeMain, this leaves `module` and `current` at their defaults.
KP_EXPORT int32_t Run(uint32_t, uint32_t, uint32_t, uint32_t) noexcept {
  try {
    launcher::StartRequest request;
    request.hostProgramPath = OwnProgramPath();
    request.commandLine = OwnCommandLine();
    return launcher::StartLauncher(request);
  } catch (...) {
    return launcher::kExitFailed;
  }
}

KP_EXPORT uintptr_t LibereMutex(uintptr_t value) noexcept { return launcher::ReleaseInstance(value); }

// This entry and the two below pass on the same description, so the glue answers all three for one
// component.
KP_EXPORT uintptr_t Execution(uint32_t code, uintptr_t arg, uintptr_t extra) noexcept {
  return component::Execution(launcher::LauncherComponent(), code, arg, extra);
}

KP_EXPORT int32_t CommandeComposante(uint32_t command, uintptr_t arg) noexcept {
  return component::Command(launcher::LauncherComponent(), command, arg);
}

KP_EXPORT void DeclareProxy(const ProvidedProxy** provided, uint16_t* providedCount, const RequiredProxy** required,
                            uint16_t* requiredCount) noexcept {
  component::DeclareProxy(launcher::LauncherComponent(), provided, providedCount, required, requiredCount);
}
