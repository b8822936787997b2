#pragma once
// Helpers of the tests of a table shared between desktops: the codes of their small tables
// and the second desktop joining one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/testsupport.h"

namespace sharedtable {

// "C00010" for 10: the code field's six characters.
inline std::string code(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "C%05d", n);
    return text;
}

// A second desktop (the engine probe) with the table and its production index open.
inline void join(testsupport::ProgramSession& other, const std::string& path)
{
    ASSERT_EQ(other.ask("use " + path), "0");
    ASSERT_EQ(other.ask("index"), "1");
}

}  // namespace sharedtable
