/*
 * An atomic pointer hands over the sink, so whatever was set up before installing is visible to
 * threads loading it.
 */
#include "rules/diagnostic_log.h"

#include <atomic>

namespace {
std::atomic<cgDiagnosticSink> currentSink{nullptr};
}

void setDiagnosticSink(cgDiagnosticSink sink) {
    currentSink.store(sink, std::memory_order_release);
}

void writeDiagnostic(std::string_view line) {
    if (cgDiagnosticSink sink = currentSink.load(std::memory_order_acquire)) {
        sink(line);
    }
}
