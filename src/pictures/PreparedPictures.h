#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "components/pictures/ImagingEngine.h"

// Pictures read ahead off the user-interface thread: the neighbours of the
// picture shown in the list of viewed pictures, decoded while the user looks
// at it, so that a step to one of them shows at once.
//
// A step comes first. Reads ahead run two at a time, in the order asked
// for; one under way for the picture a step asks for is waited for, never
// started again; one not begun is read at once by the step itself; one for
// a picture that is no longer wanted is abandoned where it stands. A read
// abandoned may take a while to stop (a JPEG decoder runs on to the last
// row): it no longer counts among the two, so the pictures still wanted
// never wait for it. The picture a step showed is kept too: the step back
// to it reads nothing (its pixels are shared with the view while it
// shows). A step need not wait on its thread: it asks for its picture
// first (Prepare with forStep) and is told when the read has ended
// (SetOnRead).
//
// Decodes keep to the decoding memory budget; a picture larger than a
// quarter of the budget is not kept, and what is kept never takes more
// than half of it, except the picture a step waits for. Kept pictures hold
// no share of the budget: other decodes never wait for the user to step. A
// file changed on disk since it was read is read again. A read that failed
// gives its error to the step without reading again.
class PreparedPictures
{
public:
    // Reads the first page of path into `into` (and its page number into
    // page), giving an ImagingError code, as LoadPictureFile does; keepGoing,
    // asked now and then, turning false abandons the read. Called on any
    // thread.
    using Reader = std::function<int(const QString& path, PictureValue& into, int& page,
                                     bool openedByUser, const std::function<bool()>& keepGoing)>;

    PreparedPictures();
    ~PreparedPictures();
    PreparedPictures(const PreparedPictures&) = delete;
    PreparedPictures& operator=(const PreparedPictures&) = delete;

    // Off: nothing is prepared or kept, and every Load reads its file.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

    // Replaces the file reader (LoadPictureFile by default); set before the
    // first Prepare or Load.
    void SetReader(Reader reader);
    // Called on a reading thread whenever a read ahead still wanted has
    // ended, with its file. Once emptied it is never called again.
    void SetOnRead(std::function<void(const QString& path)> onRead);

    // The first page of path for a step to it: the picture prepared or kept
    // (waiting for a read under way), else read now. Returns the ImagingError
    // code; `into` and page change only on success.
    int Load(const QString& path, PictureValue& into, int& page, bool openedByUser);

    // Whether Load of path would neither read nor wait: the picture kept
    // or read ahead, or a read ahead that failed.
    bool Ready(const QString& path) const;

    // Prepares the first page of each of these files, in this order; the
    // pictures of other files are dropped and their reads abandoned. With
    // forStep a step waits for the first: it is kept whatever its size.
    void Prepare(const QStringList& paths, bool forStep = false);

    // Drops everything prepared or kept, freeing its memory.
    void Clear();

    // For tests and benchmarks: waits until no read ahead is under way or
    // waiting to begin.
    void WaitForAll();
    // The files prepared or kept for a step, in the order last asked for.
    QStringList PreparedPaths() const;
    // Steps served without reading their file.
    int Hits() const { return hits_; }
    // Whether a Load waits for a read ahead under way.
    bool StepWaiting() const { return stepWaiting_; }

    struct Entry;

private:
    void Work();
    // Wakes the workers after a change of what is wanted, adding workers
    // where all are held by reads abandoned. Called with mutex_ held.
    void Wake();
    bool Usable(const Entry& entry) const;

    Reader reader_;
    std::function<void(const QString&)> onRead_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    QList<std::shared_ptr<Entry>> entries_;
    // The picture the last step showed.
    std::shared_ptr<Entry> shown_;
    bool stopping_ = false;
    int reading_ = 0; // reads under way, some maybe for entries dropped
    int idle_ = 0;    // workers waiting for a read to begin
    bool enabled_ = true;
    int hits_ = 0;
    std::atomic<bool> stepWaiting_ = false;
    std::vector<std::thread> workers_;
};
