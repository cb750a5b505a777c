// The engine's log: three levels, one sink, safe from any thread.
// Tests swap the sink with LogCapture to assert on what was said.
#pragma once

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Write(LogLevel level, const std::string& message);

    template <class... Parts> static void Info(const Parts&... parts) { Write(LogLevel::Info, Join(parts...)); }
    template <class... Parts> static void Warning(const Parts&... parts) { Write(LogLevel::Warning, Join(parts...)); }
    template <class... Parts> static void Error(const Parts&... parts) { Write(LogLevel::Error, Join(parts...)); }

    // Replaces the sink (an empty sink means stderr); returns the old one so it can be put back.
    static Sink SetSink(Sink sink);
    // Lines below this level are kept off stderr (a custom sink still gets them).
    static void SetMinimumLevel(LogLevel level);

    template <class... Parts> static std::string Join(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
};

// Collects every log line while alive (and still forwards nothing to stderr).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const;
    // True when some line of that level contains the fragment.
    bool Contains(LogLevel level, const std::string& fragment) const;
    bool Contains(const std::string& fragment) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    struct State;
    std::shared_ptr<State> m_state;
    Log::Sink m_previous;
};

} // namespace engine
