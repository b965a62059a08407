/*
 * Checks how start-up words become one path. GetCommandLine copies up to six words into the
 * members of a CommandLineArgs and returns the words in a list whose index 0 stays empty.
 * JoinCommandLineArgs then merges those members into Arg1 and strips a surrounding pair of quotes,
 * so it has to run second. The first tests run both steps through Started and look at Arg1 alone,
 * while the GetCommandLine tests look at the first step by itself.
 */
#include <gtest/gtest.h>

#include "frame/CommandLine.h"

namespace {

// Starts from a fresh CommandLineArgs, so members that the words do not reach are empty when they
// are joined.
QString Started(const QStringList& words)
{
    CommandLineArgs args;
    GetCommandLine(args, words);
    JoinCommandLineArgs(args);
    return args.Arg1;
}

TEST(CommandLine, OneArgumentArrivesWhole)
{
    // The shell has split and unquoted the line already: whatever one
    // argument holds is the path.
    const char* const paths[] = {
        "/home/me/photo.jpg",
        "/home/me/My  Pictures/Beach   Day.jpg",
        "/home/me/tab\there.jpg",
        " /home/me/leading and trailing blanks.jpg ",
        "/home/me/a b c d e f g h.jpg",
        "/home/me/ends with quote\"",
        "\"/home/me/starts with quote.jpg",
    };
    for (const char* path : paths) {
        const QString text = QString::fromUtf8(path);
        EXPECT_EQ(Started({text}), text) << path;
    }
}

TEST(CommandLine, SeveralArgumentsAreJoinedWithSingleBlanks)
{
    // An unquoted path split at its blanks comes back with one blank per gap; longer runs of
    // blanks cannot be recovered once the words are separate.
    EXPECT_EQ(Started({QStringLiteral("/home/me/My"), QStringLiteral("Pictures/Beach"),
                       QStringLiteral("Day.jpg")}),
              QStringLiteral("/home/me/My Pictures/Beach Day.jpg"));
    // Only six arguments are kept.
    EXPECT_EQ(
        Started({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                 QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}),
        QStringLiteral("1 2 3 4 5 6"));
    EXPECT_EQ(Started({}), QString());
}

TEST(CommandLine, SurroundingQuotesAreRemoved)
{
    // Quotes are judged on the joined text: in the second case the opening quote is in the first
    // word and the closing one in the third, and both still go.
    const struct
    {
        QStringList words;
        const char* path;
    } cases[] = {
        {{QStringLiteral("\"/home/me/My Pictures/Beach Day.jpg\"")},
         "/home/me/My Pictures/Beach Day.jpg"},
        {{QStringLiteral("\"/home/me/My"), QStringLiteral("Pictures/Beach"),
          QStringLiteral("Day.jpg\"")},
         "/home/me/My Pictures/Beach Day.jpg"},
        // Only a quote at both ends is taken away; the last character of
        // the path is never cut otherwise.
        {{QStringLiteral("\"/home/me/photo.jpg")}, "\"/home/me/photo.jpg"},
        {{QStringLiteral("/home/me/photo.jpg\"")}, "/home/me/photo.jpg\""},
        {{QStringLiteral("\"/home/me/a\"b.jpg")}, "\"/home/me/a\"b.jpg"},
        {{QStringLiteral("\"x\"")}, "x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Started(c.words), QString::fromUtf8(c.path)) << c.path;
}

TEST(GetCommandLine, PutsWordKAtIndexKUpToMaxArgs)
{
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("w%1").arg(i);

    // Twelve words meet the default limit of ten, so w11 and w12 are dropped and the result has 11
    // entries, counting the empty one at index 0.
    CommandLineArgs args;
    const QStringList result = GetCommandLine(args, twelve);
    ASSERT_EQ(result.size(), 11); // indexes 0 to 10
    EXPECT_EQ(result[0], QString());
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(result[k], twelve[k - 1]) << k;
    EXPECT_EQ(args.Arg1, QStringLiteral("w1"));
    EXPECT_EQ(args.Arg6, QStringLiteral("w6"));

    // A limit of 3 also bounds the members: w4 exists, yet Arg4 stays empty.
    CommandLineArgs few;
    EXPECT_EQ(
        GetCommandLine(few, twelve, 3),
        (QStringList{QString(), QStringLiteral("w1"), QStringLiteral("w2"), QStringLiteral("w3")}));
    EXPECT_EQ(few.Arg3, QStringLiteral("w3"));
    EXPECT_EQ(few.Arg4, QString());

    EXPECT_EQ(GetCommandLine(few, {}), QStringList{QString()});
    // An empty argument names nothing and takes no place.
    EXPECT_EQ(GetCommandLine(few, {QString(), QStringLiteral("a")}),
              (QStringList{QString(), QStringLiteral("a")}));
}

TEST(GetCommandLine, FewerWordsLeaveTheLaterMembersAlone)
{
    // Old values show which members are written: two words replace Arg1 and Arg2 only, so a caller
    // who reuses a struct keeps stale later members.
    CommandLineArgs args{QStringLiteral("old1"), QStringLiteral("old2"), QStringLiteral("old3"),
                         QStringLiteral("old4"), QStringLiteral("old5"), QStringLiteral("old6")};
    GetCommandLine(args, {QStringLiteral("new1"), QStringLiteral("new2")});
    EXPECT_EQ(args.Arg1, QStringLiteral("new1"));
    EXPECT_EQ(args.Arg2, QStringLiteral("new2"));
    EXPECT_EQ(args.Arg3, QStringLiteral("old3"));
    EXPECT_EQ(args.Arg6, QStringLiteral("old6"));

    GetCommandLine(args, {});
    EXPECT_EQ(args.Arg1, QStringLiteral("new1"));
}

} // namespace
