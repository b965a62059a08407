#include "components/cd/CdDiscHandle.h"

#include <QFile>

#include <cdio/cdio.h>
#include <cdio/logging.h>

std::atomic<int> CdDiscHandle::openCount_{0};

CdDiscHandle::CdDiscHandle(const QString& device, bool image) : image_(image)
{
    // libcdio reports a missing disc or a bad image on stderr as well; the
    // program says it in its own message.
    static const bool quiet = [] {
        cdio_log_set_handler([](cdio_log_level_t, const char*) {});
        return true;
    }();
    Q_UNUSED(quiet);
    const QByteArray name = QFile::encodeName(device);
    cdio_ = cdio_open(name.constData(), image ? DRIVER_BINCUE : DRIVER_DEVICE);
    if (cdio_)
        ++openCount_;
}

CdDiscHandle::~CdDiscHandle()
{
    if (cdio_) {
        cdio_destroy(cdio_);
        --openCount_;
    }
}
