/*
 * Advances the current state's clock each frame, takes at most one transition and then hands the
 * result to the poser. States live in a map by name, and the current one is held as a name that
 * stays empty until something is entered. Play, the default state and transitions all go through
 * Enter, which resets the clock and raises the event. States have to be added before the
 * transitions that name them, because a transition with an unknown end is dropped.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Animator::AddState(const std::string& name, float lengthSeconds, bool loop) {
    if (name.empty()) {
        Log::Warning("Animator on \"", GetGameObject().Name(), "\": a state needs a name");
        return;
    }
    // Written as a negation so that NaN, which fails every comparison, is also replaced by 0.
    if (!(lengthSeconds >= 0)) {
        Log::Warning("Animator on \"", GetGameObject().Name(), "\": state \"", name, "\" length ", lengthSeconds,
                     " taken as 0");
        lengthSeconds = 0;
    }
    m_states[name] = {lengthSeconds, loop};
    if (m_defaultState.empty()) m_defaultState = name;
}

bool Animator::HasState(const std::string& name) const { return m_states.count(name) > 0; }

bool Animator::Known(const std::string& name) {
    if (HasState(name)) return true;
    // The insert succeeds only the first time a name is seen, which limits the warning to once per
    // name even if Play asks every frame.
    if (m_warnedUnknown.insert(name).second)
        Log::Warning("Animator on \"", GetGameObject().Name(), "\": no state \"", name, "\"");
    return false;
}

void Animator::AddTransition(const std::string& from, const std::string& to, Condition condition) {
    if ((!from.empty() && !Known(from)) || !Known(to)) return;
    if (!condition) {
        Log::Warning("Animator on \"", GetGameObject().Name(), "\": transition to \"", to, "\" has no condition");
        return;
    }
    m_transitions.push_back({from, to, std::move(condition)});
}

// Callers pass only known names, as the map lookup would otherwise add an empty state. The event
// comes last so that listeners see the new state and time. Entering a 2 second state at 0.25 sets
// the clock to 0.5.
void Animator::Enter(const std::string& name, float normalizedTime) {
    m_current = name;
    m_stateTime = normalizedTime * m_states[name].length;
    m_stateEntered.Raise(name);
}

void Animator::Play(const std::string& stateName) {
    if (!Known(stateName) || stateName == m_current) return;
    Enter(stateName, 0);
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
    if (!Known(stateName)) return;
    Enter(stateName, std::isfinite(normalizedTime) ? normalizedTime : 0.0f);
}

const Animator::State* Animator::Current() const {
    auto it = m_states.find(m_current);
    return it == m_states.end() ? nullptr : &it->second;
}

float Animator::NormalizedTime() const {
    const State* s = Current();
    if (!s) return 0;
    if (s->length <= 0) return s->loop ? 0.0f : 1.0f;
    return m_stateTime / s->length;
}

float Animator::Progress() const {
    const State* s = Current();
    if (!s) return 0;
    const float t = NormalizedTime();
    if (!s->loop) return std::clamp(t, 0.0f, 1.0f);
    // Subtracting the floor also wraps negative times, which a negative speed can give: 2.25
    // becomes 0.25 and -0.25 becomes 0.75.
    return t - std::floor(t);
}

float Animator::CurrentStateLength() const {
    const State* s = Current();
    return s ? s->length : 0.0f;
}

bool Animator::CurrentStateLoops() const {
    const State* s = Current();
    return s && s->loop;
}

float Animator::GetFloat(const std::string& name) const {
    auto it = m_floats.find(name);
    return it == m_floats.end() ? 0.0f : it->second;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = m_bools.find(name);
    return it != m_bools.end() && it->second;
}

int Animator::GetInteger(const std::string& name) const {
    auto it = m_ints.find(name);
    return it == m_ints.end() ? 0 : it->second;
}

bool Animator::GetTrigger(const std::string& name) const {
    const bool set = m_triggers.count(name) > 0;
    // Reads are noted only while Update evaluates a condition; a call from elsewhere finds a null
    // list and consumes nothing.
    if (set && m_triggerReads) m_triggerReads->push_back(name);
    return set;
}

void Animator::Start() {
    if (m_current.empty() && !m_defaultState.empty()) Enter(m_defaultState, 0);
}

void Animator::Update() {
    const float dt = Time::DeltaTime() * m_speed;
    // Repeats the check from Start for a default state that was added after the animator started.
    if (m_current.empty() && !m_defaultState.empty()) Enter(m_defaultState, 0);
    if (!m_current.empty()) m_stateTime += dt;

    std::vector<std::string> reads;
    for (size_t i = 0; i < m_transitions.size(); ++i) {
        const Transition& t = m_transitions[i];
        // A transition from any state skips its own target; otherwise a condition that stays true
        // would restart that state every frame.
        if (!t.from.empty() ? t.from != m_current : t.to == m_current) continue;
        // Cleared per candidate, so triggers read by conditions that failed stay set.
        reads.clear();
        m_triggerReads = &reads;
        const bool taken = t.condition(*this);
        m_triggerReads = nullptr;
        if (!taken) continue;
        for (const std::string& name : reads) m_triggers.erase(name);
        const std::string to = t.to; // Enter's listeners may add transitions
        Enter(to, 0);
        // Stops at the first one taken. Listeners may also have grown the vector during Enter, so
        // `t` must not be used after it.
        break;
    }
    if (m_poser) m_poser(*this, dt);
}

} // namespace engine
