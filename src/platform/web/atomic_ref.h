// std::atomic_ref for a standard library that does not have it yet (emscripten 3.1.6's
// libc++; libstdc++ has had it since GCC 10). Included before every source of the browser's
// build (cmake/web.cmake); where the library has its own, this adds nothing. The operations
// are those the solver's tables use, a load and a store, on the compiler's atomic builtins.
#pragma once
#include <atomic>
#include <memory>

#ifndef __cpp_lib_atomic_ref
namespace std {

template <class T>
class atomic_ref {
 public:
  explicit atomic_ref(T& object) : p_(std::addressof(object)) {}
  atomic_ref(const atomic_ref&) noexcept = default;
  atomic_ref& operator=(const atomic_ref&) = delete;

  T load(memory_order order = memory_order_seq_cst) const noexcept {
    return __atomic_load_n(p_, Order(order));
  }
  void store(T value, memory_order order = memory_order_seq_cst) const noexcept {
    __atomic_store_n(p_, value, Order(order));
  }

 private:
  static constexpr int Order(memory_order order) { return static_cast<int>(order); }
  T* p_;
};

}  // namespace std
#endif
