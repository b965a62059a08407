/*
 * Lets the user edit pairs of scheme colours on a page of double-clickable swatches. One table
 * ties each row to its caption and its two fields in the scheme, and building, showing and reading
 * the page all walk that table. Colours travel from the shared scheme into the swatches, are
 * changed there one by one through the colour dialog, and return to the scheme only when the page
 * is read. ShowColorsOnPage must therefore run before ReadColorsFromPage, or the black the
 * swatches start with would overwrite the scheme.
 */
#include "frame/ColorPage.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

#include "components/dialogs/ColorDialogs.h"
#include "shared/ColorValues.h"
#include "shared/SharedState.h"

namespace {

// Pointers to members name a field without naming a scheme, so the same row serves for reading
// from a scheme and for writing to it.
struct ColorRow
{
    const char* Caption;
    ColorValue ColorScheme::*Back;
    ColorValue ColorScheme::*Text;
};

// Top to bottom; the page order is not the order of Colors.INI.
constexpr std::array<ColorRow, ColorPage::RowCount> kRows = {{
    {"Select Color for Service Windows:", &ColorScheme::ServiceBackColor,
     &ColorScheme::ServiceTextColor},
    {"Select Color for Menus and Toolbar:", &ColorScheme::MenuBackColor,
     &ColorScheme::MenuTextColor},
    {"Select Color for Window Tabs:", &ColorScheme::TabBackColor, &ColorScheme::TabTextColor},
    {"Select Color for Selection Window:", &ColorScheme::SelectionBackColor,
     &ColorScheme::SelectionTextColor},
    {"Select Color for List Boxes:", &ColorScheme::ListBackColor, &ColorScheme::ListTextColor},
    {"Select Color for ThumbNail Window:", &ColorScheme::ThumbWindowBackColor,
     &ColorScheme::ThumbWindowTextColor},
    {"Select Color for ThumbNails:", &ColorScheme::ThumbBackColor, &ColorScheme::ThumbTextColor},
    {"Select Color for Picture Window:", &ColorScheme::PictureBackColor,
     &ColorScheme::PictureTextColor},
    {"Select Color for Video Window:", &ColorScheme::VideoBackColor, &ColorScheme::VideoTextColor},
    {"Select Color for Music Window:", &ColorScheme::MusicBackColor, &ColorScheme::MusicTextColor},
    {"Select Color for Document Window:", &ColorScheme::DocumentBackColor,
     &ColorScheme::DocumentTextColor},
    {"Select Color for Internet Window:", &ColorScheme::InternetBackColor,
     &ColorScheme::InternetTextColor},
    {"Select Color for Entry Fields:", &ColorScheme::EntryBackColor, &ColorScheme::EntryTextColor},
    {"Select Color for Command Buttons:", &ColorScheme::ButtonBackColor,
     &ColorScheme::ButtonTextColor},
}};

constexpr ColorValue kDesignedFrameColor = 0x808080;

// At 96 dots per inch a pixel is 15 twips: 500 / 15 = 33.3, rounded up to 34, and 300 / 15 = 20.
constexpr int kSwatchWidth = 34;  // 500 twips
constexpr int kSwatchHeight = 20; // 300 twips

} // namespace

void KeepDesignedColors(QWidget* widget)
{
    // The frames were designed in the grey of the default Service
    // Windows pair, so the labels and check boxes on them read well.
    QPalette designed = QApplication::palette(widget);
    designed.setColor(QPalette::Window, ToQColor(kDesignedFrameColor));
    designed.setColor(QPalette::WindowText, ToQColor(0));
    // Marks every role as set on this widget. Qt fills in unmarked roles from the parent's
    // palette, so without this line the window's colours would still come through.
    designed.setResolveMask(~QPalette::ResolveMask(0));
    widget->setPalette(designed);
    // Without this the widget would not paint its own background, and the parent's colour would
    // show behind the labels.
    widget->setAutoFillBackground(true);
}

ColorSwatch::ColorSwatch(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setFixedSize(kSwatchWidth, kSwatchHeight);
    setAutoFillBackground(true);
    // Brings the painted colour in line with the initial value of color_.
    SetColor(0);
}

// The stored value and the painted colour are kept apart: Color returns exactly what was set, not
// a value converted back from the palette.
void ColorSwatch::SetColor(ColorValue color)
{
    color_ = color;
    QPalette swatch = palette();
    swatch.setColor(QPalette::Window, ToQColor(color));
    setPalette(swatch);
}

void ColorSwatch::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    QFrame::mouseDoubleClickEvent(event);
}

ColorPage::ColorPage(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("SSFrame1_0"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    KeepDesignedColors(this);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);

    const auto makeLabel = [this](int index, const QString& text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("Label4_%1").arg(index));
        labels_.at(static_cast<size_t>(index)) = label;
        return label;
    };
    // The two headings follow the row labels in the same array, at 14 and 15, and sit in grid row
    // 0; colour row r therefore goes to grid row r + 1.
    grid->addWidget(makeLabel(RowCount, QStringLiteral("Background")), 0, 1, Qt::AlignCenter);
    grid->addWidget(makeLabel(RowCount + 1, QStringLiteral("Text")), 0, 2, Qt::AlignCenter);

    for (int row = 0; row < RowCount; ++row) {
        grid->addWidget(
            makeLabel(row, QString::fromLatin1(kRows.at(static_cast<size_t>(row)).Caption)),
            row + 1, 0);
        // For row 2 this makes swatch 2, the background in column 1, and swatch 16, the text in
        // column 2.
        for (const int index : {row, row + RowCount}) {
            auto* swatch = new ColorSwatch(this);
            swatch->setObjectName(QStringLiteral("Text3_%1").arg(index));
            swatches_.at(static_cast<size_t>(index)) = swatch;
            connect(swatch, &ColorSwatch::doubleClicked, this,
                    [this, index] { Text3_DblClick(index); });
            grid->addWidget(swatch, row + 1, index < RowCount ? 1 : 2, Qt::AlignCenter);
        }
    }
    // Grid row 15 lies below the last colour row, 14, and takes the spare height, so the rows stay
    // close together.
    grid->setRowStretch(RowCount + 1, 1);
}

void ColorPage::ShowColorsOnPage()
{
    const ColorScheme& scheme = State().Colors;
    for (int row = 0; row < RowCount; ++row) {
        const ColorRow& pair = kRows.at(static_cast<size_t>(row));
        Text3(row)->SetColor(scheme.*pair.Back);
        Text3(row + RowCount)->SetColor(scheme.*pair.Text);
    }
}

// Overwrites both fields of each row, changed or not. Row 0 takes its background from swatch 0 and
// its text from swatch 14.
void ColorPage::ReadColorsFromPage()
{
    ColorScheme& scheme = State().Colors;
    for (int row = 0; row < RowCount; ++row) {
        const ColorRow& pair = kRows.at(static_cast<size_t>(row));
        scheme.*pair.Back = Text3(row)->Color();
        scheme.*pair.Text = Text3(row + RowCount)->Color();
    }
}

void ColorPage::Text3_DblClick(int index)
{
    // Text3 uses at(), which throws for an index outside the array.
    if (index < 0 || index >= SwatchCount)
        return;
    ColorSwatch* swatch = Text3(index);
    const std::optional<QColor> chosen =
        ColorDialogs().ChooseColor(ToQColor(swatch->Color()), QStringLiteral("Select Color"), this);
    // Only a chosen colour is converted and stored; after Cancel the swatch keeps its exact old
    // value, system colour or not.
    if (chosen)
        swatch->SetColor(FromQColor(*chosen));
}
