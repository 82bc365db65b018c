#pragma once

#include <functional>
#include <optional>

namespace platform {

// Waits that keep the windows responsive. An office that finishes its work before a call
// returns gets a pacer that does not wait at all; tests never sleep.
class Pacer {
  public:
    // Milliseconds on a clock that never goes back.
    using Clock = std::function<long long()>;

    Pacer();
    virtual ~Pacer() = default;
    // Lets the office finish asynchronous work for about this long.
    virtual void wait(int milliseconds) = 0;
    // Lets pending window events run, `passes` times.
    virtual void processEvents(int passes = 1) = 0;
    // Lets pending window events run once, unless this last let them run less than
    // `milliseconds` ago: a loop of thousands of short steps keeps its windows moving without
    // paying for the events at every step.
    void processEventsEvery(int milliseconds);
    // The clock processEventsEvery reads; tests give one that moves as they say.
    void setClock(Clock clock) { clock_ = std::move(clock); }

  private:
    Clock clock_;
    std::optional<long long> lastEvents_;
};

// No waits: for an office whose calls complete before they return. Events still run.
class ImmediatePacer : public Pacer {
  public:
    void wait(int milliseconds) override { requested_ += milliseconds; }
    void processEvents(int passes = 1) override;
    long long requestedMilliseconds() const { return requested_; }

  private:
    long long requested_ = 0;
};

}  // namespace platform
