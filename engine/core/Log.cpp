/*
 * Passes log lines from any thread, one at a time under a mutex, to a single sink that is either
 * stderr or a caller's function. The shared state sits in function-local statics, so it is built
 * on first use even if another static's constructor logs. LogCapture installs a sink that stores
 * lines and puts the previous one back when destroyed, so nested captures must end in reverse
 * order.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace engine {

namespace {

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

void WriteToStderr(LogLevel level, const std::string& message) {
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), message.c_str());
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = WriteToStderr;
    return sink;
}

// The minimum level only quiets stderr; a capture sees every line.
bool& SinkIsStderr() {
    static bool isStderr = true;
    return isStderr;
}

LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, const std::string& message) {
    std::lock_guard lock(LogMutex());
    // Relies on the enum running from least to most severe: with a minimum of Warning, Info
    // compares lower and is dropped.
    if (SinkIsStderr() && level < MinimumLevel()) return;
    // The sink runs with the log mutex held. That mutex is not recursive, so a sink must not log
    // or call SetSink itself.
    CurrentSink()(level, message);
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    // An empty result stands for stderr, and passing it back to SetSink restores both the writer
    // and the flag.
    Sink old = SinkIsStderr() ? Sink{} : std::move(CurrentSink());
    // Must be read before the next line moves from the sink.
    SinkIsStderr() = !sink;
    CurrentSink() = sink ? std::move(sink) : Sink(WriteToStderr);
    return old;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    MinimumLevel() = level;
}

// Has its own mutex, so reading a capture does not hold up the log.
struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

LogCapture::LogCapture() : m_state(std::make_shared<State>()) {
    // The sink holds its own reference, so the stored lines live as long as either the capture or
    // the sink does.
    auto state = m_state;
    m_previous = Log::SetSink([state](LogLevel level, const std::string& text) {
        std::lock_guard lock(state->mutex);
        state->lines.push_back({level, text});
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(m_previous)); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->lines;
}

bool LogCapture::Contains(LogLevel level, const std::string& fragment) const {
    std::lock_guard lock(m_state->mutex);
    for (const Line& line : m_state->lines)
        if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(const std::string& fragment) const {
    std::lock_guard lock(m_state->mutex);
    for (const Line& line : m_state->lines)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(m_state->mutex);
    size_t n = 0;
    for (const Line& line : m_state->lines) n += line.level == level;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(m_state->mutex);
    m_state->lines.clear();
}

} // namespace engine
