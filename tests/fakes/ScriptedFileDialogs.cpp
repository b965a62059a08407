/*
 * Feeds open and save dialogs from one shared queue, so answers must be scripted in the order the
 * dialogs appear, whatever their kind.
 */
#include "fakes/ScriptedFileDialogs.h"

ScriptedFileDialogs& ScriptedFileDialogs::Choose(const QString& path)
{
    script_.emplace_back(path);
    return *this;
}

ScriptedFileDialogs& ScriptedFileDialogs::Cancel()
{
    script_.emplace_back(std::nullopt);
    return *this;
}

std::optional<QString> ScriptedFileDialogs::GetSaveFileName(const SaveFileRequest& request)
{
    requests_.append(request);
    return NextAnswer();
}

std::optional<QString> ScriptedFileDialogs::GetOpenFileName(const OpenFileRequest& request)
{
    openRequests_.append(request);
    return NextAnswer();
}

std::optional<QString> ScriptedFileDialogs::NextAnswer()
{
    // An exhausted script gives the same result as a queued Cancel.
    if (script_.empty())
        return std::nullopt;
    std::optional<QString> answer = script_.front();
    script_.pop_front();
    return answer;
}
