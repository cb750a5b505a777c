/*
 * Keeps preferences in a map of typed values, with one mutex taken by each public call that
 * touches them. A batch is a full copy of the map made when it opens: writes go straight to the
 * live map, a commit drops the copy and a rollback moves it back.
 */
#include "engine/platform/MemoryPreferenceStore.h"

namespace engine {

template <class T> T MemoryPreferenceStore::Get(const std::string& key, const T& defaultValue) const {
    std::lock_guard lock(m_mutex);
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    // After SetInt("x", 3), GetFloat("x", 0.5f) finds an int, so get_if gives null and the answer
    // is 0.5.
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryPreferenceStore::Set(const std::string& key, Value value) {
    std::lock_guard lock(m_mutex);
    m_values[key] = std::move(value);
}

int MemoryPreferenceStore::GetInt(const std::string& key, int defaultValue) const { return Get(key, defaultValue); }

float MemoryPreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
    return Get(key, defaultValue);
}

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Get(key, defaultValue);
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) { Set(key, value); }
void MemoryPreferenceStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool MemoryPreferenceStore::HasKey(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    return m_values.count(key) > 0;
}

void MemoryPreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(m_mutex);
    m_values.erase(key);
}

void MemoryPreferenceStore::DeleteAll() {
    std::lock_guard lock(m_mutex);
    m_values.clear();
}

bool MemoryPreferenceStore::BeginBatch() {
    std::lock_guard lock(m_mutex);
    // A second copy taken here would replace the state the open batch has to return to.
    if (m_beforeBatch) return false;
    m_beforeBatch = m_values;
    return true;
}

bool MemoryPreferenceStore::CommitBatch() {
    std::lock_guard lock(m_mutex);
    m_beforeBatch.reset();
    return true;
}

void MemoryPreferenceStore::RollbackBatch() {
    std::lock_guard lock(m_mutex);
    // Without this check a stray rollback would read an empty optional.
    if (!m_beforeBatch) return;
    m_values = std::move(*m_beforeBatch);
    m_beforeBatch.reset();
}

} // namespace engine
