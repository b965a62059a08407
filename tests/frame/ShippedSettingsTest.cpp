#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "fakes/ScriptedMessages.h"
#include "frame/ColorsFile.h"
#include "frame/OptionsFile.h"
#include "frame/ProgramFolder.h"
#include "shared/TextFiles.h"
#include "support/FileTestHelpers.h"

namespace {

QString Shipped(const char* name)
{
    return QDir(QStringLiteral(LUMIVEX_SHIPPED_SETTINGS)).filePath(QString::fromLatin1(name));
}

} // namespace

// A new installation starts from the shipped settings files: they are the
// defaults exactly as the program writes them (no remembered folder yet),
// and they read without a message, so the first start opens straight into
// the window.
TEST(ShippedSettings, AreTheDefaultsAsTheProgramWritesThemAndReadSilently)
{
    ScriptedMessages messages;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    OptionsRecord options;
    SetDefaultOptions(options, QString());
    const QString optionsPath = dir.filePath(QStringLiteral("Options.INI"));
    ASSERT_TRUE(SaveOptions(options, optionsPath));
    EXPECT_EQ(ReadBack(Shipped("Options.INI")), ReadBack(optionsPath));

    ColorScheme scheme;
    SetDefaultColors(scheme);
    const QString colorsPath = dir.filePath(QStringLiteral("Colors.INI"));
    ASSERT_TRUE(SaveColors(scheme, colorsPath));
    EXPECT_EQ(ReadBack(Shipped("Colors.INI")), ReadBack(colorsPath));

    // The folder left empty stands for the default, the program folder.
    OptionsRecord read;
    SetDefaultOptions(read, QStringLiteral("/opt/lumivex"));
    ReadOptionsFile(read, Shipped("Options.INI"));
    OptionsRecord defaults;
    SetDefaultOptions(defaults, QStringLiteral("/opt/lumivex"));
    EXPECT_EQ(read, defaults);
    ColorScheme readScheme;
    SetDefaultColors(readScheme);
    ReadColorsFile(readScheme, Shipped("Colors.INI"));
    EXPECT_EQ(readScheme, scheme);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// An installation into a read-only folder copies the settings files to the
// user's folder with the rest, and never over the user's own.
TEST(ShippedSettings, AreCopiedToTheUsersFolderOnlyWhereMissing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString user = dir.filePath(QStringLiteral("user"));
    ASSERT_TRUE(QDir().mkpath(user));
    ASSERT_FALSE(WriteFileAtomically(QDir(user).filePath(QStringLiteral("Colors.INI")), "mine"));

    EXPECT_TRUE(CopyShippedFiles(QStringLiteral(LUMIVEX_SHIPPED_SETTINGS), user));
    EXPECT_EQ(ReadBack(QDir(user).filePath(QStringLiteral("Options.INI"))),
              ReadBack(Shipped("Options.INI")));
    EXPECT_EQ(ReadBack(QDir(user).filePath(QStringLiteral("Colors.INI"))), QByteArray("mine"));
}
