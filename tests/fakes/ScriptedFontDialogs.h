#pragma once

#include <QFont>
#include <QList>
#include <deque>
#include <optional>

#include "components/dialogs/FontDialogs.h"

// Answers font dialogs from a script and records the font each one opened
// on. Installed for its own lifetime. A dialog with no answer left is
// cancelled.
class ScriptedFontDialogs final : public FontDialogService
{
public:
    ScriptedFontDialogs() : installation_(this) {}

    ScriptedFontDialogs& Answer(std::optional<QFont> answer)
    {
        script_.push_back(std::move(answer));
        return *this;
    }

    std::optional<QFont> ChooseFont(const QFont& initial, QWidget*) override
    {
        shown_.append(initial);
        if (script_.empty())
            return std::nullopt;
        std::optional<QFont> answer = script_.front();
        script_.pop_front();
        return answer;
    }

    const QList<QFont>& Shown() const { return shown_; }

private:
    std::deque<std::optional<QFont>> script_;
    QList<QFont> shown_;
    ScopedFontDialogService installation_;
};
