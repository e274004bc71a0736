#pragma once

#include <optional>
#include <utility>

namespace kit {

// Where one query of a store stands: never asked (idle), waiting for its answer (loading), answered
// (loaded), or ended by an error (failed, which carries it). A store publishes one of these and derives
// what its views read (a spinner, an error banner) from it, so that a failure and a load in flight can
// never be shown together.
template <class Error>
class QueryState {
public:
    enum class Phase { idle, loading, loaded, failed };

    QueryState() = default;

    static QueryState idle() { return {}; }
    static QueryState loading() { return QueryState(Phase::loading); }
    static QueryState loaded() { return QueryState(Phase::loaded); }
    static QueryState failed(Error error)
    {
        QueryState state(Phase::failed);
        state.m_error = std::move(error);
        return state;
    }

    // A load that ends without an error of its own: loaded when it was loading; an earlier failure, or
    // a query that was not loading, stays as it is.
    QueryState ended() const { return isLoading() ? loaded() : *this; }

    Phase phase() const { return m_phase; }
    bool isIdle() const { return m_phase == Phase::idle; }
    bool isLoading() const { return m_phase == Phase::loading; }
    bool isLoaded() const { return m_phase == Phase::loaded; }
    bool isFailed() const { return m_phase == Phase::failed; }
    // The failure; absent in every other phase.
    const std::optional<Error>& error() const { return m_error; }

    friend bool operator==(const QueryState&, const QueryState&) = default;

private:
    explicit QueryState(Phase phase)
        : m_phase(phase)
    {
    }

    Phase m_phase = Phase::idle;
    std::optional<Error> m_error;
};

} // namespace kit
