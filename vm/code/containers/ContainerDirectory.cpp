#include "vm/code/containers/ContainerDirectory.h"

#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/files/PathHelpers.h"
#include "vm/code/containers/ContainerFormat.h"
#include "vm/code/containers/ContainerHeap.h"
#include "vm/code/containers/ContainerInfo.h"

namespace {

// Smallest entry: two empty texts, kind, flags and a part count.
constexpr uint32_t kSmallestEntry = 14;
constexpr uint32_t kPartRecordSize = 16;

class CEntryReader {
 public:
  CEntryReader(CBinaryStream& block, CContainerHeap& heap) : m_block(block), m_heap(heap) {}

  bool bOk() const { return m_ok; }
  void Fail() { m_ok = false; }
  uint32_t U32() { return bHave(4) ? m_block.ReadInt32() : 0; }
  uint64_t U64() { return bHave(8) ? m_block.ReadInt64() : 0; }
  const char16_t* Text() {
    if (m_ok && !bReadText(m_block, m_text)) m_ok = false;
    const char16_t* copy = m_ok ? m_heap.pszCopy(m_text) : nullptr;
    if (!copy) m_ok = false;
    return copy ? copy : u"";
  }
  // u32 n, then n records {u32 language, u64 offset, u32 size}.
  SPartRecord* Parts(uint32_t& count) {
    count = U32();
    if (!bHave(uint64_t{count} * kPartRecordSize) || count == 0) {
      if (!m_ok) count = 0;
      return nullptr;
    }
    auto* parts = static_cast<SPartRecord*>(m_heap.pAlloc(count * static_cast<uint32_t>(sizeof(SPartRecord))));
    if (!parts) {
      m_ok = false;
      count = 0;
      return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i) {
      parts[i].language = m_block.ReadInt32();
      parts[i].offset = m_block.ReadInt64();
      parts[i].size = m_block.ReadInt32();
    }
    return parts;
  }
  bool bHave(uint64_t n) {
    if (m_block.nRemaining() < n) m_ok = false;
    return m_ok;
  }
  // Moves to start + size, never past the end of the block.
  void SkipTo(uint32_t start, uint32_t size) {
    uint64_t end = uint64_t{start} + size;
    m_block.bSetPosition(end > m_block.nSize() ? m_block.nSize() : static_cast<uint32_t>(end));
  }
  CBinaryStream& Block() { return m_block; }

 private:
  CBinaryStream& m_block;
  CContainerHeap& m_heap;
  std::u16string m_text;  // reused, so that reading a text allocates nothing
  bool m_ok = true;
};

void ReadExtraRecord(CEntryReader& in, CLibraryElement& element, CContainerHeap& heap) {
  uint32_t start = in.Block().nPosition();
  uint32_t length = in.U32();
  if (!in.bOk()) return;
  if (length < 4) return in.Fail();
  if (length > 4) {
    auto* extra = static_cast<SExtraRecord*>(heap.pAlloc(sizeof(SExtraRecord)));
    if (!extra) return in.Fail();
    extra->text1 = in.Text();
    extra->number1 = in.U32();
    extra->text2 = in.Text();
    extra->number2 = in.U32();
    extra->number3 = in.U32();
    element.extra = extra;
    // A record shorter than the fields it holds is malformed, as an entry is.
    if (in.Block().nPosition() > uint64_t{start} + length) return in.Fail();
  }
  in.SkipTo(start, length);
}

void ReadEntry(CEntryReader& in, uint32_t version, CLibraryElement& element, CContainerHeap& heap) {
  using namespace kvl;
  element.name = in.Text();
  element.path = in.Text();
  element.fileName = pszFindFileName(element.path);
  element.qualifier = u"";
  element.kind = in.U32();
  element.flags = in.U32();
  element.mainParts = in.Parts(element.mainCount);
  element.identifier = kNoIdentifier;
  if (version >= kVerIdentifier) {
    element.identifier = in.U64();
    element.secondParts = in.Parts(element.secondCount);
  }
  if (version >= kVerBlockA) {
    element.blockAOffset = in.U64();
    element.blockASize = in.U32();
  }
  if (version >= kVerBlockB) {
    element.blockBOffset = in.U64();
    element.blockBSize = in.U32();
  }
  if (version >= kVerNumberX) element.number = in.U32();
  if (version >= kVerBlockC) {
    element.blockCSize = in.U32();
    element.blockCOffset = in.U64();
  }
  if (version >= kVerQualifier) element.qualifier = in.Text();
  if (version >= kVerExtraRecord) ReadExtraRecord(in, element, heap);
}

}  // namespace

bool bReadDirectory(CBinaryStream& block, uint32_t version, CContainerHeap& heap, CLibraryContainer* owner,
                    std::vector<CLibraryElement*>& elements) {
  CEntryReader in(block, heap);
  uint32_t count = in.U32();
  if (!in.bOk() || count > block.nRemaining() / kSmallestEntry) return false;
  elements.reserve(elements.size() + count);
  for (uint32_t i = 0; i < count; ++i) {
    auto* element = static_cast<CLibraryElement*>(heap.pAlloc(sizeof(CLibraryElement)));
    if (!element) return false;
    element->owner = owner;
    uint32_t start = block.nPosition();
    uint32_t size = 0;
    if (version >= kvl::kVerSizedEntries) {
      size = in.U32();
      if (!in.bOk() || size < 4 || size > block.nSize() - start) return false;
    }
    ReadEntry(in, version, *element, heap);
    if (!in.bOk()) return false;
    if (version >= kvl::kVerSizedEntries) {
      // Fields this reader does not know follow the known ones; an entry
      // shorter than its known fields is malformed.
      if (block.nPosition() > start + size) return false;
      in.SkipTo(start, size);
    }
    elements.push_back(element);
  }
  return true;
}
