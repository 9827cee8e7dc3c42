// 200 pie charts of 12 sectors with a title, category labels and a legend
// on the right, each drawn at 640 x 480 and saved as a PNG picture, through
// the language functions of kp200grf.so (loaded by the machine's own
// component manager, as a program reaches it). Its peer, gnuplot drawing the
// same 200 charts with its pngcairo terminal in one process, runs beside it
// in bench/charts_pie_peer.sh.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "charts/language/ChartElementTables.h"
#include "common/component/ComponentBase.h"
#include "common/errors/CXError.h"
#include "common/text/Utf8.h"
#include "platform/Modules.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/startup/components/ComponentManager.h"
#include "vm/startup/library/VirtualMachine.h"

namespace {

constexpr uint32_t kChartComponent = 6;
constexpr int32_t kCharts = 200, kSectors = 12;
// Elements and syntaxes of the functions used, each reaching its chart by name.
constexpr uint32_t kCreate = 0, kTitle = 2, kAddData = 6, kCategoryLabel = 9, kLegend = 11, kDelete = 25,
                   kPictureFile = 42, kSaveImage = 44;
constexpr uint32_t kTitleText = 1;
constexpr int32_t kLegendRight = 1;

class CChartCalls {
 public:
  explicit CChartCalls(CComponentManager* manager) {
    CXError error;
    m_library = static_cast<CComponentBase*>(manager->pclGetLibrary(kChartComponent, false, 0, &error));
    if (!m_library) return;
    using InfoFn = uintptr_t (*)(uint32_t, uint32_t);
    auto info = reinterpret_cast<InfoFn>(
        platform::GetModuleExport(manager->hGetLoadedModule(kChartComponent), "InfoComposante"));
    m_functions = info ? reinterpret_cast<const charts::ChartElementRecord*>(info(33, 0)) : nullptr;
  }
  bool bReady() const noexcept { return m_library && m_functions; }

  // Syntax `syntax` of the element with the argument words given (each the
  // address of its value); false when the call raised an error.
  bool Call(uint32_t element, uint32_t syntax, std::vector<void*> arguments) {
    const auto* syntaxes = reinterpret_cast<const charts::ChartSyntax*>(m_functions[element].word28);
    using Handler = void (*)(CElementCallRecord*, CComponentBase*, void**);
    auto handler = reinterpret_cast<Handler>(syntaxes[syntax].handler);
    CElementCallRecord call{};
    call.nArgCount = uint32_t(arguments.size());
    arguments.resize(kArgumentBlockSize, nullptr);
    m_library->pGetError()->Reset();
    handler(&call, m_library, arguments.data());
    return !m_library->pGetError()->bIsError();
  }

 private:
  CComponentBase* m_library = nullptr;
  const charts::ChartElementRecord* m_functions = nullptr;
};

bool bDrawOne(CChartCalls& calls, int32_t n) {
  const std::u16string name = u"pie" + Utf8ToUtf16(std::to_string(n));
  const char16_t* chart = name.c_str();
  int32_t type = 0;
  if (!calls.Call(kCreate, 0, {&chart, &type})) return false;
  const std::u16string title = u"Sales " + Utf8ToUtf16(std::to_string(n));
  const char16_t* titleText = title.c_str();
  bool bDrawn = calls.Call(kTitle, kTitleText, {&chart, &titleText});
  int32_t legend = kLegendRight;
  bDrawn = bDrawn && calls.Call(kLegend, 0, {&chart, &legend});
  for (int32_t i = 1; i <= kSectors && bDrawn; ++i) {
    int32_t series = 1;
    double value = double((i * 7 + n) % 23 + 1);
    const std::u16string label = u"Region " + Utf8ToUtf16(std::to_string(i));
    const char16_t* labelText = label.c_str();
    bDrawn = calls.Call(kAddData, 0, {&chart, &series, &value}) &&
             calls.Call(kCategoryLabel, 0, {&chart, &i, &labelText});
  }
  // In the device's root folder (KP_DEVICE_ROOT when it is set).
  const std::u16string path = u"\\ours" + Utf8ToUtf16(std::to_string(n)) + u".png";
  const char16_t* pathText = path.c_str();
  bDrawn = bDrawn && calls.Call(kPictureFile, 0, {&chart, &pathText}) &&
           calls.Call(kSaveImage, 0, {&chart, &pathText});
  calls.Call(kDelete, 0, {&chart});
  return bDrawn;
}

void BM_PieChartsSavedAsPng(benchmark::State& state) {
  void* vmModule = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
  if (!vmModule) return state.SkipWithError("kp200vm.so could not be loaded");
  auto vm = std::make_unique<CVM>(vmModule);
  CXError error;
  CComponentManager* manager =
      vm->pCreateComponentManager(kManagerForLauncher, nullptr, 0, Utf8ToUtf16(KP_FRAMEWORK_DIR).c_str(), &error);
  if (!manager) return state.SkipWithError("no component manager");
  manager->SetFolders(Utf8ToUtf16(KP_FRAMEWORK_DIR), u"", u"");
  CChartCalls calls(manager);
  if (!calls.bReady()) return state.SkipWithError("kp200grf.so could not be loaded");
  for (auto _ : state)
    for (int32_t n = 1; n <= kCharts; ++n)
      if (!bDrawOne(calls, n)) return state.SkipWithError("a chart was not saved");
  vm.reset();
}
BENCHMARK(BM_PieChartsSavedAsPng)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
