/*
 * Passes control between a routine, the routines nested in it and the runner. Nested frames share
 * one State, whose current handle names the innermost frame, the one to resume: awaiting a child
 * points it at the child, and the child's normal end points it back at the parent. A plain wait
 * moves its description into that State and suspends, which hands control back to the runner. The
 * State must be attached before a routine first waits, since the wait uses it unchecked.
 */
#include "engine/time/Routine.h"

#include "engine/time/RoutineRunner.h"
#include "engine/time/RoutineState.h"

namespace sh {

using routine_detail::Wait;
using routine_detail::WaitAwaiter;
using routine_detail::WaitKind;

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    routine_detail::State* s = p.state;
    // After a failure the parent is not resumed, so an exception in a nested routine ends the
    // whole chain and cannot be caught by its caller.
    if (s && !s->failed && p.parent) {
        s->current = p.parent;
        return p.parent;
    }
    if (s && !p.parent) s->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    if (!state) return;
    state->failed = true;
    try {
        throw;
    } catch (const std::exception& e) {
        state->error = e.what();
    } catch (...) {
        state->error = "unknown exception";
    }
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle caller) noexcept {
    routine_detail::State* s = caller.promise().state;
    child.promise().state = s;
    child.promise().parent = caller;
    if (s) s->current = child;
    return child;
}

bool WaitAwaiter::await_ready() const noexcept {
    // Zero or negative counts go on without suspending, which also keeps negative values away from
    // the runner's unsigned cast.
    return wait.kind == WaitKind::Frames && wait.frames <= 0;
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
    routine_detail::State* s = h.promise().state;
    s->current = h;
    s->wait = std::move(wait);
    s->runner->BeginWait(*s);
}

namespace {
WaitAwaiter Make(WaitKind kind) {
    WaitAwaiter a;
    a.wait.kind = kind;
    return a;
}
}  // namespace

WaitAwaiter WaitForSeconds(double seconds) {
    WaitAwaiter a = Make(WaitKind::GameTime);
    a.wait.seconds = seconds;
    return a;
}

WaitAwaiter WaitForSecondsRealtime(double seconds) {
    WaitAwaiter a = Make(WaitKind::RealTime);
    a.wait.seconds = seconds;
    return a;
}

WaitAwaiter NextFrame() {
    return WaitFrames(1);
}

WaitAwaiter WaitFrames(int64_t frames) {
    WaitAwaiter a = Make(WaitKind::Frames);
    a.wait.frames = frames;
    return a;
}

WaitAwaiter WaitForEndOfFrame() {
    return Make(WaitKind::EndOfFrame);
}

WaitAwaiter routine_detail::MakePredicateWait(WaitKind kind, std::function<bool()> predicate) {
    WaitAwaiter a = Make(kind);
    a.wait.predicate = std::move(predicate);
    return a;
}

WaitAwaiter operator co_await(RoutineHandle other) {
    WaitAwaiter a = Make(WaitKind::Routine);
    a.wait.routine = other.id;
    return a;
}

}  // namespace sh
