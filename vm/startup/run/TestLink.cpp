// The test link of a run: the request block named after the program, an
// automated or scenario test request with its launch block and test-run
// options.
#include "vm/startup/run/TestLink.h"

#include <algorithm>
#include <cstring>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "platform/DevicePaths.h"
#include "platform/Modules.h"
#include "platform/SharedMemory.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/options/LaunchBlock.h"
#include "vm/startup/run/RunRoad.h"

namespace {

constexpr char16_t kDebuggerMappingPrefix[] = u"KV_EXTERN_DBG";
constexpr char16_t kMemorySuffix[] = u"_MEM";
constexpr char16_t kAutomaticTest[] = u"AUTOM";
constexpr char16_t kScenarioTest[] = u"SCENARIO";
constexpr char16_t kDebuggerRequest[] = u"DBGSOC";
constexpr uint32_t kErrLinkRequest = 1024;


// A mapped shared block, unmapped and closed when it goes.
struct SSharedBlock {
  platform::ObjectHandle handle = 0;
  uint8_t* view = nullptr;
  uint32_t size = 0;
  explicit SSharedBlock(const std::u16string& name) {
    handle = platform::OpenSharedMemory(name);
    if (!handle) return;
    size = platform::SharedMemorySize(handle);
    view = static_cast<uint8_t*>(platform::MapSharedMemory(handle, true));
  }
  ~SSharedBlock() {
    if (view) platform::UnmapSharedMemory(view);
    if (handle) platform::CloseObject(handle);
  }
  bool bOpen() const noexcept { return view && size; }
  std::u16string Text() const { return WideTextOfBytes(view, size); }
};

bool bStartsWith(const std::u16string& text, const char16_t* word) {
  return text.compare(0, std::char_traits<char16_t>::length(word), word) == 0;
}

std::u16string FrameworkDeviceFolder(const std::u16string& dllFolder) {
  return !dllFolder.empty() ? dllFolder : platform::DevicePathFromHost(platform::FrameworkFolder());
}

}  // namespace

std::u16string WideTextOfBytes(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t at = 0; at + 1 < size; at += 2) {
    char16_t c;
    std::memcpy(&c, data + at, 2);
    if (!c) break;
    text.push_back(c);
  }
  return text;
}

void CVM::BuildLinkNames() noexcept {
  SRunRoad& run = Run();
  try {
    std::u16string name = run.programName;
    for (char16_t& c : name) c = AsciiUpper(c);
    run.debuggerMapping = std::u16string(kDebuggerMappingPrefix) + u"_" + name;
    run.memoryMapping = run.debuggerMapping + kMemorySuffix;
  } catch (...) {
    run.debuggerMapping.clear();
    run.memoryMapping.clear();
  }
}

bool CVM::bOpenTestLink() noexcept {
  SRunRoad& run = Run();
  BuildLinkNames();
  try {
    SSharedBlock request(run.memoryMapping);
    if (!request.bOpen()) return true;  // no link: the run goes on
    const std::u16string text = request.Text();
    const bool automatic = bStartsWith(text, kAutomaticTest);
    if (!automatic && !bStartsWith(text, kScenarioTest)) {
      if (!bStartsWith(text, kDebuggerRequest)) return true;
      // A debugger run: the debugger's link opens; without the development
      // environment the run goes on undebugged.
      const auto open = DebuggerStarter().nOpen;
      const int32_t opened = open ? open(run.debuggerMapping.c_str(), run.settingsPath.c_str(), &Error()) : 1;
      if (opened == 2) nStartFlags |= kStartDebuggerAttached;
      return opened != 0;
    }
    std::u16string blockName, debuggerName;
    int32_t number = 0;
    const size_t keyword = std::char_traits<char16_t>::length(automatic ? kAutomaticTest : kScenarioTest);
    if (ParseLinkRequest(text.substr(keyword), &blockName, &debuggerName, &number) == kLinkRefused) {
      Error().SetError(VmModuleInfo(), kErrLinkRequest, text.c_str());
      return false;
    }
    SSharedBlock area(blockName);
    CLaunchBlock launch;
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    if (!area.bOpen() || !launch.bParse(area.view, area.size) || !launch.bFind(kLaunchScenarioRecord, &data, &length)) {
      Error().SetError(VmModuleInfo(), kErrLinkRequest, blockName.c_str());
      return false;
    }
    auto options = std::make_unique<STestRunOptions>();
    ParseTestRunOptions(*options, WideTextOfBytes(data, length));
    const std::u16string& dllTest = options->Text(ETestText::kDllTest);
    // The test runner's library comes only from inside the framework folder:
    // the request block is written by whoever can open it.
    if (!dllTest.empty() && !bFolderInsideFramework(dllTest, FrameworkDeviceFolder(run.dllFolder))) {
      Error().SetError(VmModuleInfo(), kErrComponentNotAvailable, kTestRunnerComponent);
      Error().AddText(dllTest.c_str());
      return false;
    }
    options->texts[static_cast<size_t>(ETestText::kOpt)] = blockName;
    run.testOptions = std::move(options);
    run.testMappingName = blockName;
    nStartFlags |= kStartTestMode;
    if (automatic) {
      nStartFlags |= kStartAutomaticTest;
      run.firstWindow = run.testOptions->Text(ETestText::kGo);
      run.firstWindowMode = kOpenAutomaticTest;
    }
    // The request is consumed.
    std::memset(request.view, 0, std::min<uint32_t>(request.size, sizeof(char16_t)));
  } catch (...) {
    return false;
  }
  return true;
}
