#pragma once
// The full name of a window or control: its name (or alias) prefixed by
// the names of the elements that hold it, a container giving the last part
// of its path name instead.
#include <cstdint>
#include <string>

// Forms of a full name.
enum : uint32_t {
  kFullNameLongContainer = 0x1,  // a container's part is written twice: "Part.Part"
  kFullNameShort = 0x2,          // stops at the element's own window
};

// The element objects as the naming sees them.
class IElementNaming {
 public:
  // The object that names the element in the form asked; null when none.
  virtual void* pNamingObject(void* pElement, uint32_t nFlags) noexcept = 0;
  // The object's kind (31, 32 and 95: containers with a path name).
  virtual uint32_t nObjectKind(void* pObject) noexcept = 0;
  virtual std::u16string PathName(void* pObject) noexcept = 0;
  virtual std::u16string AliasName(void* pObject) noexcept = 0;
  virtual std::u16string Name(void* pObject) noexcept = 0;
  // The object that holds it (null at the top) and the window it belongs to.
  virtual void* pParent(void* pObject) noexcept = 0;
  virtual void* pWindow(void* pObject) noexcept = 0;

 protected:
  ~IElementNaming() = default;
};

// Writes the element's full name into *pOut (left as it is when the
// element has no naming object).
void BuildElementFullName(std::u16string* pOut, void* pElement, uint32_t nFlags, IElementNaming& naming) noexcept;
