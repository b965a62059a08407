#include "components/window/TabStrip.h"

#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

TabStrip::TabStrip(QWidget* parent)
    : QWidget(parent), bar_(new QTabBar(this)), pages_(new QStackedWidget(this)),
      layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(bar_);
    layout_->addWidget(pages_, 1);
    bar_->setExpanding(false);
    bar_->setDrawBase(true);
    // The bar has already moved when it reports a click; Select brings the
    // stack and the handlers after it in order.
    connect(bar_, &QTabBar::currentChanged, this, &TabStrip::UserSelected);
}

int TabStrip::AddTab(const QString& key, const QString& caption, const QString& toolTip,
                     QWidget* page)
{
    const QSignalBlocker quiet(bar_);
    const int at = bar_->addTab(caption);
    bar_->setTabToolTip(at, toolTip);
    pages_->addWidget(page);
    keys_.push_back(key);
    if (selected_ == 0) {
        selected_ = 1;
        bar_->setCurrentIndex(0);
        pages_->setCurrentIndex(0);
    }
    return Count();
}

QString TabStrip::SelectedKey() const
{
    return KeyAt(selected_);
}

QString TabStrip::KeyAt(int index) const
{
    if (index < 1 || index > Count())
        return {};
    return keys_[static_cast<size_t>(index - 1)];
}

int TabStrip::IndexOf(const QString& key) const
{
    for (int i = 0; i < Count(); ++i) {
        if (keys_[static_cast<size_t>(i)] == key)
            return i + 1;
    }
    return 0;
}

QWidget* TabStrip::Page(int index) const
{
    return (index >= 1 && index <= Count()) ? pages_->widget(index - 1) : nullptr;
}

QString TabStrip::Caption(int index) const
{
    return bar_->tabText(index - 1);
}

void TabStrip::Select(int index)
{
    if (index < 1 || index > Count() || index == selected_ || changing_) {
        // A refused selection (a click during a change, or on a tab the
        // bar moved to without its page) leaves the bar on the tab that
        // shows; within a change the change itself puts the bar right.
        if (!changing_)
            ShowSelectedOnBar();
        return;
    }
    const QString key = KeyAt(index);
    // On every way out, a handler's exception included, the strip takes
    // selections again and its bar names the page that shows.
    struct ChangeEnd
    {
        TabStrip* strip;
        ~ChangeEnd()
        {
            strip->changing_ = false;
            strip->ShowSelectedOnBar();
        }
    };
    changing_ = true;
    {
        const ChangeEnd end{this};
        {
            const QSignalBlocker quiet(bar_);
            bar_->setCurrentIndex(index - 1);
        }
        if (beforeChange_)
            beforeChange_(index, key);
        selected_ = index;
        pages_->setCurrentIndex(index - 1);
    }
    if (afterChange_)
        afterChange_(index, key);
}

void TabStrip::ShowSelectedOnBar()
{
    if (selected_ < 1 || bar_->currentIndex() == selected_ - 1)
        return;
    const QSignalBlocker quiet(bar_);
    bar_->setCurrentIndex(selected_ - 1);
}

void TabStrip::SetTabsAtBottom(bool bottom)
{
    const int barAt = layout_->indexOf(bar_);
    if ((barAt == 1) == bottom)
        return;
    layout_->removeWidget(bar_);
    layout_->insertWidget(bottom ? 1 : 0, bar_);
    bar_->setShape(bottom ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
}

void TabStrip::UserSelected(int barIndex)
{
    Select(barIndex + 1);
}
