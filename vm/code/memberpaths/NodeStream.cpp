#include "vm/code/memberpaths/NodeStream.h"

#include <atomic>

#include "common/binarystream/BinaryStream.h"

namespace {

std::atomic<PFN_NodeObjectService> g_pfnObjectService{nullptr};

// Moves the cursor past the sized block at it; false when the block's size is
// below its own 4 bytes or it ends beyond the data.
bool bSkipSizedBlock(CBinaryStream& stream) noexcept {
  const int64_t nEnd = stream.nReadInt32Checked(nullptr);
  return nEnd >= 0 && stream.bSetPosition(uint32_t(nEnd));
}

class CObjectServiceSink final : public INodeItemSink {
 public:
  bool bAcceptItem(const SNodeStreamItem& item, CExecContext* pContext) noexcept override {
    return bAcceptNodeItem(item, pContext);
  }
};

}  // namespace

void SetNodeObjectService(PFN_NodeObjectService pfnService) noexcept { g_pfnObjectService.store(pfnService); }

bool bAcceptNodeItem(const SNodeStreamItem& item, CExecContext* pContext) noexcept {
  if (!(item.nType & kNodeItemObjectBits)) return true;
  const PFN_NodeObjectService pfnService = g_pfnObjectService.load();
  return pfnService && pfnService(item.cCharacter, pContext);
}

bool bReadNodeFromStream(IStreamedNode& node, CBinaryStream& stream, CExecContext* pContext, CXError* pError) noexcept {
  if (!bSkipSizedBlock(stream)) return false;
  const uint32_t nOwnData = stream.nPosition();
  if (node.bReadOwnData(stream, pContext, pError)) return true;
  if (!stream.bSetPosition(nOwnData) || !bSkipSizedBlock(stream)) return false;
  CObjectServiceSink sink;
  return node.bRebuildFromItems(stream, sink, pContext, pError);
}
