#pragma once

#include <QString>
#include <atomic>

typedef struct _CdIo CdIo_t;

// One opened disc (a drive or a .cue image), closed when the handle goes;
// Problem says why one did not open. OpenCount says how many are open in the program, so that a
// test can see that a stop released its disc.
class CdDiscHandle
{
public:
    CdDiscHandle(const QString& device, bool image);
    ~CdDiscHandle();
    CdDiscHandle(const CdDiscHandle&) = delete;
    CdDiscHandle& operator=(const CdDiscHandle&) = delete;

    CdIo_t* Get() const { return cdio_; }
    bool IsImage() const { return image_; }
    // Empty when the disc is open.
    QString Problem() const;
    static int OpenCount() { return openCount_.load(); }

private:
    CdIo_t* cdio_ = nullptr;
    bool image_ = false;
    static std::atomic<int> openCount_;
};
