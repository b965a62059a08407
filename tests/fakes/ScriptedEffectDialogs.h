/*
 * Keeps two separate queues, one for paint-effect dialogs and one for transitions, each used up
 * oldest first. Paint answers are stored as functions, since some depend on the values the dialog
 * is opened with; transition answers are plain values. The scripting methods return the object so
 * that calls can be chained.
 */
#pragma once

#include <QList>
#include <deque>
#include <functional>

#include "slideshow/EffectDialogs.h"

// Answers the paint-effect and transition dialogs from scripts and records
// every request. Installed for its own lifetime. A dialog with no scripted
// answer left is cancelled.
class ScriptedEffectDialogs final : public EffectDialogService
{
public:
    ScriptedEffectDialogs() : installation_(this) {}

    // The next paint dialog picks effect over `passes` passes; the other
    // values stay as offered.
    ScriptedEffectDialogs& Paint(int effect, int passes = 1)
    {
        // Runs only when the dialog is asked for, so it starts from that request's values and
        // replaces just the effect.
        paint_.push_back([effect, passes](const PaintEffectRequest& request) {
            PaintEffectAnswer answer{request.Values, passes};
            answer.Values.Effect = effect;
            return std::optional<PaintEffectAnswer>(answer);
        });
        return *this;
    }
    // Ignores the values offered and returns these whole, with one pass.
    ScriptedEffectDialogs& PaintValues(const PaintEffectValues& values)
    {
        paint_.push_back([values](const PaintEffectRequest&) {
            return std::optional<PaintEffectAnswer>(PaintEffectAnswer{values, 1});
        });
        return *this;
    }
    ScriptedEffectDialogs& CancelPaint()
    {
        paint_.push_back([](const PaintEffectRequest&) { return std::nullopt; });
        return *this;
    }
    ScriptedEffectDialogs& Transition(const TransitionValues& values)
    {
        transition_.push_back(values);
        return *this;
    }
    ScriptedEffectDialogs& CancelTransition()
    {
        transition_.push_back(std::nullopt);
        return *this;
    }

    std::optional<PaintEffectAnswer> ChoosePaintEffect(const PaintEffectRequest& request,
                                                       QWidget*) override
    {
        // Recorded before the script is looked at, so cancelled dialogs are listed too.
        PaintRequests << request;
        if (paint_.empty())
            return std::nullopt;
        // The function lives in the queue, so it has to run before it is popped.
        auto answer = paint_.front()(request);
        paint_.pop_front();
        return answer;
    }

    std::optional<TransitionValues> ChooseTransition(const TransitionRequest& request,
                                                     QWidget*) override
    {
        TransitionRequests << request;
        if (transition_.empty())
            return std::nullopt;
        // Copied out first, because pop_front destroys the queued entry.
        auto answer = transition_.front();
        transition_.pop_front();
        return answer;
    }

    QList<PaintEffectRequest> PaintRequests;
    QList<TransitionRequest> TransitionRequests;

private:
    std::deque<std::function<std::optional<PaintEffectAnswer>(const PaintEffectRequest&)>> paint_;
    std::deque<std::optional<TransitionValues>> transition_;
    // Declared last, so it is built after the queues and destroyed before them; the double is
    // installed only while they exist.
    ScopedEffectDialogService installation_;
};
