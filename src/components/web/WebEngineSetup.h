#pragma once

class QWidget;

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

// Readies a top-level window for the web views it will show. The first
// texture-drawn child a window shows makes Qt destroy and make again the
// window's native surface; a video output embedded in the window loses its
// own native window with it and the next layout of the window crashes. With
// a hidden texture-drawn child from the start, the window's surface is made
// right once. Call before the window is first shown.
void PrepareWindowForWebViews(QWidget* window);
