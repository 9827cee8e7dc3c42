#pragma once
// CGroupFieldInterface: the object through which the language handles an
// internal window field much like a window: its source window, content
// size, inline flag and database options, and the fields inside it by name
// or position. The field makes it on first request and keeps the pointer;
// the object does not own the field and is destroyed by its Release, or
// with the field.
#include <cstdint>
#include <string>

class CField;
class CGroupField31;
class ILanguageObject;

class CGroupFieldInterface {
 public:
  explicit CGroupFieldInterface(CGroupField31* field) noexcept : field_(field) {}
  CGroupFieldInterface(const CGroupFieldInterface&) = delete;
  CGroupFieldInterface& operator=(const CGroupFieldInterface&) = delete;

  // Frees the object; the field then makes a new one when asked.
  void Release() noexcept;
  // The field went first: every entry then answers nothing.
  void ForgetField() noexcept { field_ = nullptr; }
  CGroupField31* pField() const noexcept { return field_; }

  int32_t nScrollFlag() const noexcept;
  // -1 leaves that dimension as it is; the scroll bars follow the size.
  void SetContentSize(int32_t width, int32_t height) noexcept;
  // The size the field's scrolling part scrolls in.
  void GetContentSize(int32_t* width, int32_t* height) const noexcept;
  void SetWordI(int32_t value) noexcept;
  int32_t nWordI() const noexcept;
  // The inline flag makes the type code 32; clear, 31.
  void SetInline(int32_t flag) noexcept;
  int32_t nInline() const noexcept;
  // Stores the name; unless the field is inline, its content is replaced
  // by the new source's at once. False when that content cannot be loaded.
  bool bSetSourceWindow(const std::u16string& name) noexcept;
  std::u16string SourceWindow() const;
  int32_t nOptionWordA() const noexcept;
  // Used at the next load.
  void SetIndependentContext(int32_t flag) noexcept;
  int32_t nIndependentContext() const noexcept;
  CField* pFindChild(const char16_t* name) noexcept;
  // The language object of the i-th visible child (one reference), null
  // when there is none.
  ILanguageObject* pChildObjectAt(uint32_t index) noexcept;

 private:
  ~CGroupFieldInterface() = default;
  CGroupField31* field_;
};
