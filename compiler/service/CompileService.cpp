#include "compiler/service/CompileService.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "compiler/frontend/component/CompilerObject.h"
#include "compiler/messages/CompileEnvironment.h"
#include "compiler/messages/CompileMessageList.h"

namespace {

// One compilation at a time in the library: the code buffers are shared.
std::atomic<bool> gCompileUnderWay{false};

constexpr char16_t kBusyText[] = u"A compilation is already under way";

// The number of the service whose last request on this thread was refused
// (0: none): its error text for this thread is the refusal, whatever another
// thread's compilation leaves in the message list. Services are told apart
// by number, so a service made later at a refused one's address is not
// taken for it.
thread_local uint64_t tRefusedService = 0;
std::atomic<uint64_t> gLastServiceNumber{0};

// Product codes of the begin call and the compile kinds they give.
constexpr uint32_t kProductProject = 6;
constexpr uint32_t kProductTwenty = 20;
constexpr uint32_t kProductThirty = 30;

// The name of the report editor's user edition, read by the availability check.
constexpr char16_t kProductName[] = u"Kelvara Report Editor";

// Registry flags: names that cannot be described, and the flag told back.
constexpr uint32_t kRegistryExcluded = 0x28000;
constexpr uint32_t kRegistryReported = 0x40000;
constexpr uint32_t kQueryFlagReported = 1;
constexpr int32_t kIndexByte = 255;
constexpr uint8_t kTypeSubKinds = 132;
constexpr uint32_t kSubKindBase = 150;

int32_t nKindOfProduct(uint32_t productCode) noexcept {
  if (productCode == kProductProject) return kTargetWindowsMobile;
  if (productCode == kProductThirty) return kTargetTessaline;
  return kTargetKelvara;
}

char16_t* pszMallocCopy(const char16_t* text) noexcept {
  size_t length = 0;
  while (text[length]) ++length;
  auto* copy = static_cast<char16_t*>(std::malloc((length + 1) * sizeof(char16_t)));
  if (copy) std::memcpy(copy, text, (length + 1) * sizeof(char16_t));
  return copy;
}

// Restores the service's flags and context object when a compilation ends.
struct SavedConfig {
  CTargetConfig& config;
  uint32_t flags = config.flags;
  void* contextObject = config.contextObject;
  ~SavedConfig() {
    config.flags = flags;
    config.contextObject = contextObject;
  }
};

}  // namespace

uint16_t nExternalTypeCode(uint32_t typeWord, bool ansiTable) noexcept {
  struct Exception {
    uint32_t index;
    uint8_t ansi, wide;
  };
  static constexpr Exception kExceptions[] = {
      {60, 0, 0},     {147, 0, 0},    {150, 0, 0},    {86, 86, 80},   {99, 99, 77},   {121, 19, 16},
      {126, 19, 16},  {130, 19, 16},  {122, 18, 110}, {127, 18, 110}, {131, 18, 110}, {156, 45, 45},
      {162, 0, 0},    {163, 0, 0},
  };
  uint8_t low = uint8_t(typeWord & 0xFF);
  uint32_t index = low == kTypeSubKinds ? kSubKindBase + (typeWord >> 16) : low;
  uint32_t code = index > kSubKindBase && index < kSubKindBase + 12 ? kTypeSubKinds : index;
  for (const Exception& entry : kExceptions)
    if (entry.index == index) code = ansiTable ? entry.ansi : entry.wide;
  return uint16_t((code & 0xFF) | (typeWord & 0xFF00));
}

CCompileService::CCompileService(CCompiler& compiler, uint32_t productCode) noexcept
    : m_compiler(compiler), m_number(++gLastServiceNumber) {
  m_config.environment = &compiler.Environment();
  m_config.productName = kProductName;
  Configure(productCode);
}

void CCompileService::Configure(uint32_t productCode) noexcept {
  m_config.compileKind = nKindOfProduct(productCode);
  m_config.flags = productCode == kProductTwenty ? kServiceProductTwenty : 0;
}

int32_t CCompileService::CMessageSink::nTakeMessage(ICompileMessage* message) noexcept {
  CCompileMessageList* list = m_service.m_compiler.pMessages();
  return list ? list->AddMessage(message, 1) : 0;
}

void CCompileService::FreeCompiledCode(CompiledCodeBuffer* code) noexcept {
  if (!code) return;
  std::free(code->data);
  delete code;
}

void CCompileService::FreeMemory(void* block) noexcept { std::free(block); }

int32_t CCompileService::Compile(CompileRequest* request, uintptr_t) noexcept {
  if (!request) return 0;
  if (gCompileUnderWay.exchange(true)) {
    tRefusedService = m_number;
    return 0;
  }
  bool produced;
  {
    SavedConfig saved{m_config};
    if (request->requestFlags & kRequestFlagged) m_config.flags |= kServiceRequestFlagged;
    if (request->contextOverride) m_config.contextObject = request->contextOverride;
    produced = CompileSource(*this, *request);
  }
  if (tRefusedService == m_number) tRefusedService = 0;
  gCompileUnderWay = false;
  return produced ? 1 : 0;
}

const char16_t* CCompileService::GetErrorText() noexcept {
  if (gCompileUnderWay || tRefusedService == m_number) return kBusyText;
  CCompileMessageList* list = m_compiler.pMessages();
  const char16_t* text = list ? list->FirstErrorText() : nullptr;
  return text ? text : u"";
}

int32_t CCompileService::DescribeVariable(VariableQuery* query) noexcept {
  if (!query) return 0;
  IVariableRegistry* registry = m_compiler.pVariableRegistry();
  const VariableEntry* entry = registry && query->name ? registry->pFindByName(query->name, 0) : nullptr;
  if (!entry || (entry->flags & kRegistryExcluded)) {
    int32_t number = entry ? kErrVariableExcluded : kErrUnknownVariable;
    std::optional<std::u16string> text = m_compiler.Environment().pFormatMessageText(number, {query->name});
    query->errorText = pszMallocCopy(text ? text->c_str() : u"");
    return 0;
  }
  const VariableDescription* description = entry->second ? entry->second : entry->first;
  query->dimensions = description->dimensions;
  query->elementSize = description->elementSize;
  query->indexByte = kIndexByte;
  uint32_t typeWord = description->typeRecord ? description->typeRecord[0] : 0;
  query->typeCode = nExternalTypeCode(typeWord, query->ansiTable != 0);
  if (entry->flags & kRegistryReported)
    query->flags |= kQueryFlagReported;
  else
    query->flags &= ~kQueryFlagReported;
  return 1;
}
