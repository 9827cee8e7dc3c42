#pragma once
// The companion of a plain language object of the control library as other
// libraries hold it: a reference to the object, given back through
// operation 2. The first operations keep their fixed order on both sides of
// the library boundary.
#include <cstdint>

class IDrawingDestination;
class IListContent;
class ILanguageObject;

class ILanguageCompanion {
 public:
  virtual void Destroy() noexcept = 0;                // 0: by the object, when it goes
  virtual uint32_t nAddReference() noexcept = 0;      // 1: the object's count after it
  virtual uint32_t nReleaseReference() noexcept = 0;  // 2: the object's count after it
  virtual ILanguageObject* pObject() noexcept = 0;    // 3
  // 4: the list-content interface of an object that shows rows, alive as
  // long as the object; null for other objects.
  virtual IListContent* pListContent() noexcept { return nullptr; }
  // 5: the object's member of a number, with one reference: the
  // destination of the language's drawing functions (member 1 of an image
  // field); null when the object has no such member.
  virtual IDrawingDestination* pMember(uint32_t) noexcept { return nullptr; }
  // 6: the object's control type (1 a window); 0 when it has none.
  virtual uint32_t nControlType() noexcept { return 0; }
  // 7: the database context the object's code works with (the engine's
  // face, borrowed); null when it has none of its own.
  virtual void* pDatabaseContext() noexcept { return nullptr; }
  // 8: the object's child by name under a kind of search (the object's own
  // find-by-name operation: 0 and 4 never answer the object by its own
  // name), borrowed; null when it has none.
  virtual ILanguageObject* pFindByName(const char16_t*, uint32_t) noexcept { return nullptr; }

 protected:
  ~ILanguageCompanion() = default;
};
