#pragma once
// Resumable routines on C++20 coroutines. A function returning Routine may co_await:
//
//   co_await WaitForSeconds(1.5);             // game time: frozen while the time scale is 0
//   co_await WaitForSecondsRealtime(0.1);     // real time
//   co_await NextFrame();                     // the next frame's routine pass
//   co_await WaitFrames(2);
//   co_await WaitForEndOfFrame();             // RoutineRunner::EndOfFrame() of this frame
//   co_await WaitUntil([&] { return ready; });
//   co_await WaitWhile([&] { return busy; });
//   co_await otherHandle;                     // until another routine has ended
//   co_await Child(args);                     // runs a nested routine to its end
//
// A routine runs only under a RoutineRunner (RoutineRunner.h): Start() runs it at once up to its
// first wait. Every wait resumes at the earliest in the next frame's pass, so a wait that is
// already satisfied still yields one frame (a nested routine is the exception: it starts at once
// and its caller continues as soon as it ends).
//
// A routine's frame outlives the call that made it: take parameters by value (or pointers to
// things that outlive the routine), and do not use a temporary lambda with captures as the
// coroutine, since its captures die at the end of the statement that started it. Member
// functions and free functions are the safe shape.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace sh {

namespace routine_detail {
struct State;
}

// Names a started routine; stays valid (and simply not running) after the routine ends.
struct RoutineHandle {
    uint64_t id = 0;
    bool operator==(const RoutineHandle&) const = default;
    explicit operator bool() const { return id != 0; }
};

class Routine {
public:
    struct promise_type {
        routine_detail::State* state = nullptr;  // shared by a routine and the ones nested in it
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // co_await on a nested routine: it starts at once; the caller resumes when it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle caller) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && { return {handle_}; }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace routine_detail {

enum class WaitKind : uint8_t { None, GameTime, RealTime, Frames, EndOfFrame, Until, While, Routine };

struct Wait {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    int64_t frames = 0;
    std::function<bool()> predicate;
    uint64_t routine = 0;
};

// A plain wait: the runner records it on the routine and checks it every pass.
struct WaitAwaiter {
    Wait wait;
    WaitAwaiter() = default;
    // Move-only, and a moved-from awaiter owns nothing: GCC 12 may destroy the temporaries
    // of a co_await expression twice when a routine is stopped while it waits, which must
    // then find nothing left to release.
    WaitAwaiter(const WaitAwaiter&) = delete;
    WaitAwaiter& operator=(const WaitAwaiter&) = delete;
    WaitAwaiter(WaitAwaiter&& o) noexcept : wait(std::move(o.wait)) { o.wait.predicate = nullptr; }
    WaitAwaiter& operator=(WaitAwaiter&& o) noexcept {
        wait = std::move(o.wait);
        o.wait.predicate = nullptr;
        return *this;
    }
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace routine_detail

routine_detail::WaitAwaiter WaitForSeconds(double seconds);
routine_detail::WaitAwaiter WaitForSecondsRealtime(double seconds);
routine_detail::WaitAwaiter NextFrame();
routine_detail::WaitAwaiter WaitFrames(int64_t frames);
routine_detail::WaitAwaiter WaitForEndOfFrame();
namespace routine_detail {
WaitAwaiter MakePredicateWait(WaitKind kind, std::function<bool()> predicate);

// GCC 12 destroys the temporaries of a co_await expression a second time when a routine is
// stopped while it waits there. A lambda written inside `co_await WaitUntil(...)` is such a
// temporary, so it may only capture what is safe to destroy twice: pointers, references,
// numbers. To wait on something that owns (a shared_ptr, a string), name the predicate first.
template <typename F>
constexpr bool kSafePredicate =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;
}  // namespace routine_detail

template <typename F>
routine_detail::WaitAwaiter WaitUntil(F&& predicate) {
    static_assert(routine_detail::kSafePredicate<F>,
                  "WaitUntil: capture only pointers or references, or pass a named predicate (see Routine.h)");
    return routine_detail::MakePredicateWait(routine_detail::WaitKind::Until,
                                             std::function<bool()>(std::forward<F>(predicate)));
}
template <typename F>
routine_detail::WaitAwaiter WaitWhile(F&& predicate) {
    static_assert(routine_detail::kSafePredicate<F>,
                  "WaitWhile: capture only pointers or references, or pass a named predicate (see Routine.h)");
    return routine_detail::MakePredicateWait(routine_detail::WaitKind::While,
                                             std::function<bool()>(std::forward<F>(predicate)));
}
routine_detail::WaitAwaiter operator co_await(RoutineHandle other);

}  // namespace sh
