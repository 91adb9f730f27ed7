#pragma once

#include <string_view>

// The developer log of the rules core (promotion lines). Lines go to one process-wide
// sink that the program installs at start-up; without one they are dropped. The sink may
// be called from a search worker thread, so it must be thread-safe.
using cgDiagnosticSink = void (*)(std::string_view line);

void setDiagnosticSink(cgDiagnosticSink sink);
void writeDiagnostic(std::string_view line);
