#pragma once

#include <QString>
#include <functional>

#include "components/pictures/ImagingEngine.h"

// Where the picture view's pictures by address come from. A load reports
// its progress through the status callback, always later, through the
// event loop, never from inside Load:
//   1 the transfer started, 4 the picture is decoded (Picture() holds it),
//   0 a network or server failure, 3 bytes that are not a picture.
// A new Load or Cancel ends the running load, which then reports nothing.
class PictureSource
{
public:
    virtual ~PictureSource() = default;

    virtual void SetStatusHandler(std::function<void(int status)> handler) = 0;
    virtual void Load(const QString& address) = 0;
    virtual void Cancel() = 0;
    // The address of the last load.
    virtual QString AsyncLoadSource() const = 0;
    // 1 exactly while data is being transferred, else 0.
    virtual int ReadyState() const = 0;
    // The decoded picture, after status 4.
    virtual PictureValue Picture() const = 0;
};
