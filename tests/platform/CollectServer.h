// A POST endpoint on 127.0.0.1 for the upload suites: answers "/collect" with a
// status the test sets, remembers what arrived, and can hold requests open.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace platform_test {

class CollectServer {
public:
    struct Received {
        std::string body;
        std::string contentType;
        std::string expect; // the Expect header, empty when none came
    };

    CollectServer() {
        // One request per connection: a kept-alive socket would hold the stop up for seconds.
        m_server.set_keep_alive_max_count(1);
        m_server.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock lock(m_mutex);
            m_received.push_back({req.body, req.get_header_value("Content-Type"), req.get_header_value("Expect")});
            m_changed.notify_all();
            m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return !m_holding; });
            res.status = m_status;
            res.set_content("{\"ok\":" + std::string(m_status / 100 == 2 ? "true" : "false") + "}", "application/json");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) return;
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!m_server.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~CollectServer() {
        SetHolding(false);
        m_server.stop();
        if (m_thread.joinable()) m_thread.join();
    }
    CollectServer(const CollectServer&) = delete;
    CollectServer& operator=(const CollectServer&) = delete;

    bool Running() const { return m_port > 0 && m_server.is_running(); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/collect"; }

    void SetStatus(int status) {
        std::lock_guard lock(m_mutex);
        m_status = status;
    }
    // While holding, requests wait in the handler until released.
    void SetHolding(bool holding) {
        std::lock_guard lock(m_mutex);
        m_holding = holding;
        m_changed.notify_all();
    }
    std::vector<Received> ReceivedSoFar() const {
        std::lock_guard lock(m_mutex);
        return m_received;
    }
    bool WaitForRequests(size_t count, std::chrono::seconds limit = std::chrono::seconds(10)) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_received.size() >= count; });
    }

private:
    httplib::Server m_server;
    int m_port = -1;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Received> m_received;
    int m_status = 200;
    bool m_holding = false;
};

} // namespace platform_test
