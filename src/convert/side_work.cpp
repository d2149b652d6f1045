#include "convert/side_work.h"

#include <system_error>

namespace zelvane {

SideWork::SideWork(const std::function<void()>& work) {
  try {
    thread_ = std::thread(work);
  } catch (const std::system_error&) {
    work();
  }
}

}  // namespace zelvane
