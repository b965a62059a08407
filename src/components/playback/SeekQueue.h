#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QMediaPlayer;
typedef struct _GstElement GstElement;

// The seeks of one QMediaPlayer, made one at a time, as players make them.
//
// Each seek that flushes a playing pipeline stops and restarts the sound
// server's stream. Restarted many times within moments (a drag of the
// position tracker, clicks in a row), the stream's clock may jump far ahead
// and stay there: from then on nothing is heard and, where that clock
// drives the pipeline, no picture moves either, whatever is done with the
// player. So a seek made while playing pauses the pipeline first, only one
// seek runs at a time and the latest position asked for meanwhile takes the
// place of any still waiting; once the last has shown its picture, play goes
// on. The stream is stopped and restarted once for the whole series.
class SeekQueue : public QObject
{
public:
    // pipeline is player's own (its reference is taken over); with none the
    // queue seeks at once, as the player does.
    SeekQueue(QMediaPlayer* player, GstElement* pipeline, QObject* parent = nullptr);
    ~SeekQueue() override;
    SeekQueue(const SeekQueue&) = delete;
    SeekQueue& operator=(const SeekQueue&) = delete;

    // In milliseconds.
    void Seek(qint64 ms);
    // Play and Pause given while seeks run take effect once they are done;
    // Stop drops the seeks still waiting.
    void Play();
    void Pause();
    void Stop();
    // Drops every seek, as a new source is set.
    void Reset();

    // While seeks made during play run: the player counts as playing, and
    // its pauses and plays meanwhile are the queue's own.
    bool ResumesPlay() const { return resume_; }
    // A seek runs or waits.
    bool Busy() const { return running_; }

    // Told each position sought, in milliseconds.
    std::function<void(qint64)> Moved;

private:
    void StartNext();
    // Seeks the paused pipeline with a new stream to the sound server.
    void SeekRenewed(qint64 ms);
    void CheckDone();

    QMediaPlayer* player_;
    GstElement* pipeline_;
    QTimer poll_;
    qint64 waiting_ = -1; // the position asked for last, not yet sought
    bool running_ = false;
    bool resume_ = false;
    int polls_ = 0;
};

// Notes a pipeline as elements join it, on the thread that adds them.
void NotePipelineBuilt(GstElement* pipeline);
// The pipeline noted last on the calling thread, with a new reference, or
// null: taken right after a QMediaPlayer is made, its own.
GstElement* TakeNewestPipeline();
