#pragma once

#include "platform/os/pipe_process.h"

namespace korvane::match {

// An engine's process: a program on pipes (see platform/os/pipe_process.h).
using EngineProcess = os::PipeProcess;

}  // namespace korvane::match
