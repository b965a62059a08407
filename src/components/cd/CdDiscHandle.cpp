/*
 * Opens a disc through libcdio's drive or image driver and closes it with the handle. A failed
 * open leaves the pointer null and the open count untouched, so the destructor then has nothing to
 * undo, and Problem works out the reason when asked.
 */
#include "components/cd/CdDiscHandle.h"

#include "components/cd/CdLibraries.h"

#include <QFile>

std::atomic<int> CdDiscHandle::openCount_{0};

CdDiscHandle::CdDiscHandle(const QString& device, bool image) : image_(image)
{
    const CdioLibrary& cdio = Cdio();
    if (!cdio.Library.Usable())
        return;
    const QByteArray name = QFile::encodeName(device);
    cdio_ = cdio.Open(name.constData(), image ? DRIVER_BINCUE : DRIVER_DEVICE);
    if (cdio_)
        ++openCount_;
}

CdDiscHandle::~CdDiscHandle()
{
    if (cdio_) {
        Cdio().Destroy(cdio_);
        --openCount_;
    }
}

QString CdDiscHandle::Problem() const
{
    if (cdio_)
        return {};
    if (!Cdio().Library.Usable())
        return Cdio().Library.Problem();
    return image_ ? QStringLiteral("the disc image cannot be read")
                  : QStringLiteral("there is no disc in the drive");
}
