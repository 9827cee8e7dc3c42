#pragma once
// Reading an access node back from a description stream, shared by the node
// classes: the node's data follows a sized block that is passed over; a node
// whose own data cannot be read is rebuilt, after a second sized block, item
// by item, and items that name objects go to the virtual machine's object
// service.
#include <cstdint>

class CBinaryStream;
class CExecContext;
class CXError;

// One item of a node rebuilt item by item.
struct SNodeStreamItem {
  uint32_t nType = 0;
  char16_t cCharacter = 0;
};
// Item type bits that make the item an object the object service resolves.
constexpr uint32_t kNodeItemObjectBits = 0x4 | 0x8;

// Answers whether an item is accepted.
class INodeItemSink {
 public:
  virtual bool bAcceptItem(const SNodeStreamItem& item, CExecContext* pContext) noexcept = 0;

 protected:
  ~INodeItemSink() = default;
};

// What a node class reads of itself.
class IStreamedNode {
 public:
  // The node's own data at the cursor; false when it cannot be read.
  virtual bool bReadOwnData(CBinaryStream& stream, CExecContext* pContext, CXError* pError) noexcept = 0;
  // Rebuilds the node from the items at the cursor, each one offered to the sink.
  virtual bool bRebuildFromItems(CBinaryStream& stream, INodeItemSink& sink, CExecContext* pContext,
                                 CXError* pError) noexcept = 0;

 protected:
  ~IStreamedNode() = default;
};

// The virtual machine's object service for an item (the item's character
// and the context); installed at start. Without one, object items are refused.
using PFN_NodeObjectService = bool (*)(char16_t cCharacter, CExecContext* pContext) noexcept;
void SetNodeObjectService(PFN_NodeObjectService pfnService) noexcept;

// The per-item callback: items with a type bit 0x4 or 0x8 go to the object
// service, every other item is accepted.
bool bAcceptNodeItem(const SNodeStreamItem& item, CExecContext* pContext) noexcept;

// Reads the node: passes the sized block at the cursor, reads the node's own
// data; when that fails, passes the next sized block from where the own data
// began and rebuilds the node item by item. False when a block is cut short
// or both readings fail.
bool bReadNodeFromStream(IStreamedNode& node, CBinaryStream& stream, CExecContext* pContext, CXError* pError) noexcept;
