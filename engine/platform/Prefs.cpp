/*
 * Forwards preference calls to one installed store and groups writes into transactions. Two
 * process-wide objects hold the state, each with its own mutex: the store, and the open batch with
 * its depth, doomed flag and undo steps. Each PrefsTransaction raises the depth; the outermost
 * opens the store's batch and later commits or rolls it back, while inner ones can only doom it.
 * Where both mutexes are needed, the batch's is taken before the store's.
 */
#include "engine/platform/Prefs.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"

namespace engine {

namespace {

// The store is never null: it starts as a memory store and Install swaps null for a new one, so
// WithStore can dereference it unchecked.
struct Installed {
    std::mutex mutex;
    std::unique_ptr<PreferenceStore> store = std::make_unique<MemoryPreferenceStore>();
};

Installed& TheInstalled() {
    static Installed installed;
    return installed;
}

// The open transaction, if any. Its own lock: undo steps raise events whose
// listeners read Prefs again, so they run with neither lock held.
struct Batch {
    std::mutex mutex;
    int depth = 0;
    bool storeBatch = false; // the store took BeginBatch
    // Set when a scope ends without Commit, so that even a Commit of the outermost one rolls the
    // store's batch back.
    bool doomed = false;
    std::vector<std::function<void()>> undo;
};

Batch& TheBatch() {
    static Batch batch;
    return batch;
}

// The lock spans the call so Install cannot free the store under a caller on another thread.
template <class Call> auto WithStore(Call call) {
    Installed& installed = TheInstalled();
    // This mutex is not recursive, so nothing run by the call may use Prefs.
    std::lock_guard lock(installed.mutex);
    return call(*installed.store);
}

} // namespace

void Prefs::Install(std::unique_ptr<PreferenceStore> store) {
    if (InTransaction()) Log::Error("Prefs: a store was installed inside a transaction; the batch is lost");
    if (!store) store = std::make_unique<MemoryPreferenceStore>();
    std::unique_ptr<PreferenceStore> old;
    {
        Installed& installed = TheInstalled();
        std::lock_guard lock(installed.mutex);
        old = std::exchange(installed.store, std::move(store));
    }
    // The old store closes here, outside the lock.
}

int Prefs::GetInt(const std::string& key, int defaultValue) {
    return WithStore([&](PreferenceStore& store) { return store.GetInt(key, defaultValue); });
}

float Prefs::GetFloat(const std::string& key, float defaultValue) {
    return WithStore([&](PreferenceStore& store) { return store.GetFloat(key, defaultValue); });
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    return WithStore([&](PreferenceStore& store) { return store.GetString(key, defaultValue); });
}

void Prefs::SetInt(const std::string& key, int value) {
    WithStore([&](PreferenceStore& store) { store.SetInt(key, value); });
}

void Prefs::SetFloat(const std::string& key, float value) {
    WithStore([&](PreferenceStore& store) { store.SetFloat(key, value); });
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    WithStore([&](PreferenceStore& store) { store.SetString(key, value); });
}

bool Prefs::HasKey(const std::string& key) {
    return WithStore([&](PreferenceStore& store) { return store.HasKey(key); });
}

void Prefs::DeleteKey(const std::string& key) {
    WithStore([&](PreferenceStore& store) { store.DeleteKey(key); });
}

void Prefs::DeleteAll() {
    WithStore([](PreferenceStore& store) { store.DeleteAll(); });
}

void Prefs::Save() {
    WithStore([](PreferenceStore& store) { store.Save(); });
}

bool Prefs::InTransaction() {
    Batch& batch = TheBatch();
    std::lock_guard lock(batch.mutex);
    return batch.depth > 0;
}

void Prefs::OnRollback(std::function<void()> undo) {
    Batch& batch = TheBatch();
    std::lock_guard lock(batch.mutex);
    if (batch.depth > 0) batch.undo.push_back(std::move(undo));
}

PrefsTransaction::PrefsTransaction() {
    Batch& batch = TheBatch();
    std::lock_guard lock(batch.mutex);
    // The first scope sees depth 0 and becomes the outer one; a scope opened inside it sees 1 and
    // joins.
    m_outer = batch.depth++ == 0;
    if (!m_outer) return;
    batch.doomed = false;
    batch.undo.clear();
    batch.storeBatch = WithStore([](PreferenceStore& store) { return store.BeginBatch(); });
    // The writes still land, one commit each, as they would without a transaction.
    if (!batch.storeBatch) Log::Error("Prefs: cannot open a transaction; these writes commit one by one");
}

PrefsTransaction::~PrefsTransaction() {
    if (!m_finished) (void)Finish(false);
}

bool PrefsTransaction::Commit() { return Finish(true); }

bool PrefsTransaction::Finish(bool keep) {
    Batch& batch = TheBatch();
    std::vector<std::function<void()>> undo;
    bool kept = false;
    {
        std::lock_guard lock(batch.mutex);
        // After Commit the destructor does nothing, and a second Commit gives false without
        // lowering the depth again.
        if (m_finished) return false;
        m_finished = true;
        --batch.depth;
        if (!keep) batch.doomed = true;
        if (!m_outer) return !batch.doomed;

        // No store batch was open, so the writes have already landed even if a scope was
        // abandoned; running the undo steps would put in-memory copies out of step with the store.
        if (!batch.storeBatch) {
            kept = true;
        } else if (batch.doomed) {
            WithStore([](PreferenceStore& store) { store.RollbackBatch(); });
        } else {
            kept = WithStore([](PreferenceStore& store) { return store.CommitBatch(); });
            if (!kept) Log::Error("Prefs: a transaction could not be committed; none of its writes were kept");
        }
        // The steps move to a local so that they can run after the lock is released; when the
        // batch is kept, the clear below drops them.
        if (!kept) undo.swap(batch.undo);
        batch.undo.clear();
        batch.storeBatch = false;
        batch.doomed = false;
    }
    // If a value went from 1 to 2 to 3, its steps restore 2 and then 1; the other order would end
    // on 2.
    for (auto step = undo.rbegin(); step != undo.rend(); ++step) (*step)();
    return kept;
}

} // namespace engine
