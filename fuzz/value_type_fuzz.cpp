// Reads value types in the plain, sized and list forms from outside bytes:
// malformed input must fail, never read past the data.
#include <cstddef>
#include <cstdint>

#include "common/binarystream/BinaryStream.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

// A description whose own part is one 32-bit word.
class WordDescription : public IValueTypeDescription {
 public:
  uint32_t nStorageSize() noexcept override { return 4; }
  uint32_t nStorageSizeForModel(uint32_t, bool) noexcept override { return 4; }
  bool Write(CBinaryStream& s, uint32_t, IValueTypeContext*) noexcept override { return s.WriteInt32(1); }
  // The word is consumed but not kept, so Write puts out 1 whatever was read. With fewer than four
  // bytes left, the failure of ReadBytes is what makes the enclosing read fail.
  bool bRead(CBinaryStream& s, uint32_t, IValueTypeContext*) noexcept override {
    uint8_t b[4];
    return s.ReadBytes(b, 4);
  }
  bool bNeedsSizedForm(uint16_t) noexcept override { return false; }
  bool WriteSized(uint16_t, CBinaryStream&, uint32_t, IValueTypeContext*) noexcept override { return false; }
  // Ignores the code and the size argument and takes the plain four-byte word, although the sized
  // form is neither asked for nor written by this class.
  bool bReadSized(uint16_t, CBinaryStream& s, uint32_t o, IValueTypeContext* c, uint32_t) noexcept override {
    return bRead(s, o, c);
  }
  bool bEqual(IValueTypeDescription* p) noexcept override { return p == this; }
  const char16_t* pszName() noexcept override { return u"W"; }
};

class Named : public INamedType {
 public:
  const char16_t* pszName(uint32_t) noexcept override { return u"N"; }
};

// Every lookup succeeds unless the name is empty.
class Context : public IValueTypeContext {
 public:
  // Runs after all members are constructed, so m_namedType can point at m_named here although both
  // are declared at the end of the class.
  Context() { m_namedType.SetDescription(&m_named); }
  // This and the other description lookups hand out the one shared m_description instead of a new
  // object, so the context must outlive the types read through it.
  IValueTypeDescription* pCreateStructureDescription(bool) noexcept override { return &m_description; }
  IValueTypeDescription* pFindClass(const char16_t* n) noexcept override { return *n ? &m_description : nullptr; }
  IValueTypeDescription* pCreateObjectDescription(CBinaryStream&, uint32_t) noexcept override { return &m_description; }
  CKVUnknown* pFindNamedObject(const char16_t* n) noexcept override { return *n ? &m_description : nullptr; }
  // Odd codes are accepted and even ones refused, so the input can reach both outcomes: 113
  // passes, 112 does not.
  bool bAcceptUnknownCode(uint16_t c, const char16_t*) noexcept override { return c & 1; }
  IValueTypeDescription* pReadSizedObjectDescription(uint16_t, CBinaryStream& s, uint32_t o, uint32_t) noexcept override {
    return m_description.bRead(s, o, this) ? &m_description : nullptr;
  }
  IValueTypeDescription* pCreateObjectDescriptionFromStream(uint16_t, CBinaryStream& s, uint32_t o) noexcept override {
    return m_description.bRead(s, o, this) ? &m_description : nullptr;
  }
  IValueTypeDescription* pCreateArrayDescription() noexcept override { return &m_description; }
  const CValueType* pFindValueType(const char16_t* n) noexcept override { return *n ? &m_namedType : nullptr; }
  const char16_t* pszClassName(IValueTypeDescription*) noexcept override { return u"C"; }
  int32_t nStringMode() noexcept override { return 1; }
  uint32_t nObjectId(void*) noexcept override { return 1; }
  // Ids 0 to 99 resolve, which includes the 1 that nObjectId gives out; from 100 up the lookup
  // fails, so that path is reached too.
  void* pObjectFromId(uint32_t id) noexcept override { return id < 100 ? &m_description : nullptr; }
  bool WriteObject(void*, CBinaryStream&) noexcept override { return false; }
  void* pReadObject(CBinaryStream& s) noexcept override {
    uint8_t b;
    return s.ReadBytes(&b, 1) ? &m_description : nullptr;
  }
  const char16_t* pszObjectName(void*) noexcept override { return u"O"; }
  IValueTypeDescription* pReadCode113Description(CBinaryStream& s, uint32_t o) noexcept override {
    return m_description.bRead(s, o, this) ? &m_description : nullptr;
  }

  WordDescription m_description;
  Named m_named;
  CValueType m_namedType{111, 0};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static Context context;
  // Ten option bits: the first byte gives the low eight, the low two bits of the second give bits
  // 8 and 9. Bytes 0x05 and 0x07 make 0x305.
  const uint32_t nOptions = data[0] | uint32_t(data[1] & 0x3) << 8;
  CBinaryStream stream;
  stream.WriteBytes(data + 2, static_cast<uint32_t>(size - 2));
  stream.bSetPosition(0);
  while (stream.nRemaining() > 0) {
    const uint32_t before = stream.nPosition();
    CValueType type;
    const bool bOk = type.bRead(stream, nOptions, &context, &context.m_description);
    if (bOk) {
      type.nStorageSize();
      CBinaryStream out;
      type.Write(out, nOptions, &context);
    }
    type.Release();
    // Each successful pass has to move the position forward; a type that reads without consuming
    // anything would otherwise keep the loop running forever.
    if (!bOk || stream.nPosition() == before) break;
  }
  // The list form starts over on the same bytes, wherever the loop above stopped, so one input
  // exercises both readers.
  stream.bSetPosition(0);
  CValueTypeWithList listed;
  listed.bReadWithList(stream, nOptions, &context);
  // A position equal to the size only means that everything was consumed; beyond it, a reader has
  // advanced past the data.
  if (stream.nPosition() > stream.nSize()) __builtin_trap();
  return 0;
}
