/*
 * Builds tagged pictures and runs each recorded operation by extending the tag, so a picture
 * carries its own history in its image text.
 */
#include "fakes/RecordingEditOperations.h"

namespace {
const QString kTagKey = QStringLiteral("tag");
}

PictureValue TaggedPicture(const QString& tag)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::gray);
    image.setText(kTagKey, tag);
    PictureValue picture = PictureValue::FromImage(image);
    return picture;
}

QString TagOf(const PictureValue& picture)
{
    return picture.IsNull() ? QString() : picture.Image().text(kTagKey);
}

int RecordingEditOperations::Record(PictureValue& picture, const QString& call)
{
    Calls << call;
    if (picture.IsNull())
        return ImagingError::InvalidParameter;
    // Matches by prefix: "Noise" fails "Noise(5,1)".
    if (!FailName.isEmpty() && call.startsWith(FailName))
        return FailCode;
    QImage image = picture.Image();
    // A pixel of its own for every change, so the pictures differ.
    static unsigned counter = 0;
    // Shared by all instances; count 258 gives red 2 and green 1, and the colours repeat after
    // 65536 changes.
    ++counter;
    image.setPixel(0, 0, qRgb(counter & 0xFF, (counter >> 8) & 0xFF, 7));
    image.setText(kTagKey, image.text(kTagKey) + QStringLiteral(" | ") + call);
    picture.SetImage(image);
    return 0;
}
