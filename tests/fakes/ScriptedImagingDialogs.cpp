/*
 * Plays back queued answers to the picture Open and Save dialogs, so a test runs without a user.
 * The two kinds have separate queues, so an Open request never uses up a Save answer. A request is
 * recorded before its answer is taken.
 */
#include "fakes/ScriptedImagingDialogs.h"

namespace {

// A queued cancel and an empty script both give nullopt; the difference is that the queued cancel
// uses up its turn.
template <typename T> std::optional<T> Next(std::deque<std::optional<T>>& script)
{
    if (script.empty())
        return std::nullopt;
    std::optional<T> answer = script.front();
    script.pop_front();
    return answer;
}

} // namespace

ScriptedImagingDialogs& ScriptedImagingDialogs::Open(const QString& path, int page)
{
    openScript_.emplace_back(ImagingOpenResult{path, page});
    return *this;
}

ScriptedImagingDialogs& ScriptedImagingDialogs::CancelOpen()
{
    openScript_.emplace_back(std::nullopt);
    return *this;
}

ScriptedImagingDialogs& ScriptedImagingDialogs::Save(const ImagingSaveResult& result)
{
    saveScript_.emplace_back(result);
    return *this;
}

ScriptedImagingDialogs& ScriptedImagingDialogs::CancelSave()
{
    saveScript_.emplace_back(std::nullopt);
    return *this;
}

std::optional<ImagingOpenResult>
ScriptedImagingDialogs::ShowImagingOpenDialog(const ImagingOpenRequest& request)
{
    openRequests_.append(request);
    return Next(openScript_);
}

std::optional<ImagingSaveResult>
ScriptedImagingDialogs::ShowImagingSaveDialog(const ImagingSaveRequest& request)
{
    saveRequests_.append(request);
    return Next(saveScript_);
}
