// SPDX-License-Identifier: MIT
// The name of a parameterised test's case: the `Name` of its parameter, so that a test's full
// name is the same in every build and says which case it is.
#pragma once

#include <string>

#include <gtest/gtest.h>

namespace kermacf::test {

struct CaseName
{
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return std::string(info.param.Name);
    }
};

} // namespace kermacf::test
