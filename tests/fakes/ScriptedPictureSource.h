#pragma once

#include <QStringList>
#include <functional>

#include "components/net/PictureSource.h"

// A picture source the test drives: it records the loads and reports the
// statuses the test sends, with the picture the test sets.
class ScriptedPictureSource final : public PictureSource
{
public:
    void SetStatusHandler(std::function<void(int)> handler) override
    {
        handler_ = std::move(handler);
    }
    void Load(const QString& address) override
    {
        Loads << address;
        address_ = address;
        Ready = 0;
    }
    void Cancel() override
    {
        ++Cancels;
        Ready = 0;
    }
    QString AsyncLoadSource() const override { return address_; }
    int ReadyState() const override { return Ready; }
    PictureValue Picture() const override { return Result; }

    // Reports a status as the event loop would.
    void Report(int status)
    {
        Ready = status == 1 ? 1 : 0;
        if (handler_)
            handler_(status);
    }

    QStringList Loads;
    int Cancels = 0;
    int Ready = 0;
    PictureValue Result;

private:
    std::function<void(int)> handler_;
    QString address_;
};
