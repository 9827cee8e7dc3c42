#include "controls/standard/menus/MenuItem.h"

#include "controls/standard/menus/AssignedProcedure.h"

#include "common/heapstrings/HeapString.h"
#include "controls/appearance/markup/CaptionRenderer.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/images/FieldImages.h"
#include "controls/objectmodel/images/ImageComponents.h"
#include "controls/standard/menus/Menu.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"

namespace ui = platform::ui;

namespace {

constexpr char16_t kAmpersand = u'&';
constexpr int32_t kVisibleBit = 0x4000;

// The character after the first ampersand as a key: the AZERTY digit row
// gives its digits, a-z is upper-cased; 0 for anything else.
uint32_t KeyOfMnemonic(char16_t c) noexcept {
  switch (c) {
    case u'\u00E0': return '0';
    case u'\u00E7': return '9';
    case u'\u00E8': return '7';
    case u'\u00E9': return '2';
    default: break;
  }
  if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ? c : 0;
}

// Keypad digits compare equal to the digits.
uint32_t WithoutKeypad(uint32_t key) noexcept {
  constexpr uint32_t kNumpad0 = 96, kNumpad9 = 105;
  const uint32_t bare = key & ~CMenuItem::kMnemonicMark;
  if (bare >= kNumpad0 && bare <= kNumpad9) return (key & CMenuItem::kMnemonicMark) | (bare - kNumpad0 + '0');
  return key;
}

std::u16string Lower(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return text;
}

}  // namespace

CMenuItem::CMenuItem() noexcept {
  bTabStop = 0;
  LiveOwnerDrawnItems().Add(static_cast<IOwnerDrawnItem*>(this));
}

CMenuItem::CMenuItem(CMenu* parent, const std::u16string& caption) noexcept : CMenuItem() {
  pParent = parent;
  Caption = caption;
}

CMenuItem::~CMenuItem() {
  SetSourceItem(nullptr);
  AssignProcedure(nullptr);
  ReleaseImage();
  LiveOwnerDrawnItems().Remove(static_cast<IOwnerDrawnItem*>(this));
}

void CMenuItem::ReleaseImage() noexcept {
  if (image_) image_->Release();
  image_ = nullptr;
}

void CMenuItem::LoadImage() noexcept {
  if (ImageName == kResourceImage) return;
  ReleaseImage();
  CApplication* application = pTheApplication();
  if (ImageName.empty() || ImageName.find(kMarkupEscape) != std::u16string::npos || !application) return;
  ImageSize size{};
  const bool loaded = application->bLoadImage(nullptr, ImageName.c_str(), nullptr, &image_, &size, 0);
  failedImage_ = loaded ? std::u16string() : ImageName;
}

void CMenuItem::SetImageFromResource(platform::ModuleHandle module, uint32_t id) noexcept {
  ReleaseImage();
  try {
    ImageName = kResourceImage;
    // A numbered resource is named by its number after '#'.
    const std::string number = "#" + std::to_string(id);
    const std::u16string name(number.begin(), number.end());
    ImageSize size{};
    image_ = pLoadImageResource(name.c_str(), module, &size);
  } catch (...) {
  }
  Refresh();
}

const int32_t* CMenuItem::pElementList0() noexcept {
  static constexpr int32_t kEvents[] = {int32_t(kSelectionEvent), -1};
  return kEvents;
}

void CMenuItem::GetFullName(char16_t** text) noexcept {
  if (!pParent && bIsMenu()) return CField::GetFullName(text);
  HStrFree(text);
  if (pParent) {
    pParent->GetFullName(text);
    HStrAppendN(text, u".", 1);
  }
  const char16_t* name = pszGetName();
  if (name) HStrAppendN(text, name, int32_t(std::char_traits<char16_t>::length(name)));
}

bool CMenuItem::bIsBarItem() const noexcept { return pParent && pParent->bPopup == 0; }

bool CMenuItem::bIsDisabled() noexcept {
  if (nItemState == kGreyed) return true;
  if (!bIsBarItem() || !pWindow) return false;
  return pWindow->nState == kReadOnlyGreyed || pWindow->nState == kGreyed;
}

CMenuItem* CMenuItem::pFindByCommand(uint32_t command) noexcept { return wCommand == command ? this : nullptr; }

uint32_t CMenuItem::nMnemonicKey() const noexcept {
  const size_t at = Caption.find(kAmpersand);
  if (at == std::u16string::npos || at + 1 >= Caption.size()) return 0;
  const uint32_t key = KeyOfMnemonic(Caption[at + 1]);
  return key ? key | kMnemonicMark : 0;
}

CMenuItem* CMenuItem::pFindByShortcut(uint32_t key, uint32_t flags) noexcept {
  if (nItemState != kActive || !bItemVisible) return nullptr;
  uint32_t own = (flags & kByMnemonic) ? nMnemonicKey() : nShortcutKey;
  if (flags & kUnmarked) own &= ~kMnemonicMark;
  if (own == 0) return nullptr;
  return WithoutKeypad(own) == WithoutKeypad(key) ? this : nullptr;
}

CMenuItem* CMenuItem::pFindByName(const std::u16string& name) noexcept {
  return !name.empty() && bIsNamed(name.c_str()) ? this : nullptr;
}

