// A preference store that lives only as long as the object: the test double,
// and the store in use before the game installs its real one.
#pragma once

#include <mutex>
#include <optional>
#include <unordered_map>
#include <variant>

#include "engine/platform/PreferenceStore.h"

namespace engine {

class MemoryPreferenceStore : public PreferenceStore {
public:
    int GetInt(const std::string& key, int defaultValue) const override;
    float GetFloat(const std::string& key, float defaultValue) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override {}
    bool BeginBatch() override;
    bool CommitBatch() override;
    void RollbackBatch() override;

private:
    using Value = std::variant<int, float, std::string>;

    template <class T> T Get(const std::string& key, const T& defaultValue) const;
    void Set(const std::string& key, Value value);

    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Value> m_values;
    // What a rollback puts back; set while a batch is open.
    std::optional<std::unordered_map<std::string, Value>> m_beforeBatch;
};

} // namespace engine
