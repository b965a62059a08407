#include "components/web/WebViews.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QOpenGLContext>

// Qt's process-wide shared context, which the engine's library reads when
// it loads and draws with. Qt makes it only at start when asked to; made
// here, it costs nothing until the first page.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

WebViewFactory* linkedFactory = nullptr;
QString modulePath;

void MakeSharedContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    // Without OpenGL the context stays unmade: the engine draws in
    // software and only reads the context's format.
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

void UseWebViews(WebViewFactory* factory)
{
    linkedFactory = factory;
}

void UseWebViewsModule(const QString& path)
{
    modulePath = path;
}

WebViewFactory* WebViews(QString* error)
{
    if (linkedFactory)
        return linkedFactory;
    static WebViewFactory* loaded = nullptr;
    static QString failure;
    if (!loaded && failure.isEmpty()) {
        const QString path = modulePath.isEmpty()
                                 ? QDir(QCoreApplication::applicationDirPath())
                                       .filePath(QString::fromLatin1(kWebViewsModule))
                                 : modulePath;
        MakeSharedContext();
        // Never unloaded: the engine's threads live as long as the process.
        QLibrary module(path);
        using Entry = WebViewFactory* (*)();
        auto entry = reinterpret_cast<Entry>(module.resolve(kWebViewsEntry));
        if (entry)
            loaded = entry();
        if (!loaded)
            failure = QStringLiteral("The web engine could not be loaded: ") + module.errorString();
    }
    if (!loaded && error)
        *error = failure;
    return loaded;
}

QWidget* MissingEngineNotice(const QString& error, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(error);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}