ILanguageObject* CMenuItem::pFindByName(const char16_t* name, uint32_t kind) noexcept {
  if (kind == kLookupNone || kind == kLookupOther || !name || !*name) return nullptr;
  if (bIsNamed(name)) return this;
  if (kind != kLookupUpwards) return nullptr;
  for (ILanguageObject* asked : {static_cast<ILanguageObject*>(pParent), static_cast<ILanguageObject*>(pRunFor),
                                 static_cast<ILanguageObject*>(pWindow)})
    if (ILanguageObject* found = asked ? asked->pFindByName(name, kind) : nullptr) return found;
  return nullptr;
}

void CMenuItem::SetOwnerWindow(CField* window, int32_t mode) noexcept {
  pWindow = window;
  nOwnerMode = mode;
}

void CMenuItem::AppendDump(std::u16string& text, int32_t depth) noexcept {
  const std::string head = std::to_string(wCommand) + "," + std::to_string(depth) + ",";
  text.append(head.begin(), head.end());
  text += Caption;
}

void CMenuItem::CollectByGroup(const std::u16string& name, std::vector<CMenuItem*>& list) noexcept {
  const std::u16string wanted = Lower(name), groups = Lower(Groups);
  for (size_t start = 0; start <= groups.size();) {
    size_t end = groups.find(u',', start);
    if (end == std::u16string::npos) end = groups.size();
    if (!groups.empty() && groups.compare(start, end - start, wanted) == 0) {
      list.push_back(this);
      return;
    }
    start = end + 1;
  }
}

int32_t CMenuItem::nVisiblePosition() noexcept { return pParent ? pParent->nVisibleIndexOf(this) : -1; }

void CMenuItem::Refresh() noexcept {
  if (pParent) pParent->RefreshInParent(this, nVisiblePosition());
  else if (CMenu* menu = pAsMenu()) menu->RefreshBar();
}

void CMenuItem::SetCaptionText(const std::u16string& caption) noexcept {
  Caption = caption;
  Refresh();
}

void CMenuItem::SetChecked(bool checked) noexcept {
  bChecked = checked;
  Refresh();
}

void CMenuItem::SetVisibleFlag(bool visible) noexcept {
  if (bool(bItemVisible) == visible) return;
  const int32_t before = nVisiblePosition();
  bItemVisible = visible;
  if (pParent) pParent->RefreshInParent(this, before);
}

void CMenuItem::SetStateValue(int32_t value) noexcept {
  if (value == kOldInvisible) {
    SetVisibleFlag(false);
    return;
  }
  if (value & kVisibleBit) SetVisibleFlag(true);
  const int32_t state = value & ~kVisibleBit;
  if (state >= 0 && state <= kGreyed) nItemState = state;
  Refresh();
}

// The window of the target (the target itself for a window); its command
// ids of the posted range go back to it; other options run their event 32
// code in the owner window's code context.
void CMenuItem::Run(CField* target) noexcept {
  if (bRunGuard || !target) return;
  CField* window = target->pMenuWindow();
  if (!window || !window->hWnd()) return;
  if (wCommand >= kFirstPostedCommand && wCommand <= kLastPostedCommand) {
    const ui::Hwnd to = target->hWnd() ? target->hWnd() : window->hWnd();
    ui::PostMessage(to, ui::WM_COMMAND, wCommand, 0);
    return;
  }
  auto* owner = dynamic_cast<CWindow*>(window);
  CField* noted = owner ? owner->pCurrentField : nullptr;
  if (noted) noted->nAddReference();
  nAddReference();
  pRunFor = target;
  if (!pWindow) pWindow = window;
  if (procedure_) RunAssignedProcedure();
  else RunEvent(kSelectionEvent);
  pRunFor = nullptr;
  // The field that was current takes the focus back when it still is.
  if (noted && owner->hWnd() && ui::IsWindow(owner->hWnd()) && owner->pCurrentField == noted && noted->hWnd())
    noted->SetFocusDirect();
  if (noted) noted->nReleaseReference();
  nReleaseReference();
}

void CMenuItem::SetSourceItem(CMenuItem* source) noexcept {
  if (source) source->nAddReference();
  if (pSourceItem) pSourceItem->nReleaseReference();
  pSourceItem = source;
}

void CMenuItem::AssignProcedure(IAssignedProcedure* procedure) noexcept {
  if (procedure) procedure->AddReference();
  if (procedure_) procedure_->Release();
  procedure_ = procedure;
}

void CMenuItem::SetParameter(const CTypedValue* value) noexcept {
  try {
    parameter_ = value ? std::make_unique<CTypedValue>(*value) : nullptr;
  } catch (...) {
    parameter_.reset();
  }
}

void CMenuItem::CopyHandlersTo(CMenuItem& target) noexcept {
  target.AssignProcedure(procedure_);
  target.SetParameter(parameter_.get());
}

void CMenuItem::RunAssignedProcedure() noexcept {
  if (!procedure_) return;
  IAssignedProcedure* procedure = procedure_;
  procedure->AddReference();
  void* self = pGetCompanion();  // one reference on the item
  // The machine deals with the errors of the run, as with event code.
  procedure->bRun(*this, self, parameter_.get(), nullptr);
  if (self) nReleaseReference();
  procedure->Release();
}
