/*
 * Checks a query's state as a plain value: which phase each factory gives, what its readers
 * answer, how a load ends and when two states are equal. No query is run; states are built
 * directly and compared.
 */
#include "kit/query_state.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

using Query = kit::QueryState<QString>;
using Phase = Query::Phase;

struct ReaderCase {
    const char* name;
    Query state;
    Phase phase;
    bool idle, loading, loaded, failed;
    // Empty optional and empty text are different answers here: the first means there was no
    // failure, the second a failure without words.
    std::optional<QString> error;
};

TEST(QueryState, EachPhaseAnswersOnlyItsOwnReaders)
{
    const ReaderCase cases[] = {
        {"default", Query(), Phase::idle, true, false, false, false, std::nullopt},
        {"idle", Query::idle(), Phase::idle, true, false, false, false, std::nullopt},
        {"loading", Query::loading(), Phase::loading, false, true, false, false, std::nullopt},
        {"loaded", Query::loaded(), Phase::loaded, false, false, true, false, std::nullopt},
        {"failed", Query::failed("timed out"), Phase::failed, false, false, false, true,
         QString("timed out")},
        // An empty error is still a failure.
        {"failed empty", Query::failed(QString()), Phase::failed, false, false, false, true, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.state.phase(), c.phase);
        EXPECT_EQ(c.state.isIdle(), c.idle);
        EXPECT_EQ(c.state.isLoading(), c.loading);
        EXPECT_EQ(c.state.isLoaded(), c.loaded);
        EXPECT_EQ(c.state.isFailed(), c.failed);
        EXPECT_EQ(c.state.error(), c.error);
    }
}

TEST(QueryState, EndingALoadKeepsAFailureAndLeavesOtherPhasesAlone)
{
    // Only the loading row changes, to loaded. A failed state keeps its error text, so calling
    // ended() after a failure doesn't hide it.
    const struct {
        const char* name;
        Query from;
        Query to;
    } cases[] = {
        {"loading", Query::loading(), Query::loaded()},
        {"failed", Query::failed("gone"), Query::failed("gone")},
        {"loaded", Query::loaded(), Query::loaded()},
        {"idle", Query::idle(), Query::idle()},
    };
    // The trace adds the row's name to a failure message, since the compared values alone don't
    // tell which row broke.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.from.ended(), c.to);
    }
}

TEST(QueryState, EqualityComparesThePhaseAndTheError)
{
    EXPECT_EQ(Query::failed("a"), Query::failed("a"));
    EXPECT_NE(Query::failed("a"), Query::failed("b"));
    // The empty error text must not make a failure equal to a state that has no error.
    EXPECT_NE(Query::failed(QString()), Query::loaded());
    EXPECT_NE(Query::idle(), Query::loaded());
    EXPECT_NE(Query::loading(), Query::loaded());
}

} // namespace
