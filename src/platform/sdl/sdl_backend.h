// The real window: SDL2, scaled and letter-boxed picture, captured relative mouse.
#pragma once
#include <memory>

#include "platform/machine.h"

namespace platform {
std::unique_ptr<Backend> MakeSdlBackend();
}
