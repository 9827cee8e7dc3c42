// The code generator over arbitrary source texts, through the compile
// service as the machine drives it: the first byte chooses the mode, the
// rest is the source in UTF-8. Every input ends with a module or with
// messages, never a crash; a module that compiled is whole (magic and
// version, its end marker where its header says, a length that is a
// multiple of four) and every slot of its header lies inside it. A source
// that declares the class of the element's name gives the class's
// description instead, framed by its first and last tags.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/bytebuffer/LittleEndian.h"
#include "common/component/CompilerInterfaces.h"
#include "common/text/Utf8.h"
#include "compiler/frontend/component/CompilerLibrary.h"
#include "compiler/frontend/component/CompilerObject.h"
#include "compiler/service/CompileService.h"

namespace {

constexpr uint32_t kModes[] = {kCompileWatch, kCompileWatchFlagged, kCompileExternal, kCompileDynamic};
constexpr uint32_t kHeaderBytes = 92;
constexpr uint32_t kEndSlotAt = 24;
constexpr uint16_t kEndMarker = 0x1BC0;
// The slots that hold module offsets: the six first, then six after the
// element's identity.
constexpr uint32_t kSlotsAt[] = {4, 8, 12, 16, 20, 24, 56, 72, 76};

ICompileService* Service() {
  static ICompileService* service = [] {
    bStartCompilerLibrary();
    auto* compiler = new CCompiler;
    compiler->bPrepareMode(nullptr, nullptr, 6, nullptr);
    return static_cast<ICompileService*>(compiler->pGetInterface(5));
  }();
  return service;
}

constexpr uint16_t kDescriptionTag = 0xA1C1;
constexpr uint16_t kDescriptionEnd = 0x1C1A;

bool bCheckedDescription(const CompiledCodeBuffer& result) {
  if (result.length < 2 || LoadU16(result.data) != kDescriptionTag) return false;
  if (result.length < 4 || LoadU16(result.data + result.length - 2) != kDescriptionEnd) __builtin_trap();
  return true;
}

void CheckModule(const CompiledCodeBuffer& module) {
  const uint8_t* bytes = module.data;
  const uint32_t length = module.length;
  if (length < kHeaderBytes + 2 || length % 4 || LoadU16(bytes) != 0x0CB1 || LoadU16(bytes + 2) != 600)
    __builtin_trap();
  for (uint32_t at : kSlotsAt)
    if (LoadU32(bytes + at) >= length) __builtin_trap();
  const uint32_t end = LoadU32(bytes + kEndSlotAt);
  if (end + 2 != length || LoadU16(bytes + end) != kEndMarker) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  ICompileService* service = Service();
  if (!service) return 0;
  const std::u16string source =
      Utf8ToUtf16(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  CompileRequest request{64, u"Element", u"", source.c_str(), kModes[data[0] % 4], 0, nullptr, 0, 1, 2, 3, 0, nullptr, {}};
  if (service->Compile(&request, 0) && request.result) {
    if (!bCheckedDescription(*request.result)) CheckModule(*request.result);
    service->FreeCompiledCode(request.result);
  }
  service->GetErrorText();
  return 0;
}
