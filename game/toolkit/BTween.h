// Easing curves (Penner's equations in double precision, Back overshoot 1.2),
// the ease objects that tweens hold, and the tweens' completion callback.
// Every curve takes (t, b, c, d): elapsed time, start value, total change, duration.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace game {

class BTween {
public:
    // Which ease class a tween holds; values are shared with saved settings and callers.
    enum class EaseType : std::int32_t {
        Linear = 0,
        ExpoEaseIn = 1,
        ExpoEaseOut = 2,
        ExpoEaseInOut = 3,
        ElasticEaseIn = 4,
        ElasticEaseOut = 5,
        ElasticEaseInOut = 6,
        BackEaseIn = 7,
        BackEaseOut = 8,
        BackEaseInOut = 9,
        BounceEaseIn = 10,
        BounceEaseOut = 11,
        BounceEaseInOut = 12,
    };

    // Completion callback of a tween: holds any number of targets and calls them
    // in the order they were added. Calling an empty handler does nothing.
    class EndHandler {
    public:
        EndHandler() = default;
        EndHandler(std::nullptr_t) {}
        template <class F>
            requires(!std::same_as<std::remove_cvref_t<F>, EndHandler> && std::is_invocable_v<F&>)
        EndHandler(F&& target) {
            Add(std::forward<F>(target));
        }

        // Appends a target (an empty std::function is ignored).
        void Add(std::function<void()> target);
        // Appends every target of `other`, keeping their order.
        EndHandler& operator+=(const EndHandler& other);

        // Calls the targets held when the call began, so a target may clear or
        // refill this handler (or destroy its owner's state) without harm.
        void operator()() const;
        void Invoke() const { (*this)(); }

        explicit operator bool() const { return !m_targets.empty(); }
        std::size_t Count() const { return m_targets.size(); }
        void Clear() { m_targets.clear(); }

    private:
        std::vector<std::function<void()>> m_targets;
    };

    virtual ~BTween() = default;

    // The curve of this ease object; the base class has none and gives 0.
    virtual double Ease(double t, double b, double c, double d) const { return 0; }

    static double Linear(double t, double b, double c, double d) { return t * c / d + b; }

    // A new ease object for `type`; any value outside the enumeration gives
    // ExpoEaseOut, the toolkit's default curve.
    static std::unique_ptr<BTween> MakeEase(EaseType type);

    struct Quad {
        static double EaseIn(double t, double b, double c, double d);
        static double EaseOut(double t, double b, double c, double d);
        static double EaseInOut(double t, double b, double c, double d);
    };
    struct Cubic {
        static double EaseIn(double t, double b, double c, double d);
        static double EaseOut(double t, double b, double c, double d);
        static double EaseInOut(double t, double b, double c, double d);
    };
    struct Quart {
        static double EaseIn(double t, double b, double c, double d);
        static double EaseOut(double t, double b, double c, double d);
        static double EaseInOut(double t, double b, double c, double d);
    };
    struct Quint {
        static double EaseIn(double t, double b, double c, double d);
        static double EaseOut(double t, double b, double c, double d);
        static double EaseInOut(double t, double b, double c, double d);
    };
    struct Sine {
        static double EaseIn(double t, double b, double c, double d);
        static double EaseOut(double t, double b, double c, double d);
        static double EaseInOut(double t, double b, double c, double d);
    };
    struct Expo {
        static double EaseIn(double t, double b, double c, double d);
        static double EaseOut(double t, double b, double c, double d);
        static double EaseInOut(double t, double b, double c, double d);
    };
    struct Circ {
        static double EaseIn(double t, double b, double c, double d);
        static double EaseOut(double t, double b, double c, double d);
        static double EaseInOut(double t, double b, double c, double d);
    };
    // Amplitude c; period 0.3·d (in, out) or 0.45·d (in-out); phase shift period/4.
    struct Elastic {
        static double EaseIn(double t, double b, double c, double d);
        static double EaseOut(double t, double b, double c, double d);
        static double EaseInOut(double t, double b, double c, double d);
    };
    // Overshoot 1.2 (a gentler dip than the usual 1.70158); in-out uses 1.83.
    struct Back {
        static double EaseIn(double t, double b, double c, double d);
        static double EaseOut(double t, double b, double c, double d);
        static double EaseInOut(double t, double b, double c, double d);
    };
    struct Bounce {
        static double EaseIn(double t, double b, double c, double d);
        static double EaseOut(double t, double b, double c, double d);
        static double EaseInOut(double t, double b, double c, double d);
    };
};

// The ease classes selected by BTween::EaseType: stateless, one per running tween.
class LinearEase final : public BTween {
public:
    double Ease(double t, double b, double c, double d) const override { return Linear(t, b, c, d); }
};
class ExpoEaseIn final : public BTween {
public:
    double Ease(double t, double b, double c, double d) const override { return Expo::EaseIn(t, b, c, d); }
};
class ExpoEaseOut final : public BTween {
public:
    double Ease(double t, double b, double c, double d) const override { return Expo::EaseOut(t, b, c, d); }
};
class ExpoEaseInOut final : public BTween {
public:
    double Ease(double t, double b, double c, double d) const override { return Expo::EaseInOut(t, b, c, d); }
};
class ElasticEaseIn final : public BTween {
public:
    double Ease(double t, double b, double c, double d) const override { return Elastic::EaseIn(t, b, c, d); }
};
class ElasticEaseOut final : public BTween {
public:
    double Ease(double t, double b, double c, double d) const override { return Elastic::EaseOut(t, b, c, d); }
};
class ElasticEaseInOut final : public BTween {
public:
    double Ease(double t, double b, double c, double d) const override { return Elastic::EaseInOut(t, b, c, d); }
};
class BackEaseIn final : public BTween {
public:
    double Ease(double t, double b, double c, double d) const override { return Back::EaseIn(t, b, c, d); }
};
class BackEaseOut final : public BTween {
public:
    double Ease(double t, double b, double c, double d) const override { return Back::EaseOut(t, b, c, d); }
};
class BackEaseInOut final : public BTween {
public:
    double Ease(double t, double b, double c, double d) const override { return Back::EaseInOut(t, b, c, d); }
};
class BounceEaseIn final : public BTween {
public:
    double Ease(double t, double b, double c, double d) const override { return Bounce::EaseIn(t, b, c, d); }
};
class BounceEaseOut final : public BTween {
public:
    double Ease(double t, double b, double c, double d) const override { return Bounce::EaseOut(t, b, c, d); }
};
class BounceEaseInOut final : public BTween {
public:
    double Ease(double t, double b, double c, double d) const override { return Bounce::EaseInOut(t, b, c, d); }
};

} // namespace game
