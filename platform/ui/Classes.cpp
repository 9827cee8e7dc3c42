// Window class registration (declared in Window.h).
#include <algorithm>
#include <map>

#include "platform/ui/ClassStore.h"
#include "platform/controls/Controls.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace platform::ui {

namespace {

// Atoms stay below 0x10000, which is how IsAtom tells them from name pointers.
constexpr uint16_t kFirstClassAtom = 0xC000;

// Keys are folded names; each class keeps its own spelling in name. Access is under WmLock. Shared
// pointers let a class outlive its removal from the table for as long as someone holds it.
struct ClassTable {
  std::map<std::u16string, std::shared_ptr<WindowClass>> byName;
  uint16_t nextAtom = kFirstClassAtom;
};

ClassTable& Classes() {
  static auto* table = new ClassTable;
  return *table;
}

// Folds A to Z only, so "Button" and "BUTTON" share a key while letters outside ASCII have to
// match exactly.
std::u16string Folded(std::u16string_view name) {
  std::u16string key(name);
  for (char16_t& c : key)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return key;
}

// The caller holds WmLock. Null is tested first because IsAtom would take it for atom 0. The table
// is keyed by name, so an atom is found by going through the classes.
std::shared_ptr<WindowClass> FindLocked(const char16_t* className) {
  ClassTable& table = Classes();
  if (!className) return nullptr;
  if (IsAtom(className)) {
    auto atom = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(className));
    for (auto& [name, cls] : table.byName)
      if (cls->atom == atom) return cls;
    return nullptr;
  }
  auto found = table.byName.find(Folded(className));
  return found == table.byName.end() ? nullptr : found->second;
}

// The caller holds WmLock. A name that is taken uses up no atom: the first class added gets
// 0xC000, the next 0xC001.
uint16_t AddLocked(std::shared_ptr<WindowClass> cls) {
  ClassTable& table = Classes();
  std::u16string key = Folded(cls->name);
  if (table.byName.count(key)) {
    SetLastError(kErrorClassAlreadyExists);
    return 0;
  }
  cls->atom = table.nextAtom++;
  // Copied now, because cls is null after the move below.
  uint16_t atom = cls->atom;
  table.byName.emplace(key, std::move(cls));
  return atom;
}

// The name in the result points into the class record, so it is good only as long as that record
// lives.
WindowClassSpec SpecOf(const WindowClass& cls) {
  return {cls.style, cls.procedure, cls.classExtra, cls.windowExtra, cls.instance,
          cls.icon,  cls.cursor,    cls.background, nullptr,         cls.name.c_str()};
}

}  // namespace

std::shared_ptr<WindowClass> ClassByName(const char16_t* className) {
  // Done before locking, as RegisterSystemClass takes WmLock itself.
  RegisterSystemClasses();
  std::lock_guard lock(WmLock());
  return FindLocked(className);
}

void RegisterSystemClass(const char16_t* name, uint32_t style, WindowProc procedure, int32_t windowExtra,
                         Hgdi background) {
  auto cls = std::make_shared<WindowClass>();
  cls->name = name;
  cls->style = style;
  cls->procedure = procedure;
  cls->windowExtra = windowExtra;
  cls->background = background;
  // This mark makes UnregisterWindowClass refuse the class.
  cls->system = true;
  std::lock_guard lock(WmLock());
  AddLocked(std::move(cls));
}

uint16_t RegisterWindowClass(const WindowClassSpec& spec) noexcept {
  // The order matters: an atom is not an address, so the first character is read only after IsAtom
  // has ruled one out. Both extra sizes may run from 0 to 40 bytes.
  if (!spec.className || !spec.procedure || IsAtom(spec.className) || spec.className[0] == 0 ||
      spec.classExtra < 0 || spec.windowExtra < 0 || spec.classExtra > 40 || spec.windowExtra > 40) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  RegisterSystemClasses();
  auto cls = std::make_shared<WindowClass>();
  cls->name = spec.className;
  cls->style = spec.style;
  cls->procedure = spec.procedure;
  cls->classExtra = spec.classExtra;
  cls->windowExtra = spec.windowExtra;
  cls->instance = spec.instance;
  cls->icon = spec.icon;
  cls->cursor = spec.cursor;
  cls->background = spec.background;
  cls->extra.assign(static_cast<size_t>(spec.classExtra), 0);
  std::lock_guard lock(WmLock());
  return AddLocked(std::move(cls));
}

bool UnregisterWindowClass(const char16_t* className, Hinstance) noexcept {
  RegisterSystemClasses();
  std::lock_guard lock(WmLock());
  std::shared_ptr<WindowClass> cls = FindLocked(className);
  // A system class is refused with the same error as an unknown name.
  if (!cls || cls->system) {
    SetLastError(kErrorClassDoesNotExist);
    return false;
  }
  // Windows are matched by class record, not by name, and one live window is enough to keep the
  // class registered.
  for (const auto& window : WindowSlots().All()) {
    if (window->windowClass == cls) {
      SetLastError(kErrorClassHasWindows);
      return false;
    }
  }
  // The key comes from the class itself, since className may be an atom.
  Classes().byName.erase(Folded(cls->name));
  return true;
}

bool FindWindowClass(Hinstance, const char16_t* className, WindowClassSpec* spec) noexcept {
  std::shared_ptr<WindowClass> cls = ClassByName(className);
  if (!cls) {
    SetLastError(kErrorClassDoesNotExist);
    return false;
  }
  // A null spec just asks whether the class exists. The lock from the lookup is already released,
  // but cls keeps the record alive.
  if (spec) {
    std::lock_guard lock(WmLock());
    *spec = SpecOf(*cls);
  }
  return true;
}

int32_t WindowClassName(Hwnd window, char16_t* buffer, int32_t size) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w || !buffer || size <= 0) return 0;
  std::lock_guard lock(WmLock());
  std::u16string name = w->windowClass ? w->windowClass->name : u"#32769";
  // One place is kept for the terminator: "button" into a buffer of 5 gives "butt" and answers 4.
  int32_t count = std::min<int32_t>(static_cast<int32_t>(name.size()), size - 1);
  std::copy_n(name.begin(), count, buffer);
  buffer[count] = 0;
  return count;
}

uint32_t ClassWord(Hwnd window, int32_t index) noexcept {
  std::shared_ptr<Window> w = FindWindowOf(window);
  if (!w || !w->windowClass) return 0;
  std::lock_guard lock(WmLock());
  const WindowClass& cls = *w->windowClass;
  switch (index) {
    case GCL_WNDPROC: return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(cls.procedure));
    case GCL_STYLE: return cls.style;
    case GCL_HBRBACKGROUND: return cls.background;
    default:
      // Four bytes have to fit from index on: with 40 extra bytes, 36 is the last valid index.
      // Copying byte by byte allows an index that is not a multiple of four.
      if (index >= 0 && static_cast<size_t>(index) + 4 <= cls.extra.size()) {
        uint32_t value;
        std::copy_n(cls.extra.begin() + index, 4, reinterpret_cast<uint8_t*>(&value));
        return value;
      }
      SetLastError(kErrorInvalidParameter);
      return 0;
  }
}

}  // namespace platform::ui
