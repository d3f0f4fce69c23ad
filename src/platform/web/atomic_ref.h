// std::atomic_ref for a standard library that does not have it yet (emscripten 3.1.6's
// libc++; libstdc++ has had it since GCC 10). Included before every source of the browser's
// build (cmake/web.cmake); where the library has its own, this adds nothing. The operations
// are those the solver's tables use, on the compiler's atomic builtins.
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
  T exchange(T value, memory_order order = memory_order_seq_cst) const noexcept {
    return __atomic_exchange_n(p_, value, Order(order));
  }
  bool compare_exchange_strong(T& expected, T desired, memory_order success,
                               memory_order failure) const noexcept {
    return __atomic_compare_exchange_n(p_, &expected, desired, false, Order(success),
                                       Order(failure));
  }
  bool compare_exchange_strong(T& expected, T desired,
                               memory_order order = memory_order_seq_cst) const noexcept {
    return compare_exchange_strong(expected, desired, order, FailureOrder(order));
  }
  bool compare_exchange_weak(T& expected, T desired, memory_order success,
                             memory_order failure) const noexcept {
    return __atomic_compare_exchange_n(p_, &expected, desired, true, Order(success),
                                       Order(failure));
  }
  bool compare_exchange_weak(T& expected, T desired,
                             memory_order order = memory_order_seq_cst) const noexcept {
    return compare_exchange_weak(expected, desired, order, FailureOrder(order));
  }
  T fetch_add(T value, memory_order order = memory_order_seq_cst) const noexcept {
    return __atomic_fetch_add(p_, value, Order(order));
  }
  T fetch_or(T value, memory_order order = memory_order_seq_cst) const noexcept {
    return __atomic_fetch_or(p_, value, Order(order));
  }

 private:
  static constexpr int Order(memory_order order) { return static_cast<int>(order); }
  // The order of a failed exchange: the success order without its release part.
  static constexpr memory_order FailureOrder(memory_order order) {
    return order == memory_order_acq_rel   ? memory_order_acquire
           : order == memory_order_release ? memory_order_relaxed
                                           : order;
  }
  T* p_;
};

}  // namespace std
#endif
