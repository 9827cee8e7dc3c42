#pragma once
// The library object of the virtual machine (class id 60): the protocol
// object the component manager keeps for component 0, and the object every
// built-in function of the machine receives. It carries the current call
// (its execution context and argument count), the error object the built-in
// functions report into, and the state some of them keep between calls:
// positions of string iterations, chronometers and the element names of a
// listing. The search state of an array's seeks is kept by the array.
#include <cstdint>
#include <vector>

#include "common/component/ComponentBase.h"
#include "common/strings/RefStringArray.h"

// One inline entry of the string iteration table: three words.
struct SIterationEntry {
  uintptr_t key = 0;
  int32_t position = 0;
  int32_t extra = 0;
};

// One chronometer: 24 bytes.
struct SChronometerRecord {
  uint64_t start = 0;
  uint64_t elapsed = 0;
  uint32_t number = 0;
  uint32_t state = 0;
};
static_assert(sizeof(SChronometerRecord) == 24);

class CVMLibraryObject final : public CComponentBase {
 public:
  static constexpr uint32_t kInlineEntries = 5;

  uint32_t ElementCount() noexcept override;                 // 10: 1541
  void Destroy(uint32_t flags) noexcept override;            // 27
  bool OnInit(uintptr_t a, uintptr_t b) noexcept override;   // 28: clears the inline table
  void OnTerm(uintptr_t a, uintptr_t b) noexcept override;   // 29: frees the overflow table
  // 30: flag 0 saves the current context's state word and answers where it
  // is kept; any other flag answers 0.
  uintptr_t Query(uintptr_t flag) noexcept override;
  // 31: flag 0 puts the saved state word back.
  void Action(uintptr_t flag, uintptr_t) noexcept override;

  // The call record set by operation 21 and its context (word 0).
  const ComponentCall* pCurrentCall() const noexcept { return static_cast<const ComponentCall*>(context()); }

  // Adds a name to the element-name list; with bUnique a name already there
  // (ignoring case and accents) is not added again.
  bool bCollectName(const char16_t* prefix, const char16_t* name, bool bUnique) noexcept;
  // The names of a listing: a new listing empties the list.
  void StartListing(uint32_t kinds) noexcept;
  // The next name of the listing, the empty text past its end.
  const char16_t* pszNextName() noexcept;
  uint32_t nListingKinds() const noexcept { return m_listingKinds; }

  SIterationEntry stringIterations[kInlineEntries];
  std::vector<SIterationEntry> stringIterationOverflow;
  std::vector<SChronometerRecord> chronometers;

 private:
  friend CVMLibraryObject* pNewVMLibraryObject() noexcept;
  // Destroy's deleting part: only it frees the object.
  template <class T>
  friend T* DeleteIfAsked(T* object, uint32_t flags) noexcept;
  CVMLibraryObject() noexcept = default;
  ~CVMLibraryObject() = default;

  CRefStringArray m_names;
  uint32_t m_listingKinds = 0;
  int32_t m_readIndex = -1;
  int32_t m_savedState = 0;
  uint32_t m_savedRequestMark = 0;  // the context's request mark with it
};

// The entry of a key in the library object's iteration table (inline entries
// first), or null; key 0 marks a free entry.
SIterationEntry* pFindIterationEntry(SIterationEntry (&inlineEntries)[CVMLibraryObject::kInlineEntries],
                                     std::vector<SIterationEntry>& overflow, uintptr_t key) noexcept;
// A new entry: the first free inline one, else appended to the overflow
// array (room for 10 first, then 30 more at a time); null when memory runs
// out. The pointer stays valid until the next addition.
SIterationEntry* pAddIterationEntry(SIterationEntry (&inlineEntries)[CVMLibraryObject::kInlineEntries],
                                    std::vector<SIterationEntry>& overflow, const SIterationEntry& entry) noexcept;

// A new library object with an error object of the machine's module; null
// when memory runs out.
CVMLibraryObject* pNewVMLibraryObject() noexcept;

// Kinds of a listing: -130 and a value with no element-kind bit take all.
constexpr uint32_t kListingAllKinds = 0x77E;
constexpr uint32_t kListingKindBits = 0x7FE;
uint32_t nNormaliseListingKinds(int32_t kinds) noexcept;
