#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A callback that can be combined with others: calling it runs every part in the order
// the parts were combined. An empty callback does nothing, and combining with an empty
// callback yields the other one unchanged.
template <class... Args>
class Callback {
  public:
    using Fn = std::function<void(Args...)>;

    Callback() = default;
    Callback(std::nullptr_t) {}
    template <class F>
    requires std::is_invocable_v<F&, Args...> &&(!std::is_same_v<std::decay_t<F>, Callback>)Callback(F&& f) {
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> || std::is_same_v<D, Fn>) {
            if (!f) return;  // an empty function counts as an absent callback
        }
        parts_.push_back(Fn(std::forward<F>(f)));
    }

    explicit operator bool() const { return !parts_.empty(); }

    // Runs every part. Copies the list first so a part may replace this callback safely.
    void operator()(Args... args) const {
        auto parts = parts_;
        for (auto& part : parts) part(args...);
    }

    // Invokes the callback if it is present; the usual way to call an optional callback.
    void Invoke(Args... args) const { (*this)(args...); }

    friend Callback operator+(const Callback& a, const Callback& b) {
        Callback combined = a;
        combined.parts_.insert(combined.parts_.end(), b.parts_.begin(), b.parts_.end());
        return combined;
    }
    Callback& operator+=(const Callback& other) { return *this = *this + other; }

  private:
    std::vector<Fn> parts_;
};

// A callback without arguments.
using Action = Callback<>;
// A callback taking one argument.
template <class T>
using Action1 = Callback<T>;

// A callback bound to one target object and one of its member functions. Two delegates
// compare equal when both the target and the method are equal, so a subscriber can
// unsubscribe with a freshly built delegate.
template <class Arg>
class Delegate {
  public:
    Delegate() = default;

    template <class Target>
    Delegate(Target* target, void (Target::*method)(Arg))
        : target_(target),
          method_(std::make_shared<MethodHolder<Target>>(method)),
          call_([target, method](Arg arg) { (target->*method)(arg); }) {}

    void operator()(Arg arg) const {
        if (call_) call_(arg);
    }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        if (a.target_ != b.target_) return false;
        if (!a.method_ || !b.method_) return a.method_ == b.method_;
        return a.method_->Equals(*b.method_);
    }

    const void* target() const { return target_; }

  private:
    struct MethodBase {
        virtual ~MethodBase() = default;
        virtual bool Equals(const MethodBase& other) const = 0;
    };
    template <class Target>
    struct MethodHolder final : MethodBase {
        explicit MethodHolder(void (Target::*m)(Arg)) : method(m) {}
        bool Equals(const MethodBase& other) const override {
            auto* o = dynamic_cast<const MethodHolder*>(&other);
            return o && o->method == method;
        }
        void (Target::*method)(Arg);
    };

    const void* target_ = nullptr;
    std::shared_ptr<MethodBase> method_;
    std::function<void(Arg)> call_;
};

}  // namespace engine
