#pragma once

#include <QFrame>
#include <QListWidget>
#include <QWidget>
#include <array>
#include <functional>

#include "slideshow/SlideShowBuilder.h"

class EffectPreview;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class ShellFileList;

// Where the Slide Show tab puts its right-hand column for a page width,
// all in twips: the column of fixed width at the right, the lists growing
// with the page, and the group label "1. New or Open" hidden while the
// column would cover it.
struct SlideTabGeometry
{
    int ColumnLeft = 0; // X
    int ListWidth = 0;
    bool NewOrOpenShown = true;
};
SlideTabGeometry SlideTabLayoutFor(int pageWidthTwips);

// One of the builder's two lists; drops from the favourite-list chooser
// go to onDrop, a drag over it to onDragOver.
class SlideListBox : public QListWidget
{
public:
    using QListWidget::QListWidget;
    std::function<void(const QMimeData*)> onDrop;
    std::function<void()> onDragOver;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// A frame colour swatch; a double-click chooses its colour.
class FrameSwatch : public QFrame
{
public:
    using QFrame::QFrame;
    std::function<void()> onDoubleClick;
    void SetColor(const QColor& color);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// What the tab needs of the program around it.
struct SlideShowTabHooks
{
    std::function<void(const QString&)> DisplayFile; // plays a music entry
    std::function<void()> ShowFavoriteChooser;       // SelFavorites1
    std::function<void()> RunBuiltShow;              // SLSRun1 on the lists as built
    std::function<QString(int code)> ImagingErrorText;
};

// The Slide Show tab: a file list with its filter box, the two slide lists
// and their buttons, the settings and effects, the frame colours, the
// effect preview Image4, and New, Open, Save and Run.
class SlideShowTab : public QWidget
{
    Q_OBJECT

public:
    SlideShowTab(SlideShowBuilder& builder, SlideShowTabHooks hooks, QWidget* parent = nullptr);

    // Shows what the builder holds.
    void Refresh();
    void LayoutSlideTab();

    // Event handlers, by their control's name.
    void CMBFILTER_Click(int entry);
    void GoUpBtn_Click();
    void RouteSelectedSlideFile();
    void RightBtn_Click();
    void LefttBtn_Click();
    void UpBtn_Click();
    void DownBtn_Click();
    void AllBtn_Click();
    void ClearBtn_Click();
    void List7_Click(int index);
    void List7_DblClick(int index);
    void List7_DragDrop(const QMimeData* dropped);
    void SSFavoritesBtn_Click();
    void NewShowBtn_Click();
    void SSOpenBtn_Click();
    void SSSaveBtn_Click();
    void SSRunBtn_Click();
    void SSHelpBtn_Click();
    void SSPaintBtn_Click();
    void SSTransitionEffectBtn_Click();
    void Text2_DblClick(int index);
    void SSViewBtn_Click();
    void SSOpenPictBtn_Click();
    void LoadDemoPicture(const QString& path);

    ShellFileList* PTxShList2 = nullptr;
    QComboBox* CMBFILTER = nullptr;
    QToolButton* GoUpBtn = nullptr;
    QPushButton* RightBtn = nullptr;
    QPushButton* LefttBtn = nullptr;
    QPushButton* UpBtn = nullptr;
    QPushButton* DownBtn = nullptr;
    QPushButton* AllBtn = nullptr;
    QPushButton* ClearBtn = nullptr;
    QFrame* Frame6 = nullptr;
    std::array<SlideListBox*, 2> List7{};
    // 0 to 3 head the groups; the clock writes the date in 8 and the time in 9.
    std::array<QLabel*, 10> Label2{};
    QLabel* Label3 = nullptr;
    QPushButton* NewShowBtn = nullptr;
    QPushButton* SSOpenBtn = nullptr;
    QPushButton* SSFavoritesBtn = nullptr;
    QPushButton* SSSaveBtn = nullptr;
    QPushButton* SSRunBtn = nullptr;
    QPushButton* SSHelpBtn = nullptr;
    std::array<QRadioButton*, 2> RDEFFECT{};
    QComboBox* CMBSSPASS = nullptr;
    QComboBox* CMBSSTIME = nullptr;
    QPushButton* SSPaintBtn = nullptr;
    QPushButton* SSTransitionEffectBtn = nullptr;
    std::array<FrameSwatch*, 3> Text2{};
    QCheckBox* CHKFRAME = nullptr;
    QPushButton* SSViewBtn = nullptr;
    QPushButton* SSOpenPictBtn = nullptr;
    EffectPreview* Image4 = nullptr;
    QWidget* RightColumn = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* BuildLeftArea();
    QWidget* BuildRightColumn();
    QListWidget* TargetList() const;
    void ShowSettingsApplied();

    SlideShowBuilder& builder_;
    SlideShowTabHooks hooks_;
};
