// The processors the page runs on, for the C library that emscripten 3.1.6 gives without
// them. The page is built without threads: the program has one processor, and code that asks
// (the solver's count of helper threads) starts none.
#include <sched.h>

#include <cstring>

extern "C" int sched_getaffinity(pid_t, size_t size, cpu_set_t* set) {
  std::memset(set, 0, size);
  CPU_SET_S(0, size, set);
  return 0;
}

extern "C" int __sched_cpucount(size_t size, const cpu_set_t* set) {
  int count = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(set);
  for (size_t i = 0; i < size; ++i) count += __builtin_popcount(bytes[i]);
  return count;
}
