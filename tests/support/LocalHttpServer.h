#pragma once

// A small HTTP server on 127.0.0.1 for tests of what the program fetches:
// each path answers with a status, headers and a body, or misbehaves as a
// test asks (a body cut short, a server that never answers). Header-only;
// a test program that uses it links Qt Network.

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class LocalHttpServer
{
public:
    struct Response
    {
        int Status = 200;
        QByteArray ContentType = "application/octet-stream";
        QByteArray Body;
        QByteArray Location;         // for a redirect
        qint64 AnnouncedLength = -1; // a Content-Length other than the body's
        bool Stall = false;          // never answer
    };

    // An answer with a status, a content type and a body; a test sets the
    // other fields on what this gives.
    static Response Answer(int status, QByteArray contentType, QByteArray body = {})
    {
        Response response;
        response.Status = status;
        response.ContentType = std::move(contentType);
        response.Body = std::move(body);
        return response;
    }

    LocalHttpServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { Answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    void Serve(const QString& path, Response response) { routes_[path] = std::move(response); }

    QString Url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }

    int Requests() const { return requests_; }
    int RequestsFor(const QString& path) const { return perPath_.value(path); }

private:
    void Answer(QTcpSocket* socket)
    {
        QByteArray& pending = buffers_[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        ++requests_;
        const QList<QByteArray> requestLine = pending.left(pending.indexOf("\r\n")).split(' ');
        buffers_.remove(socket);
        const QString path =
            requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
        ++perPath_[QUrl(path).path()];
        const auto found = routes_.constFind(QUrl(path).path());
        Response response;
        if (found == routes_.constEnd()) {
            response.Status = 404;
            response.Body = "not here";
        } else {
            response = *found;
        }
        if (response.Stall)
            return;
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(response.Status) + " X\r\n";
        reply += "Content-Type: " + response.ContentType + "\r\n";
        if (!response.Location.isEmpty())
            reply += "Location: " + response.Location + "\r\n";
        const qint64 length =
            response.AnnouncedLength >= 0 ? response.AnnouncedLength : response.Body.size();
        reply += "Content-Length: " + QByteArray::number(length) + "\r\n";
        reply += "Connection: close\r\n\r\n";
        reply += response.Body;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QMap<QString, Response> routes_;
    QMap<QTcpSocket*, QByteArray> buffers_;
    QMap<QString, int> perPath_;
    int requests_ = 0;
};
