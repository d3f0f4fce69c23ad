/*
 * Reports a fatal error before throwing, since nothing after the throw runs.
 */
#include "platform/halt.h"

#include <string>

#include "platform/console.h"

void RunError(int code) {
  ConsoleWrite("Runtime error " + std::to_string(code), true);
  throw Halt{code};
}
