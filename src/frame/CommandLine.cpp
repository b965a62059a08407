/*
 * Stores the shell's words in six numbered members and later folds them back into one path, with
 * ArgMember mapping a number from 1 to 6 to its member for both steps.
 */
#include "frame/CommandLine.h"

#include <algorithm>

namespace {

QString* ArgMember(CommandLineArgs& args, int k)
{
    switch (k) {
    case 1:
        return &args.Arg1;
    case 2:
        return &args.Arg2;
    case 3:
        return &args.Arg3;
    case 4:
        return &args.Arg4;
    case 5:
        return &args.Arg5;
    case 6:
        return &args.Arg6;
    default:
        return nullptr;
    }
}

} // namespace

QStringList GetCommandLine(CommandLineArgs& args, const QStringList& words, int MaxArgs)
{
    const int limit = std::max(MaxArgs, 0);
    QStringList result{QString()};
    for (const QString& word : words) {
        if (word.isEmpty())
            continue;
        if (result.size() - 1 >= limit)
            break;
        result << word;
    }
    for (int k = 1; k < result.size(); ++k) {
        QString* member = ArgMember(args, k);
        if (member == nullptr)
            break;
        *member = result[k];
    }
    return result;
}

void JoinCommandLineArgs(CommandLineArgs& args)
{
    QStringList parts;
    for (int k = 1; k <= 6; ++k) {
        const QString& part = *ArgMember(args, k);
        if (!part.isEmpty())
            parts << part;
    }
    QString joined = parts.join(QLatin1Char(' '));
    // More than two characters are required, so a lone quote, which both starts and ends the text,
    // stays as it is.
    if (joined.size() > 2 && joined.startsWith(QLatin1Char('"')) &&
        joined.endsWith(QLatin1Char('"')))
        joined = joined.mid(1, joined.size() - 2);
    // Arg2 to Arg6 keep their values, so join once per filling: a second call would turn "a b"
    // into "a b b".
    args.Arg1 = joined;
}
