#pragma once
// Work that reads what it needs on its own and shares nothing with the caller's while it runs,
// done on a second core: on a thread of its own, or at once when no thread can be had.
//   SideWork check([&] { warnings = CheckSomething(path); });
//   ...             // the caller's own work
//   check.Wait();   // then warnings may be read
#include <functional>
#include <thread>

namespace zelvane {

class SideWork {
 public:
  // alone, when given, is called first when no thread can be had and work is done at once.
  explicit SideWork(const std::function<void()>& work, const std::function<void()>& alone = {});
  ~SideWork() { Wait(); }
  SideWork(const SideWork&) = delete;
  SideWork& operator=(const SideWork&) = delete;

  void Wait() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

}  // namespace zelvane
