/*
 * Counts the bytes that running decodes have reserved and makes further ones wait until theirs
 * fit. Acquire and AcquireAlone hand out a Share, whose release returns its bytes through Give and
 * wakes the waiting threads. The counters are guarded by one mutex. A Share points back to its
 * budget, which must therefore outlive it, and a thread that still holds one must not call
 * AcquireAlone on the same budget, or it waits for itself.
 */
#include "components/pictures/DecodeBudget.h"

#include <algorithm>
#include <unistd.h>

#include "components/pictures/PictureDecoder.h"

DecodeBudget::Share::Share(Share&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)),
      shared_(other.shared_)
{}

DecodeBudget::Share& DecodeBudget::Share::operator=(Share&& other) noexcept
{
    // The old grant is returned before the new one is taken over; on self-assignment that would
    // give up the grant being kept.
    if (this != &other) {
        Release();
        budget_ = std::exchange(other.budget_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
        shared_ = other.shared_;
    }
    return *this;
}

void DecodeBudget::Share::Release()
{
    // Clearing the pointer makes a second call, or the destructor after it, do nothing.
    if (budget_)
        budget_->Give(bytes_);
    budget_ = nullptr;
    bytes_ = 0;
}

DecodeBudget::Share DecodeBudget::Acquire(qint64 bytes)
{
    // Every grant counts at least one byte, so inUse_ == 0 really means that nobody holds a share.
    bytes = std::max<qint64>(bytes, 1);
    std::unique_lock lock(mutex_);
    // A picture larger than the budget takes all of it, alone.
    released_.wait(
        lock, [&] { return inUse_ == 0 || (bytes <= capacity_ && inUse_ + bytes <= capacity_); });
    Share share;
    share.budget_ = this;
    share.bytes_ = bytes;
    // Must be read before this grant is added, or it would always be true.
    share.shared_ = inUse_ > 0;
    inUse_ += bytes;
    peak_ = std::max(peak_, inUse_);
    return share;
}

DecodeBudget::Share DecodeBudget::AcquireAlone()
{
    std::unique_lock lock(mutex_);
    released_.wait(lock, [&] { return inUse_ == 0; });
    Share share;
    share.budget_ = this;
    share.bytes_ = std::max<qint64>(capacity_, 1);
    inUse_ += share.bytes_;
    peak_ = std::max(peak_, inUse_);
    return share;
}

void DecodeBudget::Give(qint64 bytes)
{
    {
        const std::lock_guard lock(mutex_);
        inUse_ -= bytes;
    }
    // Waiters want different amounts, so all are woken and each tests its own condition again.
    released_.notify_all();
}

qint64 DecodeBudget::Capacity() const
{
    const std::lock_guard lock(mutex_);
    return capacity_;
}

void DecodeBudget::SetCapacity(qint64 capacity)
{
    {
        const std::lock_guard lock(mutex_);
        capacity_ = std::max<qint64>(capacity, 1);
    }
    released_.notify_all();
}

qint64 DecodeBudget::InUse() const
{
    const std::lock_guard lock(mutex_);
    return inUse_;
}

qint64 DecodeBudget::Peak() const
{
    const std::lock_guard lock(mutex_);
    return peak_;
}

void DecodeBudget::ResetPeak()
{
    const std::lock_guard lock(mutex_);
    // Shares still held count towards the new peak, so it restarts from them and not from zero.
    peak_ = inUse_;
}

DecodeBudget& DecodingMemory()
{
    static DecodeBudget budget([] {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        // With 2 GiB of memory this gives 512 MiB; sysconf reports failure as -1, which leads to
        // the 1 GiB fallback.
        const qint64 quarter = pages > 0 && pageSize > 0 ? qint64(pages) * pageSize / 4 : 0;
        constexpr qint64 kMost = 1LL << 30;
        return quarter > 0 ? std::min(quarter, kMost) : kMost;
    }());
    return budget;
}

DecodeBudget& MagickDecodingMemory()
{
    // What the library may keep in memory and mapped files; past that it
    // would go to disk and then fail.
    static DecodeBudget budget(3 * DecodeLimits::MagickMemoryBytes);
    return budget;
}
