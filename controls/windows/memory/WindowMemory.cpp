// The memory census of the open windows: each window records itself, links
// what it holds and records each object it holds with its type.
#include <vector>

#include "common/component/NumberedOperation.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/appearance/markup/MarkupImages.h"
#include "controls/objectmodel/language/LanguageObject.h"
#include "controls/standard/image/ImageObjects.h"
#include "controls/windows/memory/MemoryCensus.h"
#include "controls/windows/window/Window.h"

namespace {

constexpr uint64_t kObjectPartSize = 208;
constexpr uint64_t kAppearanceSize = 376;

// The object's language object, with a reference the caller gives back
// (null when none can be made).
class LanguageObjectOf {
 public:
  explicit LanguageObjectOf(CField* field) noexcept : field_(field), object_(field->pGetCompanion()) {}
  ~LanguageObjectOf() {
    if (object_) field_->nReleaseReference();
  }
  uintptr_t nAddress() const noexcept { return reinterpret_cast<uintptr_t>(object_); }

 private:
  CField* field_;
  void* object_;
};

void ReportObject(const CMemoryCensus& census, uintptr_t window, CField* object) noexcept {
  const uint64_t size = object->nGetFieldMemory(0);
  if (size == 0) return;
  const LanguageObjectOf language(object);
  census.RecordTypedBlock(language.nAddress(), kCensusObject, size, object->pszGetName(), object->nGetControlType());
  if (window != language.nAddress()) census.RecordLink(window, language.nAddress());
}

}  // namespace

void CMemoryCensus::RecordBlock(uintptr_t address, uint32_t kind, uint64_t size, const char16_t* name) const noexcept {
  CallNumberedOperation<void, uintptr_t, uint32_t, uint64_t, const char16_t*>(census_, kRecordBlock, address, kind,
                                                                             size, name);
}

void CMemoryCensus::RecordLink(uintptr_t from, uintptr_t to) const noexcept {
  CallNumberedOperation<void, uintptr_t, uintptr_t>(census_, kRecordLink, from, to);
}

void CMemoryCensus::RecordTypedBlock(uintptr_t address, uint32_t kind, uint64_t size, const char16_t* name,
                                     uint32_t type) const noexcept {
  CallNumberedOperation<void, uintptr_t, uint32_t, uint64_t, const char16_t*, uint32_t>(
      census_, kRecordTypedBlock, address, kind, size, name, type);
}

uint64_t nObjectMemorySize(CField& field, uint32_t flags) noexcept {
  uint64_t size = sizeof(CLanguageObject);
  if (!(flags & kWithoutObjectPart)) size += kObjectPartSize;
  if (!(flags & kWithoutAppearance) && field.pAppearance) size += kAppearanceSize;
  for (const std::u16string* text : {&field.pszToolTipDesc, &field.pszBaseText2, &field.pszBaseText3,
                                     &field.pszBaseText4, &field.pszBaseText5, &field.pszBaseText6,
                                     &field.pszBaseText7, &field.pszBaseText8, &field.pszBaseText9})
    size += text->size();
  return size;
}

uint64_t CField::nGetFieldMemory(uint32_t flags) noexcept { return nObjectMemorySize(*this, flags); }

void CWindow::ReportMemory(const CMemoryCensus& census) noexcept {
  const uint64_t size = nObjectMemorySize(*this, kWithoutObjectPart) + kWindowObjectSize + pszDescTitle.size() +
                        pszTitle.size() + pszDescStringD.size() + pszDescStringE.size();
  const LanguageObjectOf language(this);
  census.RecordBlock(language.nAddress(), kCensusWindow, size, pszGetName());
  if (pDatabaseContext) census.RecordLink(language.nAddress(), reinterpret_cast<uintptr_t>(pDatabaseContext));
  ForEachObject([&](CField* object) { ReportObject(census, language.nAddress(), object); }, kAllObjects);
  if (pImage) ReportObjectMemory(census, pImage, pszImageName);
  for (const MarkupImageEntry& entry : Images)
    if (entry.image) ReportObjectMemory(census, entry.image, entry.name);
}

void ReportObjectMemory(const CMemoryCensus& census, CImageInterface* image, const std::u16string& name) noexcept {
  census.RecordBlock(reinterpret_cast<uintptr_t>(image), kCensusImage, nImageBytes(image), name.c_str());
}

bool ReportWindowsMemory(void* machineCensus) noexcept {
  CApplication* application = pTheApplication();
  if (!machineCensus || !application) return false;
  const CMemoryCensus census(machineCensus);
  std::vector<ILanguageObject*> windows;
  application->CollectWindows(windows);
  for (ILanguageObject* object : windows)
    if (auto* window = dynamic_cast<CWindow*>(object)) window->ReportMemory(census);
  return true;
}
