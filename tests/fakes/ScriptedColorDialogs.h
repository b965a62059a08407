#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <deque>
#include <optional>

#include "components/dialogs/ColorDialogs.h"

// Answers colour dialogs from a script and records each one shown.
// Installed for its own lifetime. A dialog with no scripted answer left is
// cancelled.
class ScriptedColorDialogs final : public ColorDialogService
{
public:
    struct Request
    {
        QColor Initial;
        QString Title;
    };

    ScriptedColorDialogs() : installation_(this) {}

    // Queues the colour the next dialog returns; nothing stands for Cancel.
    ScriptedColorDialogs& Answer(std::optional<QColor> answer)
    {
        script_.push_back(answer);
        return *this;
    }

    std::optional<QColor> ChooseColor(const QColor& initial, const QString& title,
                                      QWidget* parent) override;

    const QList<Request>& Shown() const { return shown_; }

private:
    std::deque<std::optional<QColor>> script_;
    QList<Request> shown_;
    ScopedColorDialogService installation_;
};
