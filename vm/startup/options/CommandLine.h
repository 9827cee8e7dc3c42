#pragma once
// The application's command line in its two shapes, one text or an array of
// arguments, behind one reference-counted interface: the full text, the
// presence of a switch (/name or -name), the argument of an index and the
// value of a switch (/name=value).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ICommandLine {
 public:
  ICommandLine(const ICommandLine&) = delete;
  ICommandLine& operator=(const ICommandLine&) = delete;

  void AddRef() noexcept { m_references.fetch_add(1, std::memory_order_relaxed); }
  // Deletes the object when the last reference goes.
  void Release() noexcept {
    if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  virtual const std::u16string& FullText() = 0;
  virtual bool bHasSwitch(const std::u16string& name) const = 0;
  // Index -1 gives the empty text and true; an index past the last
  // argument gives false.
  virtual bool bArgument(std::u16string& out, int32_t index) const = 0;
  // False, with the default copied, when the switch has no value.
  virtual bool bSwitchValue(std::u16string& out, const std::u16string& name,
                            const std::u16string& defaultValue) const = 0;

 protected:
  ICommandLine() = default;
  virtual ~ICommandLine() = default;

 private:
  std::atomic<int32_t> m_references{1};
};

// Holds one reference.
struct SCommandLineRelease {
  void operator()(ICommandLine* line) const noexcept { line->Release(); }
};
using CommandLineRef = std::unique_ptr<ICommandLine, SCommandLineRelease>;

// A command line given as one text.
class CCommandLineText final : public ICommandLine {
 public:
  explicit CCommandLineText(std::u16string text) : m_text(std::move(text)) {}
  const std::u16string& FullText() override { return m_text; }
  bool bHasSwitch(const std::u16string& name) const override;
  bool bArgument(std::u16string& out, int32_t index) const override;
  bool bSwitchValue(std::u16string& out, const std::u16string& name,
                    const std::u16string& defaultValue) const override;

 private:
  std::u16string m_text;
};

// A command line given as an array of arguments (copied).
class CCommandLineArgs final : public ICommandLine {
 public:
  explicit CCommandLineArgs(std::vector<std::u16string> arguments) : m_arguments(std::move(arguments)) {}
  // Built once: the arguments joined by blanks, at most 1024 characters.
  const std::u16string& FullText() override;
  bool bHasSwitch(const std::u16string& name) const override;
  bool bArgument(std::u16string& out, int32_t index) const override;
  bool bSwitchValue(std::u16string& out, const std::u16string& name,
                    const std::u16string& defaultValue) const override;

 private:
  std::vector<std::u16string> m_arguments;
  std::u16string m_fullText;
  bool m_built = false;
};

// Longest switch name taken into account.
inline constexpr size_t kSwitchNameLimit = 79;
// Longest text built from an argument array.
inline constexpr size_t kArgumentTextLimit = 1024;

// Blank of a command line: space or a control character 9 to 13.
bool bCommandLineBlank(char16_t c) noexcept;
// Whether text at position starts with prefix, case and accents ignored.
bool bStartsWithFolded(const std::u16string& text, size_t position, const std::u16string& prefix) noexcept;
