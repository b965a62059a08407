#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <future>
#include <memory>

#include "components/pictures/ImagingEngine.h"

// Pictures read ahead off the user-interface thread: the neighbours of the
// picture shown in the list of viewed pictures, decoded while the user looks
// at it, so that a step to one of them shows at once. Decodes keep to the
// decoding memory budget; a picture larger than a quarter of the budget is
// not kept, so the two kept never take more than half of it. They hold no
// share of the budget while kept: other decodes never wait for the user to
// step. A file changed on disk since it was prepared is read again by the
// caller.
class PreparedPictures
{
public:
    PreparedPictures();
    ~PreparedPictures();
    PreparedPictures(const PreparedPictures&) = delete;
    PreparedPictures& operator=(const PreparedPictures&) = delete;

    // Off: nothing is prepared and Take always misses.
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

    // Prepares the first page of each of these files; prepared pictures of
    // other files are dropped.
    void Prepare(const QStringList& paths);

    // The prepared first page of path, waiting for a decode under way; false
    // when it was not prepared, its decode failed, or the file changed since
    // (then it is dropped).
    bool Take(const QString& path, PictureValue& into, int& page);

    // Drops everything prepared, freeing its memory.
    void Clear();

    // For tests and benchmarks: waits until every decode under way is done.
    void WaitForAll();
    QStringList PreparedPaths() const;
    int Hits() const { return hits_; }

    struct Result;

private:
    struct Entry
    {
        QString Path;
        std::shared_future<std::shared_ptr<Result>> Decoded;
    };

    QThreadPool pool_;
    QList<Entry> entries_;
    bool enabled_ = true;
    int hits_ = 0;
};
