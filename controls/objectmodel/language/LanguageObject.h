#pragma once
// The base of the plain language objects: reference count, companion, name
// and identity words. Destroying it releases the companion and frees the
// name.
#include <atomic>

#include "controls/objectmodel/language/ILanguageObject.h"
#include "controls/objectmodel/language/KnownCompanion.h"

// The two-word companion a language object hands to the virtual machine:
// its operation table and its owner. The owner destroys it (operation 0).
// A kind whose companion carries operations of its own derives from it.
class CLanguageObject;
class CLanguageCompanion : public CKnownCompanion {
 public:
  explicit CLanguageCompanion(CLanguageObject* owner) noexcept : owner_(owner) {}
  void Destroy() noexcept override { delete this; }
  uint32_t nAddReference() noexcept override;
  uint32_t nReleaseReference() noexcept override;
  ILanguageObject* pObject() noexcept override;
  // The owner's list content when it shows rows.
  IListContent* pListContent() noexcept override;
  // The owner's member of the number.
  IDrawingDestination* pMember(uint32_t number) noexcept override;
  uint32_t nControlType() noexcept override;
  // The owner's database context.
  void* pDatabaseContext() noexcept override;

 protected:
  virtual ~CLanguageCompanion() = default;
  CLanguageObject* pOwner() const noexcept { return owner_; }

 private:
  CLanguageObject* owner_;
};

class CLanguageObject : public ILanguageObject {
 public:
  CLanguageObject() noexcept;
  CLanguageObject(const CLanguageObject&) = delete;
  CLanguageObject& operator=(const CLanguageObject&) = delete;

  void Destroy(uint32_t flags) noexcept override;
  void* pGetCompanion() noexcept override;
  ILanguageObject* nAddReference() noexcept override;
  uint32_t nReleaseReference() noexcept override;
  void* CreateCompanion() noexcept override;
  const char16_t* pszGetName() noexcept override;
  void SetName(const char16_t* name) noexcept override;
  void SetIdentity(uint32_t uniqueId, uint32_t second) noexcept override;
  bool bHasIdentity(uint32_t uniqueId, uint32_t second) noexcept override;
  uintptr_t nPassToHandler(void* handler, uintptr_t value) noexcept override;
  // The language's element at a 1-based number written in square brackets
  // after the object's name (a page, an option, a cell), with one reference
  // for the caller; null, with the kind's error, when there is none. The
  // base has none and reports nothing.
  virtual ILanguageObject* pGetElement(int32_t, CXError*) noexcept { return nullptr; }
  // The member of a number the language's member parameters take (one
  // reference for the caller); the base has none.
  virtual IDrawingDestination* pGetMember(uint32_t) noexcept { return nullptr; }

  uint32_t nReferenceCount() const noexcept { return references_.load(std::memory_order_relaxed); }
  // Adds a reference and answers the count this add made, whatever other
  // threads add or release meanwhile (the companions' operation 1).
  uint32_t nAddCountedReference() noexcept { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }
  // The interface object handed to the machine; null until it is made.
  CLanguageCompanion* pInterfaceObject() const noexcept { return companion_; }
  // The interface object is destroyed and forgotten; the next request
  // makes a new one.
  void DestroyCompanion() noexcept;
  uint32_t nUniqueId() const noexcept { return uniqueId_; }
  uint32_t nSecondIdentity() const noexcept { return secondIdentity_; }

 protected:
  virtual ~CLanguageObject();
  // The kind's interface object, the plain companion here; null when no
  // memory is left.
  virtual CLanguageCompanion* pMakeCompanion() noexcept;

 private:
  std::atomic<uint32_t> references_{1};
  CLanguageCompanion* companion_ = nullptr;
  char16_t* name_ = nullptr;
  uint32_t uniqueId_;
  uint32_t secondIdentity_ = 0;
};

// The library-wide counter that numbers language objects.
uint32_t nNextObjectId() noexcept;
