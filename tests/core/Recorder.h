// Test fixture: a component that writes each lifecycle call to a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    // The journal is kept by reference and written to as late as OnDestroy, so it must outlive the
    // component and the runtime that tears it down.
    Recorder(Journal& journal, std::string label) : m_journal(journal), m_label(std::move(label)) {}
    // Lets a test count updates without searching the journal.
    int updates = 0;

    // Label "r" and hook "Start" give the entry "r.Start".
    void Note(const std::string& what) { m_journal.push_back(m_label + "." + what); }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        ++updates;
        Note("Update");
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    Journal& m_journal;
    std::string m_label;
};

// Compares whole entries, so "Start" does not match "r.Start".
inline bool Has(const Journal& j, const std::string& entry) {
    for (const auto& e : j)
        if (e == entry) return true;
    return false;
}

} // namespace enginetest
