#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "fakes/ScriptedMessages.h"

class Skarnel1;

// Saves a picture of one colour into folder for a main-window test to show;
// its path, or an empty string when it could not be written.
QString SavePlainPicture(const QString& folder, const QString& name, QSize size, QColor color);

// Loads and activates the main window as at start-up, with the tips of the
// day turned off so no dialog stands in the way.
void StartMainWindow(Skarnel1& window);

// The main window as the program composes it, made and loaded before each
// test over fresh program and data folders, with scripted message boxes. A
// test shows or activates it itself.
class MainWindowTest : public ::testing::Test
{
protected:
    MainWindowTest();
    ~MainWindowTest() override;

    void SetUp() override;
    void TearDown() override;
    // Runs before the window is made: what it must find when it starts.
    virtual void BeforeWindow() {}
    // Activates the loaded window as at start-up, with the tips turned off.
    void ActivateWindow();

    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    ScriptedMessages messages;
    std::unique_ptr<Skarnel1> window;
};

// The main window shown on the screen with its start-up over, the tips
// of the day turned off.
class ShownMainWindowTest : public MainWindowTest
{
protected:
    void SetUp() override;
};
