#pragma once
// The Qt test classes of the windows register here and run one after another in one program,
// under the offscreen platform.
#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zelvane::testing {

struct QtTestEntry {
  std::string name;
  std::function<std::unique_ptr<QObject>()> create;
};

std::vector<QtTestEntry>& QtTests();

struct RegisterQtTest {
  RegisterQtTest(std::string name, std::function<std::unique_ptr<QObject>()> create) {
    QtTests().push_back({std::move(name), std::move(create)});
  }
};

}  // namespace zelvane::testing

#define ZELVANE_QTEST(Class)                                                       \
  static const ::zelvane::testing::RegisterQtTest register_##Class(#Class, [] {    \
    return std::unique_ptr<QObject>(std::make_unique<Class>().release());          \
  })
