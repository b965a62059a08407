#pragma once

#include <QByteArray>
#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "slideshow/SlideShowRunner.h"

// What the runner window needs of the program around it.
struct SLSRun1Hooks
{
    std::function<void(const QString& toolId, bool enabled)> SetToolEnabled;
    // The files of the folder the Find tab's file list shows, in its order.
    std::function<QStringList()> FolderFiles;
    // CURSLIDESHOW_FILE, the show the Slide Show tab has open.
    std::function<QString()> SlideShowFile;
    // The show as the Slide Show tab has built it, in the file's form; when
    // given, the runner plays it instead of reading SlideShowFile.
    std::function<std::optional<QByteArray>()> ShowAsBuilt;
    // The player the music goes through; without one the music is skipped.
    std::function<std::unique_ptr<SlideMusicPlayer>()> MakeMusic;
    // Replaced by tests; empty ones get the real decoder and clock.
    std::function<std::unique_ptr<SlideDecoder>(const EffectPlan&, QSize)> MakeDecoder;
    std::function<qint64()> Clock;
};

// The full-screen slide-show window "Run Slide Show". It plays the show
// file the Slide Show tab has open (RunSlideShowFile), every picture of the
// Find tab's folder (RunSlideShowOnFolder), or a show file the user picks,
// on the show's background colour alone (no colour scheme). The three
// slide-show tools are disabled for as long as it exists.
class SLSRun1 : public QDialog
{
    Q_OBJECT

public:
    explicit SLSRun1(SLSRun1Hooks hooks, QWidget* parent = nullptr);
    ~SLSRun1() override;

    // Loads the show the hand-over flags name. False when there is nothing
    // to run: the open dialog was cancelled, or the file could not be read
    // (its error has been shown).
    bool Form_Load();
    // Starts the show; the window closes itself when it ends.
    void Form_Activate();
    // Stops the music and enables the tools again; runs once, on any way out.
    void Form_Unload();

    // Form_Load, then the show full screen on the parent's screen, modal.
    static void Run(SLSRun1Hooks hooks, QWidget* parent);

    QString ShowFilePath;
    SlideShowRunner* Runner() const { return runner_.get(); }
    // The key handling of the show, by character code (27 for Esc).
    void HandleShowKey(int keyAscii);

    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool OpenSlideShowFile();
    bool ReadShow();
    bool ReadBuiltShow();
    void EnableTools(bool enabled);

    SLSRun1Hooks hooks_;
    RunnerShow show_;
    std::unique_ptr<SlideMusicPlayer> music_;
    std::unique_ptr<SlideDecoder> decoder_;
    std::unique_ptr<SlideShowRunner> runner_;
    bool firstActivation_ = true;
    bool unloaded_ = false;
};
