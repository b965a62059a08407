#include "MainWindowStart.h"

#include <QDir>
#include <QImage>

#include "frame/Skarnel1.h"
#include "shared/SharedState.h"

QString SavePlainPicture(const QString& folder, const QString& name, QSize size, QColor color)
{
    const QString path = QDir(folder).filePath(name);
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image.save(path) ? path : QString();
}

void StartMainWindow(Skarnel1& window)
{
    window.Form_Load();
    State().Options.ShowTipsAtStartup = false;
    window.Form_Activate();
}
