#pragma once

#include <QImage>
#include <optional>

#include "shared/ColorScheme.h"
#include "slideshow/SlideShowFile.h"

class QWidget;

// The paint-effect and transition dialogs of the Slide Show tab, each over
// the effect catalogue with a live sample on the preview's picture. The
// program shows dialogs of its own (QtEffectDialogs); tests install a
// scripted answerer (tests/fakes/ScriptedEffectDialogs.h).

struct PaintEffectValues
{
    int Effect = 0;
    int Param1 = 0;
    int Param2 = 0;
    int Param3 = 0;
    bool Flag = false;
    ColorValue Color1 = 0;
    ColorValue Color2 = 0;

    bool operator==(const PaintEffectValues&) const = default;
};

struct PaintEffectRequest
{
    PaintEffectValues Values;
    // Multiple mode: the dialog also asks how many passes, from Pass on,
    // the chosen effect covers (PassesCovered offered at first).
    bool Multiple = false;
    int Pass = 1;
    int PassesCovered = 1;
    QImage Sample;
};

struct PaintEffectAnswer
{
    PaintEffectValues Values;
    int PassesCovered = 1; // multiple mode only
};

struct TransitionValues
{
    int Effect = 1000;
    int Param1 = 0;
    int Param2 = 0;
    int Param3 = 0;
    bool Flag = false;
    ColorValue Color1 = 0;
    // Below 1000 a pattern in colours C and D, 1000 and more a gradient
    // from A to B.
    int StyleCode = 0;
    ColorValue ColorA = 0;
    ColorValue ColorB = 0;
    ColorValue ColorC = 0;
    ColorValue ColorD = 0;

    bool operator==(const TransitionValues&) const = default;
};

struct TransitionRequest
{
    TransitionValues Values;
    QImage Sample;
};

// The dialog values of a show's settings and back. A transition's flag is
// not stored in the file and travels beside it.
PaintEffectValues PaintValuesOf(const SlideShowSettings& settings);
void SetPaintValues(SlideShowSettings& settings, const PaintEffectValues& values);
TransitionValues TransitionValuesOf(const SlideShowSettings& settings, bool flag);
void SetTransitionValues(SlideShowSettings& settings, const TransitionValues& values);

class EffectDialogService
{
public:
    virtual ~EffectDialogService() = default;
    // Nothing when the dialog was cancelled.
    virtual std::optional<PaintEffectAnswer> ChoosePaintEffect(const PaintEffectRequest& request,
                                                               QWidget* parent) = 0;
    virtual std::optional<TransitionValues> ChooseTransition(const TransitionRequest& request,
                                                             QWidget* parent) = 0;
};

// The program's own dialogs, modal over parent.
class QtEffectDialogs final : public EffectDialogService
{
public:
    std::optional<PaintEffectAnswer> ChoosePaintEffect(const PaintEffectRequest& request,
                                                       QWidget* parent) override;
    std::optional<TransitionValues> ChooseTransition(const TransitionRequest& request,
                                                     QWidget* parent) override;
};

// The installed service; the program's dialogs when none is installed.
EffectDialogService& EffectDialogs();

// Installs service (not owned) for as long as the guard lives and restores
// the one it replaced.
class ScopedEffectDialogService
{
public:
    explicit ScopedEffectDialogService(EffectDialogService* service);
    ~ScopedEffectDialogService();
    ScopedEffectDialogService(const ScopedEffectDialogService&) = delete;
    ScopedEffectDialogService& operator=(const ScopedEffectDialogService&) = delete;

private:
    EffectDialogService* previous_;
};

class QDialog;
// The program's dialogs, not yet shown (owned by the caller).
QDialog* MakePaintEffectDialog(const PaintEffectRequest& request, QWidget* parent = nullptr);
QDialog* MakeTransitionDialog(const TransitionRequest& request, QWidget* parent = nullptr);
