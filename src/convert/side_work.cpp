#include "convert/side_work.h"

#include <system_error>

namespace zelvane {

SideWork::SideWork(const std::function<void()>& work, const std::function<void()>& alone) {
  try {
    thread_ = std::thread(work);
  } catch (const std::system_error&) {
    if (alone) alone();
    work();
  }
}

}  // namespace zelvane
