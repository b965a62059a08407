// C libraries opened by file name on first use.

#include <QString>
#include <gtest/gtest.h>

#include "shared/CLibrary.h"

// A failed open and a missing function both have to show up in Usable and Problem, so the rows
// cover one success and one failure of each kind.
TEST(CLibraryTest, AFailureNamesTheLibraryAndWhatIsMissingAndLeavesPointersNull)
{
    struct Case
    {
        const char* File;
        const char* Function;
        bool Usable;
        QString Named; // what the problem names besides the file
    };
    const Case cases[] = {
        {"libc.so.6", "strlen", true, {}},
        {"libc.so.6", "no_such_function_here", false, QStringLiteral("no_such_function_here")},
        {"libnone-such.so.7", "strlen", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File + std::string(" ") + c.Function);
        CLibrary library(c.File);
        // Starts null, so the failing rows can show that Resolve stored nothing in it.
        size_t (*function)(const char*) = nullptr;
        library.Resolve(function, c.Function);
        EXPECT_EQ(library.Usable(), c.Usable);
        if (c.Usable) {
            // Asserted rather than expected, because the next line calls through the pointer.
            ASSERT_NE(function, nullptr);
            EXPECT_EQ(function("four"), 4u);
            EXPECT_TRUE(library.Problem().isEmpty());
        } else {
            EXPECT_EQ(function, nullptr);
            EXPECT_TRUE(library.Problem().contains(QLatin1String(c.File)))
                << library.Problem().toStdString();
            // The row for the missing library leaves Named empty, which makes this check pass by
            // itself; there the file name is what counts.
            EXPECT_TRUE(library.Problem().contains(c.Named));
        }
    }
}
