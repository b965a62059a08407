#pragma once

#include <QImage>

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

// Helpers the pixel operations share: splitting rows between the cores, and
// mapping every colour channel through a table.

// A value for each 8-bit channel value.
using ChannelTable = std::array<uchar, 256>;

// Runs rows(first, last) over [0, count), split between the cores when the
// work (`pixels`) is large enough to gain from it.
template <typename Rows> void ForRows(int count, qint64 pixels, const Rows& rows)
{
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int parts = pixels < 1'000'000 ? 1 : std::min(cores, count);
    if (parts <= 1) {
        rows(0, count);
        return;
    }
    std::vector<std::thread> threads;
    threads.reserve(parts - 1);
    const int step = (count + parts - 1) / parts;
    for (int first = step; first < count; first += step)
        threads.emplace_back(
            [&rows, first, step, count] { rows(first, std::min(count, first + step)); });
    rows(0, std::min(count, step));
    for (std::thread& thread : threads)
        thread.join();
}

// Every colour channel of the picture through the table, alpha untouched,
// in the picture's own format (a palette picture through its palette).
// Returns 0, 20002 for a null picture or NotEnoughMemory.
int ApplyChannelTable(QImage& image, const ChannelTable& table);
