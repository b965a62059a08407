/*
 * Records each colour request, then takes the oldest scripted answer; an empty script and a queued
 * nullopt both mean Cancel.
 */
#include "fakes/ScriptedColorDialogs.h"

std::optional<QColor> ScriptedColorDialogs::ChooseColor(const QColor& initial, const QString& title,
                                                        QWidget*)
{
    shown_.append({initial, title});
    if (script_.empty())
        return std::nullopt;
    const std::optional<QColor> answer = script_.front();
    script_.pop_front();
    return answer;
}
