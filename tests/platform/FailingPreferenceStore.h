// A memory store whose batches never commit, as a full disk or a pulled card
// would make them fail: whatever a transaction wrote must vanish whole.
#pragma once

#include <memory>

#include "engine/platform/MemoryPreferenceStore.h"

namespace platform_test {

class CommitFailingStore : public engine::MemoryPreferenceStore {
public:
    // `failedCommits`, when given, counts the refused commits (the store itself is owned by Prefs).
    explicit CommitFailingStore(std::shared_ptr<int> failedCommits = nullptr) : m_failed(std::move(failedCommits)) {}

    bool CommitBatch() override {
        RollbackBatch();
        if (m_failed) ++*m_failed;
        return false;
    }

private:
    std::shared_ptr<int> m_failed;
};

} // namespace platform_test
