/*
 * Keeps one process-wide pointer to the main window's service, backed by a do-nothing object so
 * callers need no null check.
 */
#include "shared/MainWindowService.h"

namespace {

class NoMainWindow final : public MainWindowService
{
public:
    void SelectTab(int) override {}
    int SelectedTab() const override { return 0; }
    void SetCaption(const QString&) override {}
    QString Caption() const override { return QString(); }
    void BringToFront() override {}
    void Later(std::function<void()> step) override { step(); }
};

NoMainWindow none;
MainWindowService* installed = nullptr;

} // namespace

MainWindowService& MainWindow()
{
    return installed ? *installed : none;
}

ScopedMainWindowService::ScopedMainWindowService(MainWindowService* service) : previous_(installed)
{
    installed = service;
}

ScopedMainWindowService::~ScopedMainWindowService()
{
    // Guards must end in reverse order of creation, or a replaced service comes back.
    installed = previous_;
}
