#pragma once

// The browser engine's process-wide set-up, run once before the
// QApplication exists; the engine itself loads with the first web view
// (WebViews.h). The engine's sandbox cannot start for the root user, so it
// is switched off only then. The views draw in software, so the engine is
// told to: it then needs no GPU process and hands the views pictures, not
// textures. Its information on the set-up it chose is not logged.
struct WebEngineStart
{
    bool RunningAsRoot = false;
};

// What this process needs: root from the effective user id.
WebEngineStart WebEngineStartForThisProcess();

// Sets the environment the engine reads when it starts. Call before
// constructing the QApplication.
void PrepareWebEngine(const WebEngineStart& start = WebEngineStartForThisProcess());
