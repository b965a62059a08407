#pragma once

#include <QImage>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "slideshow/SlideShowRunner.h"

// Doubles for the slide-show runner's parts: a player that records what it
// is told, a decoder the test completes by hand, and a clock it moves.

class FakeSlideMusic final : public SlideMusicPlayer
{
public:
    enum class Mode { Closed, Playing, Paused, Stopped };

    std::optional<AppError> Play(const QString& path) override
    {
        Log << QStringLiteral("play ") + path;
        if (Failing.contains(path))
            return AppError{53, QStringLiteral("File not found")};
        State = Mode::Playing;
        return std::nullopt;
    }
    void Pause() override
    {
        Log << QStringLiteral("pause");
        if (State == Mode::Playing)
            State = Mode::Paused;
    }
    void Resume() override
    {
        Log << QStringLiteral("resume");
        State = Mode::Playing;
    }
    void Stop() override
    {
        if (State == Mode::Playing || State == Mode::Paused)
            Log << QStringLiteral("stop");
        State = Mode::Stopped;
    }
    bool IsPlaying() const override { return State == Mode::Playing; }
    bool IsStopped() const override { return State == Mode::Closed || State == Mode::Stopped; }

    // The file playing comes to its end.
    void End() { State = Mode::Stopped; }

    Mode State = Mode::Closed;
    QStringList Log;
    QStringList Failing; // paths that cannot start
};

class FakeSlideDecoder final : public SlideDecoder
{
public:
    struct Request
    {
        int Index;
        QString Path;
        Done Callback;
    };

    void Decode(int index, const QString& path, Done done) override
    {
        Pending.append({index, path, std::move(done)});
        Asked << index;
        MostPending = std::max(MostPending, static_cast<int>(Pending.size()));
    }
    void CancelAll() override { Pending.clear(); }

    // Delivers the oldest request: a slide of one colour, or an error.
    bool CompleteNext(QColor color = Qt::white, int error = 0)
    {
        if (Pending.isEmpty())
            return false;
        const Request request = Pending.takeFirst();
        QImage slide;
        if (error == 0) {
            slide = QImage(SlideSize, QImage::Format_RGB32);
            slide.fill(color);
        }
        request.Callback(request.Index, slide, error);
        return true;
    }
    void CompleteAll(QColor color = Qt::white)
    {
        while (CompleteNext(color)) {
        }
    }

    QSize SlideSize{32, 18};
    QList<Request> Pending;
    QList<int> Asked;
    int MostPending = 0;
};

struct FakeClock
{
    qint64 Now = 1000;
    std::function<qint64()> Function()
    {
        return [this] { return Now; };
    }
};
