#pragma once

#include <QString>
#include <QStringList>

// The program takes one thing from its command line: the path of a file to
// show. The first six arguments are kept here until the first activation
// joins them back into that path.
struct CommandLineArgs
{
    QString Arg1;
    QString Arg2;
    QString Arg3;
    QString Arg4;
    QString Arg5;
    QString Arg6;
};

// words are the program's arguments after its own name, as the shell split
// and unquoted them; each is one word, kept whole. The result holds "" at
// index 0 and word k at index k, for at most MaxArgs words. Words 1 to 6 go
// to Arg1 to Arg6; with fewer words the members after the last one keep
// their values. Empty arguments name nothing and are skipped.
QStringList GetCommandLine(CommandLineArgs& args, const QStringList& words, int MaxArgs = 10);

// Joins Arg1 to Arg6 into the one path in Arg1. A single argument is taken
// exactly as it came; several (an unquoted path typed in a terminal) are
// joined with single blanks. Double quotes around the whole text are
// removed.
void JoinCommandLineArgs(CommandLineArgs& args);
