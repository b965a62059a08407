#pragma once

// The browser engine's process-wide set-up, run once before the
// QApplication exists. The engine's sandbox cannot start for the root user,
// so it is switched off only then; without a GPU (the offscreen platform,
// Xvfb in tests and CI) the engine is told to draw in software.
struct WebEngineStart
{
    bool RunningAsRoot = false;
    bool SoftwareDrawing = false; // pass --disable-gpu to the engine
};

// What this process needs: root from the effective user id, software
// drawing on the offscreen platform or when LUMIVEX_SOFTWARE_DRAWING is set.
WebEngineStart WebEngineStartForThisProcess();

// Sets the environment and the application attribute the engine reads at
// start. Call before constructing the QApplication.
void PrepareWebEngine(const WebEngineStart& start = WebEngineStartForThisProcess());
