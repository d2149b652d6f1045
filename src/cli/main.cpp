#include <cstdio>

int main() {
  std::puts("zelvane: under construction");
  return 0;
}
