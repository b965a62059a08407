#pragma once

#include "components/web/WebViews.h"

class BrowserPage;
class BrowserProfile;
class DocumentProfile;
class QWebEngineView;
class QWidget;

// The engine's side of WebViews.h: web views in the documents and browser
// profiles, drawn by Qt Quick's software renderer. A texture-drawn child
// would make Qt remake the main window's native surface when it first
// shows, and a video output embedded in the window would lose its own
// native window with it; drawn in software, the window keeps its surface.

// The factory of this engine. The module hands it out; a program that
// links the engine gives it to UseWebViews.
WebViewFactory& LinkedWebViews();

// What lies behind a view's widget (WebBrowserView::EngineWidget,
// DocumentBrowserView::WebView), for tests; null for any other widget.
QWebEngineView* EngineViewOf(QWidget* widget);
DocumentProfile* DocumentProfileOf(QWidget* widget);
BrowserPage* BrowserPageOf(QWidget* widget);
