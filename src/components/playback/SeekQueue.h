#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QMediaPlayer;
typedef struct _GstElement GstElement;

// The seeks of one QMediaPlayer, made one at a time, as players make them,
// and its plays after a pause.
//
// The sound server's stream, paused or flushed and started again, may let
// its clock jump far ahead and keep it there (more often the more often it
// is restarted, as by a drag of the position tracker): from then on nothing
// is heard and, where that clock drives the pipeline, no picture moves
// either, whatever is done with the player. So a seek pauses a playing
// pipeline and gives its sound sink a new stream before it seeks; only one
// seek runs at a time, the latest position asked for meanwhile taking the
// place of any still waiting, and once the last has its picture, play goes
// on. A play after a pause, and a stop, go on the same way from a new
// stream.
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
