#pragma once
// The element walk of a library container: every element reachable from it
// (its own, those of its nested containers and of the containers its
// library list names) is shown to a visitor through a small element view.
// The three interfaces keep the fixed operation order other libraries bind
// to.
#include <cstdint>

class CBinaryStream;
class CLibraryContainer;
struct CLibraryElement;

class IElementView {
 public:
  virtual const char16_t* pszName() noexcept = 0;  // empty text when none
  virtual uint32_t nKind() noexcept = 0;
  virtual bool bHasMainParts() noexcept = 0;
  virtual bool bHasSecondParts() noexcept = 0;
  virtual bool bReadMainPart(CBinaryStream& buffer, uint32_t language) noexcept = 0;
  virtual bool bReadSecondPart(CBinaryStream& buffer, uint32_t language) noexcept = 0;
  virtual uint32_t nAnswerZero1() noexcept = 0;
  virtual uint32_t nAnswerZero2() noexcept = 0;
  // The main part of the container's kind-9 element; false without one.
  virtual bool bReadKind9MainPart(CBinaryStream& buffer, uint32_t language) noexcept = 0;
  virtual uint32_t nAnswerZero3() noexcept = 0;
  virtual uint32_t nFlags() noexcept = 0;
  virtual CLibraryElement* pElement() noexcept = 0;

 protected:
  ~IElementView() = default;
};

class IWalkContext {
 public:
  // The name under which the container was reached (empty at the top).
  virtual const char16_t* pszName() noexcept = 0;
  // The names of the containers walked through, joined by backslashes.
  virtual const char16_t* pszDisplayPath() noexcept = 0;
  virtual const char16_t* pszContainerPath() noexcept = 0;
  // The view of the container's project element (null without one).
  virtual IElementView* pProjectElementView() noexcept = 0;
  virtual CLibraryContainer* pContainer() noexcept = 0;
  virtual void SetContainer(CLibraryContainer* container) noexcept = 0;

 protected:
  ~IWalkContext() = default;
};

// Visitor flags.
enum : uint32_t {
  kWalkNoOwnElements = 0x1,  // of the container the walk starts from
  kWalkNested = 0x2,
  kWalkLibraries = 0x4,
  kWalkMarkedOnly = 0x8,     // containers with flag 0x200000, elements flagged 0x400 of a non-zero kind
  kWalkEnterAnyMode = 0x10,  // always the any-mode enter operation
  kWalkCodeKindsOnly = 0x20,  // kinds 0 and 0x70001-0x70003, no nested containers
};
// Answers of the enter operations and of the element callback.
enum : uint32_t {
  kWalkEnter = 1,
  kWalkAbort = 2,
};

class IElementVisitor {
 public:
  virtual void NotCalled() noexcept = 0;
  virtual uint32_t nFlags() noexcept = 0;
  virtual uint32_t nEnterAnyMode(IWalkContext& context) noexcept = 0;
  virtual uint32_t nEnterTop(IWalkContext& context) noexcept = 0;
  virtual uint32_t nEnterNested(IWalkContext& context) noexcept = 0;
  virtual uint32_t nEnterLibrary(IWalkContext& context) noexcept = 0;
  virtual uint32_t nElement(IElementView& view) noexcept = 0;

 protected:
  ~IElementVisitor() = default;
};

// Walks the container: 0 done, 2 aborted by the visitor. Nested containers
// and libraries that do not open are skipped.
uint32_t nWalkContainerElements(CLibraryContainer& container, IElementVisitor& visitor) noexcept;
