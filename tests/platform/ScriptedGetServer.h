// A GET endpoint on 127.0.0.1, plain (httplib::Server) or TLS (httplib::SSLServer,
// made with a certificate and key): answers one path with the status and body a
// test scripts, records one query parameter of every request, and can hold
// requests open until it is destroyed (a silent server).
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>

namespace platform_test {

template <class Server> class ScriptedGetServer {
public:
    // `serverArgs` go to the server (a TLS server's certificate and key files).
    template <class... ServerArgs>
    ScriptedGetServer(const std::string& path, std::string queryParam, std::string contentType, std::string body,
                      ServerArgs&&... serverArgs)
        : m_server(std::forward<ServerArgs>(serverArgs)...), m_queryParam(std::move(queryParam)),
          m_contentType(std::move(contentType)), m_body(std::move(body)) {
        m_server.Get(path, [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock lock(m_mutex);
            m_queries.push_back(req.has_param(m_queryParam) ? req.get_param_value(m_queryParam) : "<none>");
            if (m_hang) {
                m_released.wait_for(lock, std::chrono::seconds(20), [this] { return m_stopping; });
                return;
            }
            res.status = m_status;
            res.set_content(m_body, m_contentType);
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        if (m_port <= 0) return;
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!m_server.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ScriptedGetServer() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_released.notify_all();
        m_server.stop();
        if (m_thread.joinable()) m_thread.join();
    }
    ScriptedGetServer(const ScriptedGetServer&) = delete;
    ScriptedGetServer& operator=(const ScriptedGetServer&) = delete;

    bool Running() const { return m_port > 0 && m_server.is_running(); }
    // "127.0.0.1:" + the port it listens on.
    std::string HostAndPort() const { return "127.0.0.1:" + std::to_string(m_port); }
    // Answers every request from now on (and stops holding them).
    void Answer(int status, std::string body) {
        std::lock_guard lock(m_mutex);
        m_status = status;
        m_body = std::move(body);
        m_hang = false;
    }
    // Holds every request from now on without an answer.
    void Hang() {
        std::lock_guard lock(m_mutex);
        m_hang = true;
    }
    // The query parameter of every request so far ("<none>" where it was missing).
    std::vector<std::string> Queries() {
        std::lock_guard lock(m_mutex);
        return m_queries;
    }

private:
    Server m_server;
    int m_port = -1;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_released;
    const std::string m_queryParam;
    const std::string m_contentType;
    int m_status = 200;
    std::string m_body;
    bool m_hang = false;
    bool m_stopping = false;
    std::vector<std::string> m_queries;
};

} // namespace platform_test
