// The browser engine as a module the program loads on first use.

#include <QtGlobal>

#include "components/webengine/EngineViews.h"

extern "C" Q_DECL_EXPORT WebViewFactory* LumivexWebViews()
{
    return &LinkedWebViews();
}
