/*
 * Holds one process-wide callback, created on first use; FileSaved runs it synchronously, or does
 * nothing while it is empty.
 */
#include "platform/saved.h"

#include <utility>

namespace platform {
namespace {
std::function<void(const std::string&)>& Hook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}
}  // namespace

void FileSaved(const std::string& name) {
  if (Hook()) Hook()(name);
}

void SetFileSavedHook(std::function<void(const std::string&)> hook) {
  Hook() = std::move(hook);
}
}  // namespace platform
