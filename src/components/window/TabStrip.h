#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

class QStackedWidget;
class QTabBar;
class QVBoxLayout;

// A row of tabs over a stack of pages. Tabs are addressed by 1-based index
// and told apart by key. Every change of the selection, by the user or by
// code, runs the before-change handler while the old page still shows, then
// shows the new page and runs the after-change handler, in that order and
// before Select returns. Selecting the tab already selected runs nothing.
class TabStrip : public QWidget
{
    Q_OBJECT

public:
    using ChangeHandler = std::function<void(int index, const QString& key)>;

    explicit TabStrip(QWidget* parent = nullptr);

    // Adds a tab at the end; returns its index (from 1).
    int AddTab(const QString& key, const QString& caption, const QString& toolTip, QWidget* page);

    int Count() const { return static_cast<int>(keys_.size()); }
    int SelectedIndex() const { return selected_; }
    QString SelectedKey() const;
    QString KeyAt(int index) const;
    int IndexOf(const QString& key) const; // 0 when there is no such tab
    QWidget* Page(int index) const;
    QString Caption(int index) const;
    QTabBar* Bar() const { return bar_; }

    void Select(int index);

    // Tabs along the bottom edge instead of the top.
    void SetTabsAtBottom(bool bottom);

    void SetBeforeChange(ChangeHandler handler) { beforeChange_ = std::move(handler); }
    void SetAfterChange(ChangeHandler handler) { afterChange_ = std::move(handler); }

private:
    void UserSelected(int barIndex);
    void ShowSelectedOnBar();

    QTabBar* bar_;
    QStackedWidget* pages_;
    QVBoxLayout* layout_;
    std::vector<QString> keys_;
    int selected_ = 0;
    bool changing_ = false;
    ChangeHandler beforeChange_;
    ChangeHandler afterChange_;
};
