#pragma once
// An object the program attaches to a context. Its first word is its table
// of operations, of which operation 1 gives a use back. The context keeps
// the use it is handed until another object replaces it or the context
// ends.
class CAttachedObject {
 public:
  CAttachedObject() noexcept = default;
  ~CAttachedObject() { Release(); }
  CAttachedObject(const CAttachedObject&) = delete;
  CAttachedObject& operator=(const CAttachedObject&) = delete;

  void Attach(void* object) noexcept {
    if (object == m_object) return;
    Release();
    m_object = object;
  }
  void* pGet() const noexcept { return m_object; }

 private:
  using Operation = void (*)(void* self);
  void Release() noexcept {
    if (!m_object) return;
    void* object = m_object;
    m_object = nullptr;
    (*static_cast<Operation* const*>(object))[1](object);
  }

  void* m_object = nullptr;
};
