// Reads class blocks from outside bytes into class descriptions: malformed
// input must be refused, never read past the data, and sizes an instance
// block cannot hold must be refused. A base named "Base" resolves; every
// other base name is unknown. The base is small or takes half of what an
// instance block can hold, so two of them pass it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/ClassReaderContext.h"
#include "vm/types/classes/Instance.h"

namespace {

class FuzzContext : public IClassReaderContext {
 public:
  CClassDescription* pResolveClass(const char16_t* name) noexcept override {
    return std::u16string_view(name) == u"Base" ? base : nullptr;
  }
  uint32_t nLayoutVariant() noexcept override { return variant; }
  uint32_t nFormatNumber() noexcept override { return 3; }
  uint32_t nComponentNumber() noexcept override { return 0; }
  IValueTypeContext* pValueTypeContext() noexcept override { return nullptr; }
  bool bCodeElementText(uint64_t, std::u16string&) noexcept override { return false; }
  CProcedure* pResolveProcedure(uint64_t, int32_t) noexcept override { return nullptr; }

  CClassDescription* base = nullptr;
  uint32_t variant = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  FuzzContext context;
  context.variant = uint32_t(size % 8);
  auto* base = new CClassDescription(nullptr, &context, 0, 0);
  base->SetName(u"Base");
  base->m_nInstanceSize = (size / 8) % 2 ? 0x80000000 : 8;
  context.base = base;

  CBinaryStream stream;
  if (size != 0) stream.WriteBytes(data, uint32_t(size));
  stream.bSetPosition(0);
  auto* description = new CClassDescription(nullptr, &context, 0, 0);
  if (description->bRead(stream, 0) && description->m_nInstanceSize > kMaxInstanceDataSize) __builtin_trap();
  description->FullName();
  description->Clear();
  description->Release();
  base->Release();
  return 0;
}
