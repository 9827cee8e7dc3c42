#pragma once
// The collection that a member of a component's type hands out when it is
// a list reached by a 0-based position (member kind 4): objects of one of
// the component's types, which the machine indexes, counts, walks and
// edits through this face. Each element handed out is an object of the
// member's element type (a counted value interface) with one count that
// the machine takes over; an element handed in stays the caller's.
#include <cstdint>

class CXError;

inline constexpr int32_t kListFaceNotHandled = -1;

class IListCollectionFace {
 public:
  virtual int32_t AddRef() noexcept = 0;
  // The count left; the collection goes at 0.
  virtual int32_t Release() noexcept = 0;
  virtual int32_t nElementCount() noexcept = 0;
  // The element at the 0-based position, or null outside the list.
  virtual void* pElement(int32_t nPosition) noexcept = 0;
  // A new element of the collection's own making at the position (the
  // later ones move up); false when it cannot be made.
  virtual bool bInsertNew(int32_t nPosition) noexcept = 0;
  // A new element equal to the given one (an object of the element type)
  // at the position; false when it cannot be made.
  virtual bool bInsertCopy(int32_t nPosition, void* pElement) noexcept = 0;
  // As bInsertCopy, the collection's own reason for a refusal recorded in
  // the error (left unset when it has none to give).
  virtual bool bInsertCopyWithReason(int32_t nPosition, void* pElement, CXError*) noexcept {
    return bInsertCopy(nPosition, pElement);
  }
  // The element at the position goes (the later ones move down); false
  // outside the list.
  virtual bool bRemoveElement(int32_t nPosition) noexcept = 0;
  virtual void Clear() noexcept = 0;
  // Exchanges the elements at two positions (swap), or moves the first to
  // the second's position: 0 done, 1 failed, kListFaceNotHandled when the
  // collection leaves it to the machine.
  virtual int32_t nReorder(int32_t, int32_t, bool) noexcept { return kListFaceNotHandled; }

 protected:
  ~IListCollectionFace() = default;
};
