// A state machine for a model's animation: named states with a length and a loop
// flag, parameters, transitions on conditions, and a poser that places the model's
// nodes each frame from the state and parameters. The game plays states by name.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Animator : public Component {
public:
    using Condition = std::function<bool(const Animator&)>;
    using Poser = std::function<void(Animator&, float dt)>;

    // The first state added is entered when the animator starts, unless Play chose one.
    // A length of 0 suits a pose-only state; a negative one is logged and taken as 0.
    // Adding a name again changes that state.
    void AddState(const std::string& name, float lengthSeconds, bool loop);
    bool HasState(const std::string& name) const;
    // Checked every frame from `from` (empty: from any other state), in the order
    // added; the first that holds is taken. Triggers the condition read are consumed.
    void AddTransition(const std::string& from, const std::string& to, Condition condition);

    // Enters the state from its start unless it is already the current one. An
    // unknown name warns once per name and keeps the current state.
    void Play(const std::string& stateName);
    // Enters the state (again, when current) at a normalized time.
    void Play(const std::string& stateName, float normalizedTime);
    const std::string& CurrentState() const { return m_current; }
    bool IsInState(const std::string& name) const { return !m_current.empty() && m_current == name; }
    // Seconds in the current state, scaled by speed; keeps growing past the length.
    float StateTime() const { return m_stateTime; }
    // StateTime over the length: the integer part counts finished loops. A
    // zero-length state reads 1 (done) when it does not loop and 0 when it does.
    float NormalizedTime() const;
    // Where the state is within its length: 0..1, wrapped for loops, held at 1 otherwise.
    float Progress() const;
    float CurrentStateLength() const;
    bool CurrentStateLoops() const;
    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }

    // Parameters by name; an unset name reads as 0 or false.
    void SetFloat(const std::string& name, float value) { m_floats[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { m_bools[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetInteger(const std::string& name, int value) { m_ints[name] = value; }
    int GetInteger(const std::string& name) const;
    // A trigger stays set until a transition whose condition read it is taken, or it is reset.
    void SetTrigger(const std::string& name) { m_triggers.insert(name); }
    void ResetTrigger(const std::string& name) { m_triggers.erase(name); }
    bool GetTrigger(const std::string& name) const;

    // Raised with the state's name each time a state is entered.
    Event<const std::string&>& StateEntered() { return m_stateEntered; }
    // Called every frame after the state advanced and transitions were taken, with
    // the seconds the state advanced (delta time times speed).
    void SetPoser(Poser poser) { m_poser = std::move(poser); }

protected:
    void Start() override;
    void Update() override;

private:
    struct State {
        float length = 0;
        bool loop = false;
    };
    struct Transition {
        std::string from;
        std::string to;
        Condition condition;
    };
    const State* Current() const;
    void Enter(const std::string& name, float normalizedTime);
    bool Known(const std::string& name);

    std::map<std::string, State> m_states;
    std::string m_defaultState;
    std::string m_current;
    float m_stateTime = 0;
    float m_speed = 1;
    std::vector<Transition> m_transitions;
    std::map<std::string, float> m_floats;
    std::map<std::string, bool> m_bools;
    std::map<std::string, int> m_ints;
    std::set<std::string> m_triggers;
    mutable std::vector<std::string>* m_triggerReads = nullptr; // set while a condition runs
    std::set<std::string> m_warnedUnknown;
    Event<const std::string&> m_stateEntered;
    Poser m_poser;
};

} // namespace engine
