/*
 * Plays a slide show in a full-screen modal dialog. Run builds the window, and Form_Load chooses
 * the show from the flags in the shared state and creates the music player, the decoder and the
 * runner that uses both. The first showEvent then queues Form_Activate, which starts the runner.
 * From there the runner's signals drive the window: a new frame repaints it, and the end of the
 * show closes it. However the window ends, Form_Unload takes the parts down once and enables the
 * tools again.
 */
#include "slideshow/SLSRun1.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "components/dialogs/FileDialogs.h"
#include "shared/Messages.h"
#include "shared/SharedState.h"

namespace {

const char* const kSlideShowTools[] = {"ID_mnuRunSlideShow", "ID_mnuCreateSlideShow",
                                       "ID_mnuRunSlideShowonCurrentFolder"};

// Plays nothing: every file counts as started and over at once. Stands in
// when no player is given (MakeMusic).
class SilentSlideMusic final : public SlideMusicPlayer
{
public:
    std::optional<AppError> Play(const QString&) override { return std::nullopt; }
    void Pause() override {}
    void Resume() override {}
    void Stop() override {}
    bool IsPlaying() const override { return false; }
    bool IsStopped() const override { return true; }
};

// Gives the character code HandleShowKey takes: 27 for Esc, the code of a single ASCII character,
// else 0, as for an arrow key. Case follows the typed text, so e gives 101 and Shift+E gives 69.
int KeyAscii(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return 27;
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).unicode() < 128)
        return text.at(0).unicode();
    return 0;
}

} // namespace

SLSRun1::SLSRun1(SLSRun1Hooks hooks, QWidget* parent) : QDialog(parent), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("SLSRun1"));
    setWindowTitle(QStringLiteral("Run Slide Show"));
    setModal(true);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers the whole window in both of its branches, so Qt need not erase it before
    // each frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!hooks_.Clock) {
        // The timer is shared because the function holding it is copied into the runner's parts;
        // the copies then count from the same start.
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        hooks_.Clock = [clock] { return clock->elapsed(); };
    }
    EnableTools(false);
}

SLSRun1::~SLSRun1()
{
    // Needed when Form_Load fails: exec never runs then, and the tools would stay disabled.
    Form_Unload();
}

void SLSRun1::EnableTools(bool enabled)
{
    if (!hooks_.SetToolEnabled)
        return;
    for (const char* id : kSlideShowTools)
        hooks_.SetToolEnabled(QString::fromLatin1(id), enabled);
}

bool SLSRun1::Form_Load()
{
    ShowFilePath.clear();
    const SharedState& state = State();
    bool ready = false;
    // The file flag wins if both flags are set; with neither, the user is asked for a file.
    if (state.RunSlideShowFile) {
        ShowFilePath = hooks_.SlideShowFile ? hooks_.SlideShowFile() : QString();
        ready = hooks_.ShowAsBuilt ? ReadBuiltShow() : ReadShow();
    } else if (state.RunSlideShowOnFolder) {
        show_ = RunnerShow::FromFolder(hooks_.FolderFiles ? hooks_.FolderFiles() : QStringList());
        ready = true;
    } else {
        ready = OpenSlideShowFile();
    }
    if (!ready)
        return false;

    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    // The area sets the size of the decoder and the runner as well, so it must be known before
    // they are made.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    setGeometry(area);

    music_ = hooks_.MakeMusic ? hooks_.MakeMusic() : nullptr;
    if (!music_)
        music_ = std::make_unique<SilentSlideMusic>();
    const EffectPlan plan = BuildEffectPlan(show_.Settings, show_.FrameSet);
    decoder_ = hooks_.MakeDecoder ? hooks_.MakeDecoder(plan, area.size())
                                  : MakeThreadedSlideDecoder(plan, area.size());
    SlideShowRunner::Parts parts;
    // The runner gets bare pointers while the window keeps ownership, so player and decoder must
    // outlive it.
    parts.Decoder = decoder_.get();
    parts.Music = music_.get();
    parts.Clock = hooks_.Clock;
    parts.Screen = area.size();
    runner_ = std::make_unique<SlideShowRunner>(show_, parts);
    connect(runner_.get(), &SlideShowRunner::frameChanged, this, [this] { update(); });
    // Queued because accept leads through done to Form_Unload, which destroys the runner; a direct
    // call would do so while it is still emitting.
    connect(
        runner_.get(), &SlideShowRunner::finished, this, [this] { accept(); },
        Qt::QueuedConnection);

    // The show's background is the window's only colour.
    QPalette palette;
    palette.setColor(QPalette::Window, plan.Background);
    setPalette(palette);
    setAutoFillBackground(true);
    return true;
}

