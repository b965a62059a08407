#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "components/net/PictureSource.h"

class QNetworkAccessManager;
class QNetworkReply;

// Pictures fetched over http or https. Any other address fails as a load
// error; a redirect may not leave http and https nor go from https to http;
// TLS errors fail the load. The transfer is capped in size and ends when it
// stalls. The bytes go through the same decoder, allow-list and limits as
// files, decoded off the user-interface thread.
class NetworkPictureSource : public QObject, public PictureSource
{
    Q_OBJECT

public:
    static constexpr qint64 DefaultMaxBytes = 64LL << 20;
    static constexpr int DefaultTransferTimeoutMs = 60'000; // without a byte arriving

    explicit NetworkPictureSource(QObject* parent = nullptr);
    ~NetworkPictureSource() override;

    // Smaller limits, for tests.
    void SetLimits(qint64 maxBytes, int transferTimeoutMs);

    void SetStatusHandler(std::function<void(int status)> handler) override;
    void Load(const QString& address) override;
    void Cancel() override;
    QString AsyncLoadSource() const override { return address_; }
    int ReadyState() const override { return transferring_ ? 1 : 0; }
    PictureValue Picture() const override { return picture_; }

private:
    void Report(int status);
    void Finished(QNetworkReply* reply);
    void Decode(QByteArray bytes);

    QNetworkAccessManager* network_;
    QPointer<QNetworkReply> reply_;
    std::function<void(int)> handler_;
    QString address_;
    PictureValue picture_;
    qint64 maxBytes_ = DefaultMaxBytes;
    int timeoutMs_ = DefaultTransferTimeoutMs;
    bool transferring_ = false;
    // Each load has a number; reports of an earlier one are dropped.
    quint64 generation_ = 0;
};
