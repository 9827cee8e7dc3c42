// A machine library that stands in for the run road while it is not built:
// it answers the launcher exports, writes every call into a journal that the
// tests read, and runs an "application" whose end value is 42; it reports the
// end of its initialisation with flag 0, or with 1 when the command line
// holds "init-flag=1". A library list whose first byte is 0xE1, 0xE2 or
// 0xE3 makes it refuse the library list, the external libraries or the
// container. The plain
// variant exports KS_Run_Res_W instead of KS_Run_Res_Cmd_W. Its component
// manager hands out an image gate double, whose counts the run writes down.
#include <cstdint>
#include <string>

#include "common/Export.h"
#include "common/containers/ByteBuffer.h"
#include "common/text/Utf8.h"
#include "tests/launcher/splash/ImageDoubles.h"

namespace {

std::string& Journal() {
  static std::string journal;
  return journal;
}

void Note(const std::string& line) { Journal() += line + "\n"; }

std::string Text(const char16_t* text) { return text ? Utf16ToUtf8(text) : std::string("(null)"); }

std::string Buffer(const CByteBuffer* buffer) {
  return buffer ? std::to_string(buffer->nSize()) + " bytes" : std::string("(null)");
}

using Callback = void (*)(uintptr_t, uint32_t, uint32_t);
Callback g_callback = nullptr;
uintptr_t g_userValue = 0;
constexpr int32_t kApplicationEndValue = 42;
constexpr uint32_t kParamComponentManager = 1007;
constexpr uint32_t kParamEndProject = 1012;

struct ImageComponent {
  launcher::FakeImage image;
  launcher::FakeSettings settings;
  launcher::FakeFactory factory;
  launcher::FakeImageGate gate;
  launcher::FakeImageManager manager;
  ImageComponent() {
    image.width = 60;
    image.height = 40;
    factory.image = &image;
    factory.settings = &settings;
    gate.factory = &factory;
    manager.gate = &gate;
  }
};

ImageComponent& Images() {
  static ImageComponent images;
  return images;
}

// The splash's holdings of the image component.
void NoteSplash(const char* when) {
  const ImageComponent& images = Images();
  if (images.manager.askedClass == 0) return;
  Note(std::string("splash ") + when + ": gate " + std::to_string(images.gate.references) + " factory " +
       std::to_string(images.factory.references) + " image " + std::to_string(images.image.references) +
       " surface " + std::to_string(images.settings.references) + " drawn " +
       std::to_string(images.image.draws > 0));
}

}  // namespace

KP_EXPORT const char* MachineDoubleJournal() noexcept { return Journal().c_str(); }

KP_EXPORT uintptr_t Execution(uint32_t code, uintptr_t arg, uintptr_t) noexcept {
  Note("Execution " + std::to_string(code) + " " + std::to_string(arg));
  return 0;
}

namespace {

enum Refusal : uint8_t { kRefuseLibraryList = 0xE1, kRefuseExternalLibraries = 0xE2, kRefuseContainer = 0xE3 };
uint8_t g_refusal = 0;  // the first byte of the last library list

uint32_t Accepts(uint8_t refusal) { return g_refusal == refusal ? 0 : 1; }

}  // namespace

KP_EXPORT uint32_t KS_ListeDLL_W(const CByteBuffer* list, const char16_t* folder) noexcept {
  Note("KS_ListeDLL_W " + Buffer(list) + " " + Text(folder));
  g_refusal = list && list->nSize() != 0 ? list->pData()[0] : 0;
  return Accepts(kRefuseLibraryList);
}

KP_EXPORT uint32_t KS_ListeKVL_W(const CByteBuffer* block, const char16_t* folder) noexcept {
  Note("KS_ListeKVL_W " + Buffer(block) + " " + Text(folder));
  return Accepts(kRefuseExternalLibraries);
}

KP_EXPORT uint32_t KS_DonneKVL_W(const char16_t* path, uint32_t low, uint32_t high) noexcept {
  Note("KS_DonneKVL_W " + Text(path) + " " + std::to_string(low) + " " + std::to_string(high));
  return Accepts(kRefuseContainer);
}

KP_EXPORT const char16_t* KS_DonneREP_W(const char16_t* folder) noexcept {
  Note("KS_DonneREP_W " + Text(folder));
  return folder;
}

KP_EXPORT Callback KS_DonneFinInit(Callback callback, uintptr_t userValue) noexcept {
  Note("KS_DonneFinInit");
  g_callback = callback;
  g_userValue = userValue;
  return callback;
}

KP_EXPORT uintptr_t KS_SetParam(uint32_t code, uintptr_t value) noexcept {
  Note("KS_SetParam " + std::to_string(code) + " " + std::to_string(value));
  if (code == kParamEndProject) NoteSplash("at the end of the project");
  if (code == kParamComponentManager)
    return reinterpret_cast<uintptr_t>(static_cast<IComponentManager*>(&Images().manager));
  return 0;
}

namespace {

uint32_t RunApplication(const char16_t* name, const std::string& commandLine, int32_t* result) {
  Note("run " + Text(name) + " [" + commandLine + "]");
  NoteSplash("while loading");
  const uint32_t flag = commandLine.find("init-flag=1") != std::string::npos ? 1 : 0;
  if (g_callback) g_callback(g_userValue, flag, 0);
  NoteSplash("after initialisation");
  *result = kApplicationEndValue;
  return 1;
}

}  // namespace

#ifdef KP_MACHINE_DOUBLE_PLAIN_RUN
KP_EXPORT uint32_t KS_Run_Res_W(uint32_t mode, const char16_t* name, const char16_t* commandLine,
                                int32_t* result) noexcept {
  Note("KS_Run_Res_W mode " + std::to_string(mode));
  return RunApplication(name, Text(commandLine), result);
}
#else
struct CommandBlock {
  const char16_t* commandLine;
  int32_t count;
  const void* arguments;
};

KP_EXPORT uint32_t KS_Run_Res_Cmd_W(uint32_t mode, const char16_t* name, const CommandBlock* block,
                                    int32_t* result) noexcept {
  Note("KS_Run_Res_Cmd_W mode " + std::to_string(mode) + " count " + std::to_string(block->count));
  return RunApplication(name, Text(block->commandLine), result);
}
#endif
