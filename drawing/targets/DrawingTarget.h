#pragma once
// Drawing targets: what a surface draws into. A target lends a device
// context around each operation and, when it is a memory bitmap, the
// bitmap and its pixels. Each target object has two interfaces: its owner
// interface (counted; what the "MainPnt" gate hands out) and the embedded
// `IDrawingTarget` that surfaces use. Entries keep their places.
#include <cstdint>

#include "platform/gdi/Records.h"

class IPicture;
class ITargetOwner;

class IDrawingTarget {
 public:
  virtual ITargetOwner* GetOwner() noexcept = 0;              // no reference added
  virtual platform::gdi::Hdc GetHandle() noexcept = 0;
  // The bitmap of a memory target (0 for others), lent until UnlockBitmap.
  virtual platform::gdi::Hgdi LockBitmap() noexcept = 0;
  virtual void UnlockBitmap() noexcept = 0;
  virtual void* GetBits() noexcept = 0;                       // null when unknown
  // A device context for one operation (0: none), handed back after it.
  virtual platform::gdi::Hdc GetDrawDC() noexcept = 0;
  virtual void ReleaseDrawDC(platform::gdi::Hdc dc) noexcept = 0;

 protected:
  ~IDrawingTarget() = default;
};

class ITargetOwner {
 public:
  virtual int32_t AddRef() noexcept = 0;
  virtual int32_t Release() noexcept = 0;
  virtual IDrawingTarget* QueryTarget() noexcept = 0;
  // Two format queries and a document query: the targets here have none.
  virtual int32_t bQueryFormatA() noexcept { return 0; }
  virtual int32_t bQueryFormatB() noexcept { return 0; }
  virtual void* pQueryDocument() noexcept { return nullptr; }
  virtual IPicture* CreatePicture() noexcept { return nullptr; }
  virtual uintptr_t Reserved8() noexcept { return 0; }
  virtual uintptr_t Reserved9() noexcept { return 0; }
  virtual void GetSize(int32_t* width, int32_t* height) noexcept = 0;
  virtual void DestroyAndFree() noexcept = 0;

 protected:
  ~ITargetOwner() = default;
};

// The count (plain: targets serve one drawing thread) and the two
// interfaces' links. A new target holds its creator's reference.
class CTargetBase : public ITargetOwner, public IDrawingTarget {
 public:
  int32_t AddRef() noexcept override { return ++m_references; }
  int32_t Release() noexcept override;
  IDrawingTarget* QueryTarget() noexcept override { return this; }
  ITargetOwner* GetOwner() noexcept override { return this; }
  void DestroyAndFree() noexcept override { delete this; }

 protected:
  CTargetBase() noexcept = default;
  virtual ~CTargetBase() = default;

 private:
  int32_t m_references = 1;
};

// A target over a device context that its caller owns and keeps alive
// longer than the target. The bitmap selected into a memory device
// context is lent as it stands, so surfaces over it reach its pixels.
class CDCTarget final : public CTargetBase {
 public:
  explicit CDCTarget(platform::gdi::Hdc dc) noexcept : m_dc(dc) {}
  platform::gdi::Hdc GetHandle() noexcept override { return m_dc; }
  platform::gdi::Hgdi LockBitmap() noexcept override;
  void UnlockBitmap() noexcept override {}
  void* GetBits() noexcept override;
  platform::gdi::Hdc GetDrawDC() noexcept override { return m_dc; }
  void ReleaseDrawDC(platform::gdi::Hdc) noexcept override {}
  void GetSize(int32_t* width, int32_t* height) noexcept override;
  // The owner interface's last entry, beyond the common ones.
  virtual void SetDC(platform::gdi::Hdc dc) noexcept { m_dc = dc; }

 private:
  ~CDCTarget() override = default;
  platform::gdi::Hdc m_dc;
};
