#pragma once
// A second process for tests of the window service: forked, it makes its
// windows, starts its service and serves its messages until the test stops
// it (or about ten seconds pass). Each side tells the other a few words:
// the child what it made, then at its end what it saw.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/WindowService.h"

namespace testsupport {

using Words = std::vector<uint32_t>;

class WindowServiceChild {
 public:
  ~WindowServiceChild() { Stop(); }

  // `made` and `atEnd` run in the child; false when it did not start.
  bool bStart(std::function<Words()> made, std::function<Words()> atEnd) {
    int toParent[2], toChild[2];
    if (pipe(toParent) != 0 || pipe(toChild) != 0) return false;
    process_ = fork();
    if (process_ < 0) return false;
    if (process_ == 0) {
      close(toParent[0]);
      close(toChild[1]);
      Serve(toParent[1], toChild[0], made, atEnd);
    }
    close(toParent[1]);
    close(toChild[0]);
    fromChild_ = toParent[0];
    stop_ = toChild[1];
    return bReadWords(fromChild_, &made_);
  }
  uint32_t Id() const { return uint32_t(process_); }
  const Words& Made() const { return made_; }
  // Ends the child; answers what it saw at its end (empty when it failed).
  Words Stop() {
    Words end;
    if (process_ <= 0) return end;
    close(stop_);
    if (!bReadWords(fromChild_, &end)) end.clear();
    close(fromChild_);
    int status = 0;
    waitpid(process_, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) end.clear();
    process_ = 0;
    return end;
  }

 private:
  static bool bWriteWords(int fd, const Words& words) {
    const uint32_t count = uint32_t(words.size());
    return write(fd, &count, sizeof count) == sizeof count &&
           write(fd, words.data(), count * sizeof(uint32_t)) == ssize_t(count * sizeof(uint32_t));
  }
  static bool bReadExactly(int fd, void* data, size_t size) {
    auto* bytes = static_cast<uint8_t*>(data);
    for (size_t done = 0; done < size;) {
      const ssize_t n = read(fd, bytes + done, size - done);
      if (n <= 0) return false;
      done += size_t(n);
    }
    return true;
  }
  static bool bReadWords(int fd, Words* words) {
    uint32_t count = 0;
    if (!bReadExactly(fd, &count, sizeof count) || count > 64) return false;
    words->resize(count);
    return bReadExactly(fd, words->data(), count * sizeof(uint32_t));
  }
  [[noreturn]] static void Serve(int toParent, int fromParent, const std::function<Words()>& made,
                                 const std::function<Words()>& atEnd) {
    const Words told = made();
    if (!platform::ui::StartWindowService() || !bWriteWords(toParent, told)) _exit(2);
    pollfd stopped{fromParent, POLLIN, 0};
    for (int turn = 0; turn < 2000 && poll(&stopped, 1, 5) == 0; ++turn) {
      platform::ui::Message message;
      while (platform::ui::PeekMessage(&message, 0, 0, 0, platform::ui::PM_REMOVE))
        platform::ui::DispatchMessage(message);
    }
    platform::ui::StopWindowService();
    _exit(bWriteWords(toParent, atEnd()) ? 0 : 3);
  }

  pid_t process_ = 0;
  int fromChild_ = -1, stop_ = -1;
  Words made_;
};

}  // namespace testsupport
