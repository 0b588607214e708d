/*
 * Follows one callable through construction, moves, reassignment and destruction inside an
 * InlineFunction. The callable captures a shared_ptr, so its use count tells how many copies of
 * the capture are alive at each point.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "engine/core/InlineFunction.h"

namespace test_core {
namespace {

TEST(InlineFunctionTest, HoldsItsCallableInPlaceMovesItAndDestroysItOnce) {
    auto counter = std::make_shared<int>(0);
    using Callback = engine::InlineFunction<int(int), 32>;
    Callback empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(1), std::bad_function_call);
    {
        Callback add([counter](int step) { return *counter += step; });
        // One reference here and one in the stored lambda.
        EXPECT_EQ(counter.use_count(), 2);
        EXPECT_EQ(add(2), 2);
        Callback moved = std::move(add);
        EXPECT_FALSE(add);
        EXPECT_EQ(counter.use_count(), 2);  // moved, not copied
        EXPECT_EQ(moved(3), 5);
        Callback assigned([](int) { return -1; });
        assigned = std::move(moved);
        // The same counter went along with both moves: 2 + 3 + 1 = 6.
        EXPECT_EQ(assigned(1), 6);
        assigned = nullptr;
        EXPECT_FALSE(assigned);
        EXPECT_EQ(counter.use_count(), 1);
        // Left full at the end of the scope, so that the destructor has to release the capture.
        Callback kept([counter](int) { return 0; });
    }
    EXPECT_EQ(counter.use_count(), 1);
}

}  // namespace
}  // namespace test_core
