// The scanner the program holds from its start, made on its first call.

#include <gtest/gtest.h>
#include <memory>

#include "components/devices/Scanner.h"
#include "fakes/FakeScanner.h"

TEST(ScannerOnFirstUseTest, TheScannerIsMadeByItsFirstCallAndOnlyOnce)
{
    int made = 0;
    FakeScanner* fake = nullptr;
    ScannerOnFirstUse scanner([&] {
        ++made;
        auto one = std::make_unique<FakeScanner>();
        fake = one.get();
        return one;
    });
    // Nothing runs to be cancelled, and nothing is made for it.
    scanner.Cancel();
    EXPECT_FALSE(scanner.Made());
    EXPECT_EQ(made, 0);

    int code = -1;
    QList<ScannerDevice> devices;
    scanner.ListDevices([&](int c, QList<ScannerDevice> d) {
        code = c;
        devices = std::move(d);
    });
    ASSERT_TRUE(scanner.Made());
    EXPECT_EQ(code, 0);
    EXPECT_EQ(devices.size(), 2);
    scanner.ReadOptions(QStringLiteral("fake:0"), [](int, ScanOptions) {});
    scanner.Cancel();
    EXPECT_EQ(made, 1);
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->Calls, (QStringList{QStringLiteral("list"), QStringLiteral("options fake:0")}));
}
