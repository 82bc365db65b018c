#include <gtest/gtest.h>

#include <stdexcept>

#include "office/Error.h"

namespace {

using office::Error;
namespace errors = office::errors;

// The office refusing is skipped; the program's own faults and the office going away are not.
TEST(IgnoreErrors, SkipsOnlyWhatTheOfficeRefused) {
    int after = 0;
    office::ignoreErrors([] { throw Error(errors::Application, "refused"); });
    office::ignoreErrorsUnlessGone([] { throw Error(errors::NotFound, "missing"); });
    ++after;
    EXPECT_EQ(after, 1);

    EXPECT_THROW(office::ignoreErrors([] { throw std::logic_error("a bug"); }), std::logic_error);
    EXPECT_THROW(office::ignoreErrorsUnlessGone([] { throw std::out_of_range("a bug"); }),
                 std::out_of_range);
    EXPECT_THROW(office::ignoreErrorsUnlessGone([] { throw Error(errors::Disconnected, "gone"); }),
                 Error);
}

}  // namespace
