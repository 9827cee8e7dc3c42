/*
 * Keeps two library and gate pairs in one process-wide state and answers requests for them by
 * class id and mode. bStartImageComponent fills the state and EndImageComponent empties it;
 * outside that span the queries give null. Hand-outs raise a gate's count, but only the end of the
 * component deletes a gate, whatever its count says.
 */
#include "images/component/ImageComponent.h"

#include <new>

#include "common/component/ComponentLink.h"
#include "images/component/ImageGate.h"
#include "images/library/ImageLibrary.h"

namespace {

constexpr uint32_t kClassGate = 1;
constexpr uintptr_t kModeSecond = 1;
constexpr uintptr_t kModeMainFirst = 2;
constexpr uintptr_t kModeMainLast = 3;
constexpr uint32_t kReducedPlatform = 6;

struct ImageComponentState {
  CImageLibrary* mainLibrary = nullptr;
  CImageLibrary* secondLibrary = nullptr;
  CImageGate* mainGate = nullptr;
  CImageGate* secondGate = nullptr;
};

ImageComponentState& State() noexcept {
  static ImageComponentState state;
  return state;
}

// Releases the library until it is gone, whatever references remain.
void DestroyLibrary(CImageLibrary*& library) noexcept {
  while (library && library->Release() != 0) {
  }
  library = nullptr;
}

// Counts the hand-out before the pointer leaves; a gate that does not exist stays null.
CImageGate* pHandOut(CImageGate* gate) noexcept {
  if (gate) gate->HandOut();
  return gate;
}

class CImageLink final : public CComponentLink {
 public:
  void Attach(uint32_t mode, uint32_t platform) noexcept override {
    // The notice acts only for the main gate's two modes on the reduced platform, and only while
    // the main library exists.
    if ((mode == kModeMainFirst || mode == kModeMainLast) && platform == kReducedPlatform && State().mainLibrary)
      State().mainLibrary->KeepReducedCapabilities();
  }
};

}  // namespace

bool bStartImageComponent() noexcept {
  ImageComponentState& state = State();
  state.mainLibrary = CImageLibrary::pCreate();
  state.mainGate = new (std::nothrow) CImageGate(state.mainLibrary);
  state.secondLibrary = CImageLibrary::pCreate();
  state.secondGate = new (std::nothrow) CImageGate(state.secondLibrary);
  if (state.mainLibrary && state.mainGate && state.secondLibrary && state.secondGate) return true;
  // Any of the four objects may be missing here; the cleanup skips null libraries, and deleting a
  // null gate does nothing.
  EndImageComponent();  // out of memory: the library does not start
  return false;
}

// Gates are deleted even if callers still count references on them, so no gate pointer may be used
// afterwards.
void EndImageComponent() noexcept {
  ImageComponentState& state = State();
  DestroyLibrary(state.mainLibrary);
  delete state.mainGate;
  state.mainGate = nullptr;
  DestroyLibrary(state.secondLibrary);
  delete state.secondGate;
  state.secondGate = nullptr;
}

void* pQueryImageGateEx(uint32_t classId, uintptr_t mode) noexcept {
  if (classId != kClassGate) return nullptr;
  // The cast to the interface comes before the conversion to void*, so that a caller casting back
  // to the interface gets the right address.
  if (mode == kModeSecond) return static_cast<CImageLibraryProxy*>(pHandOut(State().secondGate));
  if (mode == kModeMainFirst || mode == kModeMainLast)
    return static_cast<CImageLibraryProxy*>(pHandOut(State().mainGate));
  return nullptr;
}

void* pQueryImageObject(uint32_t classId) noexcept {
  return classId == kClassGate ? static_cast<CImageLibraryProxy*>(pHandOut(State().mainGate)) : nullptr;
}

CImageFactory* pMainImageFactory() noexcept {
  return State().mainLibrary ? State().mainLibrary->pGetFactory() : nullptr;
}

CComponentLink* pCreateImageLink() noexcept { return new (std::nothrow) CImageLink; }
