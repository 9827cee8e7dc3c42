// The answering side of the window service: a listener thread takes one
// connection at a time, checks the request and hands the work to the thread
// that started the service (which hands a forward on to the window's own
// thread), waiting a bounded time for the reply.
#include "platform/ui/WindowService.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Threads.h"
#include "platform/ui/Input.h"
#include "platform/ui/Queue.h"
#include "platform/ui/QueueStore.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowManager.h"
#include "platform/ui/WindowServiceChannel.h"

namespace platform::ui {

namespace {

using namespace service;

constexpr int kBacklog = 8;

std::vector<uint8_t> AnswerOnly(WindowServiceAnswer answer) {
  std::vector<uint8_t> reply;
  PutWord(reply, uint32_t(answer));
  return reply;
}

// Run on the thread that started the service.
std::vector<uint8_t> ListReply() {
  std::vector<TopLevelWindowInfo> windows;
  {
    std::lock_guard lock(WmLock());
    const Window* desktop = Locked(DesktopHandle());
    for (Hwnd handle : desktop->children) {
      const Window* w = Locked(handle);
      if (!w) continue;
      std::u16string name = w->windowClass ? w->windowClass->name : std::u16string();
      name.resize(std::min(name.size(), kMaxServiceClassName));
      windows.push_back({handle, w->owner, (w->style & WS_VISIBLE) != 0, std::move(name)});
      if (windows.size() == kMaxServiceWindows) break;
    }
  }
  std::vector<uint8_t> reply = AnswerOnly(WindowServiceAnswer::kDone);
  PutWord(reply, uint32_t(windows.size()));
  for (const TopLevelWindowInfo& w : windows) {
    PutWord(reply, w.window);
    PutWord(reply, w.owner);
    PutWord(reply, w.visible ? 1 : 0);
    PutWord(reply, uint32_t(w.className.size()));
    for (char16_t c : w.className) {
      reply.push_back(uint8_t(c));
      reply.push_back(uint8_t(c >> 8));
    }
  }
  return reply;
}

// One of the windows the list gives: a window whose parent is the desktop
// (a popup placed inside another window is not one).
bool bTopLevel(Hwnd window) {
  std::lock_guard lock(WmLock());
  const Window* w = Locked(window);
  return w && window != DesktopHandle() && w->parent == DesktopHandle();
}

// Run on the window's own thread.
std::vector<uint8_t> ForwardReply(Hwnd window, int32_t showCommand) {
  if (!bTopLevel(window)) return AnswerOnly(WindowServiceAnswer::kUnknownWindow);
  SetForegroundWindow(window);
  SetWindowPosition(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  ShowWindow(window, showCommand);
  return AnswerOnly(WindowServiceAnswer::kDone);
}

// A request handed to the window threads, and its reply once served.
struct Served {
  std::mutex lock;
  std::condition_variable done;
  bool finished = false;
  std::vector<uint8_t> reply;

  void Finish(std::vector<uint8_t> answer) {
    std::lock_guard hold(lock);
    reply = std::move(answer);
    finished = true;
    done.notify_all();
  }
};

using Work = std::function<void(const std::shared_ptr<Served>&)>;

// Queues `work` (which finishes the request) for the thread, then waits for it.
std::vector<uint8_t> ServeOnThread(uint32_t thread, Work work) {
  auto served = std::make_shared<Served>();
  if (!QueueTaskForThread(thread, [served, work = std::move(work)] { work(served); }))
    return AnswerOnly(WindowServiceAnswer::kNotServed);
  std::unique_lock lock(served->lock);
  if (!served->done.wait_for(lock, std::chrono::milliseconds(kChannelTimeoutMs), [&] { return served->finished; }))
    return AnswerOnly(WindowServiceAnswer::kNotServed);
  return std::move(served->reply);
}

// Run on the thread that started the service: hands the forward on to the
// window's own thread.
void HandForwardOn(Hwnd window, int32_t showCommand, const std::shared_ptr<Served>& served) {
  const uint32_t thread = window == 0 ? 0 : WindowThread(window);
  if (thread == 0) {
    served->Finish(AnswerOnly(WindowServiceAnswer::kUnknownWindow));
    return;
  }
  if (!QueueTaskForThread(thread, [=] { served->Finish(ForwardReply(window, showCommand)); }))
    served->Finish(AnswerOnly(WindowServiceAnswer::kNotServed));
}

bool bSameUser(int connection) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

class Listener {
 public:
  ~Listener() { Close(); }
  bool bStart();
  void Stop();

 private:
  void Run();
  void Answer(int connection);
  std::vector<uint8_t> Serve(const std::vector<uint8_t>& request);
  void Close();

  int socket_ = -1;
  int wake_[2] = {-1, -1};
  std::string path_;
  uint32_t home_ = 0;
  std::thread thread_;
};

bool Listener::bStart() {
  path_ = SocketPathOf(uint32_t(getpid()));
  if (path_.empty()) return false;
  socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_un address = SocketAddress(path_);
  unlink(path_.c_str());  // left behind by an ended process of the same id
  if (socket_ < 0 || bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(socket_, kBacklog) != 0 || pipe2(wake_, O_CLOEXEC) != 0) {
    Close();
    return false;
  }
  home_ = CurrentThreadId();
  CurrentQueue();  // the list is served through this thread's queue
  thread_ = std::thread(&Listener::Run, this);
  return true;
}

void Listener::Stop() {
  const char stop = 0;
  if (thread_.joinable()) {
    while (write(wake_[1], &stop, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  Close();
}

void Listener::Close() {
  for (int* fd : {&socket_, &wake_[0], &wake_[1]}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
  if (!path_.empty()) unlink(path_.c_str());
  path_.clear();
}

void Listener::Run() {
  pollfd watched[2] = {{socket_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  while (true) {
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (watched[1].revents != 0 || (watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return;
    const int connection = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Answer(connection);
    close(connection);
  }
}

void Listener::Answer(int connection) {
  if (!bSameUser(connection)) return;
  BoundWaits(connection);
  std::vector<uint8_t> request;
  const bool read = ReadToEnd(connection, kLongestRequest, &request);
  WriteAll(connection, read ? Serve(request) : AnswerOnly(WindowServiceAnswer::kRefused));
}

std::vector<uint8_t> Listener::Serve(const std::vector<uint8_t>& request) {
  size_t at = 0;
  uint32_t kind = 0, window = 0, showCommand = 0;
  if (!TakeWord(request, &at, &kind)) return AnswerOnly(WindowServiceAnswer::kRefused);
  if (kind == kRequestList && request.size() == kListRequestSize)
    return ServeOnThread(home_, [](const std::shared_ptr<Served>& served) { served->Finish(ListReply()); });
  if (kind != kRequestForward || request.size() != kForwardRequestSize || !TakeWord(request, &at, &window) ||
      !TakeWord(request, &at, &showCommand))
    return AnswerOnly(WindowServiceAnswer::kRefused);
  return ServeOnThread(home_, [window, showCommand](const std::shared_ptr<Served>& served) {
    HandForwardOn(window, int32_t(showCommand), served);
  });
}

struct ServiceState {
  std::mutex lock;
  int starts = 0;
  std::unique_ptr<Listener> listener;
};

ServiceState& State() {
  static auto* state = new ServiceState;
  return *state;
}

}  // namespace

bool StartWindowService() noexcept {
  try {
    std::lock_guard lock(State().lock);
    if (State().starts == 0) {
      auto listener = std::make_unique<Listener>();
      if (!listener->bStart()) return false;
      State().listener = std::move(listener);
    }
    ++State().starts;
    return true;
  } catch (...) {
    return false;
  }
}

void StopWindowService() noexcept {
  // The listener stops under the state's lock, so a start racing the stop
  // on another thread makes its socket only once the old one is removed.
  std::lock_guard lock(State().lock);
  if (State().starts == 0 || --State().starts > 0) return;
  State().listener->Stop();
  State().listener.reset();
}

}  // namespace platform::ui
