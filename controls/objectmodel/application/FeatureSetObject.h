#pragma once
// The feature-set object: a counted feature set that other code reaches
// through three operation tables, each slot at a fixed number:
//   base (6):   destroy, returns its argument, companion, add a reference
//               (answers the object, as on every language object), release,
//               create companion (a feature set has no companion: both
//               answer null)
//   stream (7): constant 1, add a reference, release, 0, write, read, 0
//               (write and read move the feature block through a byte
//               stream at its cursor)
//   flag (2):   test (1 when the feature is on), set (switches the feature
//               off when the flag is 0, on otherwise)
// Every table shares the one reference count; the object starts at 1 and
// destroys itself when the last reference is released.
#include <atomic>
#include <cstdint>

#include "controls/objectmodel/application/FeatureSet.h"

class CBinaryStream;

class IFeatureSetBase {
 public:
  static constexpr uint32_t kDestroyFree = 1;
  virtual void Destroy(uint32_t flags) noexcept = 0;              // 0
  virtual uintptr_t nSame(uintptr_t argument) noexcept = 0;       // 1
  virtual void* pGetCompanion() noexcept = 0;                     // 2
  virtual IFeatureSetBase* nAddReference() noexcept = 0;          // 3: the object
  virtual uint32_t nReleaseReference() noexcept = 0;              // 4
  virtual void* CreateCompanion() noexcept = 0;                   // 5

 protected:
  ~IFeatureSetBase() = default;
};

class IFeatureSetStream {
 public:
  virtual uint32_t nConstant() noexcept = 0;                      // 0
  virtual uint32_t nStreamAddReference() noexcept = 0;            // 1
  virtual uint32_t nStreamRelease() noexcept = 0;                 // 2
  virtual uintptr_t nStreamReserved3() noexcept = 0;              // 3
  virtual bool bWrite(CBinaryStream* stream) noexcept = 0;        // 4
  virtual bool bRead(CBinaryStream* stream) noexcept = 0;         // 5
  virtual uintptr_t nStreamReserved6() noexcept = 0;              // 6

 protected:
  ~IFeatureSetStream() = default;
};

class IFeatureSetFlags {
 public:
  virtual uint32_t nTest(uint32_t feature) noexcept = 0;          // 0
  virtual void Set(uint32_t feature, uint32_t on) noexcept = 0;   // 1

 protected:
  ~IFeatureSetFlags() = default;
};

class CFeatureSetObject final : public IFeatureSetBase, public IFeatureSetStream, public IFeatureSetFlags {
 public:
  // Starts from the library's default set, with one reference.
  CFeatureSetObject() noexcept = default;
  CFeatureSetObject(const CFeatureSetObject&) = delete;
  CFeatureSetObject& operator=(const CFeatureSetObject&) = delete;

  const CFeatureSet& Features() const noexcept { return set_; }

  void Destroy(uint32_t flags) noexcept override;
  uintptr_t nSame(uintptr_t argument) noexcept override { return argument; }
  void* pGetCompanion() noexcept override { return nullptr; }
  IFeatureSetBase* nAddReference() noexcept override;
  uint32_t nReleaseReference() noexcept override;
  void* CreateCompanion() noexcept override { return nullptr; }

  uint32_t nConstant() noexcept override { return 1; }
  uint32_t nStreamAddReference() noexcept override { return nAddCountedReference(); }
  uint32_t nStreamRelease() noexcept override { return nReleaseReference(); }
  uintptr_t nStreamReserved3() noexcept override { return 0; }
  // Write appends the block at the cursor; read takes one block from the
  // cursor and moves past its record, decoding a stored form first (false,
  // cursor and set unchanged, for a damaged block or a refused version).
  bool bWrite(CBinaryStream* stream) noexcept override;
  bool bRead(CBinaryStream* stream) noexcept override;
  uintptr_t nStreamReserved6() noexcept override { return 0; }

  uint32_t nTest(uint32_t feature) noexcept override { return set_.bIsOn(feature); }
  void Set(uint32_t feature, uint32_t on) noexcept override { set_.SwitchOff(feature, on == 0); }

 private:
  ~CFeatureSetObject() = default;
  // Adds a reference and answers the count it made.
  uint32_t nAddCountedReference() noexcept;

  std::atomic<uint32_t> references_{1};
  CFeatureSet set_;
};
