#include "components/web/WebViews.h"

#include <QCoreApplication>
#include <QLabel>
#include <QOpenGLContext>

#include "components/web/ProgramModules.h"

// Qt's process-wide shared context, which the engine's library reads when
// it loads and draws with. Qt makes it only at start when asked to; made
// here, it costs nothing until the first page.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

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

// Made on first use: a test's linked engine is handed over before main.
ModuleFactory<WebViewFactory>& WebModule()
{
    static ModuleFactory<WebViewFactory> module(
        kWebViewsModule, kWebViewsEntry, QStringLiteral("The web engine could not be loaded: "));
    return module;
}

} // namespace

void UseWebViews(WebViewFactory* factory)
{
    WebModule().UseLinked(factory);
}

void UseWebViewsModule(const QString& path)
{
    WebModule().UsePath(path);
}

WebViewFactory* WebViews(QString* error)
{
    // The engine's threads live as long as the process, so it stays loaded.
    return WebModule().Get(error, MakeSharedContext);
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
