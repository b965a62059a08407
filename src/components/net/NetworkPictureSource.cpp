/*
 * Fetches one picture at a time from a web address and decodes it on a pool thread. Load cancels
 * whatever is running, starts the transfer and hooks its checks to the reply; Finished hands the
 * complete body to Decode, whose watcher brings the result back to this object's thread.
 * generation_ ties these steps together: Cancel raises it, and a report or decode result that
 * carries an older number is dropped.
 */
#include "components/net/NetworkPictureSource.h"

#include <QFutureWatcher>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QtConcurrent>

#include "components/pictures/PictureDecoder.h"

namespace {

bool IsWebScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1StringView("http") || scheme == QLatin1StringView("https");
}

} // namespace

NetworkPictureSource::NetworkPictureSource(QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this))
{
    // Every redirect is checked here: http and https only, never down.
    network_->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

NetworkPictureSource::~NetworkPictureSource()
{
    Cancel();
}

void NetworkPictureSource::SetLimits(qint64 maxBytes, int transferTimeoutMs)
{
    maxBytes_ = maxBytes;
    timeoutMs_ = transferTimeoutMs;
}

void NetworkPictureSource::SetStatusHandler(std::function<void(int)> handler)
{
    handler_ = std::move(handler);
}

void NetworkPictureSource::Report(int status)
{
    // Always through the event loop, and only for the load that is current.
    const quint64 generation = generation_;
    QMetaObject::invokeMethod(
        this,
        [this, generation, status] {
            if (generation == generation_ && handler_)
                handler_(status);
        },
        Qt::QueuedConnection);
}

void NetworkPictureSource::Cancel()
{
    // A decode already running is not stopped; the new number only makes its result ignored.
    ++generation_;
    transferring_ = false;
    if (reply_) {
        QNetworkReply* reply = reply_;
        // abort() can emit finished at once, so the reply is forgotten and disconnected first;
        // otherwise Finished would run from inside Cancel.
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void NetworkPictureSource::Load(const QString& address)
{
    Cancel();
    address_ = address;
    // Picture() is empty from here until status 4, also when the new load fails.
    picture_.Clear();
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || !IsWebScheme(url) || url.host().isEmpty()) {
        Report(0);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs_);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = network_->get(request);
    reply_ = reply;
    transferring_ = true;
    Report(1);

    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& target) {
        // Going from http to https is allowed, the reverse is not. The reply follows a redirect
        // only after redirectAllowed; the abort ends in Finished, which reports 0.
        const bool downgrade = reply->url().scheme().toLower() == QLatin1StringView("https") &&
                               target.scheme().toLower() != QLatin1StringView("https");
        if (IsWebScheme(target) && !downgrade)
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Refuses an oversized body before it is fetched; a length equal to the limit passes.
        if (length.isValid() && length.toLongLong() > maxBytes_)
            reply->abort();
    });
    // Catches a body that announced no length, or a wrong one, while it arrives.
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
        if (received > maxBytes_)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { Finished(reply); });
}

void NetworkPictureSource::Finished(QNetworkReply* reply)
{
    reply->deleteLater();
    // Only the reply of the current load may change the state below.
    if (reply != reply_)
        return;
    reply_ = nullptr;
    transferring_ = false;
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A missing status attribute converts to 0 and counts as a failure, as does a redirect answer
    // that was not followed.
    if (reply->error() != QNetworkReply::NoError || httpStatus >= 300 || httpStatus == 0) {
        Report(0);
        return;
    }
    QByteArray bytes = reply->readAll();
    if (bytes.size() > maxBytes_) {
        Report(0);
        return;
    }
    Decode(std::move(bytes));
}

// A path ending in /a/cat.png?size=2 gives the name cat.png, without the query. The address asked
// for counts here, not the target of a redirect.
void NetworkPictureSource::Decode(QByteArray bytes)
{
    // The name gives the decoder only an extension, from the address's path.
    const QString name = QUrl(address_.trimmed()).fileName();
    const quint64 generation = generation_;
    auto* watcher = new QFutureWatcher<DecodedPicture>(this);
    connect(watcher, &QFutureWatcher<DecodedPicture>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation != generation_)
            return;
        const DecodedPicture decoded = watcher->result();
        if (!decoded.Ok() || decoded.Image.isNull()) {
            Report(3);
            return;
        }
        picture_ = PictureValue::FromImage(decoded.Image);
        picture_.BitsPerPixel = decoded.BitsPerPixel;
        picture_.DotsPerInch = decoded.DotsPerInch;
        picture_.SourceFormat = PictureFormatName(decoded.Format);
        picture_.FilePageCount = decoded.PageCount;
        Report(4);
    });
    // The task owns the bytes and the name and never touches this object, so it can finish after
    // the object is gone.
    watcher->setFuture(QtConcurrent::run([bytes = std::move(bytes), name] {
        return DecodePictureBytes(bytes, name, DecodeRequest());
    }));
}
