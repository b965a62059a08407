#pragma once

#include <QtGlobal>
#include <condition_variable>
#include <mutex>

// The memory that decoding may take at once, shared by every thread that
// decodes (thumbnails, the picture shown, pictures read ahead). A decode
// asks for its estimate before it allocates and waits while the budget is
// taken; a picture larger than the whole budget waits until nothing else
// holds any and then decodes alone. Thread-safe.
class DecodeBudget
{
public:
    explicit DecodeBudget(qint64 capacity) : capacity_(capacity) {}
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // What a decode holds until it is destroyed.
    class Share
    {
    public:
        Share() = default;
        Share(Share&& other) noexcept;
        Share& operator=(Share&& other) noexcept;
        ~Share() { Release(); }
        void Release();
        // Whether others held some of the budget when this was granted.
        bool Shared() const { return shared_; }

    private:
        friend class DecodeBudget;
        DecodeBudget* budget_ = nullptr;
        qint64 bytes_ = 0;
        bool shared_ = false;
    };

    // Waits for bytes (at least 1) and grants them.
    Share Acquire(qint64 bytes);
    // Waits until nothing else holds any of the budget, then holds all of
    // it.
    Share AcquireAlone();

    qint64 Capacity() const;
    void SetCapacity(qint64 capacity);
    qint64 InUse() const;
    // The most ever granted at once since the last reset.
    qint64 Peak() const;
    void ResetPeak();

private:
    void Give(qint64 bytes);

    mutable std::mutex mutex_;
    std::condition_variable released_;
    qint64 capacity_;
    qint64 inUse_ = 0;
    qint64 peak_ = 0;
};

// The budget of all decoding in this process: a quarter of the memory, at
// most 1 GiB.
DecodeBudget& DecodingMemory();

// The image library keeps one set of resource limits for the whole
// process, so its decodes also share this smaller budget: side by side they
// stay within its limits, and none fails for the others.
DecodeBudget& MagickDecodingMemory();