bool SLSRun1::OpenSlideShowFile()
{
    OpenFileRequest request;
    request.Title = QStringLiteral("Open File to Run Slide Show");
    request.Folder = State().ProgramFolder;
    request.FileName = ShowFilePath;
    request.DefaultSuffix = QStringLiteral("SLS");
    request.FilterName = QStringLiteral("Slide Show File");
    request.Patterns = {QStringLiteral("*.SLS")};
    const std::optional<QString> chosen = FileDialogs().GetOpenFileName(request);
    if (!chosen)
        return false;
    ShowFilePath = *chosen;
    return ReadShow();
}

bool SLSRun1::ReadShow()
{
    SlideShowFileContents file;
    // A result that holds a value is an error; show_ is replaced only after a good read.
    if (const SlideShowReadResult error = ReadSlideShowFile(ShowFilePath, file)) {
        ShowMessage(QStringLiteral("Error - %1 - ").arg(error->Number) + error->Description +
                    QStringLiteral(" - ") + ShowFilePath);
        return false;
    }
    show_ = RunnerShow::FromFile(file);
    return true;
}

bool SLSRun1::ReadBuiltShow()
{
    const std::optional<QByteArray> bytes = hooks_.ShowAsBuilt();
    if (!bytes)
        return false;
    SlideShowFileContents file;
    if (const SlideShowReadResult error = ParseSlideShowFile(*bytes, file)) {
        ShowMessage(QStringLiteral("Error - %1 - ").arg(error->Number) + error->Description);
        return false;
    }
    show_ = RunnerShow::FromFile(file);
    return true;
}

void SLSRun1::Form_Activate()
{
    // Showing the window again must not start the show a second time.
    if (!firstActivation_ || !runner_)
        return;
    firstActivation_ = false;
    activateWindow();
    setFocus();
    runner_->Start();
}

void SLSRun1::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    // The runner goes first, cut off from the window, because it still points to the player and
    // the decoder released below.
    if (runner_)
        runner_->disconnect(this);
    runner_.reset();
    if (music_)
        music_->Stop();
    decoder_.reset();
    EnableTools(true);
}

void SLSRun1::Run(SLSRun1Hooks hooks, QWidget* parent)
{
    SLSRun1 window(std::move(hooks), parent);
    if (!window.Form_Load())
        return;
    window.setWindowState(Qt::WindowFullScreen);
    window.exec();
}

void SLSRun1::HandleShowKey(int keyAscii)
{
    if (runner_)
        runner_->HandleShowKey(keyAscii);
}

void SLSRun1::done(int result)
{
    // Unloading before the dialog ends means the tools are back when exec returns.
    Form_Unload();
    QDialog::done(result);
}

void SLSRun1::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (runner_ && !runner_->Screen().isNull())
        painter.drawImage(rect(), runner_->Screen());
    else
        painter.fillRect(rect(), palette().color(QPalette::Window));
}

void SLSRun1::keyPressEvent(QKeyEvent* event)
{
    // Every key belongs to the show; Esc does not close the window by
    // itself but stops the show like E and #.
    HandleShowKey(KeyAscii(event));
    event->accept();
}

void SLSRun1::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The zero timer lets the show event finish before the show starts, and is dropped if the
    // window is gone by then.
    if (firstActivation_)
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void SLSRun1::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QDialog::closeEvent(event);
}
