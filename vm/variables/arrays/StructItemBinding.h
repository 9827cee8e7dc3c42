#pragma once
// Binding of database items to the members of a structure block: the
// database layer hands in a maker of item accessors; the structure
// reference asks it for an accessor on one member or on the whole block and
// ties itself to that accessor, so the block stays alive while it is bound.
#include <cstdint>

class CMemberScope;
class IVariable;

// An accessor made by the database layer.
class IItemAccessor {
 public:
  // Takes over one reference to the block's owner, dropped with the accessor.
  virtual void TieTo(IVariable* pOwner) noexcept = 0;

 protected:
  ~IItemAccessor() = default;
};

// The database layer's maker of accessors.
class IItemAccessorMaker {
 public:
  // An accessor on member nMember (0-based, in declaration order) of the
  // block, or on the whole block for kWholeStructure; null when none can be had.
  virtual IItemAccessor* pPrepare(uint8_t* pData, CMemberScope* pDescription, int32_t nMember) noexcept = 0;

 protected:
  ~IItemAccessorMaker() = default;
};

constexpr int32_t kWholeStructure = -1;

// The binding table of a structure reference (answers 0, or 0x80000001 when
// no accessor can be had).
class IStructItemBinding {
 public:
  virtual void ReleaseBinding() noexcept = 0;                                           // 0
  virtual uint32_t nBindMember(IItemAccessorMaker* pMaker, int32_t nMember,
                               IItemAccessor** ppOut) noexcept = 0;                     // 1
  virtual uint32_t nBindWhole(IItemAccessorMaker* pMaker, IItemAccessor** ppOut) noexcept = 0;  // 2

 protected:
  ~IStructItemBinding() = default;
};
