/*
 * Lets class tests read blocks and build descriptions without a running program. The context
 * answers the reader from maps and numbers that a test fills in first, and it makes procedures on
 * demand. DescriptionHolder creates a description on that context and takes it apart at scope end,
 * so the context must be declared before its holders. bReadBlock passes bytes to a description
 * through a stream.
 */
#pragma once
// Reader context and description helpers shared by the class tests.
#include <map>
#include <string>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "tools/fixturekit/ClassBlockWriter.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/ClassReaderContext.h"

// Procedures are only compared by address in these tests.
class CProcedure {
 public:
  uint64_t nCodeId = 0;
};

class CTestReaderContext : public IClassReaderContext {
 public:
  // Procedures belong to the context, while the classes in the map are borrowed and stay with
  // their holders.
  ~CTestReaderContext() {
    for (auto& [id, procedure] : procedures) delete procedure;
  }
  CClassDescription* pResolveClass(const char16_t* name) noexcept override {
    auto it = classes.find(name);
    return it == classes.end() ? nullptr : it->second;
  }
  uint32_t nLayoutVariant() noexcept override { return variant; }
  uint32_t nFormatNumber() noexcept override { return format; }
  uint32_t nComponentNumber() noexcept override { return 0; }
  IValueTypeContext* pValueTypeContext() noexcept override { return nullptr; }
  bool bCodeElementText(uint64_t id, std::u16string& text) noexcept override {
    auto it = elementTexts.find(id);
    if (it == elementTexts.end()) return false;
    text = it->second;
    return true;
  }
  CProcedure* pResolveProcedure(uint64_t id, int32_t) noexcept override {
    // A reference into the map, so the procedure made on the first request is stored, and the same
    // id later gives the same address.
    CProcedure*& p = procedures[id];
    if (!p) {
      p = new CProcedure;
      p->nCodeId = id;
    }
    return p;
  }

  uint32_t variant = 0;
  uint32_t format = 3;
  std::map<std::u16string, CClassDescription*> classes;
  std::map<uint64_t, std::u16string> elementTexts;
  std::map<uint64_t, CProcedure*> procedures;
};

// A description that releases itself (after breaking its cycles) at scope end.
struct DescriptionHolder {
  explicit DescriptionHolder(CTestReaderContext* context, uint32_t identity = 0)
      : p(new CClassDescription(nullptr, context, identity, 0)) {}
  ~DescriptionHolder() {
    // Clear comes before Release because descriptions that refer to one another would otherwise
    // keep their counts above zero.
    p->Clear();
    p->Release();
  }
  CClassDescription* operator->() const { return p; }
  CClassDescription* p;
};

inline bool bReadBlock(CClassDescription& d, const fixture::Bytes& bytes, uint32_t flags = 0) {
  CBinaryStream stream;
  // Empty input skips the write, so the reader itself gets to judge an empty stream.
  if (!bytes.empty() && !stream.WriteBytes(bytes.data(), uint32_t(bytes.size()))) return false;
  // Writing leaves the position behind the bytes, and the read has to start at the first one.
  stream.bSetPosition(0);
  return d.bRead(stream, flags);
}
