/*
 * Draws or encodes small sample files in code, copies two ready-made ones, and pairs each listed
 * path with the tab expected to show it. The helpers build pictures and bytes in memory, except
 * the PDF one, which writes straight to its path. One failed write makes the whole list empty, so
 * callers test for that before using it.
 */
#include "DisplayFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include "components/media/PlaybackBackEnd.h"
#include "frame/MainTabs.h"
#include "support/AnimationFiles.h"
#include "support/MediaFiles.h"

namespace {

QImage Photo()
{
    QImage image(320, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 200);
    sky.setColorAt(0, QColor(40, 90, 200));
    sky.setColorAt(1, QColor(230, 180, 90));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(30, 120, 40));
    // The ellipse reaches down to y = 260, past the 200-row picture, so its foot is cut off like a
    // hill's.
    painter.drawEllipse(QRect(60, 120, 200, 140));
    return image;
}

QImage ClearPicture()
{
    QImage image(64, 64, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so the corners are clear only because of this fill.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setBrush(QColor(200, 0, 0, 160));
    painter.drawEllipse(QRect(8, 8, 48, 48));
    return image;
}

QByteArray Animation()
{
    QList<QByteArray> frames;
    for (int step = 0; step < 3; ++step) {
        // One palette index a pixel: steps 0, 1 and 2 give indexes 1, 2 and 3, so whole frames of
        // red, green, then blue.
        QByteArray pixels(16 * 8, char(step + 1));
        frames << FlicFrame(
            {FlicPalette({qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)}),
             FlicCopy(pixels)});
    }
    return FlicFile(16, 8, 70, frames);
}

bool WritePdf(const QString& path)
{
    QPdfWriter writer(path);
    QPainter painter(&writer);
    // The painter stays inactive when the writer cannot open its file.
    if (!painter.isActive())
        return false;
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 24));
    // At QPdfWriter's default 1200 dots an inch, the baseline starts a third of an inch across and
    // two thirds down.
    painter.drawText(QPointF(400, 800), QStringLiteral("A page of a PDF file."));
    return painter.end();
}

} // namespace

QList<DisplayFile> WriteDisplayFiles(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return {};
    const QDir dir(folder);
    const auto path = [&dir](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const auto bytes = [](const char* text) { return QByteArray(text); };

    // The chain stops at the first failure, leaving earlier files behind. QFile::copy refuses to
    // overwrite, so a second call on the same folder returns an empty list.
    bool written =
        Photo().save(path("photo.jpg"), "JPG", 85) && ClearPicture().save(path("clear.png")) &&
        ClearPicture().save(path("beside.png")) && WriteBytes(path("spin.flc"), Animation()) &&
        QFile::copy(QStringLiteral(LUMIVEX_MEDIA_CLIPS "/tiny.avi"), path("clip.avi")) &&
        WriteBytes(path("tone.wav"), ToneWav(400)) && WritePdf(path("paper.pdf")) &&
        WriteBytes(path("page.htm"),
                   bytes("<html><head><title>A page with a picture</title></head>"
                         "<body><h1>Hello</h1><img src=\"beside.png\"></body></html>")) &&
        QFile::copy(QStringLiteral(LUMIVEX_WEB_FIXTURES "/hello.doc"), path("letter.doc")) &&
        WriteBytes(path("note.rtf"), bytes("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times;}}"
                                           "\\f0\\fs24 Rich {\\b bold} text.\\par}")) &&
        WriteBytes(path("plain.txt"), bytes("Plain text, one line.\n"));
    if (!written)
        return {};
    // Tests look files up by these exact kind names. The page's beside.png is written but not
    // listed.
    return {
        {QStringLiteral("photo"), path("photo.jpg"), PicturesTab},
        {QStringLiteral("transparent PNG"), path("clear.png"), PicturesTab},
        {QStringLiteral("animation"), path("spin.flc"), PicturesTab},
        {QStringLiteral("video"), path("clip.avi"), VideosTab},
        {QStringLiteral("sound"), path("tone.wav"), MusicTab},
        {QStringLiteral("PDF"), path("paper.pdf"), DocumentsTab},
        {QStringLiteral("HTML page"), path("page.htm"), DocumentsTab},
        {QStringLiteral("Word file"), path("letter.doc"), DocumentsTab},
        {QStringLiteral("rich-text file"), path("note.rtf"), DocumentsTab},
        {QStringLiteral("text file"), path("plain.txt"), DocumentsTab},
    };
}

bool MakeProgramFolderForPlayback(const QString& folder)
{
    if (!MakeProgramFolder(folder))
        return false;
    UsePlaybackModule(QDir(folder).filePath(QString::fromLatin1(kPlaybackModule)));
    return true;
}
