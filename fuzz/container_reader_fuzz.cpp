// Library containers from untrusted bytes: opening, lookups, part reads and
// element streams must end in an error object, never outside the data.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/binarystream/BinaryStream.h"
#include "vm/code/containers/ElementStream.h"
#include "vm/code/containers/ElementWalk.h"
#include "vm/code/containers/LibraryContainer.h"

namespace {

// Walks everything the container reaches and reads each element it shows.
class ReadingVisitor final : public IElementVisitor {
 public:
  void NotCalled() noexcept override {}
  uint32_t nFlags() noexcept override { return kWalkNested | kWalkLibraries; }
  uint32_t nEnterAnyMode(IWalkContext& context) noexcept override { return Enter(context); }
  uint32_t nEnterTop(IWalkContext& context) noexcept override { return Enter(context); }
  uint32_t nEnterNested(IWalkContext& context) noexcept override { return Enter(context); }
  uint32_t nEnterLibrary(IWalkContext& context) noexcept override { return Enter(context); }
  // The results are ignored because a refused read is a normal outcome here. One buffer serves all
  // three reads, so each starts with whatever the last one left in it.
  uint32_t nElement(IElementView& view) noexcept override {
    CBinaryStream buffer;
    view.bReadMainPart(buffer, 0);
    view.bReadSecondPart(buffer, 0);
    view.bReadKind9MainPart(buffer, 0);
    return 0;
  }

 private:
  // Shared by the four enter callbacks. A project element, where the context has one, is read
  // through nElement by hand, then the walk is told to go in.
  uint32_t Enter(IWalkContext& context) noexcept {
    if (IElementView* project = context.pProjectElementView()) nElement(*project);
    return kWalkEnter;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Inputs above 1 MiB are skipped, which also keeps the size within the 32 bits passed to the
  // open call.
  if (size > (1u << 20)) return 0;
  std::vector<uint8_t> bytes(data, data + size);  // exact size, so overreads trip the sanitizer
  // Declared after the bytes, so it is destroyed before the memory it was opened on.
  CLibraryContainer container;
  if (!container.bOpenOnMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), 0, 0x8)) return 0;
  CBinaryStream buffer;
  CXError error;
  // At most 64 elements are tried, which bounds the work when the data declares a huge count.
  for (uint32_t i = 0; i < container.nElementCount() && i < 64; ++i) {
    CLibraryElement* e = container.pElementAt(i);
    // Searches with the element's own keys, so the lookup compares against names that came from
    // the input.
    container.pFindElement(e->name, e->path, e->fileName, e->qualifier, e->kind, true);
    container.pFindElementById(e->identifier);
    for (uint32_t language : {0u, 2u, 14u, 70u}) container.bReadMainPart(e, buffer, language, nullptr);
    container.bReadSecondPart(e, buffer, 1);
    container.bReadBlockA(e, buffer);
    container.bReadBlockB(e, buffer);
    container.bReadBlockC(e, buffer);
    // Storage kind 5 goes through the project element file over the part.
    SElementRequest request;
    request.name = e->name;
    request.buffer = &buffer;
    container.nReadElement(request, error);
    if (CXKVLElement* stream = container.pCreateElementStream(e, nullptr)) {
      uint8_t chunk[64];
      uint32_t got = 0;
      // A stream that fails to open skips the reads but is still released below.
      if (stream->bOpen(&error, u"fuzz", 0, 0, 0, 0, 0)) {
        stream->bReadAt(&error, 0, chunk, sizeof chunk, &got);
        stream->bSeek(&error, 1, 2);
        // Reads one byte from wherever the seek left the stream, this time with no place to report
        // the count.
        stream->bRead(&error, chunk, 1, nullptr);
      }
      stream->Release();
    }
  }
  container.bReadInfoData2(buffer);
  ReadingVisitor visitor;
  // This second route through the container goes by the visitor and is not held to the 64 elements
  // above.
  container.nWalkElements(&visitor);
  return 0;
}
