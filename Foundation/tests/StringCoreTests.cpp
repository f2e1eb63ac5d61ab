#include "String/UT_String.h"

#include <gtest/gtest.h>

TEST(UTStringCore, CopyIsUnaffectedByAppendOnOriginal)
{
    UT_String a("abc");
    UT_String b(a);
    EXPECT_EQ(a.ShareCount(), 2);
    a += "def";
    EXPECT_STREQ(b.c_str(), "abc");
    EXPECT_STREQ(a.c_str(), "abcdef");
}

TEST(UTStringCore, SubstringsAndSearch)
{
    const UT_String abc("abc");
    EXPECT_STREQ(abc.Mid(1, 10).c_str(), "bc");
    EXPECT_STREQ(abc.Mid(3).c_str(), "");
    EXPECT_STREQ(abc.Right(1).c_str(), "c");
    EXPECT_STREQ(abc.Right(3).c_str(), "");
    EXPECT_EQ(abc.Find(""), 0);
    EXPECT_EQ(UT_String().Find(""), -1);
    EXPECT_EQ(UT_String().ReverseFind('a'), -1);
    EXPECT_EQ(UT_String('x', 0).GetLength(), 0);
    EXPECT_EQ(UT_String('\0', 3).GetLength(), 0);
}
